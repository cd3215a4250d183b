#pragma once

// What the settings use of the logged-in session: its caches, the common
// settings it formats with, the log box's upload timer, the request senders,
// the auto-reconnect switch, its state and rules. The shell fills it over the
// composed session and gives it to Settings (Settings::setSession); any
// member may stay empty, which leaves that use out.

#include "properties/model/SessionLookups.h"
#include "session/connection/SessionStatus.h"
#include "session/settings/SettingsRules.h"

#include <functional>
#include <memory>

namespace quantelo {

class ICommonSettings;
class ServerRequests;

struct SettingsSession {
    // The session's data cache, and the cache of the data kept across logons
    // (product types).
    SessionLookups lookups;
    SessionLookups setupLookups;
    // Hands the settings' common values to the session (number and date
    // formats, lots).
    std::function<void(std::shared_ptr<const ICommonSettings>)> useCommonSettings;
    // Starts (true) or stops the timer that uploads the error logs.
    std::function<void(bool)> runSendLogTimer;
    // The request senders while a server is chosen; nullptr otherwise.
    std::function<std::shared_ptr<ServerRequests>()> requests;
    std::function<void(bool)> setAutoReconnect;
    std::function<SessionStatus()> status;
    std::function<SettingsRules()> rules;
};

} // namespace quantelo
