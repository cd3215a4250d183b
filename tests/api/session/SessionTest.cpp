// The session's road from connecting to ready and back, its initial transfer,
// verification and trading lock, over a fake server and recording stores.

#include "session/Session.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/QuoteBox.h"
#include "codec/wire/MessageID.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/AccountMessages.h"
#include "messages/AlortMessage.h"
#include "messages/ConnectionMessages.h"
#include "messages/LogonMessage.h"
#include "messages/ManagedAccountMessages.h"
#include "messages/MarketOperationMessages.h"
#include "messages/PlanMessages.h"
#include "messages/ProductMessages.h"
#include "messages/ReplyMessages.h"
#include "messages/RouteMessages.h"
#include "messages/SessionMessages.h"
#include "platform/SerialQueue.h"
#include "platform/SessionQueues.h"
#include "session/connection/BrandingSettings.h"
#include "session/connection/SessionNotification.h"
#include "support/ManualMainQueue.h"
#include "support/Patience.h"
#include "support/SessionFakes.h"
#include "support/TestSession.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace quantelo {
namespace {

using namespace std::chrono_literals;
using test::FakeServer;
using test::NotificationLog;
using test::RecordingApi;
using test::RecordingEventLog;
using test::StoreJournal;

// Drives the session through logon, transfer, loss, reconnect and logout with a fake server,
// recording stores and a network answer the tests control. Input enters on the trade queue, as the
// server's callbacks or as messages to the sink; stores and event log write their calls to one
// journal, and notifications wait in a manual main queue until it is drained. A test therefore
// acts, drains the trade queue, drains the main queue and then compares status, journal and
// notifications. The session outlives a single test, so SetUp puts its parts, timings and data
// back and TearDown stops it.
class FixedReachability final : public NetworkReachability {
public:
    explicit FixedReachability(bool reachable) : reachable_(reachable) {}
    bool isReachable() const override { return reachable_.load(); }
    // The interface makes this const, hence the mutable members. The lock is there because the
    // session may register its handler on another thread than the one that calls change().
    void setChangeHandler(std::function<void()> changed) const override {
        std::lock_guard lock(mutex_);
        changed_ = std::move(changed);
    }
    void set(bool reachable) { reachable_.store(reachable); }
    // The network changes: the answer, then the monitor's call.
    void change(bool reachable) {
        set(reachable);
        // The handler is copied under the lock and called after it is released: std::mutex is not
        // recursive, so a handler that registered a new one from inside the call would otherwise
        // block. It is empty until the session has registered.
        std::function<void()> changed;
        {
            std::lock_guard lock(mutex_);
            changed = changed_;
        }
        if (changed)
            changed();
    }

private:
    // Atomic because the test thread writes it while the session may be asking from its own queue.
    std::atomic<bool> reachable_;
    mutable std::mutex mutex_;
    mutable std::function<void()> changed_;
};

Session& session() { return test::session(); }

// Returns once everything queued so far has run. Work that those blocks queue in turn lands behind
// the empty block, so tests that expect such a follow-up step, for instance a stop, call this
// twice.
void drainTradeQueue() {
    test::runOn(test::session().queues().tradeQueue(), [] {});
}

// The default logic leaves trading unlocked, so only the tests about the lock have to pass another
// one. The message carries the logic as an int8_t, hence the cast.
std::shared_ptr<LogonMessage> logonReply(TradingUnlockLogic logic = TradingUnlockLogic::withoutPassword) {
    auto reply = std::make_shared<LogonMessage>();
    reply->sessionId = "session-1";
    reply->userId = 7;
    reply->tradingUnlockLogic = static_cast<std::int8_t>(logic);
    return reply;
}

std::shared_ptr<AccountMessage> account(std::int32_t id) {
    auto message = std::make_shared<AccountMessage>();
    message->accountId = id;
    message->name = "acc" + std::to_string(id);
    return message;
}

std::shared_ptr<RouteMessage> route(std::int32_t id) {
    auto message = std::make_shared<RouteMessage>();
    message->routeID = id;
    return message;
}

std::shared_ptr<PositionMessage> position(std::int64_t id) {
    auto message = std::make_shared<PositionMessage>();
    message->positionID = id;
    return message;
}

std::shared_ptr<OrderMessage> order(std::int64_t id) {
    auto message = std::make_shared<OrderMessage>();
    message->orderId = id;
    return message;
}

// The log is built from these names. A check that some notification was not posted means something
// only if its name is listed here.
const std::vector<std::string> kWatched = {
    SessionNotification::connectionStatusDidChanged(),
    SessionNotification::connectionStop(),
    SessionNotification::connectionPostpondedReconnect(),
    SessionNotification::connectionWillAttemptReconnectInTime(),
    SessionNotification::connectionStartReconnect(),
    SessionNotification::endOfReconnect(),
    SessionNotification::didLogonUser(),
    SessionNotification::didFinishTransfer(),
    SessionNotification::connectionVerificationProcess(),
    SessionNotification::logoutMessageWithoutEvent(),
    SessionNotification::tradingLockStatusChanged(),
};

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        reachability_ = std::make_shared<FixedReachability>(true);
        server_ = std::make_shared<FakeServer>();
        // The key is the account id: 10 is the account that transfer() delivers and that becomes
        // the main one, so what the session sends for the main account is recorded in this API.
        server_->tradeApis[10] = RecordingApi::make("trade-10");
        server_->tradeApis[20] = RecordingApi::make("trade-20");
        server_->quoteApis[1] = RecordingApi::make("quote-1");
        // Each connect gets the same fake, so its counters add up over the logons of one test. The
        // lambda keeps its own reference, which holds the server for as long as the session keeps
        // the factory.
        session().setServerFactory([server = server_](const ServerInfo&, const UserParams&, Session&) {
            return std::static_pointer_cast<SessionServer>(server);
        });
        composeSession(session(), recordingParts(journal_, eventLog_));
        session().setReachability(reachability_);
        SessionTimings timings;
        // Five seconds in steps of one give the ticks 5, 4, 3, 2, 1. Tests that run through
        // several countdowns shorten both values.
        timings.reconnectTimeout = 5000ms;
        timings.reconnectTimerInterval = 1000ms;
        // Far longer than a test takes, so the connection check stays out of the way unless a test
        // shortens it.
        timings.checkConnectTimerInterval = 60s;
        session().setTimings(timings);
        // Reset first, then drain, then clear: the reset may post or journal something itself, and
        // a test's exact comparisons must start from empty logs.
        test::runOn(test::session().queues().tradeQueue(), [] { session().resetSessionData(); });
        main_->drain();
        journal_->clear();
        log_.clear();
    }

    void TearDown() override {
        // Stopping ends countdowns and checks still running, which could otherwise act on the next
        // test's session. The drains then run what the stop has queued while the fixture's members
        // still exist.
        session().stop(std::nullopt);
        drainTradeQueue();
        main_->drain();
    }

    // connect, the logon reply and the given transfer, without its end.
    void logOn(TradingUnlockLogic logic = TradingUnlockLogic::withoutPassword) {
        UserParams params;
        params.login = "user";
        params.password = "secret";
        session().connect(params, ServerInfo(), "demo");
        // The queue is serial, so the reply is handled behind whatever connect() has already put
        // there. On return the reply has been processed, but the notifications are still waiting
        // in the main queue.
        test::runOn(test::session().queues().tradeQueue(),
                    [logic] { session().serverDidLogonUser(logonReply(logic)); });
    }

    // Either part can be left out to play a platform that sends an incomplete transfer. The end is
    // not reported here, so a test can still add data or look at the state before
    // finishTransfer().
    void transfer(bool withAccount = true, bool withRoute = true) {
        test::runOn(test::session().queues().tradeQueue(), [&] {
            if (withAccount) {
                session().messageSink()->deliver(account(10));
            }
            if (withRoute) {
                session().messageSink()->deliver(route(1));
            }
        });
    }

    // The first block reports the end, the drain lets the follow-up of the symbol build run, and
    // the main drain delivers the notifications. While the journal holds symbol builds this
    // returns with the transfer still open.
    void finishTransfer() {
        test::runOn(test::session().queues().tradeQueue(), [] { session().serverDidFinishTransfer(); });
        drainTradeQueue();
        main_->drain();
    }

    // The statuses in the order they were posted since the last clear. The cast throws if a
    // notification carries any other type, which fails the test.
    std::vector<SessionStatus> postedStatuses() const {
        std::vector<SessionStatus> statuses;
        for (const auto& entry : log_.named(SessionNotification::connectionStatusDidChanged())) {
            statuses.push_back(std::any_cast<SessionStatus>(entry.object));
        }
        return statuses;
    }

    // Declared before the log and so constructed first and destroyed last: the manual main queue
    // is in place for the log's whole life.
    test::ScopedManualMainQueue main_;
    NotificationLog log_{kWatched};
    std::shared_ptr<StoreJournal> journal_ = std::make_shared<StoreJournal>();
    // Shares the journal, which must therefore be declared above it. One journal for stores and
    // events is what lets tests compare the order between the two.
    std::shared_ptr<RecordingEventLog> eventLog_ = std::make_shared<RecordingEventLog>(journal_);
    std::shared_ptr<FixedReachability> reachability_;
    std::shared_ptr<FakeServer> server_;
};

