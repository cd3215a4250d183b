#pragma once

#include "protocol/OrderEnums.h"

#include <cstdint>

namespace quantelo {

// One trade as the aggressor calculation counts it: -1 for a side without a
// broker; the time in milliseconds since 1970.
struct AggressorTrade {
    std::int16_t buyer = -1;
    std::int16_t seller = -1;
    std::int64_t time = 0;
    TradeOperation type = TradeOperation::null;
    double price = 0;
    double size = 0;
};

} // namespace quantelo
