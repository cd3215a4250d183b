#pragma once

#include "instruments/SymbolInfo.h"
#include "support/SymbolBuilder.h"

#include <optional>

namespace quantelo::testing_bands {

inline VariableTickGroup tickBand(double lowLimit, double tickSize, double tickCost = 1) {
    VariableTickGroup group;
    group.setLowLimit(lowLimit);
    group.setTickSize(tickSize);
    group.setTickCost(tickCost);
    return group;
}

// Bands A (from 0, tick 0.01), B (from 1, tick 0.05), C (from 10, tick 0.1).
inline test::SymbolBuilder abcSymbol() {
    test::SymbolBuilder symbol;
    symbol.tickBands({tickBand(0, 0.01), tickBand(1, 0.05), tickBand(10, 0.1)}).tickGroup(tickBand(0, 0.01));
    return symbol;
}

// abcSymbol() with the price decimals of band B and C (none: as they are).
inline test::SymbolBuilder abcSymbol(std::optional<int> bPrecision, std::optional<int> cPrecision) {
    return abcSymbol().with([&](SymbolInfo::Fields& fields) {
        if (bPrecision) {
            fields.variableTickSizes[1].setPrecision(*bPrecision);
        }
        if (cPrecision) {
            fields.variableTickSizes[2].setPrecision(*cPrecision);
        }
    });
}

} // namespace quantelo::testing_bands
