/*
 * Checks that a notification name is one shared object equal to its plain text, so an observer
 * registered by name also hears a post made from a bare string.
 */
#include "shell/AppNotification.h"

#include "platform/NotificationCenter.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

TEST(AppNotificationTest, ANameIsOneObjectAndMatchesItsLiteralText) {
    EXPECT_EQ(&AppNotification::shouldOpenTabInWindow(), &AppNotification::shouldOpenTabInWindow());
    EXPECT_EQ(AppNotification::hasLaunchedOnce(), "hasLaunchedOnce");

    auto center = std::make_shared<NotificationCenter>();
    int received = 0;
    auto registration =
        observe(center, AppNotification::timeZoneChanged(), [&](const Notification&) { ++received; });
    center->post(std::string("timeZoneChanged"));
    // A different name must not reach the observer, so the count stays at 1.
    center->post(std::string("accountLinkChanged"));
    EXPECT_EQ(received, 1);
}

} // namespace
} // namespace quantelo
