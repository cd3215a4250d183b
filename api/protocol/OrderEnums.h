#pragma once

// The enumerations of orders, executions and trade prints.

#include "protocol/EnumForm.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quantelo {

// The state of an order inside the platform, and the kind of its last execution
// report. `new` is spelled `new_`.
enum class OrderStatus : std::int64_t {
    none = 0,
    pendingNew = 1,
    pendingExecution = 2,
    pendingCancel = 3,
    pendingReplace = 4,
    confirmedNew = 5,
    confirmedExecution = 6,
    confirmedCancel = 7,
    confirmedReplace = 8,
    new_ = 10,
    accepted = 11,
    replaced = 20,
    partFilled = 30,
    filled = 31,
    cancelled = 40,
    refused = 41,
    restated = 42,
    activated = 43,
    waitingMarket = 50,
    offMarket = 60,
    unplaced = 70,
    removed = 80,
};
QUANTELO_PROTOCOL_ENUM(OrderStatus)

// The state of the order at the outside venue.
enum class ExternalOrderStatus : std::int64_t {
    none = -1,
    pendingNew = 0,
    new_ = 1,
    partiallyFilled = 2,
    filled = 3,
    rejected = 4,
    canceled = 5,
    cancelingForModification = 6,
    pendingModification = 7,
    pendingCancel = 8,
    freeze = 9,
    waitingMarket = 10,
    unplaced = 11,
    suspended = 12,
};
QUANTELO_PROTOCOL_ENUM(ExternalOrderStatus)

// The order type: -1 to 6, then 100.
enum class OrderType : std::int64_t {
    null = -1,
    manual = 0,
    market = 1,
    stop = 2,
    limit = 3,
    stopLimit = 4,
    trailingStop = 5,
    OCO = 6,
    stopLimitInsteadStop = 100,
};
QUANTELO_PROTOCOL_ENUM(OrderType)

enum class OrderAction : std::int64_t {
    entry = 0,
    modify = 1,
    cancel = 2,
};
QUANTELO_PROTOCOL_ENUM(OrderAction)

// The side of an order, a trade, a signal or a remaining quantity.
enum class MarketOperationType : std::int64_t {
    null = -1,
    buy = 0,
    sell = 1,
};
QUANTELO_PROTOCOL_ENUM(MarketOperationType)

// The display text of the side, also its description; empty for `null` (no lookup).
std::string localizedName(MarketOperationType type);
std::string description(MarketOperationType type);
// `sell` for `buy`; `buy` for `sell` and for `null`.
MarketOperationType opposite(MarketOperationType type);

// The side of a margin group.
enum class OperationMode : std::int64_t {
    buy = 1,
    sell = 2,
};
QUANTELO_PROTOCOL_ENUM(OperationMode)

// How the price of a stop-loss or take-profit is given.
enum class PriceType : std::int64_t {
    null = -1,
    price = 0,
    offset = 1,
    trailingOffset = 2,
    protectiveAbsolute = 3,
};
QUANTELO_PROTOCOL_ENUM(PriceType)

// The side or kind of a trade print.
enum class TradeOperation : std::int64_t {
    null = -1,
    buy = 0,
    sell = 1,
    crossTrade = 2,
    auction = 3,
    RLP = 4,
};
QUANTELO_PROTOCOL_ENUM(TradeOperation)

// Which price triggers a stop-loss or take-profit; 0 is no case.
enum class SLTPTriggerType : std::int8_t {
    noValue = -1,
    ask = 1,
    bid = 2,
};
QUANTELO_PROTOCOL_ENUM(SLTPTriggerType)

// "-" for `noValue`, otherwise "slTpTrigger.type.ask" / "slTpTrigger.type.bid".
std::string_view localizationKey(SLTPTriggerType type);
// The display text of the key (also for "-"), also the description.
std::string localizedName(SLTPTriggerType type);
std::string description(SLTPTriggerType type);
// The triggers a user may choose: `bid`, `ask`.
std::span<const SLTPTriggerType> selectableTypes();

// The protocol of a connection address.
enum class AdressProtocol : std::int64_t {
    null = -1,
    KXIX = 0,
    KXIXS = 1,
    FIX = 2,
};
QUANTELO_PROTOCOL_ENUM(AdressProtocol)

} // namespace quantelo