TEST_F(SessionTest, LogonAndTransferReachReadyWithTheirNotificationsAndSwapTheCaches) {
    logOn();
    drainTradeQueue();
    EXPECT_EQ(session().sessionStatus(), SessionStatus::connecting);
    EXPECT_EQ(server_->connects.load(), 1);
    // During the transfer the application reads the empty cache of connect().
    const auto visible = session().dataCache();
    // The cache the transfer writes. It differs from the visible one until the end of the transfer
    // makes it the one the application reads.
    const auto setup = session().setupDataCache();
    ASSERT_NE(visible, setup);
    transfer();
    // The account has been delivered, yet the application's cache shows nothing of it: a
    // half-applied transfer stays hidden.
    EXPECT_FALSE(visible->mainUsersAccount());
    finishTransfer();

    EXPECT_EQ(session().sessionStatus(), SessionStatus::ready);
    EXPECT_TRUE(session().finishLoading());
    // Compares the pointers: the setup cache itself is handed over, not a copy of its contents.
    // That is why the write below is visible on both sides.
    EXPECT_EQ(session().dataCache(), setup);
    ASSERT_TRUE(session().dataCache()->mainUsersAccount());
    EXPECT_EQ(session().dataCache()->mainUsersAccount()->accountID, 10);
    EXPECT_TRUE(session().dataCache()->dateFromLogin.get().has_value());
    // After the swap a write through the setup cache is seen through dataCache.
    session().setupDataCache()->allowedReports.modify([](auto& reports) { reports.insert("trades"); });
    EXPECT_EQ(session().dataCache()->allowedReports.get().count("trades"), 1u);
    // The password has served its logon.
    EXPECT_EQ(session().userParams()->password, "");

    EXPECT_EQ(log_.names(), (std::vector<std::string>{SessionNotification::connectionStatusDidChanged(),
                                                      SessionNotification::didLogonUser(),
                                                      SessionNotification::didFinishTransfer(),
                                                      SessionNotification::connectionStatusDidChanged()}));
    EXPECT_EQ(postedStatuses(),
              (std::vector<SessionStatus>{SessionStatus::connecting, SessionStatus::ready}));
    // The notification carries the status from before the change to ready. A listener can tell a
    // first logon (connecting) from a reconnect (reconnecting) by it.
    EXPECT_EQ(std::any_cast<SessionStatus>(log_.named(SessionNotification::didFinishTransfer()).at(0).object),
              SessionStatus::connecting);
}

TEST_F(SessionTest, AStatusWrittenTwicePostsOnce) {
    // Both writes happen in one block, so no other status can come between them; the second one
    // changes nothing and must not reach the listeners.
    test::runOn(test::session().queues().tradeQueue(), [] {
        session().setSessionStatus(SessionStatus::connecting);
        session().setSessionStatus(SessionStatus::connecting);
    });
    main_->drain();
    EXPECT_EQ(postedStatuses(), (std::vector<SessionStatus>{SessionStatus::connecting}));
}

TEST_F(SessionTest, ConnectWithoutNetworkStopsWithTheNoInternetText) {
    reachability_->set(false);
    logOn();
    drainTradeQueue();
    // The second drain covers the stop, which may be queued only while the first one is running.
    drainTradeQueue();
    main_->drain();
    EXPECT_EQ(session().sessionStatus(), SessionStatus::empty);
    EXPECT_FALSE(session().hasServer());
    // The network is asked before the server is: the fake is not contacted at all, and the session
    // does not keep it.
    EXPECT_EQ(server_->connects.load(), 0);
    const auto stops = log_.named(SessionNotification::connectionStop());
    ASSERT_EQ(stops.size(), 1u);
    // The object is an optional string because a stop may come without a text. any_cast needs
    // exactly this type; asking for a plain string would throw.
    EXPECT_EQ(std::any_cast<std::optional<std::string>>(stops[0].object),
              localized("connection.alert.nointernet"));
}

// A first logon needs both an account and a route to be of use, so either one missing ends it. A
// reconnect already has a session to go on with and becomes ready even if neither arrives.
TEST_F(SessionTest, ATransferWithoutAccountOrRoutesStopsTheLogonButNotAReconnect) {
    struct Case {
        bool withAccount;
        bool withRoute;
        bool reconnecting;
        SessionStatus expected;
    };
    const Case cases[] = {
        {false, true, false, SessionStatus::empty},
        {true, false, false, SessionStatus::empty},
        {true, true, false, SessionStatus::ready},
        {false, false, true, SessionStatus::ready},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.withAccount << c.withRoute << c.reconnecting);
        logOn();
        // Forced after the logon reply has been handled, so that only the end of the transfer sees
        // the session as reconnecting.
        if (c.reconnecting) {
            test::runOn(test::session().queues().tradeQueue(),
                        [] { session().setSessionStatus(SessionStatus::reconnecting); });
        }
        transfer(c.withAccount, c.withRoute);
        // Drops the notifications of logon and transfer; what is counted below comes from the
        // transfer's end alone.
        log_.clear();
        finishTransfer();
        drainTradeQueue();
        main_->drain();
        EXPECT_EQ(session().sessionStatus(), c.expected);
        if (c.expected == SessionStatus::empty) {
            const auto stops = log_.named(SessionNotification::connectionStop());
            ASSERT_EQ(stops.size(), 1u);
            EXPECT_EQ(std::any_cast<std::optional<std::string>>(stops[0].object),
                      localized("connection.alert.unableToConnect"));
            EXPECT_TRUE(log_.named(SessionNotification::didFinishTransfer()).empty());
        }
        // The next case logs on again with the same session. The stop's own notifications are
        // drained here and cleared before the next check.
        session().stop(std::nullopt);
        drainTradeQueue();
        main_->drain();
    }
}

