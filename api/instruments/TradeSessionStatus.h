#pragma once

#include "protocol/OrderEnums.h"
#include "protocol/TradingSessionEnums.h"

#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// What a trading session allows while it is in one status: order types,
// operations, and whether positions may only be decreased. Periods name their
// status by id.
struct TradeSessionStatus {
    int id = -1;
    std::optional<std::string> name;
    std::vector<OrderType> allowedOrderTypes;
    std::vector<TradeSessionAllowedOperationType> allowedOperations;
    bool isDecreaseOnlyPositionCount = false;
};

} // namespace quantelo
