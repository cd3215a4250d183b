/*
 * Checks how a version text splits into two numbers, how versions compare, and that notification
 * names are fixed objects.
 */
#include "session/connection/ServerProtocol.h"

#include "session/connection/SessionNotification.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

TEST(ServerProtocolTest, ParsesMajorDotMinorAndFallsBackTo113) {
    struct Case {
        const char* text;
        std::int32_t major;
        std::int32_t minor;
    };
    // Each part falls back on its own: "3.y" keeps 3 and takes minor 13, "x.5" takes major 1 and
    // keeps 5. Empty parts are skipped, so "1..14" is 1.14, while three parts give 1.13. A major
    // too large for 32 bits becomes 1.
    const Case cases[] = {
        {"1.14", 1, 14},  {"2.0", 2, 0},    {"1.15", 1, 15}, {"1.14.2", 1, 13}, {"14", 1, 13},
        {"", 1, 13},      {"x.5", 1, 5},    {"3.y", 3, 13},  {"1..14", 1, 14},  {"99999999999.1", 1, 1},
        {"+2.-3", 2, -3}, {"1.+-3", 1, 13},
    };
    for (const Case& c : cases) {
        const ServerProtocol version(c.text);
        EXPECT_EQ(version.major(), c.major) << c.text;
        EXPECT_EQ(version.minor(), c.minor) << c.text;
    }
}

TEST(ServerProtocolTest, LowerOrEqual) {
    const ServerProtocol version("1.14");
    EXPECT_TRUE(version.isLowerOrEqual(1, 14));
    // The major decides first: 1.14 is below 2.0 although 14 exceeds 0.
    EXPECT_TRUE(version.isLowerOrEqual(2, 0));
    EXPECT_FALSE(version.isLowerOrEqual(1, 13));
}

TEST(SessionNotificationTest, NamesAreStableObjectsWithTheirTexts) {
    // Compares addresses, not texts.
    EXPECT_EQ(&SessionNotification::pingTimeMessage(), &SessionNotification::pingTimeMessage());
    EXPECT_EQ(SessionNotification::pingTimeMessage(), "PING_TIME_MESSAGE");
    EXPECT_EQ(SessionNotification::accountOperationUpdate(),
              SessionNotification::accountOperationUpdateAlias());
    EXPECT_EQ(SessionNotification::alortAdd(), "ALORT_ADD");
    EXPECT_EQ(SessionNotification::connectionSslCertificateFail(), "CONNECTION_SSL_CERTIFICATE_FAIL");
    EXPECT_STREQ(SessionNotification::messageUserInfo, "MESSAGE_USER_INFO");
}

} // namespace
} // namespace quantelo
