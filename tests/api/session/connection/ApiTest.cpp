/*
 * Drives the plain, trade, quote and entry point connections against a scripted server in the same
 * process, without TLS, and checks the calls that reach a recording delegate. The usual path is to
 * connect, let a Platform answer or push prepared messages, wait for a delegate call, and settle
 * the delivery queue before counting calls or showing that one did not come. The session behind
 * the connections is shared, so SetUp resets its settings, version and status. Tests of time
 * either shorten the intervals in ApiTimings or pass a clock that they move themselves.
 */
#include "session/connection/Api.h"

#include "RecordingApiDelegate.h"
#include "codec/transport/MessageLogSink.h"
#include "codec/transport/QLConnection.h"
#include "codec/transport/QLSocket.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/KXMessageWrapper.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "foundation/concurrency/IdGenerator.h"
#include "messages/LogonMessage.h"
#include "messages/QuoteMessages.h"
#include "platform/NotificationCenter.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "session/connection/ApiDispatchTable.h"
#include "session/connection/EntryPointApi.h"
#include "session/connection/QuoteApi.h"
#include "session/connection/SessionNotification.h"
#include "session/connection/TradeApi.h"
#include "session/internal/SessionConnectionContext.h"
#include "session/settings/PlugSettings.h"
#include "support/ManualMainQueue.h"
#include "support/MessageFactory.h"
#include "support/ScriptedProtocolServer.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <tuple>

namespace quantelo {
namespace {

using namespace std::chrono_literals;
using test::MessageFactory;
using test::RecordingApiDelegate;
using test::ScriptedProtocolServer;

// An upper bound for things that must happen. Checks that something does not happen use short
// waits of their own, because those always run to the end.
constexpr auto kWait = 5s;

// Message::type() gives a 16-bit number, so an identifier is brought into the same form before the
// two are compared.
std::int16_t raw(MessageID id) { return static_cast<std::int16_t>(rawValue(id)); }

// A reply of `type` to `request`, carrying its requestId.
MessageFactory replyTo(const Message& request, MessageID type) {
    MessageFactory reply(type);
    // A request without an id gets a reply without one, which then cannot be matched to a waiting
    // handler.
    if (auto id = getInt32(request, FieldID::requestId))
        reply.int32(FieldID::requestId, *id);
    return reply;
}

// Answers the hello (protection mode 1 and its key, the server's protocol and
// field range) and every logon with `logonAnswer`; answers pings when asked.
struct Platform {
    // Version 1.15 and field range 700 differ from what the client offers, 1.14 and 908, so a test
    // can see whether the server's values were applied.
    std::string protocolId = "1.15";
    std::int32_t maxFieldIndex = 700;
    std::function<std::shared_ptr<Message>(const Message&)> logonAnswer;
    // Atomic because the responder reads it away from the test's thread. While it is off, pings
    // stay pending.
    std::atomic<bool> answerPings{false};

    // The returned function keeps a pointer to this object, so the Platform must outlive the
    // server. The tests declare it before the server, which destroys it after.
    ScriptedProtocolServer::Responder responder() {
        return [this](const Message& received) -> std::vector<std::shared_ptr<Message>> {
            if (received.type() == raw(MessageID::hello)) {
                return {replyTo(received, MessageID::hello)
                            .int64(FieldID::id, 1)
                            .secret(FieldID::password, "hello-key")
                            .int32(FieldID::maxFieldIndex, maxFieldIndex)
                            .text(FieldID::protocolId, protocolId)
                            .build()};
            }
            // Without a logonAnswer the logon gets no reply and the connection stays logged off.
            if (received.type() == raw(MessageID::logon) && logonAnswer)
                return {logonAnswer(received)};
            // The answer carries the ping's sequence number in its id field; that number is what
            // ties it to the ping that is waiting. A ping without a number is answered with -1.
            if (received.type() == raw(MessageID::ping) && answerPings)
                return {MessageFactory(MessageID::ping)
                            .int64(FieldID::id, getInt64(received, FieldID::sequenceId).value_or(-1))
                            .build()};
            return {};
        };
    }
};

// The session id and the user id are the values that the tests look for after the logon.
std::shared_ptr<Message> loggedOn(const Message&) {
    return MessageFactory(MessageID::logon)
        .text(FieldID::sessionId, "S-42")
        .int32(FieldID::userId, 7)
        .build();
}

// Login and password differ, so a search of the log for the password cannot hit the login by
// chance.
UserParams trader() {
    UserParams user;
    user.login = "trader";
    user.password = "pw-secret";
    user.appInstallID = "install";
    return user;
}

// api_ holds only the connection opened last, and TearDown disconnects just that one. A test that
// makes another connection without connect() has to end it itself.
class ApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings_ = std::make_shared<PlugSettings>();
        test::session().setSettings(settings_);
        // A successful logon moves the shared session to the server's version, 1.15 by default, so
        // the version is set again for each test.
        test::session().setServerProtocol(ServerProtocol(1, 14));
        test::session().setSessionStatus(SessionStatus::empty);
    }
    void TearDown() override {
        if (api_)
            api_->disconnect();
    }

    // Connects to the scripted server with the fixture's delegate and whatever context_ holds at
    // that moment; a test that wants another context replaces it first. It returns only after the
    // server has accepted the connection, because a message pushed earlier would have no one to go
    // to.
    template <class T = TradeApi>
    std::shared_ptr<T> connect(ScriptedProtocolServer& server, ApiTimings timings = {}) {
        auto api = T::create(delegate_, timings, context_);
        EXPECT_TRUE(
            api->connect(ServerInfo("127.0.0.1:" + std::to_string(server.port()), false), false, false));
        EXPECT_TRUE(server.waitForConnections(1, kWait));
        api_ = api;
        return api;
    }

