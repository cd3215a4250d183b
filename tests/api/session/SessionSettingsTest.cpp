#include "session/Session.h"
#include "session/settings/PlugSettings.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

TEST(SessionSettingsTest, DefaultsToPlugSettingsAndSwitchesToInstalledObject) {
    Session session;
    ASSERT_NE(session.settings(), nullptr);
    EXPECT_FALSE(session.settings()->disableRegionalFormattingNumbers());

    auto custom = std::make_shared<PlugSettings>();
    custom->setDisableRegionalFormattingNumbers(true);
    session.setSettings(custom);
    EXPECT_TRUE(session.settings()->disableRegionalFormattingNumbers());

    // Clearing the installed object falls back to the library's default.
    session.setSettings(nullptr);
    ASSERT_NE(session.settings(), nullptr);
    EXPECT_FALSE(session.settings()->disableRegionalFormattingNumbers());
}

TEST(SessionSettingsTest, SharedSessionIsOneObject) { EXPECT_EQ(&SessionShared(), &SessionShared()); }

} // namespace
} // namespace quantelo
