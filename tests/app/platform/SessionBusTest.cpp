// Without a known session bus the terminal gives its D-Bus libraries an
// address that reaches nothing, so none of them autolaunches a bus (and a
// keyring and an accessibility bus with it) that outlives the terminal.

#include "platform/SessionBus.h"

#include "platform/Keychain.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace quantelo {
namespace {

// Sets or unsets a variable for the test's time and puts it back after.
class ScopedVariable {
public:
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* before = std::getenv(name)) {
            before_ = before;
        }
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    ~ScopedVariable() { before_ ? ::setenv(name_, before_->c_str(), 1) : ::unsetenv(name_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> before_;
};

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "(unset)";
}

TEST(SessionBusTest, OnlyAnUnknownBusIsReplacedByOneThatReachesNothing) {
    const std::filesystem::path runtime = test::makeTempDir("quantelo-session-bus");
    const std::filesystem::path plain = test::makeTempDir("quantelo-session-bus-plain");
    std::ofstream(plain / "bus") << "not a socket";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, (runtime / "bus").c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    struct Case {
        const char* name;
        std::optional<std::string> address;
        std::optional<std::string> runtimeDir;
        bool replaced;
    };
    const Case cases[] = {
        {"an address is set", "unix:path=/run/user/1000/bus", std::nullopt, false},
        {"the runtime folder holds the bus", std::nullopt, runtime.string(), false},
        {"an empty address, the runtime bus", "", runtime.string(), false},
        {"no address, no runtime folder", std::nullopt, std::nullopt, true},
        {"a runtime folder without a bus socket", std::nullopt, plain.string(), true},
        {"an empty address and nothing else", "", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedVariable bus("DBUS_SESSION_BUS_ADDRESS", c.address);
        const ScopedVariable folder("XDG_RUNTIME_DIR", c.runtimeDir);
        const std::string before = variable("DBUS_SESSION_BUS_ADDRESS");
        EXPECT_EQ(keepSessionBusFromAutolaunching(), c.replaced);
        EXPECT_EQ(variable("DBUS_SESSION_BUS_ADDRESS"), c.replaced ? kNoSessionBusAddress : before);
        EXPECT_TRUE(sessionBusKnown()) << "known from then on";
    }
    ::close(listener);
    std::filesystem::remove_all(runtime);
    std::filesystem::remove_all(plain);
}

// The secret store then answers "unavailable" at once, without waiting for
// its time-out: no bus is started to ask. Runs in a fresh process: once an
// earlier test of the program has reached the secret store, GLib keeps that
// connection to the session bus for the rest of the process.
TEST(SessionBusDeathTest, TheSecretStoreOverNoBusIsUnavailableAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const ScopedVariable bus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
            const ScopedVariable folder("XDG_RUNTIME_DIR", std::nullopt);
            if (!keepSessionBusFromAutolaunching()) {
                std::_Exit(2);
            }
            SecretServiceKeychain store("org.quantelo.Quantelo.SessionBusTest", std::chrono::seconds(10));
            std::string data;
            const auto started = std::chrono::steady_clock::now();
            const bool readRefused = store.copy("account", data) == KeychainStatus::unavailable;
            const bool writeRefused = store.add("account", "secret") == KeychainStatus::unavailable;
            const bool atOnce = std::chrono::steady_clock::now() - started < std::chrono::seconds(5);
            std::_Exit(readRefused && writeRefused && atOnce ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace quantelo