    // Runs an empty item on the delivery queue and waits for it: everything
    // queued before has run.
    static void settle() {
        test::session().queues().tradeQueue().sync([] {});
    }

    std::shared_ptr<PlugSettings> settings_;
    // The connections serve the library's session.
    std::shared_ptr<ApiSessionContext> context_ = std::make_shared<SessionConnectionContext>(test::session());
    std::shared_ptr<RecordingApiDelegate> delegate_ = std::make_shared<RecordingApiDelegate>();
    std::shared_ptr<Api> api_;
};

TEST_F(ApiTest, HelloThenLogonAppliesTheServersVersionAndFieldRange) {
    Platform platform;
    platform.logonAnswer = loggedOn;
    ScriptedProtocolServer server(platform.responder());
    auto api = connect<TradeApi>(server);
    api->logon(trader(), std::nullopt, std::string("terminal"), std::nullopt);

    ASSERT_TRUE(delegate_->waitFor("apiDidLogonUser"));
    // The hello went out before the logon was reported; waitFor also finds messages that have
    // already arrived.
    auto hello = server.waitFor(raw(MessageID::hello), kWait);
    ASSERT_TRUE(hello);
    EXPECT_EQ(getInt32(*hello, FieldID::maxFieldIndex), 908);
    // The hello offers the version the session held when it was sent, not the 1.15 that comes back
    // with the answer.
    EXPECT_EQ(getString(*hello, FieldID::protocolId), "1.14");
    auto logon = server.waitFor(raw(MessageID::logon), kWait);
    ASSERT_TRUE(logon);
    EXPECT_EQ(getString(*logon, FieldID::login), "trader");
    EXPECT_EQ(getInt32(*logon, FieldID::connectionMode), 2);
    // The hello's protection mode goes back with the logon.
    EXPECT_EQ(getInt64(*logon, FieldID::id), 1);

    EXPECT_TRUE(api->isLoggedOn());
    EXPECT_EQ(api->currentSessionId(), "S-42");
    // The range from the hello's answer, 700, is now kept by the connection and by the session
    // alike.
    EXPECT_EQ(api->connection().maxServerFieldID(), 700);
    EXPECT_EQ(test::session().maxFieldIndex(), 700);
    EXPECT_EQ(test::session().serverProtocol(), ServerProtocol(1, 15));
    auto user = std::static_pointer_cast<LogonMessage>(delegate_->callsOf("apiDidLogonUser")[0].message);
    EXPECT_EQ(user->userId, 7);
}

TEST_F(ApiTest, TheLogonCarriesEachConnectionKindsMode) {
    struct Case {
        // Each row makes its own connection, as the factories share no common type but the pointer
        // to Api they return. None of them connects, so the test needs no server.
        std::function<std::shared_ptr<Api>(std::weak_ptr<ApiDelegate>)> make;
        std::int32_t mode;
        bool isTrade;
    };
    const Case cases[] = {
        {[](auto d) { return Api::create(d); }, 0, false},
        {[](auto d) { return TradeApi::create(d); }, 2, true},
        {[](auto d) { return QuoteApi::create(d); }, 5, false},
        {[](auto d) { return EntryPointApi::create(d); }, 0, true},
    };
    for (const Case& c : cases) {
        auto api = c.make(delegate_);
        EXPECT_EQ(api->connectionMode(), c.mode);
        EXPECT_EQ(api->isTrade(), c.isTrade);
        // -1 is the node number of a connection that was given no node. The last word follows
        // isTrade: "trade" or "info".
        EXPECT_EQ(api->nodeDescription(), std::string("NodeID(-1) ") + (c.isTrade ? "trade" : "info"));
    }
}

TEST_F(ApiTest, TheTokenLogonLeavesTheSessionsVersionAlone) {
    Platform platform;
    platform.logonAnswer = loggedOn;
    ScriptedProtocolServer server(platform.responder());
    auto api = connect<QuoteApi>(server);
    // Over a connection without TLS the token is refused by the builder:
    // nothing is sent and nothing is applied.
    api->logonWithToken(trader(), std::nullopt, "tok-secret");
    // The hello proves that the connection itself works, so the missing logon is due to the
    // refused token.
    ASSERT_TRUE(server.waitFor(raw(MessageID::hello), kWait));
    std::this_thread::sleep_for(100ms);
    settle();
    // The short wait has to run out: no logon may have arrived, neither before nor during it.
    EXPECT_FALSE(server.waitFor(raw(MessageID::logon), 100ms));
    // The server answers the hello with 1.15 and 700, yet both values stay as they were, since no
    // logon was completed.
    EXPECT_EQ(test::session().serverProtocol(), ServerProtocol(1, 14));
    EXPECT_EQ(api->connection().maxServerFieldID(), 909);
}

