/*
 * Splits an exchange's symbols among type nodes, which are made on the first symbol of their type.
 * The dictionary owns the nodes; applyFilter fills sortedArray with plain pointers to them, and
 * setChecked walks that list, so a node added since the last applyFilter is not reached.
 */
#include "lookup/tree/FilteredExchange.h"

#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"

#include <algorithm>
#include <utility>

namespace quantelo {

// exchangeID is declared before name, so the id is copied first and moved from second.
FilteredExchange::FilteredExchange(std::string id, const DataCache* dataCache, const QuoteDelaySource* delays)
    : exchangeID(id), name(std::move(id)), dataCache_(dataCache), delays_(delays) {}

void FilteredExchange::addSymbol(const SymbolPtr& added, const SymbolIDSet* checkedSymbols) {
    if (!added || !added->instrument()) {
        return;
    }
    const LookupInstrumentType* lookupType =
        LookupInstrumentType::forInstrumentType(added->instrument()->type);
    if (lookupType == nullptr) {
        return;
    }
    // The slot is empty for a new type and is filled at once, so applyFilter can follow each
    // pointer without a check.
    auto& type = instrumentTypeDictionary[lookupType->lookupInstrumentType];
    if (!type) {
        type = std::make_unique<FilteredInstrumentType>(*lookupType, dataCache_, delays_);
        type->parent = this;
    }
    type->addSymbol(added, checkedSymbols);
    if (!isSeriesPlaceholder(*added)) {
        symbolIDs.insert(added->symbolID());
    }
}

void FilteredExchange::applyFilter(const std::string& searchText) {
    sortedArray.clear();
    int hits = 0;
    for (auto& [key, type] : instrumentTypeDictionary) {
        type->applyFilter(searchText);
        sortedArray.push_back(type.get());
        hits += type->hitCount();
    }
    // The total is what the types report through hitCount(), which can be less than what they
    // stored.
    setHitCount(hits);
    std::stable_sort(sortedArray.begin(), sortedArray.end(), [](const auto* a, const auto* b) {
        if (a->hitCount() != b->hitCount()) {
            return a->hitCount() > b->hitCount();
        }
        return a->name < b->name;
    });
}

void FilteredExchange::setChecked(bool checked) {
    for (auto* type : sortedArray) {
        type->setChecked(checked);
    }
}

} // namespace quantelo
