/*
 * Spreads symbols over exchange nodes by their trading exchange and runs filtering, checking and
 * counting from the top of the tree. addSymbol fills exchangeDictionary, the owner of the
 * exchanges; applyFilter derives sortedArray from it. setChecked and recountElements walk that
 * list, so they reach nothing until a filter has run. nodeForSymbol goes through the dictionaries
 * instead and can search exchanges that the display list leaves out.
 */
#include "lookup/tree/FilteredMainObject.h"

#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "lookup/tree/LookupInstrumentType.h"

#include <algorithm>

namespace quantelo {

namespace {

void addCounts(FilteredObject& into, const FilteredObject& from) {
    into.elementsCount += from.elementsCount;
    into.checkedElementsCount += from.checkedElementsCount;
}

// A new node has both counts at 1, so a branch must be zeroed before its children are added, or it
// would count itself.
void zeroCounts(FilteredObject& node) {
    node.elementsCount = 0;
    node.checkedElementsCount = 0;
}

} // namespace

FilteredMainObject::FilteredMainObject(const DataCache* dataCache, const QuoteDelaySource* delays)
    : dataCache_(dataCache), delays_(delays) {}

void FilteredMainObject::addSymbol(const SymbolPtr& added, const SymbolIDSet* checkedSymbols) {
    if (!added || !added->instrument()) {
        return;
    }
    const std::string& key = added->instrument()->tradingEx;
    auto& exchange = exchangeDictionary[key];
    if (!exchange) {
        exchange = std::make_unique<FilteredExchange>(key, dataCache_, delays_);
        exchange->parent = this;
    }
    exchange->addSymbol(added, checkedSymbols);
    if (!isSeriesPlaceholder(*added)) {
        symbolIDs.insert(added->symbolID());
    }
}

void FilteredMainObject::applyFilter(const std::string& searchText) {
    sortedArray.clear();
    for (auto& [key, exchange] : exchangeDictionary) {
        exchange->applyFilter(searchText);
        sortedArray.push_back(exchange.get());
    }
    std::stable_sort(sortedArray.begin(), sortedArray.end(),
                     [](const auto* a, const auto* b) { return a->name < b->name; });
    // Runs after the filter loop because it judges an exchange by the display list its own
    // applyFilter left. The node stays in exchangeDictionary and can come back at the next filter.
    std::erase_if(sortedArray,
                  [](const FilteredExchange* exchange) { return exchange->sortedArray.empty(); });
}

void FilteredMainObject::setChecked(bool checked) {
    for (auto* exchange : sortedArray) {
        exchange->setChecked(checked);
    }
}

// Sums from the bottom up: a node is zeroed, filled from its children and only then added to its
// parent. Instruments with 2 of 3 and 1 of 1 elements checked give their group 3 of 4.
void FilteredMainObject::recountElements(DefaultInstrumentIDSet& selectedIDs) {
    zeroCounts(*this);
    for (auto* exchange : sortedArray) {
        zeroCounts(*exchange);
        for (auto* type : exchange->sortedArray) {
            zeroCounts(*type);
            for (auto* group : type->sortedArray) {
                zeroCounts(*group);
                for (auto* instrument : group->sortedArray) {
                    // The instrument counts its own leaves and adds the checked ones to
                    // selectedIDs; this has to come before addCounts, which reads the result.
                    instrument->recountElements(selectedIDs);
                    addCounts(*group, *instrument);
                }
                addCounts(*type, *group);
            }
            addCounts(*exchange, *type);
        }
        addCounts(*this, *exchange);
    }
}

FilteredObject* FilteredMainObject::nodeForSymbol(const SymbolInfo& wanted) {
    if (!wanted.instrument()) {
        return nullptr;
    }
    const auto exchange = exchangeDictionary.find(wanted.instrument()->tradingEx);
    if (exchange == exchangeDictionary.end()) {
        return nullptr;
    }
    // An exchange keys its types by lookup type, so the instrument's own type is translated first.
    const LookupInstrumentType* lookupType =
        LookupInstrumentType::forInstrumentType(wanted.instrument()->type);
    if (lookupType == nullptr) {
        return nullptr;
    }
    const auto type = exchange->second->instrumentTypeDictionary.find(lookupType->lookupInstrumentType);
    return type == exchange->second->instrumentTypeDictionary.end() ? nullptr
                                                                    : type->second->nodeForSymbol(wanted);
}

} // namespace quantelo
