#pragma once

#include "codec/transport/MessageLogSink.h"
#include "codec/transport/SocketEvents.h"

#include <memory>

namespace quantelo {

// What a connection tells beyond its delegate, handed to it by whoever makes
// it (a session hands its own to its connections): the message log it records
// sent and received messages to, and the handler of a pinning check that
// refused the server. An empty member: nothing is recorded, nothing is done.
struct ConnectionObservers {
    std::shared_ptr<const MessageLogSink> messageLog;
    std::shared_ptr<const PinningFailureHandler> pinningFailure;
};

} // namespace quantelo
