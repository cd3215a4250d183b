#pragma once

#include <cstdint>

namespace quantelo {

// Where the session stands with its server.
enum class SessionStatus : std::int8_t {
    empty = 0,
    connecting = 1,
    ready = 2,
    prepareReconnect = 3,
    reconnecting = 4,
    passwordChanged = 5,
    verificationPassword = 6,
    activationPassword = 7,
};

} // namespace quantelo
