#pragma once

#include "instruments/SymbolInfo.h"

namespace quantelo::testing_bands {

inline VariableTickGroup tickBand(double lowLimit, double tickSize, double tickCost = 1) {
    VariableTickGroup group;
    group.setLowLimit(lowLimit);
    group.setTickSize(tickSize);
    group.setTickCost(tickCost);
    return group;
}

// Bands A (from 0, tick 0.01), B (from 1, tick 0.05), C (from 10, tick 0.1).
inline SymbolInfo::Fields abcFields() {
    SymbolInfo::Fields fields;
    fields.variableTickSizes = {tickBand(0, 0.01), tickBand(1, 0.05), tickBand(10, 0.1)};
    fields.defaultTickGroup = tickBand(0, 0.01);
    return fields;
}

} // namespace quantelo::testing_bands
