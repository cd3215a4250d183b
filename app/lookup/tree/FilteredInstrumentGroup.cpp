/*
 * Gathers a group's symbols into instrument nodes keyed by identity and route, and passes
 * filtering, checking and lookup on to them. The nodes are built inside the group's own memory
 * buffer, so three structures refer to each node: the dictionary by key, instrumentsMade_ by age,
 * and sortedArray by display order. The dictionary's pointers destroy a node without freeing its
 * memory, which goes back when the buffer does. applyFilter must run after symbols are added,
 * since setChecked sees just the nodes in sortedArray.
 */
#include "lookup/tree/FilteredInstrumentGroup.h"

#include "cache/DataCache.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "messages/InstrumentMessages.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace quantelo {

namespace {

// The group's first block of node memory: room for one instrument node and
// its entry; later blocks grow with the group.
constexpr std::size_t kFirstNodeMemory = 1024;

} // namespace

// The dictionary is given the buffer's address, so the buffer has to be constructed before it and
// outlive it. Without an instrument the group id stays 0, and the cache is asked for that id.
FilteredInstrumentGroup::FilteredInstrumentGroup(SymbolPtr made, const DataCache* dataCache,
                                                 const QuoteDelaySource* delays)
    : nodeMemory_(kFirstNodeMemory), symbol(std::move(made)), instrumentDictionary(&nodeMemory_),
      delays_(delays) {
    if (symbol && symbol->instrument()) {
        instrumentGroupID = symbol->instrument()->instrumentGroupID;
    }
    if (dataCache != nullptr) {
        // Kept in a local so that the iterator found below stays valid while the name and overview
        // are copied.
        const auto groups = dataCache->instrumentGroupDicitonary.get();
        const auto found = groups.find(instrumentGroupID);
        if (found != groups.end() && found->second) {
            name = found->second->name;
            overview = found->second->overview;
        }
    }
}

FilteredInstrumentGroup::~FilteredInstrumentGroup() {
    // The nodes lie in the group's memory in the order they were made, and
    // go in that order: the processor reads that memory ahead, where the
    // dictionary's order would jump about in it. Dropping a node releases
    // its symbol, whose count of owners lies cold in the cache's memory:
    // each symbol is fetched a few nodes ahead.
    for (auto& [key, node] : instrumentDictionary) {
        (void)node.release();
    }
    // The dictionary's pointers are empty by now, so its own destruction does not destroy the
    // nodes a second time. With 10 nodes, the look ahead applies at i = 0 and 1, fetching the
    // symbols of nodes 8 and 9, and the rest go without.
    constexpr std::size_t kNodesAhead = 8;
    for (std::size_t i = 0; i < instrumentsMade_.size(); ++i) {
        if (i + kNodesAhead < instrumentsMade_.size()) {
            if (const auto& ahead = instrumentsMade_[i + kNodesAhead]->symbol) {
                __builtin_prefetch(ahead.get());
            }
        }
        DestroyInstrument()(instrumentsMade_[i]);
    }
}

int FilteredInstrumentGroup::hitCount() const {
    // Hides the count from the parent without losing it: the stored value is kept, so a futures
    // group shows it as soon as isHidden is set.
    if (symbol && ((symbol->isFuturesOrFuturesCfd() && !isHidden) || symbol->isOption())) {
        return 0;
    }
    return FilteredObject::hitCount();
}

template <typename... Args>
FilteredInstrumentGroup::InstrumentNode FilteredInstrumentGroup::makeInstrument(Args&&... args) {
    void* place = nodeMemory_.allocate(sizeof(FilteredInstrument), alignof(FilteredInstrument));
    // Room in the list first, so that a node made is always listed.
    if (instrumentsMade_.size() == instrumentsMade_.capacity()) {
        // The capacity at least doubles, 8, then 16, then 32, so the list is not copied for each
        // node. The push_back below then has room and cannot fail after the node is built.
        instrumentsMade_.reserve(std::max<std::size_t>(8, 2 * instrumentsMade_.size()));
    }
    auto* node = new (place) FilteredInstrument(std::forward<Args>(args)...);
    instrumentsMade_.push_back(node);
    // The returned pointer owns the node's lifetime but not its memory; instrumentsMade_ keeps a
    // plain pointer to the same node.
    return InstrumentNode(node);
}

std::optional<FilteredInstrumentGroup::InstrumentRouteKey>
FilteredInstrumentGroup::keyFor(const SymbolInfo& symbol) {
    const auto& instrument = symbol.instrument();
    if (!instrument) {
        return std::nullopt;
    }
    std::int32_t identity = instrument->instrumentID;
    // Options are keyed by their underlying: a call with id 101 and a put with id 102, both with
    // base id 7 and route 3, give the key {7, 3} and share a node. An option without a base id
    // gets no key and is not added.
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
        // A key exists only for a symbol with an instrument, so this needs no check of its own.
        const Instrument& instrument = *added->instrument();
        if (added->isOption()) {
            const auto base = instrument.baseInstrument();
            // The base instrument's name is preferred, with the name stored on the option's
            // instrument as the fallback. A base "ABC" with the route appendix "US" is shown as
            // "ABC:US".
            std::string shown = base ? base->name : instrument.baseInstrumentName();
            if (!added->fields().routeAppendix.empty()) {
                shown += ":" + added->fields().routeAppendix;
            }
            node = makeInstrument(key->instrumentID, std::move(shown),
                                  std::optional<std::string>(base ? base->overview : std::string()), added,
                                  delays_);
        } else {
            // The names read here also rank the node.
            std::string fullName = added->fullSymbolName();
            std::optional<std::string> text = added->overview();
            // Must be built before the full name and the text are moved from in the next
            // statements, or it could rank emptied strings.
            SymbolRanking ranking(*added, fullName, text);
            std::string shown =
                added->isFuturesOrFuturesCfd() ? added->fields().instrumentName : std::move(fullName);
            node = makeInstrument(key->instrumentID, std::move(shown), std::move(text), added, delays_,
                                  std::move(ranking));
        }
        node->parent = this;
    }
    // The first symbol passes through here too, since making the node records neither its id nor
    // its check state.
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
        // Sums what the nodes report, so an options node adds 0 whatever its series matched.
        hits += node->hitCount();
    }
    setHitCount(hits);
    // The first node stands for the whole group. Expandable nodes are sorted by hits, then name,
    // and leaves by how well their names fit the text.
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
        // Nodes made by addSymbol have a symbol and hence a ranking. For a node without one the
        // comparison is false both ways, so it counts as a tie.
        std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
            return a.second && b.second && isSymbolOrderedBefore(*a.second, *b.second);
        });
        // ranked holds the same nodes as sortedArray, so writing back by position replaces every
        // entry and the sizes agree.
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
    // Uses the same key as addSymbol, so an option is looked up under its underlying's node.
    const auto key = keyFor(wanted);
    if (!key) {
        return nullptr;
    }
    // find leaves the dictionary as it is on a miss, where operator[] would insert an empty
    // pointer that applyFilter and the destructor would then meet.
    const auto found = instrumentDictionary.find(*key);
    return found == instrumentDictionary.end() ? nullptr : found->second->nodeForSymbol(wanted);
}

} // namespace quantelo
