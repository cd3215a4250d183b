/*
 * Holds one option series as strikes that strikes_ owns and sortedArray lists. A placeholder
 * symbol can stand in as a strike, remembered in stub, until real strikes are loaded. countHits
 * scores and sorts the listed strikes, and recountStrikes sums their check counts.
 */
#include "lookup/tree/FilteredOptionSeries.h"

#include "instruments/SymbolInfo.h"

#include <algorithm>
#include <utility>

namespace quantelo {

// made must not be null: it is moved into symbol, and name and maturityDate are then read through
// that member.
FilteredOptionSeries::FilteredOptionSeries(SymbolPtr made)
    : symbol(std::move(made)), name(symbol->fields().optionSerrie.value_or(std::string())),
      maturityDate(symbol->fields().maturityDate) {}

void FilteredOptionSeries::addSymbol(const SymbolPtr& added, const SymbolIDSet* checkedSymbols) {
    if (!added || !added->instrument()) {
        return;
    }
    auto strike = std::make_unique<FilteredStrike>(added);
    strike->parent = this;
    if (isSeriesPlaceholder(*added)) {
        stub = added;
    } else {
        if (stub) {
            stub.reset();
            // sortedArray points into strikes_, so the two have to be emptied together.
            sortedArray.clear();
            strikes_.clear();
        }
        strike->checkedElementsCount =
            checkedSymbols == nullptr || checkedSymbols->contains(added->symbolID()) ? 1 : 0;
        symbolIDs.insert(added->symbolID());
    }
    // The plain pointer is taken before the move below, which leaves strike null.
    sortedArray.push_back(strike.get());
    strikes_.push_back(std::move(strike));
}

void FilteredOptionSeries::setChecked(bool checked) {
    for (FilteredStrike* strike : sortedArray) {
        strike->setChecked(checked);
    }
}

void FilteredOptionSeries::countHits(const std::string& searchText) {
    int hits = 0;
    for (FilteredStrike* strike : sortedArray) {
        // Exact and case-sensitive: for "4500", a strike named "4500" scores 1 and "45000" scores
        // 0.
        const int hit = strike->name == searchText ? 1 : 0;
        strike->setHitCount(hit);
        hits += hit;
    }
    setHitCount(hits);
    std::stable_sort(sortedArray.begin(), sortedArray.end(),
                     [](const FilteredStrike* a, const FilteredStrike* b) { return strikeOrder(*a, *b); });
}

void FilteredOptionSeries::recountStrikes(DefaultInstrumentIDSet& selectedIDs) {
    // Both counts restart from 0, while selectedIDs is only added to, so ids already gathered from
    // other nodes stay.
    elementsCount = 0;
    checkedElementsCount = 0;
    for (FilteredStrike* strike : sortedArray) {
        if (strike->checkedElementsCount == 1) {
            selectedIDs.insert(strike->symbol->defaultInstrumentID());
        }
        elementsCount += strike->elementsCount;
        checkedElementsCount += strike->checkedElementsCount;
    }
}

bool seriesOrder(const FilteredOptionSeries& a, const FilteredOptionSeries& b) {
    if (a.maturityDate != b.maturityDate) {
        return a.maturityDate < b.maturityDate;
    }
    // Series of one maturity fall back on their symbols' full names, then symbol ids.
    return isTieOrderedBefore(*a.symbol, *b.symbol);
}

} // namespace quantelo
