#pragma once

#include "protocol/OrderEnums.h"

#include <memory>
#include <optional>

namespace quantelo {

struct Account;
class SymbolInfo;

// The order a position tool plans: a limit order (when the instrument offers
// one to the account) at the entry, with its stop and target and their
// distances in ticks. The chart panel turns it into the order entry's
// builder; nothing is sent until the user sends it there.
struct PositionOrderPlan {
    std::shared_ptr<const SymbolInfo> symbol;
    std::shared_ptr<const Account> account;
    MarketOperationType side = MarketOperationType::buy;
    // None when the planned quantity is not a finite positive number: the
    // order entry keeps its own default.
    std::optional<double> quantity;
    double entryPrice = 0;
    double stopPrice = 0;
    double targetPrice = 0;
    double stopOffsetTicks = 0;
    double targetOffsetTicks = 0;
};

} // namespace quantelo
