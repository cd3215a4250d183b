/*
 * Builds a strike's node from its symbol and gives the order of strikes; a strike is a leaf, so
 * checking it sets its counts to 1 of 1 or 0 of 1.
 */
#include "lookup/tree/FilteredStrike.h"

#include "instruments/SymbolInfo.h"

#include <utility>

namespace quantelo {

// Members are initialised in declaration order, so name reads made before symbol takes it over.
FilteredStrike::FilteredStrike(SymbolPtr made) : name(made->symbol()), symbol(std::move(made)) {
    if (!isSeriesPlaceholder(*symbol)) {
        symbolIDs.insert(symbol->symbolID());
    }
}

void FilteredStrike::setChecked(bool checked) {
    elementsCount = 1;
    checkedElementsCount = checked ? 1 : 0;
}

bool strikeOrder(const FilteredStrike& a, const FilteredStrike& b) {
    const double aPrice = a.symbol->fields().strikePrice;
    const double bPrice = b.symbol->fields().strikePrice;
    if (aPrice != bPrice) {
        return aPrice < bPrice;
    }
    const bool aCall = isCall(a.symbol->fields().optionType);
    const bool bCall = isCall(b.symbol->fields().optionType);
    if (aCall != bCall) {
        return aCall;
    }
    return isTieOrderedBefore(*a.symbol, *b.symbol);
}

} // namespace quantelo
