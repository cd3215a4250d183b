/*
 * Checks which configured connection a ConnectionManager picks, when it refuses a logon, and what
 * becomes of work it has queued. connect() returns no value once the logon is queued and a message
 * when it is refused; applySelectedServer() queues the loading of the branding. The two callbacks
 * run on separate serial queues and only record their calls in plain vectors. Tests therefore call
 * drain() before they read those records.
 */
#include "settings/connection/ConnectionManager.h"

#include "platform/SerialQueue.h"
#include "platform/UserDefaults.h"
#include "protocol/ServerInfo.h"
#include "theme/branding/KXBrandingSettings.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

namespace fs = std::filesystem;

// The address string holds two comma-separated servers, which is why a recorded logon ends in "
// 2". Passing false for secure gives a connection the manager must refuse.
ServerSetting tlsConnection(const std::string& alias, bool secure = true) {
    return ServerSetting(alias, alias + " server", alias + ".example:443," + alias + ".example:444", secure,
                         "brand-" + alias, "", true, std::nullopt);
}

// A branding without a file and the given connections, own user defaults,
// and queues of the test's own; what reaches the session and the library's
// branding is recorded.
class ConnectionManagerTest : public ::testing::Test {
protected:
    // Declared before the user defaults, whose initializer builds its file path from this folder.
    fs::path folder = test::makeTempDir("connection-manager");
    UserDefaults defaults{(folder / "defaults.json").string()};
    KXBrandingSettings branding{KXBrandingSettings::Sources{}};
    SerialQueue tradeQueue{"test.trade_queue"};
    SerialQueue brandingQueue{"test.branding_queue"};
    std::vector<std::string> connected;
    std::vector<bool> connectedSecure;
    std::vector<std::string> brandingLoaded;
    // Declared last so that it is destroyed first, ahead of the branding, defaults and queues it
    // was given by address.
    std::shared_ptr<ConnectionManager> manager;

    void SetUp() override {
        ConnectionManager::Parts parts;
        // Passed by address: tests fill serverSettings after the manager is created, and the next
        // call sees the change.
        parts.kxbSettings = &branding;
        parts.defaults = &defaults;
        parts.tradeQueue = &tradeQueue;
        parts.brandingQueue = &brandingQueue;
        parts.sessionConnect = [this](const UserParams&, const ServerInfo& info, const std::string& alias) {
            // Runs inside the queued block, so a logon started directly on the caller's thread
            // fails here.
            EXPECT_TRUE(tradeQueue.isCurrent());
            connected.push_back(alias + " " + std::to_string(info.servers().size()));
            connectedSecure.push_back(info.secure());
        };
        parts.loadBranding = [this](const ServerSetting& setting) {
            EXPECT_TRUE(brandingQueue.isCurrent());
            brandingLoaded.push_back(setting.alias);
        };
        manager = ConnectionManager::create(std::move(parts));
    }
    void TearDown() override { fs::remove_all(folder); }

    // An empty sync block on a serial queue returns only after the blocks queued before it have
    // run. The trade queue goes first, so branding work queued from there would be waited for as
    // well.
    void drain() {
        tradeQueue.sync([] {});
        brandingQueue.sync([] {});
    }
};

