// The user's own connections come back from the user defaults in their stored
// order; anything unreadable gives none, and the launch goes on.

#include "login/SavedConnections.h"

#include "platform/UserDefaults.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quantelo {
namespace {

// Each test gets its own temporary folder with its own defaults file, so nothing stored by one
// test is read by another. The folder member must stay declared before the defaults, because
// members are initialised in that order and the defaults' path is built from it.
class SavedConnectionsTest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_ = test::makeTempDir("quantelo-saved-connections");
    UserDefaults defaults_{(folder_ / "defaults.json").string()};
};

// Derives the texts from the alias, so "Mine" gives the server "Mine.example:443" and two settings
// can be told apart. The password is set on purpose: the test can then show that it does not come
// back.
ServerSetting connection(const std::string& alias) {
    ServerSetting setting(alias, alias + " servers", alias + ".example:443", true, "", "", false,
                          std::nullopt);
    setting.exploreLogin = "guest";
    setting.explorePassword = "never stored";
    return setting;
}

TEST_F(SavedConnectionsTest, StoredConnectionsReadBackInOrderWithoutSecrets) {
    const ServerSetting first = connection("Mine");
    const ServerSetting second = connection("Backup");
    // The two objects are joined by hand into one JSON array, so the stored order is exactly
    // first, then second.
    defaults_.setString("[" + first.toJson() + "," + second.toJson() + "]", "serverSettings");

    const auto saved = SavedConnections::read(defaults_);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].alias, "Mine");
    EXPECT_EQ(saved[0].serverUrl, "Mine.example:443");
    EXPECT_TRUE(saved[0].serverSsl);
    EXPECT_EQ(saved[0].exploreLogin, "guest");
    EXPECT_FALSE(saved[0].explorePassword) << "never written";
    EXPECT_EQ(saved[0].fromJson, false) << "the user's, not the broker's";
    EXPECT_EQ(saved[0].brandingKey, "") << "the secret store has no key yet";
    EXPECT_EQ(saved[1].alias, "Backup");
}

TEST_F(SavedConnectionsTest, NothingOrSomethingUnreadableGivesNoConnection) {
    EXPECT_TRUE(SavedConnections::read(defaults_).empty());
    // In turn: an empty array, text that does not parse, an object where an array belongs, an
    // alias of the wrong type, and elements that are not objects. Each overwrites the one before
    // under the same key.
    for (const char* stored : {"[]", "not JSON", "{}", R"([{"alias": 5}])", "[1, 2]"}) {
        SCOPED_TRACE(stored);
        defaults_.setString(stored, "serverSettings");
        EXPECT_TRUE(SavedConnections::read(defaults_).empty());
    }
    // Here the stored value is not even a string.
    defaults_.setBool(true, "serverSettings");
    EXPECT_TRUE(SavedConnections::read(defaults_).empty());
}

} // namespace
} // namespace quantelo