// The symbols of a transfer are built aside: until the symbol store reports
// them published nothing of the transfer's end happens (no buffered data
// applied, not ready), a second report of the end starts no second build, and
// a logon that ends during the build is not made ready by it.
TEST_F(SessionTest, TheTransferEndsOnlyOnceItsSymbolsArePublished) {
    for (const bool stopDuringBuild : {false, true}) {
        SCOPED_TRACE(stopDuringBuild ? "stopped during the build" : "build completes");
        logOn();
        transfer();
        journal_->clear();
        log_.clear();
        // Holds back the report that the symbols are published, so the transfer stays open after
        // its end has been reported.
        journal_->holdSymbolBuilds(true);
        finishTransfer();
        finishTransfer();
        // Two reports of the end, one line: the second one finds a build under way and starts
        // nothing.
        EXPECT_EQ(journal_->lines(), std::vector<std::string>{"finishInstrumentTransfer"});
        EXPECT_NE(session().sessionStatus(), SessionStatus::ready);
        EXPECT_FALSE(session().finishLoading());
        EXPECT_TRUE(log_.named(SessionNotification::didFinishTransfer()).empty());

        if (stopDuringBuild) {
            session().stop(std::nullopt);
            drainTradeQueue();
        }
        // The result tells that a build was really waiting. It is true after a stop as well, so
        // the late report does reach a session that has logged out, and the checks below show that
        // it has no effect there.
        EXPECT_TRUE(test::runOn(test::session().queues().tradeQueue(),
                                [this] { return journal_->releaseSymbolBuild(); }));
        drainTradeQueue();
        main_->drain();
        const auto lines = journal_->lines();
        if (stopDuringBuild) {
            EXPECT_EQ(session().sessionStatus(), SessionStatus::empty);
            EXPECT_FALSE(session().finishLoading());
            // No subscriptions and no account: a build that finishes after the stop must not apply
            // the old logon's buffered data.
            EXPECT_EQ(lines, std::vector<std::string>{"finishInstrumentTransfer"});
            EXPECT_TRUE(log_.named(SessionNotification::didFinishTransfer()).empty());
        } else {
            EXPECT_EQ(session().sessionStatus(), SessionStatus::ready);
            EXPECT_TRUE(session().finishLoading());
            // Asserted before the lines are indexed; with fewer of them the accesses below would
            // run past the end of the vector.
            ASSERT_GE(lines.size(), 3u);
            EXPECT_EQ(lines[1], "sendSubscriptionsAsync");
            EXPECT_EQ(lines[2], "account 10");
            EXPECT_EQ(log_.named(SessionNotification::didFinishTransfer()).size(), 1u);
        }
        // The journal is shared by both rounds: left on, the switch would hold back later builds
        // too.
        journal_->holdSymbolBuilds(false);
        session().stop(std::nullopt);
        drainTradeQueue();
        main_->drain();
    }
}

TEST_F(SessionTest, BufferedDataIsAppliedPositionsThenOrdersThenAlertsOncePerLogon) {
    logOn();
    // Delivered in nearly the reverse of the expected order, so the journal can only match if the
    // session sorts the kinds itself and does not replay them as they came.
    test::runOn(test::session().queues().tradeQueue(), [this] {
        auto& s = session();
        s.messageSink()->deliver(std::make_shared<AlortMessage>());
        s.messageSink()->deliver(order(5));
        s.messageSink()->deliver(position(1));
        s.messageSink()->deliver(position(2));
        s.messageSink()->deliver(std::make_shared<MarginCallMessage>());
        auto closed = std::make_shared<ClosePositionMessage>();
        // Takes position 2 out of the buffer. It appears in the journal neither as a position nor
        // as a close, because the stores were never told about it.
        closed->positionId = 2; // closed while the transfer runs
        s.messageSink()->deliver(closed);
        s.messageSink()->deliver(account(10));
        s.messageSink()->deliver(route(1));
    });
    journal_->clear();
    finishTransfer();
    // Accounts are stored and routes indexed before positions and orders follow. The word "silent"
    // marks buffered data, which the user is not notified about; margin calls come last although
    // one was delivered in the middle.
    EXPECT_EQ(journal_->lines(), (std::vector<std::string>{
                                     "finishInstrumentTransfer", "sendSubscriptionsAsync", "account 10",
                                     "finishAccountTransfer", "indexRoutesByInfoRoute", "position 1 silent",
                                     "order 5 silent", "alort silent", "marginCall"}));
    // Later reports of the transfer's end change nothing.
    journal_->clear();
    log_.clear();
    finishTransfer();
    EXPECT_TRUE(journal_->lines().empty());
    EXPECT_TRUE(log_.entries().empty());
    // After the transfer, messages are applied at once.
    test::runOn(test::session().queues().tradeQueue(), [] {
        session().messageSink()->deliver(order(6));
        session().messageSink()->deliver(std::make_shared<MarginCallMessage>());
    });
    // The same kind of message now reads "notify" and also yields an operation line: after the
    // transfer an order is news, during it an order is existing state.
    EXPECT_EQ(journal_->lines(), (std::vector<std::string>{"order 6 notify", "operation 6", "marginCall"}));
}

TEST_F(SessionTest, AssetTypesAreFiledAtOnceDuringTheTransfer) {
    logOn();
    journal_->clear();
    test::runOn(test::session().queues().tradeQueue(), [] {
        auto usd = std::make_shared<AssetTypeMessage>();
        usd->assetId = 2;
        session().messageSink()->deliver(usd);
    });
    // The line is there although the end of the transfer was never reported, so asset types do not
    // pass through the buffer.
    EXPECT_EQ(journal_->lines(), (std::vector<std::string>{"assetType 2"}));
}

// User groups and interest plans are filed at once; money movements and
// close-account answers reach the event log before the account store.
TEST_F(SessionTest, AccountDataOutsideTheTransferBufferGoesStraightToTheStores) {
    logOn();
    journal_->clear();
    test::runOn(test::session().queues().tradeQueue(), [] {
        auto group = std::make_shared<UserGroupMessage>();
        group->groupID = 4;
        session().messageSink()->deliver(group);
        auto plan = std::make_shared<InterestsOnBalancePlanMessage>();
        plan->interestsOnBalanceId = 8;
        session().messageSink()->deliver(plan);
        auto operation = std::make_shared<AccountOperationMessage>();
        operation->id = 5;
        session().messageSink()->deliver(operation);
        auto answer = std::make_shared<CloseAccountResponseMessage>();
        answer->userID = 3;
        session().messageSink()->deliver(answer);
    });
    // One line for the group and one for the plan, but two for each of the others, with the event
    // first. The transfer's end is never reported, so none of these kinds waits for it.
    EXPECT_EQ(journal_->lines(), (std::vector<std::string>{"userGroup 4", "interestPlan 8",
                                                           "accountOperationEvent 5", "accountOperation 5",
                                                           "closeAccountEvent 3", "closeAccountResponse 3"}));
}

