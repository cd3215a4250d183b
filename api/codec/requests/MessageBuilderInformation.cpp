// Information messages, reports, statistics, calendars, investment products,
// broker-message answers and account renames.

#include "codec/requests/MessageBuilder.h"

#include "codec/requests/MessageBuilderSupport.h"
#include "codec/wire/GroupType.h"
#include "foundation/locale/AppLocale.h"
#include "protocol/KXPanelId.h"
#include "protocol/SymbolID.h"

#include <nlohmann/json.hpp>

namespace quantelo {

using namespace messagebuilder;

namespace {

std::int64_t timestampOf(std::optional<Date> time) { return time ? milliseconds(*time) : nowMilliseconds(); }

// Pretty-printed JSON text; the empty text when it cannot be written (text
// that is not valid UTF-8).
std::string jsonText(const nlohmann::ordered_json& object) {
    try {
        return object.dump(2);
    } catch (const nlohmann::json::exception&) {
        return {};
    }
}

std::shared_ptr<Message> informationWithType(std::int8_t typeID, std::vector<std::string> lines,
                                             std::optional<Date> time) {
    auto message = makeRequest(MessageID::informationMessage);
    setInt8(*message, FieldID::infoMsgTypeId, typeID);
    setStringArray(*message, FieldID::content, std::move(lines));
    setInt64(*message, FieldID::timestamp, timestampOf(time));
    return message;
}

} // namespace

std::shared_ptr<Message> MessageBuilder::informationMessage(bool isError,
                                                            const std::vector<std::string>& lines,
                                                            std::optional<Date> time) const {
    auto message = makeRequest(MessageID::informationMessage);
    setString(*message, FieldID::infoMsgType, isError ? "error report" : "info");
    setStringArray(*message, FieldID::content, lines);
    setInt64(*message, FieldID::timestamp, timestampOf(time));
    return message;
}

std::shared_ptr<Message> MessageBuilder::typedInformationMessage(std::int8_t kind,
                                                                 const std::vector<std::string>& lines,
                                                                 std::optional<Date> time) const {
    return informationWithType(narrow<std::int8_t>(std::int64_t{kind} + 2, "The information kind"), lines,
                               time);
}

std::shared_ptr<Message> MessageBuilder::noteInformationMessage(const std::string& text,
                                                                std::optional<Date> time) const {
    nlohmann::ordered_json object;
    object["description"] = text;
    return informationWithType(3, {jsonText(object)}, time);
}

std::shared_ptr<Message> MessageBuilder::noteInformationMessage(const std::string& text, KXPanelId panel,
                                                                std::int64_t accountID,
                                                                std::optional<Date> time) const {
    nlohmann::ordered_json object;
    object["description"] = text;
    object["clientPanelId"] = std::to_string(rawValue(panel));
    object["accountId"] = std::to_string(accountID);
    return informationWithType(3, {jsonText(object)}, time);
}

std::shared_ptr<Message> MessageBuilder::reportRequest(const ReportDescriptor& report, std::int32_t requestID,
                                                       bool technical) const {
    auto message = makeRequest(MessageID::reportGroupRequest);
    setInt32(*message, FieldID::reportId, report.reportId);
    setString(*message, FieldID::template_, report.templateName);
    setInt32(*message, FieldID::requestId, requestID);
    setBool(*message, FieldID::technicalReport, technical);
    setInt8(*message, FieldID::type, technical ? 1 : 0);
    setString(*message, FieldID::lang, technical ? std::string() : std::string(AppLocale::current().code()));
    for (const auto& [key, value] : report.parameters) {
        Group& group = addGroup(*message, GroupType::keyValueBean);
        setFieldValue(group, FieldID::key, key);
        setFieldValue(group, FieldID::value, value);
    }
    return message;
}

std::shared_ptr<Message>
MessageBuilder::portfolioStatisticRequest(std::int32_t accountID, const std::optional<SymbolID>& symbol,
                                          std::int8_t kind, std::optional<std::int64_t> start,
                                          std::optional<std::int64_t> end, std::int32_t requestID) const {
    auto message = makeRequest(MessageID::portfolioStatisticRequest);
    setInt32(*message, FieldID::requestId, requestID);
    setInt32(*message, FieldID::accountId, accountID);
    setInt8(*message, FieldID::type, kind);
    if (start)
        setInt64(*message, FieldID::startTime, *start);
    if (end)
        setInt64(*message, FieldID::endTime, *end);
    if (symbol) {
        setInt32(*message, FieldID::routeId, symbol->routeID());
        setInt64(*message, FieldID::tradableInstrumentId, symbol->tradableID());
    }
    return message;
}

std::shared_ptr<Message> MessageBuilder::investingStatisticsRequest(std::int32_t accountID,
                                                                    std::int64_t start,
                                                                    std::int64_t end) const {
    auto message = makeRequest(MessageID::investingStatisticsRequest);
    setInt32(*message, FieldID::accountId, accountID);
    setInt64(*message, FieldID::startTime, start);
    setInt64(*message, FieldID::endTime, end);
    return message;
}

std::shared_ptr<Message> MessageBuilder::ipoCalendarRequest(std::int32_t requestID, std::int32_t userID,
                                                            std::int64_t firstDay,
                                                            std::int64_t lastDay) const {
    auto message = makeRequest(MessageID::IPOsRequest);
    setInt32(*message, FieldID::requestId, requestID);
    setInt32(*message, FieldID::userId, userID);
    setInt64(*message, FieldID::beginDayDate, firstDay);
    setInt64(*message, FieldID::endDayDate, lastDay);
    return message;
}

std::shared_ptr<Message> MessageBuilder::dividendCalendarRequest(std::int32_t userID,
                                                                 std::optional<std::int64_t> tradableID,
                                                                 bool kindFlag, std::int64_t firstDay,
                                                                 std::int64_t lastDay) const {
    auto message = makeRequest(MessageID::dividendRequest);
    if (tradableID)
        setInt64(*message, FieldID::tradableInstrumentId, *tradableID);
    setInt8(*message, FieldID::type, kindFlag ? 1 : 0);
    setInt32(*message, FieldID::userId, userID);
    setInt64(*message, FieldID::beginDayDate, firstDay);
    setInt64(*message, FieldID::endDayDate, lastDay);
    return message;
}

std::shared_ptr<Message> MessageBuilder::productDocumentRequest(std::int32_t productID) const {
    auto message = makeRequest(MessageID::productDocumentRequest);
    setInt32(*message, FieldID::productID, productID);
    return message;
}

std::shared_ptr<Message> MessageBuilder::productSubscriptionManagementRequest(
    std::int32_t productID, std::int8_t requestKind,
    const std::optional<std::vector<ProductDocument>>& documents) const {
    auto message = makeRequest(MessageID::productSubscriptionManagementRequest);
    setInt32(*message, FieldID::productID, productID);
    setInt8(*message, FieldID::productRequestType, requestKind);
    if (documents) {
        for (const ProductDocument& document : *documents) {
            Group& group = addGroup(*message, GroupType::productDefinitionGroup);
            setFieldValue(group, FieldID::documentID, document.documentID);
            setFieldValue(group, FieldID::name, document.name);
            setFieldValue(group, FieldID::documentContent, document.documentContent);
        }
    }
    return message;
}

std::shared_ptr<Message> MessageBuilder::productSubscriptionHistoryRequest(std::int64_t start,
                                                                           std::int64_t end) const {
    auto message = makeRequest(MessageID::productSubscriptionHistoryRequest);
    setInt64(*message, FieldID::startTime, start);
    setInt64(*message, FieldID::endTime, end);
    return message;
}

std::shared_ptr<Message> MessageBuilder::brokerMessageResponse(std::int64_t brokerMessageID,
                                                               const std::optional<std::string>& answer,
                                                               std::int8_t answerKind) const {
    auto message = makeRequest(MessageID::brokerMessageResponseCase);
    setInt64(*message, FieldID::id, brokerMessageID);
    if (answer)
        setString(*message, FieldID::value, *answer);
    setMaxFieldIndex(*message);
    setProtocolId(*message);
    setClientType(*message);
    if (answerKind != 0)
        setInt8(*message, FieldID::brokerMessageResponseType, answerKind);
    return message;
}

std::shared_ptr<Message> MessageBuilder::brokerMessageReacted(std::int32_t userID,
                                                              std::int64_t brokerMessageID) const {
    auto message = makeRequest(MessageID::chat);
    setInt32(*message, FieldID::textMessageType, 3);
    setInt32(*message, FieldID::senderId, userID);
    setInt32(*message, FieldID::targetId, 0);
    setString(*message, FieldID::text,
              "<status refobj='message' refid='" + std::to_string(brokerMessageID) +
                  "'><field name='reacted' value='true'/></status>");
    setInt64(*message, FieldID::date, nowMilliseconds());
    return message;
}

std::shared_ptr<Message> MessageBuilder::changeAccountAlias(std::int32_t accountID,
                                                            const std::string& alias) const {
    auto message = makeRequest(MessageID::changeAccountAlias);
    setInt32(*message, FieldID::accountId, accountID);
    setString(*message, FieldID::alias, alias);
    return message;
}

} // namespace quantelo
