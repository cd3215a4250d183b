#pragma once

// What the broker tells the user: one chat or broker message, the broker
// messages still unread, and the answer to a request for the broker-message
// history. Texts and button addresses are carried as data only: nothing here
// renders or opens them.

#include "messages/IMessage.h"
#include "messages/InformationGroups.h"
#include "protocol/MessageEnums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// One chat or broker message. Five fields are for the message's users to set;
// no field of the wire fills them.
class ChatMessage : public IMessage {
public:
    std::int64_t id = 0;
    // A decoded message always has one (0 when not sent).
    std::optional<std::int64_t> brokerMessageID;
    // The sending and the receiving user.
    std::int64_t senderID = 0;
    std::int64_t targetID = 0;
    // The product the message belongs to; -1 for none.
    std::int32_t productID = -1;
    ChatMessageType type = ChatMessageType::usual;
    std::string subject;
    // Plain text or HTML, as displayMethod says.
    std::string text;
    // Milliseconds since 1970 (UTC).
    std::int64_t date = 0;
    // The texts of the message's report lines, joined in order.
    std::string xmlReport;
    // Not filled from the wire.
    std::int64_t inputDte = 0;
    std::string messageBody;
    bool isFromMe = false;
    bool needShowShortDate = false;
    std::string messageFrom;
    // Shown as a pop-up unless the server says otherwise.
    bool showPopUp = true;
    // The answers the user may choose from, in order.
    std::vector<std::string> brokerMessageCases;
    bool isUnread = false;
    std::vector<CustomButtonsGroup> customButtonsGroups;
    DisplayMethod displayMethod = DisplayMethod::text;
};

// The broker messages the user has not read yet.
class BrokerMessageCounterMessage : public IMessage {
public:
    // In the order sent.
    std::vector<std::int64_t> unreadIDs;
};

// One answer to a request for the broker-message history.
class BrokerMessageHistoryResponseMessage : public IMessage {
public:
    // The number of the request answered.
    std::int32_t requestID = -1;
    // In the order sent.
    std::vector<HistoryBrokerMessageGroup> historyGroups;
};

} // namespace quantelo
