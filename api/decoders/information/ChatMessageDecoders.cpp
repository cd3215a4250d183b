#include "decoders/information/ChatMessageDecoders.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "decoders/framework/DecoderSupport.h"
#include "decoders/framework/RecordLists.h"
#include "decoders/shared/CustomButtonsGroupDecoder.h"

namespace quantelo {

using namespace decoding;

namespace {

DisplayMethod displayMethodOf(const FieldOwner& owner) {
    return readOr<std::int32_t>(owner, FieldID::displayMethod, 0) == 1 ? DisplayMethod::html
                                                                       : DisplayMethod::text;
}

std::vector<CustomButtonsGroup> buttonsOf(const FieldOwner& owner) {
    return directRecords(owner, GroupType::customButtonsGroup, CustomButtonsGroupDecoder::decode);
}

} // namespace

std::shared_ptr<ChatMessage> ChatMessageDecoder::decode(const Message& message) {
    auto chat = std::make_shared<ChatMessage>();
    chat->id = readOr<std::int64_t>(message, FieldID::id, 0);
    chat->brokerMessageID = readOr<std::int64_t>(message, FieldID::brokerMessageID, 0);
    chat->type = readEnum<ChatMessageType, std::int32_t>(message, FieldID::textMessageType)
                     .value_or(ChatMessageType::usual);
    chat->senderID = readOr<std::int32_t>(message, FieldID::senderId, 0);
    chat->targetID = readOr<std::int32_t>(message, FieldID::targetId, 0);
    chat->productID = readOr<std::int32_t>(message, FieldID::productID, -1);
    chat->text = readOr<std::string>(message, FieldID::text, {});
    chat->subject = readOr<std::string>(message, FieldID::name, {});
    chat->date = readOr<std::int64_t>(message, FieldID::date, 0);
    chat->showPopUp = readOr<bool>(message, FieldID::showPopUp, true);
    chat->brokerMessageCases =
        readOr<std::vector<std::string>>(message, FieldID::brokerMessageResponseCases, {});
    chat->isUnread = readOr<bool>(message, FieldID::isUnread, false);
    chat->displayMethod = displayMethodOf(message);
    for (const auto& line : groupElements(message, GroupType::line)) {
        if (const auto* text = line->getIf<std::string>(FieldID::text))
            chat->xmlReport += *text;
    }
    chat->customButtonsGroups = buttonsOf(message);
    return chat;
}

std::shared_ptr<BrokerMessageCounterMessage>
BrokerMessageCounterMessageDecoder::decode(const Message& message) {
    auto counter = std::make_shared<BrokerMessageCounterMessage>();
    counter->unreadIDs = readOr<std::vector<std::int64_t>>(message, FieldID::unreadIDs, {});
    return counter;
}

std::shared_ptr<BrokerMessageHistoryResponseMessage>
BrokerMessageHistoryResponseMessageDecoder::decode(const Message& message) {
    auto history = std::make_shared<BrokerMessageHistoryResponseMessage>();
    history->requestID = readOr<std::int32_t>(message, FieldID::requestId, -1);
    history->historyGroups =
        decodeGroups(message, GroupType::historyBrokerMessageGroup, HistoryBrokerMessageGroupDecoder::decode);
    return history;
}

HistoryBrokerMessageGroup HistoryBrokerMessageGroupDecoder::decode(const FieldOwner& element) {
    HistoryBrokerMessageGroup entry;
    entry.id = readOr<std::int64_t>(element, FieldID::id, 0);
    entry.brokerMessageID = readOr<std::int64_t>(element, FieldID::brokerMessageID, 0);
    entry.timestamp = readOr<std::int64_t>(element, FieldID::date, 0);
    entry.productID = readOr<std::int32_t>(element, FieldID::productID, -1);
    entry.subjectName = readOr<std::string>(element, FieldID::title, {});
    entry.messageName = readOr<std::string>(element, FieldID::text, {});
    entry.isUnread = readOr<bool>(element, FieldID::isUnread, false);
    entry.brokerMessageCases =
        readOr<std::vector<std::string>>(element, FieldID::brokerMessageResponseCases, {});
    entry.displayMethod = displayMethodOf(element);
    entry.customButtonsGroups = buttonsOf(element);
    return entry;
}

} // namespace quantelo
