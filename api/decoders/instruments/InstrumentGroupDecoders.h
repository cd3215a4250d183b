#pragma once

// What completes the instrument definitions: instrument groups, the
// trade-session state and price limits of one tradable instrument, and the
// broker's custom instrument lists.

#include "messages/InstrumentMessages.h"

#include <memory>

namespace quantelo {

class Message;

// The extra fields of the group keep every name, the empty one included (a
// later element of a name wins); absent when the message has no such group.
class InstrumentGroupDecoder {
public:
    static std::shared_ptr<InstrumentGroupMessage> decode(const Message& message);
};

// A missing tradable id is 0.
class TradeInstrumentMessageDecoder {
public:
    static std::shared_ptr<TradeInstrumentMessage> decode(const Message& message);
};

class PriceLimitsMessageDecoder {
public:
    static std::shared_ptr<PriceLimitsMessage> decode(const Message& message);
};

// A list type that names no kind is absent.
class CustomListMessageDecoder {
public:
    static std::shared_ptr<CustomListMessage> decode(const Message& message);
};

} // namespace quantelo
