#pragma once

#include <string>

namespace quantelo {

// The address every D-Bus client of the process is given when no session
// bus is known: a transport no library knows, so a connection fails at once.
inline constexpr const char* kNoSessionBusAddress = "disabled:";

// Whether this process knows a session bus: DBUS_SESSION_BUS_ADDRESS is set,
// or $XDG_RUNTIME_DIR holds the session's "bus" socket.
bool sessionBusKnown();

// Without a known session bus, the D-Bus libraries the terminal loads (Qt's
// accessibility bridge, the secret store's) would autolaunch one for the
// display, and through it a keyring and an accessibility bus, all of which
// outlive the terminal. Called before any of them runs, this points
// DBUS_SESSION_BUS_ADDRESS at kNoSessionBusAddress instead: the terminal
// then starts no process of that kind and runs without a keyring. Answers
// whether it did so; a known bus is left as it is.
bool keepSessionBusFromAutolaunching();

} // namespace quantelo
