#pragma once

#include <cstdint>

namespace quantelo {

// The login button's states: the login screen sets one with each title.
enum class KXLoginButtonState : std::uint8_t {
    connecting = 0,
    readyToConnect = 1,
    loading = 2,
    connected = 3
};

} // namespace quantelo
