// The session end to end against the simulated platform: logon through the
// entry point, token logons to the nodes, the transfer applied to a fresh
// cache and swapped in, and the reconnect after a dropped socket.

#include "session/Session.h"

#include "cache/DataCache.h"
#include "codec/wire/MessageID.h"
#include "platform/SerialQueue.h"
#include "platform/SessionQueues.h"
#include "session/connection/SessionNotification.h"
#include "sim/MessageMatch.h"
#include "sim/Scenario.h"
#include "sim/Simulator.h"
#include "support/ManualMainQueue.h"
#include "support/SessionFakes.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quantelo {
namespace {

using namespace std::chrono_literals;
using sim::SimRole;

class SessionSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        SimulatorFixture::SetUp();
        startSimulator(test::scenario("cluster.json"));
    }

    test::NotificationLog log_{{SessionNotification::connectionStatusDidChanged(),
                                SessionNotification::didLogonUser(), SessionNotification::didFinishTransfer(),
                                SessionNotification::connectionWillAttemptReconnectInTime(),
                                SessionNotification::endOfReconnect(),
                                SessionNotification::connectionStop()}};
};

TEST_F(SessionSimulatorTest, LogsOnAppliesTheTransferToAFreshCacheAndReconnectsAfterADroppedSocket) {
    auto& session = test::session();
    const auto before = session.dataCache();
    ASSERT_NO_FATAL_FAILURE(logOn("cluster", "session-test"));

    // Token logons reached the nodes after the entry point's logon.
    EXPECT_GE(receivedCount(MessageID::logon, true), 2u);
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

// The platform goes away for good: the session counts down and tries again
// and again; the user's logout ends that at once, whatever attempt is under
// way, and nothing starts counting down again afterwards.
TEST_F(SessionSimulatorTest, ALogoutWhileReconnectingToAPlatformThatIsGoneEndsTheSession) {
    auto& session = test::session();
    ASSERT_NO_FATAL_FAILURE(logOn("cluster", "session-test"));
    log_.clear();
    sim_->stop();
    // One countdown run out and the next attempt failed: a second countdown.
    ASSERT_TRUE(waitFor(
        [&] {
            return log_.named(SessionNotification::connectionWillAttemptReconnectInTime()).size() > 5 &&
                   session.sessionStatus() == SessionStatus::prepareReconnect;
        },
        30s));

    session.disconnectWithReason("Logout by user", false, LogoutType::disconnect);
    ASSERT_TRUE(waitFor([&] { return session.sessionStatus() == SessionStatus::empty; }, 5s));
    EXPECT_EQ(log_.named(SessionNotification::connectionStop()).size(), 1u);
    log_.clear();
    // Longer than a countdown and an attempt: the session stays logged out.
    EXPECT_FALSE(waitFor([&] { return session.sessionStatus() != SessionStatus::empty; }, 8s));
    EXPECT_TRUE(log_.named(SessionNotification::connectionWillAttemptReconnectInTime()).empty());
    EXPECT_FALSE(session.hasServer());
}

// The platform sends each logon reply twice (entry point and nodes alike):
// the copy answers nothing and the logon goes on to the transfer.
TEST_F(SessionSimulatorTest, ARepeatedLogonReplyIsIgnored) {
    sim_->controls().repeat(sim::MessageMatch::ofType(MessageID::logon), 1);
    auto& session = test::session();
    ASSERT_NO_FATAL_FAILURE(logOn("cluster", "session-test"));
    ASSERT_TRUE(session.dataCache()->mainUsersAccount());
    EXPECT_TRUE(log_.named(SessionNotification::connectionStop()).empty());
    // Still logged on a moment later: the copies end nothing afterwards.
    EXPECT_FALSE(waitFor([&] { return session.sessionStatus() != SessionStatus::ready; }, 2s));
}

} // namespace
} // namespace quantelo