// Risk warnings go to the event log once the transfer's accounts are stored
// (they name their account), in their order, and at once after the transfer;
// product answers go at once, unless they belong to a request-history query.
TEST_F(SessionTest, RiskWarningsAndProductAnswersReachTheEventLog) {
    logOn();
    journal_->clear();
    const auto warning = [](std::int64_t accountID) {
        auto message = std::make_shared<RiskWarnMessage>();
        message->accountId = accountID;
        return message;
    };
    test::runOn(test::session().queues().tradeQueue(), [&] {
        // Marks request 12 as a request-history query. Of the two answers sent below, 11 is logged
        // and 12 is left out.
        session().setupDataCache()->productHistoryRequestIDs.modify([](auto& ids) { ids.insert(12); });
        session().messageSink()->deliver(warning(3));
        for (const std::int32_t requestID : {11, 12}) {
            auto answer = std::make_shared<ProductSubscriptionManagementResponseMessage>();
            answer->requestID = requestID;
            session().messageSink()->deliver(answer);
        }
        session().messageSink()->deliver(warning(10));
    });
    // Neither warning shows up yet, though one was delivered before and one after the product
    // answers: both wait for the accounts.
    EXPECT_EQ(journal_->lines(), (std::vector<std::string>{"productSubscriptionEvent 11"}));
    transfer();
    journal_->clear();
    finishTransfer();
    const auto lines = journal_->lines();
    const auto stored = std::find(lines.begin(), lines.end(), "finishAccountTransfer");
    // Needed before the search below, which starts one past this position; with no such line that
    // would step beyond the end.
    ASSERT_NE(stored, lines.end());
    std::vector<std::string> warned;
    // Only lines behind "finishAccountTransfer" are collected. A warning written too early would
    // be missing from the result and fail the comparison.
    std::copy_if(stored + 1, lines.end(), std::back_inserter(warned),
                 [](const std::string& line) { return line.starts_with("riskWarningEvent"); });
    EXPECT_EQ(warned, (std::vector<std::string>{"riskWarningEvent 3", "riskWarningEvent 10"}));
    // After the transfer, at once.
    journal_->clear();
    test::runOn(test::session().queues().tradeQueue(),
                [&] { session().messageSink()->deliver(warning(10)); });
    EXPECT_EQ(journal_->lines(), (std::vector<std::string>{"riskWarningEvent 10"}));
}

TEST_F(SessionTest, TheCountdownPostsFiveToOneThenReconnects) {
    logOn();
    transfer();
    finishTransfer();
    log_.clear();
    // A dropped socket while ready.
    test::runOn(test::session().queues().tradeQueue(),
                [] { session().serverDidFailWithError(false, "socket closed"); });
    const auto start = std::chrono::steady_clock::now();
    // The countdown runs in real time, about five seconds here. The loop ends at the first
    // reconnect, and the ten seconds only bound a run in which none comes.
    while (server_->reconnects.load() == 0 && std::chrono::steady_clock::now() - start < 10s) {
        std::this_thread::sleep_for(50ms);
    }
    drainTradeQueue();
    main_->drain();
    ASSERT_EQ(server_->reconnects.load(), 1);
    EXPECT_EQ(session().sessionStatus(), SessionStatus::reconnecting);
    std::vector<long> seconds;
    for (const auto& entry : log_.named(SessionNotification::connectionWillAttemptReconnectInTime())) {
        // The seconds arrive as a double and need not be whole; rounding makes a slightly late or
        // early tick comparable.
        seconds.push_back(std::lround(std::any_cast<double>(entry.object)));
    }
    EXPECT_EQ(seconds, (std::vector<long>{5, 4, 3, 2, 1}));
    EXPECT_EQ(postedStatuses(),
              (std::vector<SessionStatus>{SessionStatus::prepareReconnect, SessionStatus::reconnecting}));
    // Posted once for the countdown as a whole and not with each of its five ticks.
    EXPECT_EQ(log_.named(SessionNotification::connectionPostpondedReconnect()).size(), 1u);
    EXPECT_EQ(log_.named(SessionNotification::connectionStartReconnect()).size(), 1u);
    EXPECT_EQ(session().reconnectAttempts(), 1);
    // The reconnect's transfer ends the reconnect.
    log_.clear();
    // The fake server answers nothing by itself, so the test supplies the reply and the transfer
    // of the reconnect.
    test::runOn(test::session().queues().tradeQueue(), [] { session().serverDidLogonUser(logonReply()); });
    transfer();
    finishTransfer();
    // Compared with a first logon, endOfReconnect is added between the logon and the transfer's
    // end, and only one status change is left, the one to ready.
    EXPECT_EQ(log_.names(), (std::vector<std::string>{SessionNotification::didLogonUser(),
                                                      SessionNotification::endOfReconnect(),
                                                      SessionNotification::didFinishTransfer(),
                                                      SessionNotification::connectionStatusDidChanged()}));
    EXPECT_EQ(std::any_cast<SessionStatus>(log_.named(SessionNotification::didFinishTransfer()).at(0).object),
              SessionStatus::reconnecting);
    // Reaching ready sets the count back, so the next loss starts again with the first attempt.
    EXPECT_EQ(session().reconnectAttempts(), 0);
}

