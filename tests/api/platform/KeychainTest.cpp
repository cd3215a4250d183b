// Runs against a real Secret Service (scripts/run-tests starts a throw-away
// gnome-keyring in a private D-Bus session). Uses schemas of its own so that a
// developer's real items are never touched.
#include "platform/Keychain.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "support/TestPaths.h"
#include <cstdlib>
#include <cstring>

namespace quantelo {
namespace {

// ctest runs each test in a process of its own, in parallel: schemas per
// process keep one test's "remove all" away from another's items.
std::string schema(const char* base) { return std::string(base) + ".p" + std::to_string(::getpid()); }

class KeychainTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string probe;
        KeychainStatus status = keychain.copy(account("probe"), probe);
        if (status == KeychainStatus::unavailable) {
            GTEST_FAIL() << "No Secret Service answered (run the tests through scripts/run-tests): "
                         << keychain.lastError();
        }
        keychain.removeAll();
        other.removeAll();
    }
    void TearDown() override {
        keychain.removeAll();
        other.removeAll();
    }

    static std::string account(const std::string& name) { return name + "-" + std::to_string(::getpid()); }

    SecretServiceKeychain keychain{schema("org.quantelo.Quantelo.KeychainTest"), std::chrono::seconds(20)};
    SecretServiceKeychain other{schema("org.quantelo.Other.KeychainTest"), std::chrono::seconds(20)};
};

TEST_F(KeychainTest, AddCopyAndRemoveRoundTrip) {
    const std::string name = account("install-id");
    const std::string secret = std::string("caf\xC3\xA9 \0 bytes", 13);
    ASSERT_EQ(keychain.add(name, secret), KeychainStatus::success) << keychain.lastError();

    std::string read;
    ASSERT_EQ(keychain.copy(name, read), KeychainStatus::success);
    EXPECT_EQ(read, secret);

    EXPECT_EQ(keychain.remove(name), KeychainStatus::success);
    EXPECT_EQ(keychain.copy(name, read), KeychainStatus::itemNotFound);
    EXPECT_EQ(keychain.remove(name), KeychainStatus::itemNotFound);
}

TEST_F(KeychainTest, SecondAddKeepsTheFirstValue) {
    const std::string name = account("twice");
    ASSERT_EQ(keychain.add(name, "first"), KeychainStatus::success) << keychain.lastError();
    EXPECT_EQ(keychain.add(name, "second"), KeychainStatus::duplicateItem);

    std::string read;
    ASSERT_EQ(keychain.copy(name, read), KeychainStatus::success);
    EXPECT_EQ(read, "first");
}

TEST_F(KeychainTest, RemoveAllLeavesOtherSchemasAlone) {
    const std::string name = account("shared-name");
    ASSERT_EQ(keychain.add(name, "ours"), KeychainStatus::success) << keychain.lastError();
    ASSERT_EQ(keychain.add(account("second"), "ours too"), KeychainStatus::success);
    ASSERT_EQ(other.add(name, "theirs"), KeychainStatus::success) << other.lastError();

    EXPECT_EQ(keychain.removeAll(), KeychainStatus::success);

    std::string read;
    EXPECT_EQ(keychain.copy(name, read), KeychainStatus::itemNotFound);
    EXPECT_EQ(keychain.copy(account("second"), read), KeychainStatus::itemNotFound);
    ASSERT_EQ(other.copy(name, read), KeychainStatus::success);
    EXPECT_EQ(read, "theirs");
}

TEST_F(KeychainTest, ItemsOfOneSchemaAreInvisibleToAnother) {
    const std::string name = account("separate");
    ASSERT_EQ(other.add(name, "theirs"), KeychainStatus::success) << other.lastError();
    std::string read;
    EXPECT_EQ(keychain.copy(name, read), KeychainStatus::itemNotFound);
    EXPECT_EQ(keychain.remove(name), KeychainStatus::itemNotFound);
    EXPECT_EQ(keychain.add(name, "ours"), KeychainStatus::success);
}

// A bus that accepts the connection and then never says a word: the call must
// give up at its time-out and say why, not hang. Runs in a fresh process so that
// no earlier connection to the real bus is reused.
TEST(KeychainDeathTest, AServiceThatNeverAnswersGivesUpInTime) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::string path = (test::makeTempDir("silent-bus") / "bus").string();
            int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
            if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
                ::listen(listener, 4) != 0) {
                test::exitRemovingTempDirs(2);
            }
            ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path).c_str(), 1);
            SecretServiceKeychain silent(schema("org.quantelo.Quantelo.KeychainTest"),
                                         std::chrono::milliseconds(500));
            auto started = std::chrono::steady_clock::now();
            std::string data;
            KeychainStatus status = silent.copy("anything", data);
            bool inTime = std::chrono::steady_clock::now() - started < std::chrono::seconds(5);
            bool said = silent.lastError().find("did not answer") != std::string::npos;
            test::exitRemovingTempDirs(status == KeychainStatus::unavailable && inTime && said ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace quantelo
