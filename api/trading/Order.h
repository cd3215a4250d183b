#pragma once

#include "foundation/dates/DateUtils.h"
#include "protocol/RouteEnums.h"
#include "trading/MarketOperation.h"

namespace quantelo {

// A working or new order.
struct Order : MarketOperation {
    std::optional<std::int64_t> tradingSignalID;
    // Opens (true) or closes (false) a position.
    bool isOpen = true;
    std::optional<Decimal> disclosedAmount;
    // The second price: the stop price of a stop-limit order, the stop leg of a
    // one-cancels-other pair.
    std::optional<Decimal> price2;
    std::optional<Decimal> OCOStopLimitPrice;
    // For a closing order: the position it closes.
    std::int64_t positionID = -1;
    OrderValidity validity = OrderValidity::day;
    std::optional<Date> expireAtDate; // required for gtd
    SLTPTriggerType slTpTrigger = SLTPTriggerType::noValue;
    std::optional<Decimal> trailingOffset;
    std::optional<Decimal> trailingStopPrice;
};

} // namespace quantelo