TEST_F(SessionTest, LogoutAndFailureHandlingByKind) {
    struct Case {
        const char* name;
        std::function<void()> report;
        SessionStatus expected;
        std::vector<std::string> journal;
        // How many logoutMessageWithoutEvent notifications are expected: the way a final logout is
        // announced when it writes no event.
        std::size_t withoutEvent;
    };
    // Two outcomes: either the session prepares a reconnect and announces nothing, or it ends and
    // announces this exactly once, as an event or as the notification. No case expects both.
    // Socket failures are taken as temporary, codec failures as final.
    const std::vector<Case> cases = {
        {"logout asking to reconnect",
         [] { session().serverDidLogout("r", true, LogoutType::reconnect); },
         SessionStatus::prepareReconnect,
         {},
         0},
        {"logout with event",
         [] { session().serverDidLogout("bye", true, LogoutType::disconnect); },
         SessionStatus::empty,
         {"event " + localized("event_disconnected") + " notify"},
         0},
        {"insecure logout",
         [] { session().serverDidLogout("bad cert", true, LogoutType::sslCheckDisconnect); },
         SessionStatus::empty,
         {"event " + localized("event_noSecure") + " notify"},
         0},
        {"logout without event",
         [] { session().serverDidLogout("bye", false, LogoutType::disconnect); },
         SessionStatus::empty,
         {},
         1},
        {"codec failure",
         [] { session().serverDidFailWithError(true, "bad frame"); },
         SessionStatus::empty,
         {},
         1},
        {"socket failure",
         [] { session().serverDidFailWithError(false, "reset"); },
         SessionStatus::prepareReconnect,
         {},
         0},
        {"refused certificate",
         [] { session().disconnectWithReason("pinning", true, LogoutType::sslCheckDisconnect); },
         SessionStatus::empty,
         {"event " + localized("event_noSecure") + " notify"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logOn();
        transfer();
        finishTransfer();
        // Logon and transfer write to both logs; cleared here, they hold only what the reported
        // logout or failure causes.
        journal_->clear();
        log_.clear();
        test::runOn(test::session().queues().tradeQueue(), c.report);
        // Drained twice because the report may queue the actual disconnect behind itself.
        drainTradeQueue();
        drainTradeQueue();
        main_->drain();
        EXPECT_EQ(session().sessionStatus(), c.expected);
        EXPECT_EQ(journal_->lines(), c.journal);
        EXPECT_EQ(log_.named(SessionNotification::logoutMessageWithoutEvent()).size(), c.withoutEvent);
        // Cases that end in prepareReconnect have a countdown running, which would go on into the
        // next logon.
        session().stop(std::nullopt);
        drainTradeQueue();
        main_->drain();
    }
}

TEST_F(SessionTest, FailuresBeforeReadyAndLogoutsAfterAPasswordChangeAreQuiet) {
    logOn();
    // The same failure ends a ready session with a notification. Before ready it leaves the status
    // at connecting.
    test::runOn(test::session().queues().tradeQueue(),
                [] { session().serverDidFailWithError(true, "bad frame"); });
    drainTradeQueue();
    EXPECT_EQ(session().sessionStatus(), SessionStatus::connecting);

    // Both calls are in one block, so nothing comes between the password change and the logout the
    // platform sends because of it. The logout asks for an event, yet none is written: the user
    // caused it and expects it.
    test::runOn(test::session().queues().tradeQueue(), [] {
        session().serverDidChangePassword();
        session().serverDidLogout("changed", true, LogoutType::disconnect);
    });
    drainTradeQueue();
    main_->drain();
    EXPECT_EQ(session().sessionStatus(), SessionStatus::empty);
    EXPECT_TRUE(journal_->lines().empty());
    EXPECT_TRUE(log_.named(SessionNotification::logoutMessageWithoutEvent()).empty());
}

TEST_F(SessionTest, AnExpiredRefreshTokenEndsTheReconnectWithoutContactingTheServer) {
    logOn();
    transfer();
    finishTransfer();
    // Created at 0 with a lifetime of 60, the token ran out long ago by any present clock.
    server_->tokenLifetime = 60;
    server_->tokenCreated = 0; // made in 1970
    // False keeps the check of the refresh token. The session then ends with an event for the
    // user, since an attempt with this token could not succeed.
    session().reconnect(false);
    drainTradeQueue();
    drainTradeQueue();
    main_->drain();
    EXPECT_EQ(session().sessionStatus(), SessionStatus::empty);
    EXPECT_EQ(server_->reconnects.load(), 0);
    ASSERT_EQ(eventLog_->events().size(), 1u);
    EXPECT_EQ(eventLog_->events()[0].information, localized("br_access_token_invalidate"));

    // With the check skipped the same token reconnects.
    logOn();
    transfer();
    finishTransfer();
    session().reconnect(true);
    drainTradeQueue();
    EXPECT_EQ(server_->reconnects.load(), 1);
    EXPECT_TRUE(server_->lastAllowCredentials.load());
}

TEST_F(SessionTest, ASilentLogonFailsTheConnectionCheck) {
    SessionTimings timings = session().timings();
    // Down from 60 seconds, so the check falls due during the test. The timings are set before the
    // logon so that they are in force when it starts.
    timings.checkConnectTimerInterval = 50ms;
    session().setTimings(timings);
    // The fake now answers the check as a dead connection, although the logon reply itself still
    // comes through.
    server_->alive = false;
    logOn();
    const auto start = std::chrono::steady_clock::now();
    // The check comes from a timer, so draining the queue is not enough; the status is polled, for
    // five seconds at the most.
    while (session().sessionStatus() != SessionStatus::empty &&
           std::chrono::steady_clock::now() - start < 5s) {
        std::this_thread::sleep_for(20ms);
    }
    drainTradeQueue();
    main_->drain();
    EXPECT_EQ(session().sessionStatus(), SessionStatus::empty);
    ASSERT_FALSE(eventLog_->events().empty());
    EXPECT_EQ(eventLog_->events()[0].information, localized("connection.alert.unableToConnect"));
}

// A logon whose connections stay alive and never finish ends at its deadline,
// counted from the connect (not from the logon's answer, half a deadline
// later) and no later than a quarter of a deadline past it: a first logon
// stops with a text naming what did not finish (a trade node, a quote node, or
// the transfer when no node is known), also in the error report; a logon that
// finished is not ended by it; a reconnect that never finishes tries again
// after its countdown, the session kept, at its own deadline.
TEST_F(SessionTest, TheLogonDeadlineEndsAFirstLogonAndRetriesAReconnect) {
    SessionTimings timings = session().timings();
    // Long enough that a quarter of it holds the queue's and the poll's lag on
    // a loaded machine; the factor stretches both alike.
    timings.logonDeadline = test::patience(600ms);
    session().setTimings(timings);
    const auto deadline = timings.logonDeadline;
    // Polls until the status appears, then empties the trade queue and reads the status again. The
    // result is true only if it still holds after the follow-up work; the limit lets a missing
    // deadline fail the test instead of hanging it.
    const auto waitForStatus = [&](SessionStatus status) {
        const auto start = std::chrono::steady_clock::now();
        while (session().sessionStatus() != status &&
               std::chrono::steady_clock::now() - start < deadline + test::patience(5s)) {
            std::this_thread::sleep_for(5ms);
        }
        drainTradeQueue();
        return session().sessionStatus() == status;
    };
    const auto setUnfinished = [this](std::optional<std::string> node) {
        // The session may read this field on its own queue while the test thread writes it, so
        // access goes through the server's mutex.
        std::lock_guard lock(server_->mutex);
        server_->unfinished = std::move(node);
    };
    struct Case {
        std::optional<std::string> unfinished;
        const char* key;
    };
    // A known node gives its own text, and nullopt stands for a stall that cannot be put down to
    // one. Each case starts from a session the previous one has ended.
    for (const Case& c : {Case{"trade", "connection.alert.tradeServerDidNotFinish"},
                          Case{"quote", "connection.alert.quoteServerDidNotFinish"},
                          Case{std::nullopt, "connection.alert.transferDidNotFinish"}}) {
        SCOPED_TRACE(c.key);
        setUnfinished(c.unfinished);
        log_.clear();
        // Taken before connect(), so the measured time cannot be shorter than the session's own
        // count and the lower bound below holds.
        const auto started = std::chrono::steady_clock::now();
        UserParams params;
        params.login = "user";
        params.password = "secret";
        session().connect(params, ServerInfo(), "demo");
        // The logon's answer half a deadline in: the deadline still counts
        // from the connect.
        std::this_thread::sleep_until(started + deadline / 2);
        // With a factor of 1 the answer comes at 300 ms. Counted from the connect the logon ends
        // at 600 ms, counted from the answer it would end at 900 ms, the upper bound checked
        // below.
        test::runOn(test::session().queues().tradeQueue(),
                    [] { session().serverDidLogonUser(logonReply()); });
        ASSERT_TRUE(waitForStatus(SessionStatus::empty));
        const auto elapsed = std::chrono::steady_clock::now() - started;
        // Never early; and before a deadline counted from the answer would
        // have ended it (the lag of a loaded machine is what lies between).
        EXPECT_GE(elapsed, deadline);
        EXPECT_LT(elapsed, deadline / 2 + deadline) << "counted from the answer";
        main_->drain();
        const auto stops = log_.named(SessionNotification::connectionStop());
        ASSERT_EQ(stops.size(), 1u);
        EXPECT_EQ(std::any_cast<std::optional<std::string>>(stops[0].object), localized(c.key));
        // With no report at all the search runs over an empty string and finds nothing, so a
        // missing report fails here as well.
        EXPECT_NE(session().lastErrorReport().value_or("").find(localized(c.key)), std::string::npos);
    }

    // The server goes on naming an unfinished node although this logon completes. Only the
    // finished transfer can be what keeps the deadline from ending it.
    setUnfinished("trade");
    logOn();
    transfer();
    finishTransfer();
    ASSERT_EQ(session().sessionStatus(), SessionStatus::ready);
    // Two deadlines later it is still on.
    std::this_thread::sleep_for(2 * deadline);
    drainTradeQueue();
    EXPECT_EQ(session().sessionStatus(), SessionStatus::ready);

    log_.clear();
    // Taken before the reconnect is asked for, for the same reason as the start of a first logon.
    const auto reconnected = std::chrono::steady_clock::now();
    session().reconnect(true);
    drainTradeQueue();
    EXPECT_EQ(session().sessionStatus(), SessionStatus::reconnecting);
    // Back to the countdown and not to empty: a reconnect that stalls counts as one failed
    // attempt.
    ASSERT_TRUE(waitForStatus(SessionStatus::prepareReconnect));
    const auto elapsed = std::chrono::steady_clock::now() - reconnected;
    // At its own deadline: never early, and once, not after a second one.
    EXPECT_GE(elapsed, deadline);
    // With 600 ms the attempt has to end between 600 and 1200 ms. Had the first deadline been
    // missed and a second one ended it, the time would be beyond that.
    EXPECT_LT(elapsed, 2 * deadline);
    main_->drain();
    EXPECT_TRUE(log_.named(SessionNotification::connectionStop()).empty());
    // The report gives the number of the attempt along with the reason, here the trade node set
    // above. It is kept though no stop was posted.
    EXPECT_EQ(session().lastErrorReport(),
              "reconnect attempt 1 failed: " + localized("connection.alert.tradeServerDidNotFinish"));
}

TEST_F(SessionTest, TheTradingLockStartsAtFieldIndex624) {
    struct Case {
        std::int64_t maxFieldIndex;
        TradingUnlockLogic logic;
        bool unlocked;
    };
    // Both conditions must hold for a lock: an index of at least 624 and a logic that asks for a
    // password. 623 with a one-time password stays open, and so does 624 without a password.
    const Case cases[] = {
        {623, TradingUnlockLogic::oneTimePassword, true},
        {624, TradingUnlockLogic::oneTimePassword, false},
        {624, TradingUnlockLogic::unlockPassword, false},
        {624, TradingUnlockLogic::withoutPassword, true},
        {908, TradingUnlockLogic::externalOneTimePassword, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxFieldIndex);
        // Set ahead of the logon, because the logon reply is where the session decides about the
        // lock.
        session().setMaxFieldIndex(c.maxFieldIndex);
        logOn(c.logic);
        drainTradeQueue();
        EXPECT_EQ(session().isTradingUnlocked(), c.unlocked);
        EXPECT_EQ(session().tradingUnlockLogic(), c.logic);
    }
    // The lock at logon is silent: the transfer has not been applied yet.
    main_->drain();
    // The main queue was not drained inside the loop, so this one check covers the notifications
    // of all the logons above.
    EXPECT_TRUE(log_.named(SessionNotification::tradingLockStatusChanged()).empty());
}

TEST_F(SessionTest, UnlockingTradingSendsTheOneTimePasswordBackOnTheMainAccount) {
    session().setMaxFieldIndex(624);
    logOn(TradingUnlockLogic::oneTimePassword);
    transfer();
    finishTransfer();
    ASSERT_FALSE(session().isTradingUnlocked());
    auto mainTrade = server_->tradeApis[10];
    // What the end of the transfer asked for comes first.
    const auto sentAtLogon = mainTrade->sentTypes().size();

    session().requestTradingUnlock("trading-secret");
    const auto sent = mainTrade->sentTypes();
    // Compares only what was sent after the remembered count: a single request for the one-time
    // password, and no unlock yet, since there is no password to unlock with.
    EXPECT_EQ(std::vector<std::int16_t>(sent.begin() + static_cast<std::ptrdiff_t>(sentAtLogon), sent.end()),
              (std::vector<std::int16_t>{static_cast<std::int16_t>(MessageID::oneTimePasswordMessage)}));
    test::runOn(test::session().queues().tradeQueue(), [] {
        auto otp = std::make_shared<OneTimePasswordMessage>();
        otp->oneTimePassword = "123456";
        otp->encryptionType = 0;
        // Receiving the one-time password is what makes the session send the unlock request; the
        // test does not call it a second time.
        session().serverDidReceiveOneTimePassword(otp);
    });
    EXPECT_EQ(mainTrade->sentTypes().back(), static_cast<std::int16_t>(MessageID::tradingUnlock));

    // Sending the request does not unlock anything; trading opens only with the platform's reply.
    test::runOn(test::session().queues().tradeQueue(), [] {
        auto reply = std::make_shared<TradingUnlockMessageResponse>();
        reply->isTradingUnlocked = true;
        session().serverDidReceiveTradingUnlock(reply);
    });
    main_->drain();
    EXPECT_TRUE(session().isTradingUnlocked());
    const auto changes = log_.named(SessionNotification::tradingLockStatusChanged());
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_TRUE(std::any_cast<bool>(changes[0].object));
    // Only the last line is checked, because logon and transfer have filled the journal before it.
    EXPECT_EQ(journal_->lines().back(), "event " + localized("panel.EventLog.eventType.system") + " notify");

    // A lock reply while unlocked posts twice: the write and the reply.
    log_.clear();
    test::runOn(test::session().queues().tradeQueue(), [] {
        auto reply = std::make_shared<TradingUnlockMessageResponse>();
        reply->isTradingUnlocked = false;
        reply->text = "locked by the dealer";
        session().serverDidReceiveTradingUnlock(reply);
    });
    main_->drain();
    EXPECT_EQ(log_.named(SessionNotification::tradingLockStatusChanged()).size(), 2u);
}

TEST_F(SessionTest, ARequestedVerificationWaitsForTheCodeThenReconnectsWithIt) {
    logOn();
    test::runOn(test::session().queues().tradeQueue(),
                [] { session().serverNeedVerification(1, VerificationType::ACTIVATION_DIALOG_TYPE); });
    main_->drain();
    // The session waits here without a countdown: the next step has to come from the user's code.
    EXPECT_EQ(session().sessionStatus(), SessionStatus::verificationPassword);
    const auto asked = log_.named(SessionNotification::connectionVerificationProcess());
    ASSERT_EQ(asked.size(), 1u);
    // The type is handed over as an int8_t. Casting to int or to the enum would throw, so
    // listeners depend on this exact type.
    EXPECT_EQ(std::any_cast<std::int8_t>(asked[0].object), 7);

    // Called from the test's thread, as the application would. The reconnect is started on the
    // trade queue, hence the two drains before the server's counter is read.
    session().connectWithVerificationPassword("4242");
    drainTradeQueue();
    drainTradeQueue();
    EXPECT_EQ(server_->reconnects.load(), 1);
    EXPECT_EQ(session().sessionStatus(), SessionStatus::reconnecting);
    // The code is kept while the reconnect runs, because that logon still needs it. The end of the
    // transfer clears it.
    EXPECT_EQ(session().verificationPasswort(), std::optional<std::string>("4242"));
    test::runOn(test::session().queues().tradeQueue(), [] { session().serverDidLogonUser(logonReply()); });
    transfer();
    finishTransfer();
    EXPECT_EQ(session().sessionStatus(), SessionStatus::ready);
    // The code has served its logon.
    EXPECT_FALSE(session().verificationPasswort().has_value());
}

TEST_F(SessionTest, BrandingRulesFromTheTradeConnectionApplyAsTheServersRules) {
    auto rules = std::make_shared<BrandingRulesResponse>();
    // The address alone is enough to make the demo account show; no separate switch is sent.
    rules->rulesMap["BRANDING_DEMOREGISTRATION_URL"] = "https://b.example/demo";
    rules->rulesMap["BRANDING_EXTERNAL_AUTHENTICATION"] = "3";
    test::runOn(test::session().queues().tradeQueue(),
                [rules] { session().serverDidReceiveBrandingRules(rules); });
    EXPECT_TRUE(BrandingSettings::shared().showDemoAccount());
    EXPECT_EQ(BrandingSettings::shared().demoRegistrationURL(), "https://b.example/demo");
    // The one-time password requests name the provider the rules give.
    EXPECT_EQ(session().externalAuthentication(), ExtResource::quillon);
    // The settings are shared by the whole process, so rules left in place would reach later
    // tests. The checks that follow also show that the session reads the provider from there each
    // time and keeps no copy.
    BrandingSettings::shared().reset();
    EXPECT_FALSE(BrandingSettings::shared().showDemoAccount());
    EXPECT_EQ(session().externalAuthentication(), ExtResource::NONE);
}

TEST_F(SessionTest, TheUsersPartnerTokenGoesToTheServerAtConnect) {
    const std::optional<std::string> cases[] = {std::string("partner-9"), std::nullopt};
    for (const auto& partnerToken : cases) {
        SCOPED_TRACE(partnerToken.value_or("none"));
        {
            // The lock is held for this block only. Held on over connect() and the drain, it would
            // stall the trade queue as soon as the fake wants the mutex to store the token.
            std::lock_guard lock(server_->mutex);
            // Clears what the case before has stored, so a token seen below was set by this
            // connect.
            server_->externalToken.reset();
        }
        UserParams params;
        params.login = "user";
        params.password = "secret";
        params.partnerToken = partnerToken;
        session().connect(params, ServerInfo(), "demo");
        drainTradeQueue();
        {
            std::lock_guard lock(server_->mutex);
            EXPECT_EQ(server_->externalToken, partnerToken);
        }
        session().stop(std::nullopt);
        drainTradeQueue();
    }
}

TEST_F(SessionTest, TheEndOfTheTransferWipesTheServersCopyOfThePasswordToo) {
    logOn();
    transfer();
    // The password has to survive the transfer itself, since connections made during it may still
    // log on with it.
    EXPECT_EQ(server_->passwordWipes.load(), 0);
    finishTransfer();
    ASSERT_EQ(session().sessionStatus(), SessionStatus::ready);
    EXPECT_EQ(session().userParams()->password, "");
    // Exactly one wipe: the end is reported once and the wipe belongs to it.
    EXPECT_EQ(server_->passwordWipes.load(), 1);
}

TEST_F(SessionTest, ASecondLoginDoesNotAnswerTheFirstLoginsCrossRates) {
    logOn();
    transfer();
    finishTransfer();
    // Set as if the first login's server had sent it, and read back at once so that the later
    // check cannot pass merely because the rate was never stored.
    session().quoteBox().setCrossRate("EUR", "USD", 1.25);
    ASSERT_EQ(session().quoteBox().crossRate("EUR", "USD"), 1.25);
    session().stop(std::nullopt);
    drainTradeQueue();

    // The second login's server sends another pair only.
    logOn();
    drainTradeQueue();
    // Set while the second logon is under way and still there after the transfer, so the old rates
    // are dropped before this point and not at the transfer's end.
    session().quoteBox().setCrossRate("GBP", "USD", 1.5);
    transfer();
    finishTransfer();
    // An unknown rate is NaN, which compares unequal even to itself, so it has to be tested with
    // isnan. The opposite direction is asked too, because a rate can be answered by inverting its
    // pair.
    EXPECT_TRUE(std::isnan(session().quoteBox().crossRate("EUR", "USD")));
    EXPECT_TRUE(std::isnan(session().quoteBox().crossRate("USD", "EUR")));
    EXPECT_EQ(session().quoteBox().crossRate("GBP", "USD"), 1.5);
}

// The end of the transfer asks the main account's connection for the
// trading signals when the account may receive market signals or investing
// ideas.
TEST_F(SessionTest, TheEndOfTheTransferAsksForTradingSignalsWhenTheMainAccountMayHaveThem) {
    // Either permission alone is enough for the request; with neither, nothing is asked.
    const struct {
        bool marketSignals;
        bool investingIdeas;
        bool asked;
    } cases[] = {{false, true, true}, {true, false, true}, {false, false, false}};
    const auto signals = static_cast<std::int16_t>(MessageID::tradingSignalsRequest);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.marketSignals) + "/" + std::to_string(c.investingIdeas));
        // A fresh recorder for each case, as the request of an earlier one would otherwise be
        // counted again.
        server_->tradeApis[10] = RecordingApi::make("trade-10");
        logOn();
        transfer();
        // The main account with these rules, as the transfer will have it.
        test::runOn(test::session().queues().tradeQueue(), [&] {
            // Placed in the setup cache after the transfer's messages and before its end, which is
            // when the session looks at the rules. The id 10 leads to the API recorded under 10.
            auto main = std::make_shared<Account>();
            main->accountID = 10;
            main->rules.allowMarketSignals = c.marketSignals;
            main->rules.allowInvestingTradingIdeas = c.investingIdeas;
            session().setupDataCache()->setMainUsersAccount(main);
        });
        finishTransfer();
        ASSERT_EQ(session().sessionStatus(), SessionStatus::ready);
        const auto sent = server_->tradeApis[10]->sentTypes();
        // One request even though the end could find a reason in either rule; the count would show
        // a second one.
        EXPECT_EQ(std::count(sent.begin(), sent.end(), signals), c.asked ? 1 : 0);
        session().stop(std::nullopt);
        drainTradeQueue();
    }
}

