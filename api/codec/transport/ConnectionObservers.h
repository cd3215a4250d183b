#pragma once

#include "codec/transport/MessageLogSink.h"
#include "codec/transport/SocketEvents.h"
#include "codec/wire/ProtocolVersionSource.h"

#include <memory>

namespace quantelo {

// What a connection tells beyond its delegate, and what it asks of its owner,
// handed to it by whoever makes it (a session hands its own to its
// connections): the message log it records sent and received messages to, the
// handler of a pinning check that refused the server, and the protocol version
// its messages are encoded in. An empty member: nothing is recorded, nothing is
// done, messages are encoded at the starting version.
struct ConnectionObservers {
    std::shared_ptr<const MessageLogSink> messageLog;
    std::shared_ptr<const PinningFailureHandler> pinningFailure;
    std::shared_ptr<const ProtocolVersionSource> protocolVersion;
};

} // namespace quantelo
