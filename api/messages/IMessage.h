#pragma once

#include <cstdint>

namespace quantelo {

// The base of every typed message that a decoder makes from a received
// message. A typed message is plain data: filled once on the connection's
// queue, then handed on whole (as std::shared_ptr) and only read.
class IMessage {
public:
    IMessage() = default;
    IMessage(const IMessage&) = default;
    IMessage(IMessage&&) noexcept = default;
    IMessage& operator=(const IMessage&) = default;
    IMessage& operator=(IMessage&&) noexcept = default;
    virtual ~IMessage();

    // The message's type number. Decoders leave it at 0.
    std::int16_t messageID = 0;
};

} // namespace quantelo
