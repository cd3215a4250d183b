#pragma once

// The values of broker and chat messages, information messages and event-log actions.

#include "protocol/EnumForm.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quantelo {

// How a broker message may be answered.
enum class BrokerMessageResponseType : std::int8_t {
    none = 0,
    radioButton = 1,
    reaction = 2,
    wasRead = 3,
};
QUANTELO_PROTOCOL_ENUM(BrokerMessageResponseType)

// The kind of a chat or broker message.
enum class ChatMessageType : std::int32_t {
    usual = 1,
    confirmation = 3,
    brokerUrgent = 8,
    brokerWelcome = 9,
    brokerPeriodic = 10,
    brokerDailyWelcome = 11,
    brokerNotification = 12,
};
QUANTELO_PROTOCOL_ENUM(ChatMessageType)

// Whether a message body is shown as plain text or as HTML.
enum class DisplayMethod : std::int32_t {
    text = 0,
    html = 1,
};
QUANTELO_PROTOCOL_ENUM(DisplayMethod)

// The kind of an information message; no raw value.
enum class InfoMessageType {
    info,
    errorReport,
};
QUANTELO_PLAIN_ENUM(InfoMessageType, false)

// The id of an information message.
enum class InfoMessageTypeID : std::int8_t {
    loggingSettings = 2,
    caLogin = 3,
    caTrade = 4,
};
QUANTELO_PROTOCOL_ENUM(InfoMessageTypeID)

// The action attached to an event-log item.
enum class NotificationAction : std::int8_t {
    orderHistory_filledOrders = 0,
    workingOrders = 1,
    accountWidget_operations = 2,
    watchList_discover = 3,
    notification = 4,
    news = 5,
    subscriptions = 6,
    tradingIdeas = 7,
    alert = 8,
    accountWidget_portfolio = 9,
    byDefault = 10,
    closeAccount = 11,
    positions = -1,
    eventLog = -2,
};
QUANTELO_PROTOCOL_ENUM(NotificationAction)

// The fixed, not localized description: "info" or "error report".
std::string_view description(InfoMessageType type);

} // namespace quantelo
