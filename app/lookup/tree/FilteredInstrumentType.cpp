/*
 * Gathers the symbols of one lookup type into group nodes and answers for them as a whole.
 * addSymbol fills instrumentGroupDictionary, which owns the groups; applyFilter then rebuilds
 * sortedArray, a list of plain pointers into it. setChecked walks that list and so reaches nothing
 * before the first applyFilter, while nodeForSymbol looks the group up in the dictionary.
 */
#include "lookup/tree/FilteredInstrumentType.h"

#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "lookup/tree/LookupInstrumentType.h"

#include <algorithm>

namespace quantelo {

FilteredInstrumentType::FilteredInstrumentType(const LookupInstrumentType& lookupType,
                                               const DataCache* dataCache, const QuoteDelaySource* delays)
    : name(lookupType.name()), lookupInstrumentType(&lookupType), dataCache_(dataCache), delays_(delays) {}

int FilteredInstrumentType::hitCount() const {
    // lastSymbol is null until the first symbol arrives, hence the first test. storedHitCount()
    // still gives the sum that applyFilter set.
    if (lastSymbol && (lastSymbol->isFuturesOrFuturesCfd() || lastSymbol->isOption())) {
        return 0;
    }
    return FilteredObject::hitCount();
}

void FilteredInstrumentType::addSymbol(const SymbolPtr& added, const SymbolIDSet* checkedSymbols) {
    if (!added || !added->instrument()) {
        return;
    }
    lastSymbol = added;
    // operator[] makes an empty slot for a new group id, so a null pointer here means the group is
    // still to be made.
    auto& group = instrumentGroupDictionary[added->instrument()->instrumentGroupID];
    if (!group) {
        group = std::make_unique<FilteredInstrumentGroup>(added, dataCache_, delays_);
        group->parent = this;
    }
    group->addSymbol(added, checkedSymbols);
    // A placeholder has still reached its group above; only its id stays out of the set.
    if (!isSeriesPlaceholder(*added)) {
        symbolIDs.insert(added->symbolID());
    }
}

void FilteredInstrumentType::applyFilter(const std::string& searchText) {
    sortedArray.clear();
    int hits = 0;
    for (auto& [id, group] : instrumentGroupDictionary) {
        group->applyFilter(searchText);
        sortedArray.push_back(group.get());
        hits += group->hitCount();
    }
    setHitCount(hits);
    if (sortedArray.size() == 1) {
        sortedArray.front()->isHidden = true;
    }
    // Groups B with 2 hits, A with 0 and C with 2 list as B, C, A. Full ties keep the dictionary's
    // order, by group id.
    std::stable_sort(sortedArray.begin(), sortedArray.end(), [](const auto* a, const auto* b) {
        if (a->hitCount() != b->hitCount()) {
            return a->hitCount() > b->hitCount();
        }
        return a->name < b->name;
    });
}

void FilteredInstrumentType::setChecked(bool checked) {
    for (auto* group : sortedArray) {
        for (auto* instrument : group->sortedArray) {
            instrument->setChecked(checked);
        }
    }
}

FilteredObject* FilteredInstrumentType::nodeForSymbol(const SymbolInfo& wanted) {
    if (!wanted.instrument()) {
        return nullptr;
    }
    // find, not operator[], which would leave a null group behind for applyFilter to dereference.
    const auto found = instrumentGroupDictionary.find(wanted.instrument()->instrumentGroupID);
    return found == instrumentGroupDictionary.end() ? nullptr : found->second->nodeForSymbol(wanted);
}

} // namespace quantelo
