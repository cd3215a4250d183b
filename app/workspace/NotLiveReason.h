#pragma once

#include "session/connection/SessionStatus.h"

namespace quantelo {

// Why what a trading panel shows is not live, if it is not.
enum class NotLiveReason {
    live,
    // The session ended: the user's logout, or a session the server ended.
    ended,
    // The session's connection is lost and being made again.
    connectionLost,
};

// What a connection status says of it: no session logged on is an ended one,
// a lost connection being made again is not live until it is back.
constexpr NotLiveReason notLiveReasonOf(SessionStatus status) {
    switch (status) {
    case SessionStatus::empty: return NotLiveReason::ended;
    case SessionStatus::prepareReconnect:
    case SessionStatus::reconnecting: return NotLiveReason::connectionLost;
    default: return NotLiveReason::live;
    }
}

} // namespace quantelo
