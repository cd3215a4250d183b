#pragma once

// Decoding the reply to a request. A business reject that answers a request
// is the failure of that request, whatever decoder its reply handler runs:
// it is never decoded as an empty reply.

#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "decoders/general/ReplyMessageDecoders.h"

#include <memory>
#include <optional>

namespace quantelo {

// Exactly one of the two is set when the reply was decoded; neither when the
// reply is of a type the request does not expect.
template <class T>
struct DecodedReply {
    std::shared_ptr<T> reply;
    // The server refused the request.
    std::shared_ptr<RejectMessage> reject;
};

// A reject gives `reject`; a reply of the `expected` type (of any type when
// none is given) is decoded with `decode` into `reply`.
template <class T>
DecodedReply<T> decodeReply(const Message& message, std::shared_ptr<T> (*decode)(const Message&),
                            std::optional<MessageID> expected = std::nullopt) {
    const auto type = messageIDFromRaw(static_cast<std::uint16_t>(message.type()));
    if (type == MessageID::businessReject)
        return {nullptr, RejectMessageDecoder::decode(message)};
    if (expected && type != expected)
        return {};
    return {decode(message), nullptr};
}

} // namespace quantelo