// The platform stays away: every attempt that does not get through waits a
// countdown twice as long as the one before, up to the longest, and the
// session keeps trying instead of ending (no stop, never empty).
TEST_F(SessionTest, FailedReconnectAttemptsBackOffUpToTheLongestCountdown) {
    SessionTimings timings = session().timings();
    // Each failure doubles the wait up to the limit: 100, 200, 400, then 400 again instead of 800.
    // The tick of 10 ms is short enough that the first one still tells nearly the full length.
    timings.reconnectTimeout = 100ms;
    timings.maxReconnectTimeout = 400ms;
    timings.reconnectTimerInterval = 10ms;
    // With the server not alive, an attempt is found to have failed after about this time and the
    // next countdown begins.
    timings.checkConnectTimerInterval = 20ms;
    timings.connectionTimeout = 0.01;
    session().setTimings(timings);
    logOn();
    transfer();
    finishTransfer();
    // Only now, after ready: the first logon has to succeed, because a failed one would end the
    // session instead of retrying.
    server_->alive = false;
    log_.clear();
    test::runOn(test::session().queues().tradeQueue(), [] { session().scheduleReconnect(); });

    // The first tick of each countdown tells its full length.
    std::vector<long> countdowns;
    bool first = false;
    const auto start = std::chrono::steady_clock::now();
    // Five attempts mean that five countdowns have run out; the time limit only bounds a run that
    // gets stuck.
    while (server_->reconnects.load() < 5 && std::chrono::steady_clock::now() - start < 10s) {
        std::this_thread::sleep_for(10ms);
    }
    drainTradeQueue();
    main_->drain();
    // A postponed-reconnect notification opens each countdown. The flag it sets takes the next
    // tick and ignores the shorter ones that follow.
    for (const auto& entry : log_.entries()) {
        if (entry.name == SessionNotification::connectionPostpondedReconnect()) {
            first = true;
        } else if (entry.name == SessionNotification::connectionWillAttemptReconnectInTime() && first) {
            first = false;
            // Seconds are rounded to tenths and given in milliseconds: 0.1 becomes 1 and then 100,
            // while a tick of 0.39 becomes 4 and then 400.
            countdowns.push_back(std::lround(std::any_cast<double>(entry.object) * 10) * 100);
        }
    }
    ASSERT_GE(server_->reconnects.load(), 5);
    ASSERT_GE(countdowns.size(), 5u);
    // A sixth countdown may have begun before the queue was drained; only the first five are
    // compared.
    countdowns.resize(5);
    EXPECT_EQ(countdowns, (std::vector<long>{100, 200, 400, 400, 400}));
    EXPECT_TRUE(log_.named(SessionNotification::connectionStop()).empty());
    EXPECT_NE(session().sessionStatus(), SessionStatus::empty);

    // Back: the next attempt gets through, and the one after a later loss
    // waits the first countdown again.
    server_->alive = true;
    const int before = server_->reconnects.load();
    // Longer than a countdown and many checks: the attempt under way (or
    // the next one) stands, and no other follows.
    std::this_thread::sleep_for(600ms);
    drainTradeQueue();
    const int after = server_->reconnects.load();
    // At most one more: either the attempt under way is accepted or the countdown still running
    // starts a last one.
    EXPECT_LE(after, before + 1);
    std::this_thread::sleep_for(200ms);
    drainTradeQueue();
    // The count stands still over many further checks, so a living connection is not taken for a
    // failed attempt while its transfer is pending.
    EXPECT_EQ(server_->reconnects.load(), after);
    ASSERT_EQ(session().sessionStatus(), SessionStatus::reconnecting);
    // No account and no route are sent again; for a reconnect the end alone is enough to become
    // ready.
    finishTransfer();
    EXPECT_EQ(session().sessionStatus(), SessionStatus::ready);
    // Back at 0, the count from which the doubling starts.
    EXPECT_EQ(session().reconnectAttempts(), 0);
}

