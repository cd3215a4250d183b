#pragma once

namespace quantelo {

// Why what a trading panel shows is not live, if it is not.
enum class NotLiveReason {
    live,
    // The session ended: the user's logout, or a session the server ended.
    ended,
    // The session's connection is lost and being made again.
    connectionLost,
};

} // namespace quantelo
