/*
 * Turns logout codes and server texts into the reason a user is shown, and compares each result
 * with an expected row. SetUp writes a small string table into a temporary resource root and
 * points LanguageSwitch at it, so a translated reason can be told from a bare key. One test goes
 * through logoutReason, the other through LogoutUserLockedParser, which reads the JSON text sent
 * for a locked user.
 */
#include "session/connection/ApiLogoutReasons.h"

#include "foundation/locale/LanguageSwitch.h"
#include "session/connection/LogoutUserLockedParser.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quantelo {
namespace {

// A string table in which the texts differ from their keys, and formats with a
// placeholder.
class LogoutReasonTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = test::makeTempDir("quantelo-logout-strings");
        std::filesystem::create_directories(root_ / "en.lproj");
        std::ofstream(root_ / "en.lproj" / "Localizable.strings")
            << "\"SESSION_WAS_CLOSED_BY_SERVER\" = \"Closed by server\";\n"
               "\"br_LOGIN_PASSWORD_NOT_VALID_ATTEMPT\" = \"Wrong password, attempt \";\n"
               "\"alert_user_blocked_after_brutforce\" = \"Blocked for %@ minutes\";\n"
               "\"alert_user_blocked\" = \"Blocked\";\n"
               "\"Known server text\" = \"Translated server text\";\n";
        // The stream above is a temporary that closes at the end of its statement, so the table is
        // complete on disk before the root is switched to it.
        LanguageSwitch::setResourceRoot(root_);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // TearDown.
        std::filesystem::remove_all(root_, ec);
    }

    std::filesystem::path root_;
};

TEST_F(LogoutReasonTest, EveryRowOfTheTable) {
    struct Case {
        std::int64_t code;
        std::string text;
        bool showAttempt;
        std::string reason;
        bool needEvent;
    };
    // A key that SetUp's table lacks is expected back unchanged, such as WRONG_EMAIL_VERIFICATION.
    // With showAttempt on, the translated prefix and the number at the end of the server text
    // join: "Wrong password, attempt " and "2" give "Wrong password, attempt 2".
    const Case cases[] = {
        {0, "", true, "Closed by server", true},
        {0, "Maintenance %@ tonight", true, "Maintenance %@ tonight", true},
        {2, "x", true, "WRONG_EMAIL_VERIFICATION", false},
        {3, "User/password combination is not valid.", true, "screen.login.WRONG_LOGIN_OR_PASSWORD", false},
        {3, "Verification password not valid.", true, "authentication.wrong.code", false},
        {3, "User/password combination for user bob is not valid. Attempt 2", true,
         "Wrong password, attempt 2", false},
        {3, "User/password combination for user bob is not valid. Attempt 2", false,
         "br_LOGIN_PASSWORD_NOT_VALID", false},
        // Code 3 with another text falls through to the rows of every other code.
        {3, "Known server text", true, "Translated server text", false},
        {5, R"({"code":"214"})", true, "Blocked", false},
        {8, "", true, "screen.login.WRONG_LOGIN_OR_PASSWORD", false},
        {9, "", true, "screen.login.WRONG_LOGIN_OR_PASSWORD", false},
        {10, "", true, "application_is_not_allowed_for_user", true},
        {6, "User is locked after brute force!", true, "br_USER_LOCKED_AFTER_BRUTE_FORSE", false},
        {3, "User is locked after brute force!", true, "br_USER_LOCKED_AFTER_BRUTE_FORSE", false},
        {6, "anything", true, "LOGIN_MULTICONNECTION_POLICY_ERROR", true},
        {11, "Token object by accessTokenValue not found", true, "Closed by server", true},
        {11, "%s%n%@", true, "%s%n%@", false},
    };
    for (const Case& c : cases) {
        const LogoutReason r = logoutReason(c.code, c.text, c.showAttempt);
        EXPECT_FALSE(r.asksForActivation) << c.code << " " << c.text;
        EXPECT_EQ(r.reason, c.reason) << c.code << " " << c.text;
        EXPECT_EQ(r.needEvent, c.needEvent) << c.code << " " << c.text;
        EXPECT_EQ(r.errorCode, c.code) << c.code << " " << c.text;
    }
    // The loop expects no activation for its codes; code 1 is the one that asks for it, even with
    // an empty text.
    EXPECT_TRUE(logoutReason(1, "", true).asksForActivation);
}

TEST_F(LogoutReasonTest, UserLockedReasons) {
    struct Case {
        std::string text;
        std::string reason;
    };
    // Text that is not a JSON object falls back to the plain blocked text. Code "214" ignores its
    // message, while the numeric code 100 shows it; the string "100" without a message gives an
    // empty reason.
    const Case cases[] = {
        {"not json", "Blocked"},
        {"[1,2]", "Blocked"},
        {R"({"code":"215","minutes":"30"})", "Blocked for 30 minutes"},
        // The server's minutes are an argument: a placeholder in them stays as it is.
        {R"({"code":"215","minutes":"%@%s"})", "Blocked for %@%s minutes"},
        {R"({"code":"214","message":"m"})", "Blocked"},
        {R"({"code":"195"})", "alert_user_blocked_after_brutforce_without_unlocking"},
        {R"({"code":"100"})", ""},
        {R"({"code":100,"message":"Locked by the broker"})", "Locked by the broker"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogoutUserLockedParser::reason(c.text), c.reason) << c.text;
}

} // namespace
} // namespace quantelo
