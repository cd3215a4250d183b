#include "protocol/MessageEnums.h"

#include "protocol/EnumTable.h"

namespace quantelo {

namespace {

constexpr EnumCase<BrokerMessageResponseType> kBrokerMessageResponseTypeCases[] = {
    {BrokerMessageResponseType::none, "none"},
    {BrokerMessageResponseType::radioButton, "radioButton"},
    {BrokerMessageResponseType::reaction, "reaction"},
    {BrokerMessageResponseType::wasRead, "wasRead"},
};

constexpr EnumCase<ChatMessageType> kChatMessageTypeCases[] = {
    {ChatMessageType::usual, "usual"},
    {ChatMessageType::confirmation, "confirmation"},
    {ChatMessageType::brokerUrgent, "brokerUrgent"},
    {ChatMessageType::brokerWelcome, "brokerWelcome"},
    {ChatMessageType::brokerPeriodic, "brokerPeriodic"},
    {ChatMessageType::brokerDailyWelcome, "brokerDailyWelcome"},
    {ChatMessageType::brokerNotification, "brokerNotification"},
};

constexpr EnumCase<DisplayMethod> kDisplayMethodCases[] = {
    {DisplayMethod::text, "text"},
    {DisplayMethod::html, "html"},
};

constexpr EnumCase<InfoMessageType> kInfoMessageTypeCases[] = {
    {InfoMessageType::info, "info"},
    {InfoMessageType::errorReport, "errorReport"},
};

constexpr EnumCase<InfoMessageTypeID> kInfoMessageTypeIDCases[] = {
    {InfoMessageTypeID::loggingSettings, "loggingSettings"},
    {InfoMessageTypeID::caLogin, "caLogin"},
    {InfoMessageTypeID::caTrade, "caTrade"},
};

constexpr EnumCase<NotificationAction> kNotificationActionCases[] = {
    {NotificationAction::orderHistory_filledOrders, "orderHistory_filledOrders"},
    {NotificationAction::workingOrders, "workingOrders"},
    {NotificationAction::accountWidget_operations, "accountWidget_operations"},
    {NotificationAction::watchList_discover, "watchList_discover"},
    {NotificationAction::notification, "notification"},
    {NotificationAction::news, "news"},
    {NotificationAction::subscriptions, "subscriptions"},
    {NotificationAction::tradingIdeas, "tradingIdeas"},
    {NotificationAction::alert, "alert"},
    {NotificationAction::accountWidget_portfolio, "accountWidget_portfolio"},
    {NotificationAction::byDefault, "byDefault"},
    {NotificationAction::closeAccount, "closeAccount"},
    {NotificationAction::positions, "positions"},
    {NotificationAction::eventLog, "eventLog"},
};

} // namespace

QUANTELO_DEFINE_PROTOCOL_ENUM(BrokerMessageResponseType, kBrokerMessageResponseTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(ChatMessageType, kChatMessageTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(DisplayMethod, kDisplayMethodCases)
QUANTELO_DEFINE_PLAIN_ENUM(InfoMessageType, kInfoMessageTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(InfoMessageTypeID, kInfoMessageTypeIDCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(NotificationAction, kNotificationActionCases)

std::string_view description(InfoMessageType type) {
    return type == InfoMessageType::errorReport ? "error report" : "info";
}

} // namespace quantelo
