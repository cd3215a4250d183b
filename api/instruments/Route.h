#pragma once

#include "protocol/OrderEnums.h"
#include "protocol/RouteEnums.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

class InstrumentDirectory;
class RouteMessage;

// A channel of the trading platform through which instruments are traded or
// quoted, as its route message describes it. The symbol store keeps one per
// route id and publishes it whole; readers share it as shared_ptr<const Route>.
//
// Two routes are the same route when their routeIDs are equal.
struct Route {
    // The bit of `tradeMode` that lets the route trade.
    static constexpr std::uint64_t kTradingFlag = 2;

    bool amountModification = false;
    bool priceModification = false;
    // The validities the server allows per order type, each in the order received.
    std::map<OrderType, std::vector<OrderValidity>> validitiesForOrderTypes;
    // The raw route flags and trade-mode bits; only the bits the accessors
    // below name are read.
    std::uint64_t routeFlag = 0;
    std::int32_t routeID = 0;
    // The route that carries this route's quotes.
    std::int32_t quoteRouteID = 0;
    std::string name;
    bool allowsTifModification = false;
    bool isNewsRoute = false;
    std::uint64_t tradeMode = 0;
    std::int32_t clientShowMode = 0;
    // The quote store derives the day's trade statistics from trades and quotes.
    bool dayBarUpdateMode = false;
    // The route's depth book is positional.
    bool _isSortedMd = false;
    bool isFractionalTrading = false;
    std::optional<double> minimalLot;

    // Every field the message carries replaces the held value; routeID always
    // does. The message's node list is not kept.
    void updateFromMessage(const RouteMessage& message);

    bool routeFlagBit0() const { return (routeFlag & 1u) != 0; }
    bool routeFlagBit2() const { return (routeFlag & 4u) != 0; }
    bool tradeModeBit0() const { return (tradeMode & 1u) != 0; }
    bool tradeModeBit1() const { return (tradeMode & 2u) != 0; }
    bool allowsTrading() const { return (tradeMode & kTradingFlag) != 0; }
    // Bit 0 of the trade mode of the quote route, looked up among the
    // directory's routes; false while that route is unknown.
    bool quoteRouteTradeModeBit0(const InstrumentDirectory& directory) const;

    // The order types with at least one validity, in the map's order.
    std::vector<OrderType> orderTypesWithValidities() const;
    // The validities offered for an order type, in the fixed order day, gtc,
    // ioc, fok, gtd, gts; moo, moc, auction and null are never offered. OCO
    // offers the limit validities that the stop list (the stop-limit list
    // while useStopLimitInsteadStop, see OrderTypeSettings) also has.
    std::vector<OrderValidity> validities(OrderType orderType, bool useStopLimitInsteadStop) const;

    friend bool operator==(const Route& a, const Route& b) { return a.routeID == b.routeID; }
    std::size_t hash() const { return std::hash<std::int32_t>{}(routeID); }
};

} // namespace quantelo

template <>
struct std::hash<quantelo::Route> {
    std::size_t operator()(const quantelo::Route& route) const noexcept { return route.hash(); }
};
