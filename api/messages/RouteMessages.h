#pragma once

// Where quotes and orders go and when an instrument can be traded: one route
// with its settings and nodes, one trading-session schedule, the statuses a
// session can be in and its switches between them, and the quote sources of a
// route. Almost every field of a route or a schedule is optional: absent means
// the server did not send it, and the models keep their own value then.

#include "messages/ClusterNodeGroup.h"
#include "messages/IMessage.h"
#include "messages/QuoteGroups.h"
#include "messages/TradeSessionGroups.h"
#include "protocol/OrderEnums.h"
#include "protocol/RouteEnums.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// One route: its number, its quote route, flags and trade mode, the
// validities each order type may use on it, what may be modified in a working
// order, and the cluster nodes that serve it.
class RouteMessage : public IMessage {
public:
    std::optional<std::vector<ClusterNodeGroup>> nodes;
    std::optional<RouteFlag> routeFlag;
    std::optional<VendorTradeMode> tradeMode;
    // The quote route linked to this route.
    std::optional<std::int32_t> quoteRouteID;
    std::int32_t routeID = 0;
    std::optional<std::string> name;
    // The validities allowed per order type, each list in the order first
    // received and without repeats.
    std::optional<std::map<OrderType, std::vector<OrderValidity>>> validitiesForOrderTypes;
    std::optional<bool> amountModification;
    std::optional<bool> allowsTifModification;
    std::optional<bool> isNewsRoute;
    std::optional<bool> priceModification;
    // On when the server sends a non-zero mode.
    std::optional<bool> dayBarUpdateMode;
    // The route's display mode in the client, as sent.
    std::optional<std::int32_t> clientShowMode;
    // The route's market depth arrives sorted.
    std::optional<bool> isSortedMd;
    std::optional<bool> isFractionalTrading;
    std::optional<double> minimalLot;
};

// One trading-session schedule: its periods, its holidays, its time zone and
// the starts of the trading day and week.
class TradeSessionMessage : public IMessage {
public:
    std::int64_t tradeSessionID = 0;
    // The period running now.
    std::optional<std::int32_t> currentTradeSessionPeriodID;
    std::optional<bool> isIntraday;
    // The schedule's time zone by its identifier ("Europe/Berlin"); absent also
    // when the server names a zone the system does not know.
    std::optional<std::string> currentTimeZone;
    std::optional<std::string> name;
    // The beginning of the trading day in milliseconds; its time of day counts.
    std::optional<std::int64_t> beginDayTime;
    std::optional<std::vector<HolidaysGroup>> holidays;
    // The periods of an ordinary trading week.
    std::optional<std::vector<TradeSessionPeriodGroup>> tradeSessionPeriods;
    std::optional<bool> isBlockTrading;
    // The offset of the trading day's start, as sent.
    std::optional<std::int64_t> dayStartOffset;
    // The first day of the trading week, 1 = Sunday to 7 = Saturday.
    std::optional<std::int64_t> startOfWeek;
    // No field fills it.
    std::optional<std::int32_t> currentTradeSessionId;
};

// One status a trading session can be in.
class TradeSessionStatusMessage : public IMessage {
public:
    // The key the trading-session store keeps the status under.
    std::int64_t id = -100;
    std::string name;
    // The allowed order types as raw values of OrderType (0 manual … 6 OCO),
    // ascending.
    std::vector<std::int64_t> allowedOrderTypes;
    // The allowed operations as raw values of TradeSessionAllowedOperationType
    // (0 order entry, 1 modify, 2 cancel), ascending.
    std::vector<std::int64_t> allowedOperations;
    bool isDecreaseOnlyPositionCount = false;
};

// A trading session has switched to another status.
class TradeSessionSwitchMessage : public IMessage {
public:
    std::optional<std::int32_t> tradeSessionID;
    // The id of the new status.
    std::optional<std::int32_t> tradeSessionStatusID;
    // The exchange's name of the session now current.
    std::optional<std::string> currentSessionName;
};

// The quote sources of one route.
class SourceListMessage : public IMessage {
public:
    std::int32_t routeID = -1;
    // In the order received.
    std::vector<SourceGroup> sourceList;
};

} // namespace quantelo