TEST_F(ApiTest, VerificationAsksWithAFreshIdAndStartsNoPing) {
    Platform platform;
    // Every logon gets this answer, with or without a code, so the connection stays in the
    // verification state for the whole test.
    platform.logonAnswer = [](const Message&) {
        return MessageFactory(MessageID::logon)
            .boolean(FieldID::needVerificationPassword, true)
            .text(FieldID::verificationType, "sms")
            .text(FieldID::verificationDescription, "code sent")
            .build();
    };
    ScriptedProtocolServer server(platform.responder());
    // With the ping and the check at 20 ms, either of them would fire several times within the 150
    // ms wait below if it had been started.
    auto api = connect<EntryPointApi>(server, ApiTimings{20ms, 20ms, 60s});
    api->logon(trader(), std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(delegate_->waitFor("apiNeedVerificationWithId"));
    api->logon(trader(), std::string("493817"), std::nullopt, std::string("ext-token"));
    ASSERT_TRUE(delegate_->waitFor("apiNeedVerificationWithId", 2));

    const auto asks = delegate_->callsOf("apiNeedVerificationWithId");
    EXPECT_EQ(asks[0].arguments, "2|0");
    // The second request has a new id although the server sent the same answer: the connection
    // does the numbering.
    EXPECT_EQ(asks[1].arguments, "3|0");
    EXPECT_FALSE(api->isLoggedOn());
    EXPECT_EQ(api->verificationTexts().type, "sms");
    EXPECT_EQ(api->verificationTexts().description, "code sent");
    // The second logon sends the stored verification texts back.
    std::shared_ptr<Message> second;
    // The loop does not stop at the first match, so the last logon remains: the one sent after the
    // server had asked.
    for (const auto& m : server.received()) {
        if (m->type() == raw(MessageID::logon))
            second = m;
    }
    ASSERT_TRUE(second);
    EXPECT_EQ(getString(*second, FieldID::verificationType), "sms");
    EXPECT_EQ(getString(*second, FieldID::verificationPassword), "493817");
    // Neither ping nor server check runs.
    std::this_thread::sleep_for(150ms);
    settle();
    EXPECT_FALSE(server.waitFor(raw(MessageID::ping), 10ms));
    EXPECT_TRUE(delegate_->callsOf("apiDidLogoutWithReason").empty());
}

TEST_F(ApiTest, AnExpiredPasswordAsksForTheChangeBeforeTheLogonIsReported) {
    Platform platform;
    platform.logonAnswer = [](const Message& m) {
        auto answer = loggedOn(m);
        // The normal logon answer is reused and only the expiry flag added, so the logon itself
        // still succeeds.
        setBool(*answer, FieldID::passwordExpired, true);
        return answer;
    };
    ScriptedProtocolServer server(platform.responder());
    auto api = connect(server);
    api->logon(trader(), std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(delegate_->waitFor("apiDidLogonUser"));
    std::vector<std::string> order;
    // Other calls, such as didReceivedMessageApi, are left out; only the order of the two that
    // matter is kept.
    for (const auto& call : delegate_->calls()) {
        if (call.requirement == "apiChangePasswordForUser" || call.requirement == "apiDidLogonUser")
            order.push_back(call.requirement + ":" + call.arguments);
    }
    // Both calls come from one logon message. The request to change the password names user 7 and
    // must be made first.
    EXPECT_EQ(order, (std::vector<std::string>{"apiChangePasswordForUser:7", "apiDidLogonUser:"}));
}

TEST_F(ApiTest, PingAnswersPostTheRoundTripOnce) {
    // Notifications are held until the test drains the queue, so the list below is filled on the
    // test's thread.
    test::ScopedManualMainQueue mainQueue;
    std::vector<double> posted;
    auto token = NotificationCenter::defaultCenter()->addObserver(
        SessionNotification::pingTimeMessage(),
        [&](const Notification& n) { posted.push_back(std::any_cast<double>(n.object)); });

    Platform platform;
    platform.logonAnswer = loggedOn;
    ScriptedProtocolServer server(platform.responder());
    // Pings go out every 30 ms. The server check is set to 10 s and the reply time-out to 60 s, so
    // neither interferes.
    auto api = connect(server, ApiTimings{30ms, 10s, 60s});
    api->logon(trader(), std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(delegate_->waitFor("apiDidLogonUser"));
    // Pings go unanswered at first: they wait under their own numbers.
    ASSERT_TRUE(server.waitFor(raw(MessageID::ping), kWait));
    std::this_thread::sleep_for(100ms);
    settle();
    // About three pings fit into 100 ms; two are enough to show that a new ping does not replace
    // one that is still waiting.
    EXPECT_GE(api->pendingPingCount(), 2u);
    const auto pings = server.received();
    std::int64_t first = -1;
    // Messages are listed in the order they arrived, so the first ping found is the oldest one
    // sent.
    for (const auto& m : pings) {
        if (m->type() == raw(MessageID::ping)) {
            first = getInt64(*m, FieldID::sequenceId).value_or(-1);
            break;
        }
    }
    // An answer for a number never sent is ignored; the first ping's answer
    // counts once.
    server.push(*MessageFactory(MessageID::ping).int64(FieldID::id, 999999).build());
    server.push(*MessageFactory(MessageID::ping).int64(FieldID::id, first).build());
    // The same answer again: its number stopped waiting with the first answer, so no second time
    // may be posted.
    server.push(*MessageFactory(MessageID::ping).int64(FieldID::id, first).build());
    // A ping without an id names no waiting ping and must be ignored as well.
    server.push(*MessageFactory(MessageID::ping).build());
    ASSERT_TRUE(mainQueue->drainUntil(1));
    // The wait and the second drain give a wrong extra notification the chance to appear before
    // the count is checked.
    std::this_thread::sleep_for(100ms);
    mainQueue->drain();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_GE(posted[0], 0.0);
    // The notification and the session must hold the same measurement, not two taken one after the
    // other.
    EXPECT_DOUBLE_EQ(test::session().lastPingTime(), posted[0]);
    NotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(ApiTest, SilenceLongerThanTheServerCheckDurationIsAReconnectLogout) {
    settings_->setServerCheckDuration(0.2);
    // The silence is measured on a clock the test moves: the machine's speed
    // cannot make the server look silent.
    const auto base = std::chrono::steady_clock::now();
    // Shared, because the clock function keeps a copy of the pointer and may be called by the
    // connection after this scope has ended.
    auto elapsed = std::make_shared<std::atomic<std::int64_t>>(0);
    // The check looks every 40 ms of real time, but it measures the silence on the clock below,
    // which stands still between the test's steps.
    ApiTimings timings{10s, 40ms, 60s};
    timings.clock = [base, elapsed] { return base + std::chrono::milliseconds(elapsed->load()); };
    Platform platform;
    platform.logonAnswer = loggedOn;
    ScriptedProtocolServer server(platform.responder());
    auto api = connect(server, timings);
    api->logon(trader(), std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(delegate_->waitFor("apiDidLogonUser"));
    // While the server talks, the check re-arms: never more than 150 ms of
    // silence although 750 ms pass.
    for (std::size_t i = 1; i <= 5; ++i) {
        *elapsed += 150;
        // X has no special meaning to the connection, so it comes out as a plain PropertyMessage.
        // That call shows that the server was heard before the clock moves again.
        server.push(*MessageFactory(MessageID::property).text(FieldID::name, "X").build());
        ASSERT_TRUE(delegate_->waitFor("PropertyMessage", i));
        // A few looks of the check at this time.
        std::this_thread::sleep_for(100ms);
    }
    // Each step adds 150 ms, which is under the limit of 200 ms, and the message that follows
    // restarts the measurement. Counted without a restart, the second step would already reach 300
    // ms.
    EXPECT_TRUE(delegate_->callsOf("apiDidLogoutWithReason").empty());
    *elapsed += 250;
    // The clock moved 250 ms with no message in between, which is more than the 200 ms allowed.
    ASSERT_TRUE(delegate_->waitFor("apiDidLogoutWithReason"));
    const auto logouts = delegate_->callsOf("apiDidLogoutWithReason");
    // SERVER_TIMEOUT, no event, reconnect.
    EXPECT_EQ(logouts[0].arguments, "SERVER_TIMEOUT|0|1|0");
    // Reported once: the check does not re-arm after it.
    std::this_thread::sleep_for(200ms);
    // Several looks of the check fit into the wait above; a check that was still running would
    // have reported the logout again.
    settle();
    EXPECT_EQ(delegate_->callsOf("apiDidLogoutWithReason").size(), 1u);
}

// Long before the timeout, the watchdog tells a quiet server from a silent
// one: quiet for half of its interval, it pings; no answer by its next look,
// the connection is silent, once; the next message ends that.
TEST_F(ApiTest, TheWatchdogFindsASilentServerByItsOwnInterval) {
    // The time-out is 30 s, far beyond the few milliseconds the clock moves here, so the silence
    // reported below is the watchdog's finding and not the time-out's.
    settings_->setServerCheckDuration(30);
    const auto base = std::chrono::steady_clock::now();
    auto elapsed = std::make_shared<std::atomic<std::int64_t>>(0);
    ApiTimings timings{10s, 40ms, 60s};
    timings.clock = [base, elapsed] { return base + std::chrono::milliseconds(elapsed->load()); };
    Platform platform;
    platform.logonAnswer = loggedOn;
    ScriptedProtocolServer server(platform.responder());
    auto api = connect(server, timings);
    api->logon(trader(), std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(delegate_->waitFor("apiDidLogonUser"));
    // Counts anew at each call, over everything the server has received so far.
    const auto pings = [&] {
        std::size_t count = 0;
        for (const auto& m : server.received()) {
            count += m->type() == raw(MessageID::ping) ? 1 : 0;
        }
        return count;
    };

    // Quiet for less than half an interval, at several looks: nothing.
    *elapsed += 15;
    // The interval is 40 ms, so half of it is 20 ms, and the clock stands at 15 ms. In 150 ms of
    // real time the watchdog looks about three times and must find nothing each time.
    std::this_thread::sleep_for(150ms);
    settle();
    EXPECT_EQ(pings(), 0u);
    EXPECT_FALSE(api->isSilent());
    // Quiet for half an interval: the watchdog's ping; nothing back by its
    // next look: silent, reported once.
    *elapsed += 10;
    // The clock now stands at 25 ms, past the 20 ms. The regular ping is 10 s away, so this one
    // comes from the watchdog.
    ASSERT_TRUE(server.waitFor(raw(MessageID::ping), kWait));
    ASSERT_TRUE(delegate_->waitFor("apiDidChangeSilence"));
    std::this_thread::sleep_for(150ms);
    settle();
    // The silence goes on through several more looks, yet the delegate is told only when the state
    // changes.
    EXPECT_TRUE(api->isSilent());
    ASSERT_EQ(delegate_->callsOf("apiDidChangeSilence").size(), 1u);
    EXPECT_EQ(delegate_->callsOf("apiDidChangeSilence")[0].arguments, "1");
    EXPECT_TRUE(delegate_->callsOf("apiDidLogoutWithReason").empty()) << "the timeout is still far";
    // Anything from the server: heard again.
    server.push(*MessageFactory(MessageID::property).text(FieldID::name, "X").build());
    ASSERT_TRUE(delegate_->waitFor("apiDidChangeSilence", 2));
    EXPECT_FALSE(api->isSilent());
    // The argument is the new state: "1" when the server has fallen silent and "0" when it is
    // heard again.
    EXPECT_EQ(delegate_->callsOf("apiDidChangeSilence")[1].arguments, "0");
}

TEST_F(ApiTest, AReplyHandlerRunsBeforeTheRowAndOnlyOnce) {
    ScriptedProtocolServer server([](const Message& received) -> std::vector<std::shared_ptr<Message>> {
        if (received.type() != raw(MessageID::verification))
            return {};
        // The reject answers the request; a second message with the same id follows.
        auto reject = replyTo(received, MessageID::businessReject).text(FieldID::comment, "no").build();
        // Both messages carry the id of the request. The first one uses up the waiting handler, so
        // the second finds none.
        return {reject, reject};
    });
    auto api = connect(server);
    std::vector<std::string> order;
    std::mutex orderMutex;
    // Counted apart from the list, so that a second run of the handler is noticed for itself.
    std::atomic<int> handlerRuns{0};
    api->sendVerification("trader", [&](const ApiReply& reply) {
        ++handlerRuns;
        std::lock_guard lock(orderMutex);
        order.push_back(reply.message ? "handler:" + std::to_string(reply.message->type()) : "handler:error");
        order.push_back("rows before:" + std::to_string(delegate_->callsOf("RejectMessage").size()));
    });
    // Both rejects reach the delegate, whether or not a handler was waiting for them.
    ASSERT_TRUE(delegate_->waitFor("RejectMessage", 2));
    settle();
    EXPECT_EQ(handlerRuns.load(), 1);
    std::lock_guard lock(orderMutex);
    // 49 is the type number of the reject. No row had been called when the handler ran, so the
    // handler comes before the delegate.
    EXPECT_EQ(order, (std::vector<std::string>{"handler:49", "rows before:0"}));
    EXPECT_EQ(api->pendingReplyCount(), 0u);
}

// A quote connection just after logon: the quote store numbers its
// subscriptions itself while a request with a reply handler waits. The answers
// to the subscriptions carry their numbers; none may complete the request.
TEST_F(ApiTest, ASubscriptionAnswerNeverCompletesAnotherRequest) {
    // This server has no responder, so every request keeps waiting until the test pushes the
    // answers itself.
    ScriptedProtocolServer server;
    auto api = connect<QuoteApi>(server, ApiTimings{10s, 10s, 60s});
    std::mutex mutex;
    std::map<std::int32_t, std::vector<std::int16_t>> answered;
    std::vector<std::int32_t> requestIds;
    auto sendRequest = [&] {
        auto request = MessageFactory(MessageID::historyChangedRange).build();
        // send writes the id into the request, which is why the handler holds the message and
        // reads the id only when it is answered. An error is recorded as -1, which no expected
        // list contains.
        api->send(request, [&, request](const ApiReply& reply) {
            std::lock_guard lock(mutex);
            answered[*getInt32(*request, FieldID::requestId)].push_back(reply.message ? reply.message->type()
                                                                                      : -1);
        });
        requestIds.push_back(*getInt32(*request, FieldID::requestId));
    };
    // Whichever numbering runs behind the other takes its next number until
    // both have passed where the other stood: they must never meet.
    std::vector<std::int32_t> subscriptionIds{static_cast<std::int32_t>(IdGenerator::nextID())};
    sendRequest();
    // If requests stand at 3 and subscriptions at 500, this is 500. The loop then sends requests
    // until they pass 500 and goes on until the subscriptions have passed it too.
    const std::int32_t passBoth = std::max(requestIds.back(), subscriptionIds.back());
    while (std::min(requestIds.back(), subscriptionIds.back()) <= passBoth) {
        if (requestIds.back() < subscriptionIds.back())
            sendRequest();
        else
            subscriptionIds.push_back(static_cast<std::int32_t>(IdGenerator::nextID()));
        // Only the latest number of each side is compared. The side that is behind moves, so a
        // number used by both would turn up here as a tie.
        ASSERT_NE(requestIds.back(), subscriptionIds.back()) << "a subscription took a waiting request's id";
        // Bounds the loop, so that a numbering that stands still fails the test instead of hanging
        // it.
        ASSERT_LT(requestIds.size() + subscriptionIds.size(), 10000u);
    }

    // The subscription answers go first, while all requests still wait; a shared number would
    // complete a request with the wrong message.
    for (std::int32_t id : subscriptionIds)
        server.push(*MessageFactory(MessageID::subscribeResponse).int32(FieldID::requestId, id).build());
    for (std::int32_t id : requestIds)
        server.push(*MessageFactory(MessageID::historyChangedRange).int32(FieldID::requestId, id).build());
    // Each message pushed raises this call once, so the sum of both lists means that everything
    // has arrived.
    ASSERT_TRUE(delegate_->waitFor("didReceivedMessageApi", subscriptionIds.size() + requestIds.size()));
    settle();
    std::lock_guard lock(mutex);
    ASSERT_EQ(answered.size(), requestIds.size());
    // A list with exactly one entry of the request's own type rules out a second completion as
    // well as a wrong one.
    for (const auto& [id, types] : answered)
        EXPECT_EQ(types, std::vector<std::int16_t>{raw(MessageID::historyChangedRange)}) << "request " << id;
    EXPECT_EQ(api->pendingReplyCount(), 0u);
}

TEST_F(ApiTest, EveryPendingRequestCompletesWithAnErrorWhenItCannotBeAnswered) {
    ScriptedProtocolServer server;
    std::mutex mutex;
    std::vector<std::string> outcomes;
    // Makes a handler that notes its label with the outcome. The label is copied into it, while
    // the list and the mutex are used by reference and must outlive every handler.
    auto record = [&](std::string label) {
        return [&, label](const ApiReply& reply) {
            std::lock_guard lock(mutex);
            outcomes.push_back(label + ":" + (reply.error ? toString(*reply.error) : "reply"));
        };
    };
    // No time-out on this connection: the close must be what ends them.
    auto api = connect(server, ApiTimings{10s, 10s, 60s});
    for (const char* label : {"a", "b", "c"})
        api->sendVerification("trader", record(label));
    ASSERT_TRUE(server.waitFor(raw(MessageID::verification), kWait));
    // The server may have seen only the first request by now, but all three count as pending from
    // their send.
    EXPECT_EQ(api->pendingReplyCount(), 3u);
    server.closeAll();
    ASSERT_TRUE(delegate_->waitFor("apiDidFailConnectionWithError"));
    settle();
    {
        // The lock is limited to this block. Held any longer, it would stop a later handler on the
        // delivery queue, and settle() would wait for that queue forever.
        std::lock_guard lock(mutex);
        // The requests are completed in the order in which they were sent.
        EXPECT_EQ(outcomes, (std::vector<std::string>{"a:connectionClosed", "b:connectionClosed",
                                                      "c:connectionClosed"}));
        outcomes.clear();
    }

    // A new connection: an unanswered request times out; a disconnect ends
    // what waits; a request while disconnected ends at once.
    ScriptedProtocolServer quiet;
    auto second = connect(quiet, ApiTimings{10s, 10s, 150ms});
    second->sendVerification("trader", record("late"));
    // Twice the reply time-out of 150 ms, so the first request has expired before the next one is
    // sent.
    std::this_thread::sleep_for(300ms);
    settle();
    second->send(MessageFactory(MessageID::verification).build(), record("dropped"));
    // Follows the send at once, well before 150 ms have passed, so the request ends through the
    // disconnect and not through its time-out.
    second->disconnect();
    second->send(MessageFactory(MessageID::verification).build(), record("offline"));
    settle();
    std::lock_guard lock(mutex);
    // Three ways to end without an answer, three different errors: a caller can tell a slow server
    // from a lost connection and from one that was not open.
    EXPECT_EQ(outcomes, (std::vector<std::string>{"late:timedOut", "dropped:connectionClosed",
                                                  "offline:notConnected"}));
}

TEST_F(ApiTest, MessagesOfAnotherConnectionsSetAreIgnored) {
    ScriptedProtocolServer server;
    auto quote = connect<QuoteApi>(server);
    auto tradeDelegate = std::make_shared<RecordingApiDelegate>();
    // Made directly rather than through connect(), which would give it the same delegate as the
    // quote connection.
    auto trade = TradeApi::create(tradeDelegate, {}, context_);
    ASSERT_TRUE(
        trade->connect(ServerInfo("127.0.0.1:" + std::to_string(server.port()), false), false, false));

    // A push goes to every accepted connection, so both have to be there before the first message
    // is sent.
    ASSERT_TRUE(server.waitForConnections(2, kWait));
    const auto position = MessageFactory(MessageID::openPosition).int64(FieldID::positionId, 5).build();
    const auto closed = MessageFactory(MessageID::closePosition).build();
    const auto signal = MessageFactory(MessageID::cancelTradingSignal).build();
    const auto quoteMessage = MessageFactory(MessageID::level4Quote).build();
    for (const auto& m : {position, closed, signal, quoteMessage})
        server.push(*m);
    // The trade connection reports all four messages as received, including those it does not act
    // on, so four calls mean that nothing is outstanding for it.
    ASSERT_TRUE(tradeDelegate->waitFor("didReceivedMessageApi", 4));
    ASSERT_TRUE(delegate_->waitFor("QuoteMessage"));
    settle();

    // The quote connection took only the quote; the trade connection the
    // position and the signal (id 0), and nothing for a close without id.
    for (const auto& call : delegate_->calls())
        EXPECT_TRUE(call.requirement == "didReceivedMessageApi" || call.requirement == "QuoteMessage")
            << call.requirement;
    EXPECT_EQ(tradeDelegate->callsOf("PositionMessage").size(), 1u);
    EXPECT_TRUE(tradeDelegate->callsOf("ClosePositionMessage").empty());
    EXPECT_TRUE(tradeDelegate->callsOf("QuoteMessage").empty());
    // The signal was sent without an id and still reaches the delegate, with 0 in its place. A
    // close without an id is dropped instead.
    EXPECT_EQ(tradeDelegate->callsOf("CancelTradingSignalMessage")[0].arguments, "0");
    EXPECT_EQ(tradeDelegate->callsOf("didReceivedMessageApi").size(), 4u);
    // TearDown knows only the quote connection in api_, so this one is ended here.
    trade->disconnect();
}

TEST_F(ApiTest, EveryDispatchRowReachesARequirementOnlyOnItsConnections) {
    // A message of each row's type, with no fields: the catalogue's decoder
    // must give the class the requirement takes, or the message is lost.
    struct Kind {
        ApiMessageSet set;
        std::function<std::shared_ptr<Api>(std::weak_ptr<ApiDelegate>)> make;
    };
    const Kind kinds[] = {
        {ApiMessageSet::base, [](auto d) { return Api::create(d); }},
        {ApiMessageSet::trade, [](auto d) { return TradeApi::create(d); }},
        {ApiMessageSet::trade, [](auto d) { return EntryPointApi::create(d); }},
        {ApiMessageSet::quote, [](auto d) { return QuoteApi::create(d); }},
    };
    for (const Kind& kind : kinds) {
        auto delegate = std::make_shared<RecordingApiDelegate>();
        auto api = kind.make(delegate);
        for (ApiMessageSet set : {ApiMessageSet::base, ApiMessageSet::trade, ApiMessageSet::quote}) {
            for (const ApiDispatchRow& row : apiDispatchRows(set)) {
                const std::size_t before = delegate->calls().size();
                // The message is handed in directly, without a server or a queue, so the calls can
                // be counted as soon as this returns.
                api->connectionDidReceiveMessage(api->connection(), MessageFactory(row.type).build());
                const auto calls = delegate->calls();
                // Rows of the base set apply to every kind of connection, other rows only to kinds
                // of the same set. An entry point counts as trade.
                const bool accepted = set == ApiMessageSet::base || set == kind.set;
                // IPOsResponse and a position close without its id raise nothing.
                const bool silent =
                    row.type == MessageID::IPOsResponse || row.type == MessageID::closePosition;
                // One call is always didReceivedMessageApi. A quote row therefore gives 1 on a
                // trade connection and 2 on a quote connection.
                const std::size_t expected = 1 + (accepted && !silent ? 1 : 0);
                ASSERT_EQ(calls.size() - before, expected) << api->className() << " " << rawValue(row.type);
                EXPECT_EQ(calls[before].requirement, "didReceivedMessageApi");
            }
        }
    }
}

// A message log that records everything while on.
class RecordingMessageLog final : public MessageLogSink {
public:
    bool loggingMode() const override { return on.load(); }
    void addMessageWrapper(std::shared_ptr<KXMessageWrapper> record) const override {
        // Only incoming messages are counted, so what the client sends while the log is on does
        // not change the number.
        if (record->messageDirection() == KXMessageWrapperDirection::input)
            ++received;
    }
    // Atomic, because the test switches it while the connection may be reading it on another
    // thread.
    std::atomic<bool> on{false};
    // Mutable because the sink's recording method is const.
    mutable std::atomic<int> received{0};
};

// The library's session context, its connections made with the test's log.
class LoggedContext final : public ApiSessionContext {
public:
    explicit LoggedContext(std::shared_ptr<const MessageLogSink> log) : log_(std::move(log)) {}
    SerialQueue& deliveryQueue() const override { return session_.deliveryQueue(); }
    // The test's log is the only observer. Everything else is passed on to the library's context,
    // so the connection still reads and changes the shared session.
    ConnectionObservers connectionObservers() const override { return {log_, nullptr, nullptr}; }
    SessionStatus sessionStatus() const override { return session_.sessionStatus(); }
    double serverCheckDuration() const override { return session_.serverCheckDuration(); }
    bool showPasswordNotValidAttempt() const override { return session_.showPasswordNotValidAttempt(); }
    void setMaxFieldIndex(std::int32_t index) override { session_.setMaxFieldIndex(index); }
    void setServerProtocol(ServerProtocol protocol) override { session_.setServerProtocol(protocol); }
    void setLastPingTime(double milliseconds) override { session_.setLastPingTime(milliseconds); }

private:
    const std::shared_ptr<const MessageLogSink> log_;
    SessionConnectionContext session_{test::session()};
};

// A quote connection reads level 1 quotes straight from their frames: the same
// typed quote as from the message, the same calls, and a quote that answers a
// request still reaches its reply handler. While the message log records, the
// quote goes the message road and the log sees it.
TEST_F(ApiTest, AQuoteConnectionReadsQuotesFromTheirFramesAsFromTheirMessages) {
    ScriptedProtocolServer server;
    auto log = std::make_shared<RecordingMessageLog>();
    // Has to be replaced before connect(), which hands the current context to the new connection.
    context_ = std::make_shared<LoggedContext>(log);
    auto api = connect<QuoteApi>(server);
    std::atomic<int> answered{0};
    // Left unanswered by the server for now; its id is given to the third quote below.
    auto request = MessageFactory(MessageID::verification).build();
    api->send(request,
              [&](const ApiReply& reply) { answered += reply.message ? reply.message->type() : -1; });
    ASSERT_TRUE(server.waitFor(raw(MessageID::verification), kWait));

    // Some values would not survive a reading in the wrong width or sign: 5,000,000,001 does not
    // fit into 32 bits, and the venue is negative.
    MessageFactory quote(MessageID::level1Quote);
    quote.float64(FieldID::bid, 1.25)
        .float64(FieldID::ask, 1.5)
        .float64(FieldID::bidVolume, 10)
        .date(FieldID::date, 1'700'000'000'123)
        .uint16(FieldID::subID, 7)
        .int64(FieldID::tradableInstrumentId, 5'000'000'001)
        .int32(FieldID::routeId, 3)
        .int16(FieldID::askVenue, -2);
    server.push(*quote.build());
    // Waiting for each quote before the log is switched ties every quote to one known state of the
    // log.
    ASSERT_TRUE(delegate_->waitFor("QuoteMessage", 1));
    log->on = true;
    server.push(*quote.build());
    ASSERT_TRUE(delegate_->waitFor("QuoteMessage", 2));
    log->on = false;
    // Exactly the second quote was recorded; the first went by without the log.
    EXPECT_EQ(log->received.load(), 1);
    // The builder keeps its fields, so this is the same quote with the id of the waiting request
    // added.
    server.push(*quote.int32(FieldID::requestId, *getInt32(*request, FieldID::requestId)).build());
    ASSERT_TRUE(delegate_->waitFor("QuoteMessage", 3));
    settle();
    // The handler adds up the types it is given, so the sum equals one type only if it ran exactly
    // once and with the quote.
    EXPECT_EQ(answered.load(), raw(MessageID::level1Quote));

    const auto quotes = delegate_->callsOf("QuoteMessage");
    const auto membersOf = [](const test::ApiCall& call) {
        // Casting to a reference throws if the object is not a QuoteMessage, so a wrong class
        // fails the test instead of being misread.
        const auto& q = dynamic_cast<const QuoteMessage&>(*std::static_pointer_cast<IMessage>(call.message));
        return std::tuple(q.symbolId, q.bid, q.ask, q.bidSize, q.askSize, q.date, q.subID, q.bidVenue,
                          q.askVenue);
    };
    EXPECT_EQ(membersOf(quotes[0]), membersOf(quotes[1]));
    EXPECT_EQ(membersOf(quotes[0]), membersOf(quotes[2]));
    // Three quotes that were all read as empty would also be equal, so one real value is checked
    // as well.
    EXPECT_EQ(std::get<1>(membersOf(quotes[0])), 1.25);
    // Each quote after its own didReceivedMessageApi, as for any message.
    const auto calls = delegate_->calls();
    std::vector<std::string> sequence;
    for (const auto& call : calls)
        if (call.requirement == "didReceivedMessageApi" || call.requirement == "QuoteMessage")
            sequence.push_back(call.requirement);
    // Guards the step back by six below, which would otherwise leave the front of the list.
    ASSERT_GE(sequence.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(sequence.end() - 6, sequence.end()),
              (std::vector<std::string>{"didReceivedMessageApi", "QuoteMessage", "didReceivedMessageApi",
                                        "QuoteMessage", "didReceivedMessageApi", "QuoteMessage"}));
}

TEST_F(ApiTest, PropertiesEndTheTransferCarryRulesAndAllowReports) {
    ScriptedProtocolServer server;
    auto api = connect(server);
    std::atomic<int> consumed{0};
    // A reply handler that takes the transfer-finished message does not stop it.
    auto request = MessageFactory(MessageID::verification).build();
    // The first push carries this request's id, so the handler and the connection's own treatment
    // both see the same message.
    api->send(request, [&](const ApiReply& reply) { consumed += reply.message ? 1 : 0; });
    ASSERT_TRUE(server.waitFor(raw(MessageID::verification), kWait));
    server.push(*MessageFactory(MessageID::property)
                     .text(FieldID::name, "finishblocktransfer")
                     .int32(FieldID::requestId, *getInt32(*request, FieldID::requestId))
                     .build());
    server.push(*MessageFactory(MessageID::property).text(FieldID::name, "_REPORTKEY_Statement").build());
    server.push(
        *MessageFactory(MessageID::property).text(FieldID::name, "RULE").text(FieldID::value, "A=1").build());
    server.push(*MessageFactory(MessageID::property).text(FieldID::name, "colour").build());
    // Of the four properties only "colour" is an ordinary one, and it is sent last. Once it has
    // arrived, the three before it have been handled.
    ASSERT_TRUE(delegate_->waitFor("PropertyMessage"));
    EXPECT_EQ(consumed.load(), 1);
    EXPECT_TRUE(api->isTransferFinished());
    EXPECT_EQ(delegate_->callsOf("didFinishTransferApi").size(), 1u);
    // The prefix _REPORTKEY_ is cut off, and the rest of the name, "Statement", is the report that
    // is allowed.
    EXPECT_EQ(delegate_->callsOf("AllowedReportMessage")[0].arguments, "Statement");
    EXPECT_EQ(delegate_->callsOf("RuleMessage").size(), 1u);
    // The property was sent without a value, which stays distinct from an empty one.
    EXPECT_EQ(delegate_->callsOf("PropertyMessage")[0].arguments, "colour|<none>");
}

TEST_F(ApiTest, LogoutMessagesReachTheDelegateWithTheirReason) {
    ScriptedProtocolServer server;
    auto api = connect(server);
    server.push(*MessageFactory(MessageID::logout)
                     .int16(FieldID::errorCode, 6)
                     .text(FieldID::text, "%s%n%@ policy")
                     .int8(FieldID::type, 1)
                     .build());
    // Code 1 asks for the activation, so three messages are sent but only two logouts are
    // expected.
    server.push(*MessageFactory(MessageID::logout).int16(FieldID::errorCode, 1).build());
    server.push(
        *MessageFactory(MessageID::logout).int16(FieldID::errorCode, 77).text(FieldID::text, "%@%s").build());
    ASSERT_TRUE(delegate_->waitFor("apiDidLogoutWithReason", 2));
    ASSERT_TRUE(delegate_->waitFor("apiNeedVerificationWithId"));
    const auto logouts = delegate_->callsOf("apiDidLogoutWithReason");
    // Code 6 has a fixed reason, so the text sent with it is not shown. The message's type 1 comes
    // through as the third value.
    EXPECT_EQ(logouts[0].arguments, "LOGIN_MULTICONNECTION_POLICY_ERROR|1|1|6");
    // A server text is shown as it stands, never used as a format.
    EXPECT_EQ(logouts[1].arguments, "%@%s|0|0|77");
    // 2 is the first verification id of the connection, and 7 is the type that stands for the
    // activation.
    EXPECT_EQ(delegate_->callsOf("apiNeedVerificationWithId")[0].arguments, "2|7");
}

TEST_F(ApiTest, SecretsOfTheLogonReachTheMessageLogMasked) {
    // Records of earlier tests are still in the shared log and are skipped by starting at this
    // index.
    const std::size_t earlier = test::session().cachedLogs().size();
    test::session().setLoggingEnabled(true);
    Platform platform;
    platform.logonAnswer = loggedOn;
    ScriptedProtocolServer server(platform.responder());
    auto api = connect(server);
    api->logon(trader(), std::string("493817"), std::nullopt, std::string("ext-token-secret"));
    ASSERT_TRUE(delegate_->waitFor("apiDidLogonUser"));
    test::session().setLoggingEnabled(false);

    std::size_t logons = 0;
    const auto records = test::session().cachedLogs();
    for (std::size_t i = earlier; i < records.size(); ++i) {
        const auto& record = records[i];
        logons += record->messageID() == MessageID::logon ? 1 : 0;
        for (const std::string& text : {record->description(), record->fullDescription()}) {
            // Every record is searched and not only the logons, because hello-key comes from the
            // server in the answer to the hello.
            for (const char* secret : {"pw-secret", "493817", "ext-token-secret", "hello-key"})
                EXPECT_EQ(text.find(secret), std::string::npos) << text;
        }
    }
    // One logon sent and one answer received. The count also shows that the log was really
    // recording.
    EXPECT_EQ(logons, 2u);
}

// A server that ends the stream once the logon is done is a lost connection,
// told at once: the owner does not wait for the server check (30 s here) to
// find the silence.
TEST_F(ApiTest, AnOrderlyCloseByTheServerIsReportedAtOnce) {
    Platform platform;
    platform.logonAnswer = loggedOn;
    ScriptedProtocolServer server(platform.responder());
    auto api = connect(server);
    api->logon(trader(), std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(delegate_->waitFor("apiDidLogonUser"));
    // The stream ends only after the logon, so this is the loss of a working connection and not a
    // failed attempt to connect.
    server.closeAll();
    ASSERT_TRUE(delegate_->waitFor("apiDidFailConnectionWithError", 1, 2s));
    // The error handed over is the socket's own end-of-stream code, which tells an orderly close
    // from other failures.
    EXPECT_EQ(delegate_->callsOf("apiDidFailConnectionWithError")[0].arguments,
              std::to_string(make_error_code(SocketErrc::endOfStream).value()));
    // A lost connection is reported as a failure and not as a logout too, so the owner has one
    // event to act on.
    EXPECT_TRUE(delegate_->callsOf("apiDidLogoutWithReason").empty());
}

} // namespace
} // namespace quantelo
