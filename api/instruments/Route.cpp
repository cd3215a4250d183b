/*
 * Merges route messages into a held route and answers which order types and validities it offers.
 * Messages are partial: updateFromMessage overwrites what a message carries and leaves the rest,
 * so it has to run on the route already held for that id. The validity lists it stores are raw
 * server data. validities() filters and reorders them at each call, while
 * orderTypesWithValidities() only tests them for being empty.
 */
#include "instruments/Route.h"

#include "instruments/InstrumentDirectory.h"
#include "messages/RouteMessages.h"

#include <algorithm>
#include <array>

namespace quantelo {

void Route::updateFromMessage(const RouteMessage& message) {
    if (message.amountModification) {
        amountModification = *message.amountModification;
    }
    if (message.priceModification) {
        priceModification = *message.priceModification;
    }
    // The map is replaced whole, not merged by order type: a type missing from the new map loses
    // its validities.
    if (message.validitiesForOrderTypes) {
        validitiesForOrderTypes = *message.validitiesForOrderTypes;
    }
    // The raw bits are stored, so bits that no accessor names are kept as well.
    if (message.routeFlag) {
        routeFlag = message.routeFlag->rawValue();
    }
    routeID = message.routeID;
    if (message.quoteRouteID) {
        quoteRouteID = *message.quoteRouteID;
    }
    if (message.name) {
        name = *message.name;
    }
    if (message.allowsTifModification) {
        allowsTifModification = *message.allowsTifModification;
    }
    if (message.isNewsRoute) {
        isNewsRoute = *message.isNewsRoute;
    }
    if (message.tradeMode) {
        tradeMode = message.tradeMode->rawValue();
    }
    if (message.clientShowMode) {
        clientShowMode = *message.clientShowMode;
    }
    if (message.dayBarUpdateMode) {
        dayBarUpdateMode = *message.dayBarUpdateMode;
    }
    if (message.isSortedMd) {
        _isSortedMd = *message.isSortedMd;
    }
    if (message.isFractionalTrading) {
        isFractionalTrading = *message.isFractionalTrading;
    }
    // The optional itself is copied, but only when it holds a value, so no message can clear a
    // minimal lot once it is set.
    if (message.minimalLot) {
        minimalLot = message.minimalLot;
    }
}

bool Route::quoteRouteTradeModeBit0(const InstrumentDirectory& directory) const {
    const auto quoteRoute = directory.route(quoteRouteID);
    return quoteRoute && quoteRoute->tradeModeBit0();
}

std::vector<OrderType> Route::orderTypesWithValidities() const {
    std::vector<OrderType> types;
    for (const auto& [type, list] : validitiesForOrderTypes) {
        if (!list.empty()) {
            types.push_back(type);
        }
    }
    return types;
}

std::vector<OrderValidity> Route::validities(OrderType orderType, bool useStopLimitInsteadStop) const {
    // Static because listOf returns a reference, which must stay valid when the type has no list.
    static const std::vector<OrderValidity> none;
    const auto listOf = [this](OrderType type) -> const std::vector<OrderValidity>& {
        const auto found = validitiesForOrderTypes.find(type);
        return found == validitiesForOrderTypes.end() ? none : found->second;
    };

    std::vector<OrderValidity> chosen;
    switch (orderType) {
    case OrderType::null:
    case OrderType::manual:
    case OrderType::market:
    case OrderType::stop:
    case OrderType::limit:
    case OrderType::stopLimit:
    case OrderType::trailingStop: chosen = listOf(orderType); break;
    // Both legs of the pair must accept the validity. Limit {day, gtc, ioc} with stop {gtc, day}
    // leaves {day, gtc}. Only this case reads useStopLimitInsteadStop.
    case OrderType::OCO: {
        if (validitiesForOrderTypes.find(OrderType::limit) == validitiesForOrderTypes.end()) {
            return {};
        }
        const auto& other = listOf(useStopLimitInsteadStop ? OrderType::stopLimit : OrderType::stop);
        for (const auto validity : listOf(OrderType::limit)) {
            if (std::find(other.begin(), other.end(), validity) != other.end()) {
                chosen.push_back(validity);
            }
        }
        break;
    }
    // An order type not named above takes the stop-limit list.
    default: chosen = listOf(OrderType::stopLimit); break;
    }

    static constexpr std::array<OrderValidity, 6> kOffered = {OrderValidity::day, OrderValidity::gtc,
                                                              OrderValidity::ioc, OrderValidity::fok,
                                                              OrderValidity::gtd, OrderValidity::gts};
    // Walking kOffered instead of the chosen list sets the order and drops duplicates: {gtc, day,
    // gtc} becomes {day, gtc}.
    std::vector<OrderValidity> result;
    for (const auto validity : kOffered) {
        if (std::find(chosen.begin(), chosen.end(), validity) != chosen.end()) {
            result.push_back(validity);
        }
    }
    return result;
}

} // namespace quantelo
