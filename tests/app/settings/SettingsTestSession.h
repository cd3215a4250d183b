#pragma once

// Settings over the test's session as the shell wires them, less the hand-over
// of the common values.

#include "session/Session.h"
#include "settings/Settings.h"
#include "shell/PanelContextRoad.h"
#include "support/TestSession.h"

#include <memory>

namespace quantelo::test {

inline SettingsSession testSettingsSession() {
    SettingsSession session = makeSettingsSession(test::session());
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
