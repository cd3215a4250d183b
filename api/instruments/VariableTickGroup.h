#pragma once

#include "foundation/numbers/Decimal.h"

namespace quantelo {

// One band of tick sizes of a symbol: the price change of one tick and the
// decimals of prices in the band.
struct VariableTickGroup {
    Decimal tickSizeDN;
    int precision = 0;
};

} // namespace quantelo