// A lost network stops the reconnect countdown (no attempt could succeed);
// its return starts the reconnect.
TEST_F(SessionTest, TheReconnectCountdownWaitsForTheNetwork) {
    SessionTimings timings = session().timings();
    // Six ticks of 50 ms. The network is taken away soon after the start, well before the
    // countdown could run out.
    timings.reconnectTimeout = 300ms;
    timings.reconnectTimerInterval = 50ms;
    session().setTimings(timings);
    logOn();
    transfer();
    finishTransfer();
    test::runOn(test::session().queues().tradeQueue(), [] { session().scheduleReconnect(); });
    ASSERT_EQ(session().sessionStatus(), SessionStatus::prepareReconnect);

    // Goes through the handler the session has registered, so this also depends on the session
    // listening for changes and not only asking at each attempt.
    reachability_->change(false);
    drainTradeQueue();
    main_->drain();
    // Counted after both drains, so ticks that were already posted are included and cannot be
    // mistaken for new ones later.
    const auto ticks = log_.named(SessionNotification::connectionWillAttemptReconnectInTime()).size();
    // Longer than the countdown: no tick, no attempt.
    std::this_thread::sleep_for(500ms);
    drainTradeQueue();
    main_->drain();
    EXPECT_EQ(log_.named(SessionNotification::connectionWillAttemptReconnectInTime()).size(), ticks);
    EXPECT_EQ(server_->reconnects.load(), 0);
    // Losing the network does not end the session; it stays in the state from which a reconnect
    // can start.
    EXPECT_EQ(session().sessionStatus(), SessionStatus::prepareReconnect);

    // No sleep follows, only the queue is drained: the attempt starts with the return of the
    // network and does not wait for the rest of the countdown.
    reachability_->change(true);
    drainTradeQueue();
    drainTradeQueue();
    EXPECT_EQ(server_->reconnects.load(), 1);
    EXPECT_EQ(session().sessionStatus(), SessionStatus::reconnecting);
}