TEST_F(ConnectionManagerTest, TheStoredIndexChoosesTheConnectionAndPastTheEndChoosesTheFirst) {
    branding.serverSettings = {tlsConnection("first"), tlsConnection("second")};
    struct Case {
        const char* name;
        std::optional<std::int64_t> stored;
        const char* expected;
    };
    // The index counts from zero: 1 of two is the second connection, while 3 and -1 lie outside
    // the list and fall back to the first. One manager serves all the cases, so the index must be
    // read at each call rather than once at creation.
    const Case cases[] = {
        {"index 1 of two", 1, "second"},
        {"index 3 of two", 3, "first"},
        {"nothing stored", std::nullopt, "first"},
        {"the -1 a removal leaves", -1, "first"},
    };
    for (const Case& c : cases) {
        connected.clear();
        brandingLoaded.clear();
        if (c.stored) {
            defaults.setInteger(*c.stored, "selectedServerIndex");
        } else {
            // The previous case left 3 stored. Without the removal this case would still yield
            // "first", but through the out-of-range path.
            defaults.removeObject("selectedServerIndex");
        }
        EXPECT_EQ(manager->connect(UserParams{}), std::nullopt) << c.name;
        manager->applySelectedServer();
        drain();
        EXPECT_EQ(connected, std::vector<std::string>{std::string(c.expected) + " 2"}) << c.name;
        EXPECT_EQ(brandingLoaded, std::vector<std::string>{c.expected}) << c.name;
    }
    // This list is not cleared between cases, so it holds one entry for each of the four. Adding a
    // case means raising the count.
    EXPECT_EQ(connectedSecure, std::vector<bool>(4, true));
}

TEST_F(ConnectionManagerTest, AConnectionWithoutTlsOrNoConnectionIsRefusedWithAMessage) {
    branding.serverSettings = {tlsConnection("plain", false)};
    const std::optional<std::string> refusal = manager->connect(UserParams{});
    ASSERT_TRUE(refusal.has_value());
    EXPECT_NE(refusal->find("TLS"), std::string::npos);

    branding.serverSettings.clear();
    // An empty list is refused too, and applySelectedServer() then has nothing to load. The checks
    // after drain() cover both refusals.
    EXPECT_TRUE(manager->connect(UserParams{}).has_value());
    manager->applySelectedServer();
    drain();
    EXPECT_TRUE(connected.empty());
    EXPECT_TRUE(brandingLoaded.empty());
}

// The queues come from the session's owner; a manager handed none never
// reports a logon as started.
TEST_F(ConnectionManagerTest, WithoutTheSessionsQueuesTheLogonIsRefusedAndNothingLoads) {
    branding.serverSettings = {tlsConnection("only")};
    // Both callbacks are set and the connection uses TLS, so the two queues left unset are the
    // only reason for the refusal.
    ConnectionManager::Parts parts;
    parts.kxbSettings = &branding;
    parts.defaults = &defaults;
    parts.sessionConnect = [this](const UserParams&, const ServerInfo&, const std::string& alias) {
        connected.push_back(alias);
    };
    parts.loadBranding = [this](const ServerSetting& chosen) { brandingLoaded.push_back(chosen.alias); };
    const std::shared_ptr<ConnectionManager> bare = ConnectionManager::create(std::move(parts));
    EXPECT_TRUE(bare->connect(UserParams{}).has_value());
    bare->applySelectedServer();
    drain();
    EXPECT_TRUE(connected.empty());
    EXPECT_TRUE(brandingLoaded.empty());
}

TEST_F(ConnectionManagerTest, AManagerGoneBeforeItsQueuedWorkRunsDoesNothing) {
    branding.serverSettings = {tlsConnection("only")};
    // The queue is held up until the manager is gone.
    std::promise<void> release;
    // Both blocking blocks wait on the same signal. A plain future cannot be copied into two
    // lambdas, a shared one can.
    std::shared_future<void> released = release.get_future().share();
    tradeQueue.async([released] { released.wait(); });
    brandingQueue.async([released] { released.wait(); });
    // No message means only that the logon was queued; the block itself has not run yet.
    EXPECT_EQ(manager->connect(UserParams{}), std::nullopt);
    manager->applySelectedServer();
    // Drops the fixture's reference while both blocks are still waiting. Queued work that kept the
    // manager alive would carry on and fill the lists.
    manager.reset();
    // Must come before drain(), whose sync calls would otherwise wait forever behind the blocked
    // queues.
    release.set_value();
    drain();
    EXPECT_TRUE(connected.empty());
    EXPECT_TRUE(brandingLoaded.empty());
}

} // namespace
} // namespace quantelo
