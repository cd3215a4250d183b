#pragma once

// Settings over the shared session as the shell wires them, less the hand-over
// of the common values: a test's settings object must not reformat the
// session for the tests after it.

#include "session/Session.h"
#include "settings/Settings.h"
#include "shell/PanelContextRoad.h"

#include <memory>

namespace quantelo::test {

inline SettingsSession testSettingsSession() {
    SettingsSession session = makeSettingsSession(SessionShared());
    session.useCommonSettings = nullptr;
    return session;
}

// Settings::makeForTesting() with the session's parts.
inline std::shared_ptr<Settings> sessionSettings() {
    std::shared_ptr<Settings> settings = Settings::makeForTesting();
    settings->setSession(testSettingsSession());
    return settings;
}

} // namespace quantelo::test