// A logon made while a former server is still held (a second connect without
// a stop between) lets that server go after the session's lock: its
// connection's pending reply, which asks the session for its server as it
// goes, gets its answer instead of waiting for ever.
using SessionDeathTest = SessionTest;

TEST_F(SessionDeathTest, TheFormerServerGoesAfterTheSessionsLock) {
    // The test process already runs threads, and a plain fork would copy only the calling one.
    // This style starts the test binary anew for the child, so its queues work.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Owned by the reply handler below and so destroyed with it. If the former server were
    // released under the session's lock, the call in the destructor would wait for that same lock
    // on the same thread and the flag would stay unset.
    struct AsksTheSessionAsItGoes {
        std::atomic<bool>* asked = nullptr;
        ~AsksTheSessionAsItGoes() {
            (void)session().server();
            asked->store(true);
        }
    };
    // Runs in a child process because the failure is a hang, which the alarm turns into a signal.
    // Exit code 0 needs both: the handler's owner went and asked the session, and the session
    // holds the second server.
    EXPECT_EXIT(
        {
            alarm(30); // a reply that waits for the lock it dies under fails as SIGALRM
            std::atomic<bool> asked{false};
            auto former = std::make_shared<FakeServer>();
            {
                auto api = RecordingApi::make("trade-former");
                auto held = std::make_shared<AsksTheSessionAsItGoes>();
                held->asked = &asked;
                api->send(nullptr, [held = std::move(held)](const ApiReply&) {});
                former->tradeApis[10] = std::move(api);
            }
            auto next = std::make_shared<FakeServer>();
            session().setServerFactory([&former, &next](const ServerInfo&, const UserParams&, Session&) {
                // Hands out the former server at the first connect and the next one at the second.
                // The exchange empties the local pointer, so the test keeps no reference and the
                // second connect is what destroys the former server.
                return std::static_pointer_cast<SessionServer>(former ? std::exchange(former, nullptr)
                                                                      : std::exchange(next, nullptr));
            });
            UserParams params;
            params.login = "user";
            params.password = "secret";
            session().connect(params, ServerInfo(), "demo");
            session().connect(params, ServerInfo(), "demo");
            drainTradeQueue();
            std::_Exit(asked.load() && session().hasServer() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace quantelo
