// The session end to end against the simulated platform: logon through the
// entry point, token logons to the nodes, the transfer applied to a fresh
// cache and swapped in, and the reconnect after a dropped socket.

#include "session/Session.h"

#include "cache/DataCache.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "foundation/concurrency/GlobalQueues.h"
#include "platform/SerialQueue.h"
#include "session/SessionNotification.h"
#include "sim/Scenario.h"
#include "sim/Simulator.h"
#include "support/ManualMainQueue.h"
#include "support/SessionFakes.h"
#include "support/TestPaths.h"
#include "support/TestPki.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quantelo {
namespace {

using namespace std::chrono_literals;
using sim::SimRole;
using sim::Simulator;

sim::Scenario clusterScenario() {
    std::ifstream in(test::sourceRoot() / "sim" / "scenarios" / "cluster.json");
    std::stringstream text;
    text << in.rdbuf();
    return sim::parseScenario(text.str(), "cluster.json");
}

class SessionSimulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SSL_CERT_FILE", test::testPki().rootCert.c_str(), 1);
        setenv("SSL_CERT_DIR", test::testPki().emptyDir.c_str(), 1);
        SessionShared().setServerProtocol(ServerProtocol(1, 14));
        sim::SimulatorOptions options;
        options.advertisedHost = "localhost";
        options.tls = sim::TlsFiles{test::testPki().leafChain, test::testPki().leafKey};
        sim_ = std::make_unique<Simulator>(clusterScenario(), options);
    }

    void TearDown() override {
        SessionShared().stop(std::nullopt);
        GlobalQueues::shared().tradeQueue().sync([] {});
        main_->drain();
        sim_->stop();
    }

    // Drains the main queue until the condition holds or the time is up.
    bool waitFor(const std::function<bool()>& condition, std::chrono::seconds timeout) {
        return main_->drainUntil(condition, timeout);
    }

    std::size_t tokenLogons() const {
        std::size_t count = 0;
        for (const auto& received : sim_->received()) {
            if (received.message->type() == static_cast<std::int16_t>(MessageID::logon) &&
                received.message->fieldByID(FieldID::accessToken)) {
                ++count;
            }
        }
        return count;
    }

    test::ScopedManualMainQueue main_;
    test::NotificationLog log_{{SessionNotification::connectionStatusDidChanged(),
                                SessionNotification::didLogonUser(), SessionNotification::didFinishTransfer(),
                                SessionNotification::connectionWillAttemptReconnectInTime(),
                                SessionNotification::endOfReconnect(),
                                SessionNotification::connectionStop()}};
    std::unique_ptr<Simulator> sim_;
};

TEST_F(SessionSimulatorTest, LogsOnAppliesTheTransferToAFreshCacheAndReconnectsAfterADroppedSocket) {
    auto& session = SessionShared();
    const auto before = session.dataCache();
    UserParams user;
    user.login = "demo";
    user.password = "demo";
    user.appInstallID = "session-test";
    session.connect(user, ServerInfo(sim_->address(SimRole::entryPoint), true), "cluster");
    ASSERT_TRUE(waitFor([&] { return session.sessionStatus() == SessionStatus::ready; }, 20s))
        << "status " << static_cast<int>(session.sessionStatus());

    // Token logons reached the nodes after the entry point's logon.
    EXPECT_GE(tokenLogons(), 2u);
    // The transfer went into a fresh cache, now the one the application reads.
    const auto cache = session.dataCache();
    EXPECT_NE(cache, before);
    EXPECT_EQ(cache, session.setupDataCache());
    ASSERT_TRUE(cache->mainUsersAccount());
    EXPECT_EQ(cache->routesDictionary.get().size(), 2u);
    EXPECT_TRUE(cache->dateFromLogin.get().has_value());
    EXPECT_EQ(log_.names(), (std::vector<std::string>{SessionNotification::connectionStatusDidChanged(),
                                                      SessionNotification::didLogonUser(),
                                                      SessionNotification::didFinishTransfer(),
                                                      SessionNotification::connectionStatusDidChanged()}));

    // The trade node drops its socket: a countdown, then a reconnect with the tokens.
    log_.clear();
    for (const auto& connection : sim_->connections()) {
        if (connection.open && connection.role == SimRole::tradeNode) {
            sim_->closeConnection(connection.id);
        }
    }
    ASSERT_TRUE(waitFor([&] { return !log_.named(SessionNotification::endOfReconnect()).empty(); }, 30s));
    std::vector<long> seconds;
    for (const auto& entry : log_.named(SessionNotification::connectionWillAttemptReconnectInTime())) {
        seconds.push_back(std::lround(std::any_cast<double>(entry.object)));
    }
    EXPECT_EQ(seconds, (std::vector<long>{5, 4, 3, 2, 1}));
    ASSERT_TRUE(waitFor([&] { return session.sessionStatus() == SessionStatus::ready; }, 5s));
    std::vector<SessionStatus> statuses;
    for (const auto& entry : log_.named(SessionNotification::connectionStatusDidChanged())) {
        statuses.push_back(std::any_cast<SessionStatus>(entry.object));
    }
    EXPECT_EQ(statuses, (std::vector<SessionStatus>{SessionStatus::prepareReconnect,
                                                    SessionStatus::reconnecting, SessionStatus::ready}));
    EXPECT_NE(session.dataCache(), cache);
    EXPECT_TRUE(session.dataCache()->mainUsersAccount());
}

} // namespace
} // namespace quantelo
