#pragma once

#include <cstdint>

namespace quantelo {

// How a server's logout asks the client to go on.
enum class LogoutType : std::int8_t {
    disconnect = 0,
    reconnect = 1,
    sslCheckDisconnect = 2,
};

} // namespace quantelo
