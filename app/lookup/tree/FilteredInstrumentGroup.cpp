#include "lookup/tree/FilteredInstrumentGroup.h"

#include "cache/DataCache.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "messages/InstrumentMessages.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace quantelo {

FilteredInstrumentGroup::FilteredInstrumentGroup(SymbolPtr made, const DataCache* dataCache,
                                                 const QuoteDelaySource* delays)
    : symbol(std::move(made)), delays_(delays) {
    if (symbol && symbol->instrument()) {
        instrumentGroupID = symbol->instrument()->instrumentGroupID;
    }
    if (dataCache != nullptr) {
        const auto groups = dataCache->instrumentGroupDicitonary.get();
        const auto found = groups.find(instrumentGroupID);
        if (found != groups.end() && found->second) {
            name = found->second->name;
            overview = found->second->overview;
        }
    }
}

FilteredInstrumentGroup::~FilteredInstrumentGroup() {
    // Dropping an instrument node releases its symbol, whose count of owners
    // lies cold in the cache's memory: the nodes go in order, each symbol
    // fetched a few nodes ahead, rather than the processor waiting on each.
    constexpr int kNodesAhead = 4;
    auto ahead = instrumentDictionary.begin();
    const auto prefetchAhead = [&] {
        if (ahead != instrumentDictionary.end()) {
            if (ahead->second && ahead->second->symbol) {
                __builtin_prefetch(ahead->second->symbol.get());
            }
            ++ahead;
        }
    };
    for (int i = 0; i < kNodesAhead; ++i) {
        prefetchAhead();
    }
    for (auto& [key, node] : instrumentDictionary) {
        prefetchAhead();
        node.reset();
    }
}

int FilteredInstrumentGroup::hitCount() const {
    if (symbol && ((symbol->isFuturesOrFuturesCfd() && !isHidden) || symbol->isOption())) {
        return 0;
    }
    return FilteredObject::hitCount();
}

std::optional<FilteredInstrumentGroup::InstrumentRouteKey>
FilteredInstrumentGroup::keyFor(const SymbolInfo& symbol) {
    const auto& instrument = symbol.instrument();
    if (!instrument) {
        return std::nullopt;
    }
    std::int32_t identity = instrument->instrumentID;
    if (instrument->type == KXInstrumentType::options) {
        if (!instrument->baseInstrumentID) {
            return std::nullopt;
        }
        identity = *instrument->baseInstrumentID;
    }
    return InstrumentRouteKey{identity, symbol.symbolID().routeID()};
}

void FilteredInstrumentGroup::addSymbol(const SymbolPtr& added, const SymbolIDSet* checkedSymbols) {
    if (!added) {
        return;
    }
    const auto key = keyFor(*added);
    if (!key) {
        return;
    }
    auto& node = instrumentDictionary[*key];
    if (!node) {
        const Instrument& instrument = *added->instrument();
        if (added->isOption()) {
            const auto base = instrument.baseInstrument();
            std::string shown = base ? base->name : instrument.baseInstrumentName();
            if (!added->fields().routeAppendix.empty()) {
                shown += ":" + added->fields().routeAppendix;
            }
            node = std::make_unique<FilteredInstrument>(
                key->instrumentID, std::move(shown), base ? base->overview : std::string(), added, delays_);
        } else {
            // The names read here also rank the node.
            std::string fullName = added->fullSymbolName();
            std::optional<std::string> text = added->overview();
            SymbolRanking ranking(*added, fullName, text);
            std::string shown =
                added->isFuturesOrFuturesCfd() ? added->fields().instrumentName : std::move(fullName);
            node = std::make_unique<FilteredInstrument>(key->instrumentID, std::move(shown), std::move(text),
                                                        added, delays_, std::move(ranking));
        }
        node->parent = this;
    }
    node->addSymbol(added, checkedSymbols);
    if (!isSeriesPlaceholder(*added)) {
        symbolIDs.insert(added->symbolID());
    }
}

void FilteredInstrumentGroup::applyFilter(const std::string& searchText) {
    sortedArray.clear();
    int hits = 0;
    for (auto& [key, node] : instrumentDictionary) {
        node->applyFilter(searchText);
        sortedArray.push_back(node.get());
        hits += node->hitCount();
    }
    setHitCount(hits);
    if (!instrumentDictionary.empty() && instrumentDictionary.begin()->second->isExpandable) {
        std::stable_sort(sortedArray.begin(), sortedArray.end(), [](const auto* a, const auto* b) {
            if (a->hitCount() != b->hitCount()) {
                return a->hitCount() > b->hitCount();
            }
            return a->name < b->name;
        });
    } else {
        // Each node's matches with the text are found once, not at every comparison.
        std::vector<std::pair<FilteredInstrument*, std::optional<SearchRanking>>> ranked;
        ranked.reserve(sortedArray.size());
        for (FilteredInstrument* node : sortedArray) {
            ranked.emplace_back(
                node, node->ranking ? std::optional<SearchRanking>(std::in_place, *node->ranking, searchText)
                                    : std::nullopt);
        }
        std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
            return a.second && b.second && isSymbolOrderedBefore(*a.second, *b.second);
        });
        for (std::size_t i = 0; i < ranked.size(); ++i) {
            sortedArray[i] = ranked[i].first;
        }
    }
}

void FilteredInstrumentGroup::setChecked(bool checked) {
    for (auto* node : sortedArray) {
        node->setChecked(checked);
    }
}

FilteredObject* FilteredInstrumentGroup::nodeForSymbol(const SymbolInfo& wanted) {
    const auto key = keyFor(wanted);
    if (!key) {
        return nullptr;
    }
    const auto found = instrumentDictionary.find(*key);
    return found == instrumentDictionary.end() ? nullptr : found->second->nodeForSymbol(wanted);
}

} // namespace quantelo
