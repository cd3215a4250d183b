// What a symbol lets an account do now: tradability, the order types the route
// and the trading session allow, and whether the session is closed.
#include "instruments/DefaultValueList.h"
#include "instruments/SymbolInfo.h"
#include "instruments/TradeSession.h"
#include "instruments/TradeSessionStatus.h"

#include <algorithm>

namespace quantelo {

namespace {

template <typename List, typename Value>
bool listContains(const List& list, const Value& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

// Runs through the gates in order: instrument and route present, trade mode, route, then session
// or account. Liquidation-only counts as tradable here, and a halt does too unless the caller
// excludes it.
bool SymbolInfo::isTradable(const AccountTradingRules& account, bool haltExcluded) const {
    const auto& instrument = fields_.instrument;
    const auto& route = fields_.route;
    if (!instrument || !route) {
        return false;
    }
    switch (instrument->tradeMode) {
    case TradeMode::tradingAllowed:
    case TradeMode::liquidationOnly: break;
    case TradeMode::tradingHalt:
        if (haltExcluded) {
            return false;
        }
        break;
    default: return false;
    }
    // The route must trade at all and also be listed among the instrument's own routes.
    if (!route->allowsTrading() || !listContains(instrument->tradeRouteIDs, route->routeID)) {
        return false;
    }
    // Both route flags set are enough on their own. With either one missing, the account must be
    // permitted to trade out of session.
    if (route->routeFlagBit0() && route->routeFlagBit2()) {
        return true;
    }
    return account.allowTradingOutOfSession;
}

bool SymbolInfo::useStopLimitInsteadStop() const {
    return fields_.environment && fields_.environment->orderTypes()->useStopLimitInsteadStop();
}

// An OCO order is supported when the route has validities for it under the current stop variant.
// The stop-limit substitute is looked up as a plain stop-limit, the type that isOrderTypeAllowed
// also reduces it to.
bool SymbolInfo::routeSupportsOrderType(OrderType orderType) const {
    const auto& route = fields_.route;
    if (!route) {
        return false;
    }
    if (orderType == OrderType::OCO) {
        return !route->validities(OrderType::OCO, useStopLimitInsteadStop()).empty();
    }
    if (orderType == OrderType::stopLimitInsteadStop) {
        orderType = OrderType::stopLimit;
    }
    return listContains(route->orderTypesWithValidities(), orderType);
}

// Permission to trade out of session skips the session check. Otherwise a missing status refuses
// the operation, the opposite of isOrderTypeAllowed, where a missing status restricts nothing.
bool SymbolInfo::sessionAllowsOperation(TradeSessionAllowedOperationType operation,
                                        const AccountTradingRules& account) const {
    if (account.allowTradingOutOfSession) {
        return true;
    }
    const auto status = tradeSessionStatus();
    return status && listContains(status->allowedOperations, operation);
}

bool SymbolInfo::isOrderTypeAllowed(OrderType orderType, const AccountTradingRules& account) const {
    const OrderType type = orderType == OrderType::stopLimitInsteadStop ? OrderType::stopLimit : orderType;
    const auto status = tradeSessionStatus();
    // Without a session status the session does not restrict order types.
    const auto sessionAllows = [&](OrderType value) {
        return !status || listContains(status->allowedOrderTypes, value);
    };
    switch (type) {
    case OrderType::trailingStop:
        return routeSupportsOrderType(OrderType::trailingStop) && sessionAllows(OrderType::trailingStop) &&
               account.allowTrailing;
    case OrderType::OCO:
        // An OCO order joins a limit and a stop leg, so the session must allow both. The second
        // leg is checked as stop-limit when the environment replaces stops.
        return account.allowOCOOrders && sessionAllows(OrderType::limit) &&
               sessionAllows(useStopLimitInsteadStop() ? OrderType::stopLimit : OrderType::stop) &&
               routeSupportsOrderType(OrderType::OCO);
    default: return sessionAllows(type) && routeSupportsOrderType(type);
    }
}

// Keeps the order of the default list. Of stop and its stop-limit substitute, only the one
// matching the environment's setting can appear, so a user is not offered both.
std::vector<OrderType> SymbolInfo::availableOrderTypes(const AccountTradingRules& account) const {
    const bool stopLimitInsteadStop = useStopLimitInsteadStop();
    std::vector<OrderType> types;
    for (const OrderType type : Utils::defaultValueList()) {
        if (type == OrderType::stop && stopLimitInsteadStop) {
            continue;
        }
        if (type == OrderType::stopLimitInsteadStop && !stopLimitInsteadStop) {
            continue;
        }
        if (isOrderTypeAllowed(type, account)) {
            types.push_back(type);
        }
    }
    return types;
}

// Missing session, current period or main account counts as closed. After that, being able to
// enter or modify orders is enough to call the session open.
bool SymbolInfo::isSessionClosedForTrading(const std::optional<AccountTradingRules>& mainAccount) const {
    const auto& instrument = fields_.instrument;
    const auto session = instrument ? instrument->tradeSession() : nullptr;
    if (!session || !session->currentTradeSessionPeriod || !mainAccount) {
        return true;
    }
    if (sessionAllowsOperation(TradeSessionAllowedOperationType::orderEntry, *mainAccount) ||
        sessionAllowsOperation(TradeSessionAllowedOperationType::modify, *mainAccount)) {
        return false;
    }
    // A session that allows nothing but cancelling is still reported as open.
    return !sessionAllowsOperation(TradeSessionAllowedOperationType::cancel, *mainAccount);
}

} // namespace quantelo
