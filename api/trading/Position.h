#pragma once

#include "trading/MarketOperation.h"

namespace quantelo {

// An open position.
struct Position : MarketOperation {
    std::int64_t positionID = -1;
};

} // namespace quantelo
