#pragma once

// Chat and broker messages, the unread broker messages and the broker-message
// history. Texts and button addresses are carried as data only.

#include "messages/ChatMessages.h"

#include <memory>

namespace quantelo {

class FieldOwner;
class Message;

// A message type that names no case reads as usual; the text is HTML only for
// display method 1. The report texts of the line groups are joined with
// nothing between them; a button without title or number is left out. The
// broker message id is 0 and the product -1 when not sent; the message is a
// pop-up unless the server says otherwise.
class ChatMessageDecoder {
public:
    static std::shared_ptr<ChatMessage> decode(const Message& message);
};

class BrokerMessageCounterMessageDecoder {
public:
    static std::shared_ptr<BrokerMessageCounterMessage> decode(const Message& message);
};

// The request number is -1 when not sent; one entry per history element.
class BrokerMessageHistoryResponseMessageDecoder {
public:
    static std::shared_ptr<BrokerMessageHistoryResponseMessage> decode(const Message& message);
};

// One past broker message: its subject is the title field, its text the text
// field; buttons and display method as for a live message.
class HistoryBrokerMessageGroupDecoder {
public:
    static HistoryBrokerMessageGroup decode(const FieldOwner& element);
};

} // namespace quantelo
