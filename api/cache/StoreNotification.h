#pragma once

#include <string>

namespace quantelo {

// Names of the notifications that the stores post (the symbol, trade-session,
// snapshot and quote stores here, the account and order stores, the event log)
// and that views and tests listen for. Each accessor answers the same object on
// every call; the names are made on first use and never change.
namespace StoreNotification {

#define QUANTELO_STORE_NOTIFICATION(accessor, text)                                                          \
    inline const std::string& accessor() {                                                                   \
        static const std::string name(text);                                                                 \
        return name;                                                                                         \
    }

// Symbols, routes and trading sessions
QUANTELO_STORE_NOTIFICATION(instrumentNew, "INSTRUMENT_NEW")
QUANTELO_STORE_NOTIFICATION(instrumentUpdated, "INSTRUMENT_UPDATED")
QUANTELO_STORE_NOTIFICATION(routeUpdate, "ROUTE_UPDATE")
QUANTELO_STORE_NOTIFICATION(sessionUpdate, "SESSION_UPDATE")
QUANTELO_STORE_NOTIFICATION(soundSessionUpdate, "SOUND_SESSION_UPDATE")
QUANTELO_STORE_NOTIFICATION(sessionStatusUpdate, "SESSION_STATUS_UPDATE")
QUANTELO_STORE_NOTIFICATION(tradeInstrumentUpdate, "TRADE_INSTRUMENT_UPDATE")
QUANTELO_STORE_NOTIFICATION(tradeSessionSwitch, "TRADE_SESSION_SWITCH")

// Market data
QUANTELO_STORE_NOTIFICATION(responseToSubscribe, "RESPONSE_TO_SUBSCRIBE")
QUANTELO_STORE_NOTIFICATION(snapshotAvailableLimitChanged, "SNAPSHOT_AVAILABLE_LIMIT_CHANGED")

// Broker messages
QUANTELO_STORE_NOTIFICATION(brokerMail, "BROKER_MAIL")
QUANTELO_STORE_NOTIFICATION(brokerHistoryResponse, "BROKER_HISTORY_RESPONSE")
QUANTELO_STORE_NOTIFICATION(readNotifications, "READ_NOTIFICATIONS")

// Accounts and assets
QUANTELO_STORE_NOTIFICATION(accountUpdate, "ACCOUNT_UPDATE")
QUANTELO_STORE_NOTIFICATION(functionTradingDidChanged, "FUNCTION_TRADING_DID_CHANGED")
QUANTELO_STORE_NOTIFICATION(allowWithdrawalChanged, "ALLOW_WITHDRAWAL_CHANGED")
QUANTELO_STORE_NOTIFICATION(assetTypeChanged, "ASSET_TYPE_CHANGED")
QUANTELO_STORE_NOTIFICATION(assetBalancesChanged, "ASSET_BALANCES_CHANGED")
QUANTELO_STORE_NOTIFICATION(customAccountDataAvailable, "CUSTOM_ACCOUNT_DATA_AVAILABLE")
QUANTELO_STORE_NOTIFICATION(riskPlanUpdate, "RISK_PLAN_UPDATE")
QUANTELO_STORE_NOTIFICATION(accountOperationUpdate, "ACCOUNT_OPERATION_UPDATE")

// Orders, trades and positions
QUANTELO_STORE_NOTIFICATION(orderAdd, "ORDER_ADD")
QUANTELO_STORE_NOTIFICATION(orderChange, "ORDER_CHANGE")
QUANTELO_STORE_NOTIFICATION(orderRemoved, "ORDER_REMOVED")
QUANTELO_STORE_NOTIFICATION(orderFilled, "ORDER_FILLED")
QUANTELO_STORE_NOTIFICATION(orderActivated, "ORDER_ACTIVATED")
QUANTELO_STORE_NOTIFICATION(orderActionInnerRefuse, "ORDER_ACTION_INNER_REFUSE")
QUANTELO_STORE_NOTIFICATION(operationChange, "OPERATION_CHANGE")
QUANTELO_STORE_NOTIFICATION(addTrade, "ADD_TRADE")
QUANTELO_STORE_NOTIFICATION(delTrade, "DEL_TRADE")
QUANTELO_STORE_NOTIFICATION(positionAdd, "POSITION_ADD")
QUANTELO_STORE_NOTIFICATION(positionChange, "POSITION_CHANGE")
QUANTELO_STORE_NOTIFICATION(positionRemove, "POSITION_REMOVE")
QUANTELO_STORE_NOTIFICATION(positionActionInnerRefuse, "POSITION_ACTION_INNER_REFUSE")
QUANTELO_STORE_NOTIFICATION(soundOrder, "SOUND_ORDER")

// Price alerts
QUANTELO_STORE_NOTIFICATION(alortAdd, "ALORT_ADD")
QUANTELO_STORE_NOTIFICATION(alortChange, "ALORT_CHANGE")
QUANTELO_STORE_NOTIFICATION(alortRemove, "ALORT_REMOVE")
// An alert that fired with the sound among its notify types; the object is the alert.
QUANTELO_STORE_NOTIFICATION(soundAlort, "SOUND_ALORT")

// The event log
QUANTELO_STORE_NOTIFICATION(eventsUpdated, "EVENTS_UPDATED")
QUANTELO_STORE_NOTIFICATION(userNotification, "USER_NOTIFICATION")
QUANTELO_STORE_NOTIFICATION(businessMessageReject, "BUSINESS_MESSAGE_REJECT")
QUANTELO_STORE_NOTIFICATION(passwordChangeResponseReject, "PASSWORD_CHANGE_RESPONSE_REJECT")
QUANTELO_STORE_NOTIFICATION(soundReject, "SOUND_REJECT")

#undef QUANTELO_STORE_NOTIFICATION

} // namespace StoreNotification

} // namespace quantelo
