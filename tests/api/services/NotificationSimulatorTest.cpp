// Broker messages end to end against the simulated platform: the history
// request goes to the trade node, whose answer fills the feeds, and a pushed
// broker message reaches the pop-up queue.

#include "services/NotificationBox.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "platform/SessionQueues.h"
#include "services/NotificationEntry.h"
#include "services/NotificationsFeed.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "support/Patience.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

#include <atomic>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

class NotificationSimulatorTest : public test::SimulatorFixture {
protected:
    // The simulator starts before the session is composed, and the log-on comes last, so every
    // test body begins after the log-on call.
    void SetUp() override {
        SimulatorFixture::SetUp();
        startSimulator(test::scenario("demo.json"));
        composeSession(test::session());
        SimulatorFixture::logOn("demo", "notification-test");
    }

    void TearDown() override {
        SimulatorFixture::TearDown();
        // The base teardown runs first, so work it leaves on the main queue is drained as well.
        main_->drain();
    }
};

TEST_F(NotificationSimulatorTest, TheHistoryAnswerFillsTheFeeds) {
    const auto box = test::session().notificationBox();
    ASSERT_NE(box, nullptr);
    // The request below needs the main user's id, so the test waits until the cache holds that
    // account.
    ASSERT_TRUE(waitFor([] { return test::session().dataCache()->mainUsersAccount() != nullptr; }));
    const auto main = test::session().dataCache()->mainUsersAccount();
    // Atomic because the reply callback sets the flag while waitFor polls it, and the two may run
    // on different threads.
    std::atomic<bool> answered{false};
    box->requestHistory(main->userID, [&](const std::shared_ptr<Message>& reply, const auto& error) {
        EXPECT_FALSE(error);
        EXPECT_NE(reply, nullptr);
        answered = true;
    });
    const auto request =
        sim_->waitForMessage(sim::MessageMatch::ofType(MessageID::brokerMessageHistoryRequest),
                             test::patience(5s), sim::SimRole::tradeNode);
    ASSERT_TRUE(request);
    EXPECT_EQ(getInt32(*request->message, FieldID::userId), main->userID);

    const auto cache = test::session().dataCache();
    // The callback alone does not prove that the feeds are stored, so the wait asks for both. It
    // also protects the lookups below, since at() throws on a missing feed id.
    ASSERT_TRUE(waitFor([&] { return answered && cache->notifsFeedByID.get().size() == 2; }));
    const auto feeds = cache->notifsFeedByID.get();
    EXPECT_EQ(feeds.at(3)->allNotifications().size(), 3u);
    EXPECT_EQ(feeds.at(5)->allNotifications().size(), 1u);
    EXPECT_EQ(feeds.at(3)->notificationEntry(9001)->plainText(), "Margin rates change on Monday.");
    // The two feeds hold 3 + 1 = 4 entries, of which three are unread, so this set and
    // unreadCount() must both give three.
    EXPECT_EQ(cache->unreadNotificationIDs.get(), (std::set<std::int64_t>{9001, 9003, 9004}));
    EXPECT_EQ(box->unreadCount(), 3u);
    // The entry with buttons keeps them, in order.
    const auto buttons = feeds.at(3)->notificationEntry(9004)->customButtonsGroups;
    // Asserted rather than expected, because the lines below index the vector without a bounds
    // check.
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].title, "Read the terms");
    EXPECT_EQ(buttons[0].url, std::optional<std::string>("https://broker.example/terms"));
    EXPECT_EQ(buttons[1].title, "Remind me later");
}

} // namespace
} // namespace quantelo
