// The server connection against the simulated platform: the entry point of
// the "logon-cases" scenario (one user per logon outcome) and its trade node.

#include "session/connection/Api.h"

#include "RecordingApiDelegate.h"
#include "codec/transport/QLConnection.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/KXMessageWrapper.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "messages/LogonMessage.h"
#include "platform/NotificationCenter.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "session/connection/EntryPointApi.h"
#include "session/connection/QuoteApi.h"
#include "session/connection/SessionNotification.h"
#include "session/connection/TradeApi.h"
#include "session/internal/SessionConnectionContext.h"
#include "session/settings/PlugSettings.h"
#include "sim/Scenario.h"
#include "sim/Simulator.h"
#include "support/ManualMainQueue.h"
#include "support/MessageFactory.h"
#include "support/Patience.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace quantelo {
namespace {

using namespace std::chrono_literals;
using sim::SimRole;
using sim::Simulator;
using test::MessageFactory;
using test::RecordingApiDelegate;

UserParams user(const std::string& login) {
    UserParams params;
    params.login = login;
    params.password = login; // every user of the scenario has its login as password
    params.appInstallID = "api-test";
    return params;
}

// Every connection made through connect() shares the fixture's context and is kept in apis_, so
// that TearDown can end it. A test must call start() before connect(), because connect() asks the
// simulator for the address of the role.
class ApiSimulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The simulator's TLS listeners carry the test PKI's "localhost" certificate.
        test::trustTestRoot();
        // The session outlives a single test, so each one begins with fresh settings and version
        // 1.14. A logon can change that version: a later test leaves it at 1.13.
        settings_ = std::make_shared<PlugSettings>();
        test::session().setSettings(settings_);
        test::session().setServerProtocol(ServerProtocol(1, 14));
    }
    void TearDown() override {
        // The connections go first, while the simulator still runs, so its stop is not taken for a
        // lost connection by a test's delegate. sim_ is null when a test ends before start().
        for (auto& api : apis_)
            api->disconnect();
        if (sim_)
            sim_->stop();
    }

    void start(sim::Scenario scenario) {
        sim_ = std::make_unique<Simulator>(std::move(scenario), test::simulatorOptions());
    }
    void start(const char* file = "logon-cases.json") { start(test::scenario(file)); }

    // Opens a connection of kind T to the simulator's node for the role, over TLS. A delegate
    // passed in takes the place of the fixture's own, which keeps the calls of two connections
    // apart. The connect result is checked with EXPECT, since ASSERT cannot be used in a function
    // that returns a value.
    template <class T>
    std::shared_ptr<T> connect(SimRole role, ApiTimings timings = {},
                               std::shared_ptr<RecordingApiDelegate> delegate = nullptr) {
        auto api = T::create(delegate ? delegate : delegate_, timings, context_);
        EXPECT_TRUE(api->connect(ServerInfo(sim_->address(role), true), false, false));
        apis_.push_back(api);
        return api;
    }

    // The simulator's number of the connection that sent the last message of `type`.
    std::uint64_t connectionOf(MessageID type) {
        auto received = sim_->waitForMessage(sim::MessageMatch::ofType(type), test::patience(5s));
        // 0 stands for no such message in time, so a caller that sends to the result relies on the
        // message having been sent.
        return received ? received->connection : 0;
    }

    // Looks only at what has arrived so far and does not wait. To show that a message is never
    // sent, a test has to let time pass before it asks.
    bool simReceived(MessageID type) {
        for (const auto& r : sim_->received()) {
            if (r.message->type() == static_cast<std::int16_t>(rawValue(type)))
                return true;
        }
        return false;
    }

    static void settle() {
        // The queue runs its items one after another, so this empty synchronous item returns only
        // when everything queued earlier has run. Without it a delegate call still in the queue
        // would be missed by the next check.
        test::session().queues().tradeQueue().sync([] {});
    }

    std::shared_ptr<PlugSettings> settings_;
    // The connections serve the library's session.
    std::shared_ptr<ApiSessionContext> context_ = std::make_shared<SessionConnectionContext>(test::session());
    std::unique_ptr<Simulator> sim_;
    std::shared_ptr<RecordingApiDelegate> delegate_ = std::make_shared<RecordingApiDelegate>();
    std::vector<std::shared_ptr<Api>> apis_;
};

TEST_F(ApiSimulatorTest, HelloLogonThenTheTradeNodesTransfer) {
    start();
    auto entry = connect<EntryPointApi>(SimRole::entryPoint);
    entry->logon(user("demo"), std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(delegate_->waitFor("apiDidLogonUser"));
    EXPECT_TRUE(entry->isLoggedOn());
    // The cast is unchecked; it holds because apiDidLogonUser is the call that carries the
    // LogonMessage.
    auto logon = std::static_pointer_cast<LogonMessage>(delegate_->callsOf("apiDidLogonUser")[0].message);
    EXPECT_EQ(logon->userId, 7);
    EXPECT_EQ(logon->nodes.size(), 3u);
    EXPECT_EQ(entry->currentSessionId(), logon->sessionId);
    // The entry point's logon asks for no connection mode.
    auto request = sim_->waitForMessage(sim::MessageMatch::ofType(MessageID::logon), test::patience(5s));
    ASSERT_TRUE(request);
    // The field has to be present with the value 0: a missing field gives an empty optional, which
    // does not equal 0.
    EXPECT_EQ(getInt32(*request->message, FieldID::connectionMode), 0);

    // The trade node takes the access token; the initial data ends with the
    // transfer-finished property.
    auto tradeDelegate = std::make_shared<RecordingApiDelegate>();
    // A delegate of its own is needed here: the entry point's logon is already recorded in
    // delegate_, so waiting there for apiDidLogonUser would return at once.
    auto trade = connect<TradeApi>(SimRole::tradeNode, {}, tradeDelegate);
    trade->logonWithToken(user("demo"), std::nullopt, logon->accessToken.value_or(""));
    ASSERT_TRUE(tradeDelegate->waitFor("apiDidLogonUser"));
    // The transfer ends only after this request; the logon alone does not bring
    // didFinishTransferApi on a trade connection.
    trade->sendInitData({}, {}, std::nullopt, false);
    ASSERT_TRUE(tradeDelegate->waitFor("didFinishTransferApi"));
    EXPECT_TRUE(trade->isTransferFinished());
    // The finished transfer is state of one connection, so the entry point's flag stays untouched
    // by the trade node's.
    EXPECT_FALSE(entry->isTransferFinished());
}

TEST_F(ApiSimulatorTest, VerificationIsAskedWithAFreshIdAndNoPing) {
    start();
    // The timings are the ping interval, the interval of the server check and the time-out of a
    // reply. At 20 ms, the 200 ms wait below has room for about ten pings, so a ping started too
    // early would show.
    auto entry = connect<EntryPointApi>(SimRole::entryPoint, ApiTimings{20ms, 20ms, 60s});
    entry->logon(user("second"), std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(delegate_->waitFor("apiNeedVerificationWithId"));
    // Asked again, with the next id.
    entry->logon(user("second"), std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(delegate_->waitFor("apiNeedVerificationWithId", 2));
    const auto asks = delegate_->callsOf("apiNeedVerificationWithId");
    // The arguments read id|type. The first request for a code carries id 2 and the second id 3,
    // so an answer can be matched to the request it belongs to.
    EXPECT_EQ(asks[0].arguments, "2|0"); // AUTH_TYPE_NONE
    EXPECT_EQ(asks[1].arguments, "3|0");
    EXPECT_EQ(entry->verificationId(), 3);
    EXPECT_FALSE(entry->isLoggedOn());
    std::this_thread::sleep_for(test::patience(200ms));
    settle();
    EXPECT_FALSE(simReceived(MessageID::ping));
    // The server check would report a logout too, had it started before the logon was complete.
    EXPECT_TRUE(delegate_->callsOf("apiDidLogoutWithReason").empty());

    // A wrong code is refused with its own text.
    entry->logon(user("second"), std::string("wrong"), std::nullopt, std::nullopt);
    ASSERT_TRUE(delegate_->waitFor("apiDidLogoutWithReason"));
    // The arguments read reason|needEvent|type|code: a wrong code gives no event, type 0 and error
    // code 3.
    EXPECT_EQ(delegate_->callsOf("apiDidLogoutWithReason")[0].arguments, "authentication.wrong.code|0|0|3");

    // The right code logs on (on a new connection: the refusal ended the
    // first); the ping starts then.
    ASSERT_TRUE(entry->connect(ServerInfo(sim_->address(SimRole::entryPoint), true), false, false));
    entry->logon(user("second"), std::string("second-password"), std::nullopt, std::nullopt);
    ASSERT_TRUE(delegate_->waitFor("apiDidLogonUser"));
    EXPECT_TRUE(sim_->waitForMessage(sim::MessageMatch::ofType(MessageID::ping), test::patience(5s)));
}

TEST_F(ApiSimulatorTest, SmsVerificationSecretsReachTheMessageLogMasked) {
    start();
    // The session's log is shared by all tests, so the count taken here marks where the records of
    // this test begin.
    const std::size_t earlier = test::session().cachedLogs().size();
    test::session().setLoggingEnabled(true);
    auto entry = connect<EntryPointApi>(SimRole::entryPoint);
    entry->logon(user("sms"), std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(delegate_->waitFor("apiNeedVerificationWithId"));
    EXPECT_EQ(delegate_->callsOf("apiNeedVerificationWithId")[0].arguments, "2|1"); // SMS
    EXPECT_EQ(entry->verificationTexts().type, "SMS");
    entry->logon(user("sms"), std::string("424242"), std::nullopt, std::string("sms-verification-1"));
    ASSERT_TRUE(delegate_->waitFor("apiDidLogonUser"));
    // Recording stops before the records are read, so the count below is not moved by later
    // traffic and other tests do not log.
    test::session().setLoggingEnabled(false);

    std::size_t logons = 0;
    const auto records = test::session().cachedLogs();
    for (std::size_t i = earlier; i < records.size(); ++i) {
        const auto& record = records[i];
        if (record->messageID() != MessageID::logon)
            continue;
        ++logons;
        // Both renderings are searched, because a secret masked in the short one could still stand
        // in the full one.
        for (const std::string& text : {record->description(), record->fullDescription()}) {
            for (const char* secret : {"424242", "sms-verification-1"})
                EXPECT_EQ(text.find(secret), std::string::npos) << text;
        }
    }
    // Two logons sent, two logon answers received.
    EXPECT_EQ(logons, 4u);
}

TEST_F(ApiSimulatorTest, LogoutCodesOfTheScenarioUsers) {
    start();
    struct Case {
        const char* login;
        const char* logout; // reason|needEvent|type|code
    };
    // Each login makes the simulator refuse the logon in its own way. The "attempts" row shows the
    // untranslated key with the number 2 appended to it.
    const Case cases[] = {
        {"maintenance", "The server is down for maintenance|1|1|0"},
        {"attempts", "br_LOGIN_PASSWORD_NOT_VALID_ATTEMPT2|0|0|3"},
        {"locked", "alert_user_blocked_after_brutforce|0|0|5"},
        {"blocked", "Your account is blocked. Please contact support.|0|0|5"},
        {"bruteforce", "br_USER_LOCKED_AFTER_BRUTE_FORSE|0|0|7"},
        {"multiconnection", "LOGIN_MULTICONNECTION_POLICY_ERROR|1|0|6"},
        {"application", "application_is_not_allowed_for_user|1|0|10"},
    };
    // The "attempts" row depends on this setting: with it off, the same kind of refusal gives
    // br_LOGIN_PASSWORD_NOT_VALID without a number.
    settings_->setShowPasswordNotValidAttempt(true);
    for (const Case& c : cases) {
        // A new delegate for each user makes call 0 the logout of that user; a shared one would
        // satisfy the wait with the logout of the user before.
        auto delegate = std::make_shared<RecordingApiDelegate>();
        auto api = connect<EntryPointApi>(SimRole::entryPoint, {}, delegate);
        api->logon(user(c.login), std::nullopt, std::nullopt, std::nullopt);
        ASSERT_TRUE(delegate->waitFor("apiDidLogoutWithReason")) << c.login;
        EXPECT_EQ(delegate->callsOf("apiDidLogoutWithReason")[0].arguments, c.logout) << c.login;
        EXPECT_FALSE(api->isLoggedOn());
    }
    // Code 1 asks for the activation instead of logging out.
    auto api = connect<EntryPointApi>(SimRole::entryPoint);
    // delegate_ was not handed to any connection in the loop, so its first verification call can
    // come only from this logon. Id 2 is again the first one of a connection, and type 7 marks the
    // activation.
    api->logon(user("activation"), std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(delegate_->waitFor("apiNeedVerificationWithId"));
    EXPECT_EQ(delegate_->callsOf("apiNeedVerificationWithId")[0].arguments, "2|7");
    EXPECT_TRUE(delegate_->callsOf("apiDidLogoutWithReason").empty());
}

TEST_F(ApiSimulatorTest, LogoutCodesPushedToALoggedOnConnection) {
    start();
    auto entry = connect<EntryPointApi>(SimRole::entryPoint);
    entry->logon(user("demo"), std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(delegate_->waitFor("apiDidLogonUser"));
    // The simulator addresses a connection by its number, which is found through the logon it
    // sent.
    const auto connection = connectionOf(MessageID::logon);
    struct Case {
        std::int16_t code;
        const char* text;
        const char* logout;
    };
    // With the setting off, the text "Attempts left: 1" is reduced to its key and the number is
    // dropped.
    settings_->setShowPasswordNotValidAttempt(false);
    // The text can decide as well as the code: the access token text under code 4 is reported like
    // a session closed by the server, with an event, while the other code 4 row passes its text
    // through unchanged.
    const Case cases[] = {
        {0, "", "SESSION_WAS_CLOSED_BY_SERVER|1|0|0"},
        {2, "", "WRONG_EMAIL_VERIFICATION|0|0|2"},
        {3, "User/password combination is not valid.", "screen.login.WRONG_LOGIN_OR_PASSWORD|0|0|3"},
        {3, "Verification password not valid.", "authentication.wrong.code|0|0|3"},
        {3, "User/password combination for user x. Attempts left: 1", "br_LOGIN_PASSWORD_NOT_VALID|0|0|3"},
        {3, "Something else", "Something else|0|0|3"},
        {8, "", "screen.login.WRONG_LOGIN_OR_PASSWORD|0|0|8"},
        {9, "", "screen.login.WRONG_LOGIN_OR_PASSWORD|0|0|9"},
        {4, "Token object by accessTokenValue not found", "SESSION_WAS_CLOSED_BY_SERVER|1|0|4"},
        {4, "%@ %s %n", "%@ %s %n|0|0|4"},
    };
    // Counts the logouts so far. Waiting for the n-th call before the next send keeps rows and
    // calls in step, so call n - 1 belongs to the current row. All rows go over the same
    // connection, which a logout message does not close on the client's side.
    std::size_t n = 0;
    for (const Case& c : cases) {
        sim_->send(connection, MessageFactory(MessageID::logout)
                                   .int16(FieldID::errorCode, c.code)
                                   .text(FieldID::text, c.text)
                                   .build());
        ASSERT_TRUE(delegate_->waitFor("apiDidLogoutWithReason", ++n)) << c.text;
        EXPECT_EQ(delegate_->callsOf("apiDidLogoutWithReason")[n - 1].arguments, c.logout)
            << c.code << c.text;
    }
}

TEST_F(ApiSimulatorTest, TheTransferFinishedPropertyEndsTheTransfer) {
    start();
    auto entry = connect<EntryPointApi>(SimRole::entryPoint);
    entry->logon(user("demo"), std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(delegate_->waitFor("apiDidLogonUser"));
    // A logon alone leaves the transfer of an entry point open, so the change after the property
    // is visible.
    EXPECT_FALSE(entry->isTransferFinished());
    sim_->send(connectionOf(MessageID::logon),
               MessageFactory(MessageID::property).text(FieldID::name, "finishblocktransfer").build());
    ASSERT_TRUE(delegate_->waitFor("didFinishTransferApi"));
    EXPECT_TRUE(entry->isTransferFinished());
    // This property is used up by the connection and is not passed on as an ordinary property.
    EXPECT_TRUE(delegate_->callsOf("PropertyMessage").empty());
}

TEST_F(ApiSimulatorTest, APingAnswerPostsThePingTime) {
    // Posted items run only when the test drains this queue, so the observer writes to the vector
    // on the test's own thread and no lock is needed.
    test::ScopedManualMainQueue mainQueue;
    // Declared before the registration and therefore destroyed after it: the observer is gone
    // before the vector it writes to.
    std::vector<double> posted;
    // Removed however the test ends: a ping of a later test must not reach `posted`.
    const ObserverRegistration registration =
        observe(NotificationCenter::defaultCenter(), SessionNotification::pingTimeMessage(),
                [&](const Notification& n) { posted.push_back(std::any_cast<double>(n.object)); });
    start();
    auto entry = connect<EntryPointApi>(SimRole::entryPoint, ApiTimings{50ms, 10s, 60s});
    entry->logon(user("demo"), std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(delegate_->waitFor("apiDidLogonUser"));
    // Other items may reach the main queue first (the logon's own).
    ASSERT_TRUE(mainQueue->drainUntil([&] { return !posted.empty(); }, 10s));
    // The time is in milliseconds. The bounds check only that it is plausible, since its exact
    // value depends on the machine.
    EXPECT_GE(posted[0], 0.0);
    EXPECT_LT(posted[0], 5000.0);
    EXPECT_FALSE(std::isnan(test::session().lastPingTime()));
}

TEST_F(ApiSimulatorTest, SilenceLongerThanTheServerCheckDurationAsksForAReconnect) {
    // 0.3 s of silence, or longer by the test time factor: a loaded machine
    // may hold the ping answers back that long.
    settings_->setServerCheckDuration(0.3 * test::timeFactor());
    start();
    auto entry = connect<EntryPointApi>(SimRole::entryPoint, ApiTimings{50ms, 50ms, 60s});
    entry->logon(user("demo"), std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(delegate_->waitFor("apiDidLogonUser"));
    // Ping answers keep the connection alive.
    std::this_thread::sleep_for(test::patience(600ms));
    // Before any scaling, 600 ms is twice the 0.3 s allowance, so a check that ignored the ping
    // answers would have reported a logout by now.
    EXPECT_TRUE(delegate_->callsOf("apiDidLogoutWithReason").empty());
    // From here on the simulator takes messages but answers none, so the pings go out and nothing
    // comes back.
    sim_->controls().setSilent(SimRole::entryPoint, true);
    ASSERT_TRUE(delegate_->waitFor("apiDidLogoutWithReason"));
    // Type 1 asks for a reconnect. The user is shown no event, and there is no error code because
    // the server sent no logout.
    EXPECT_EQ(delegate_->callsOf("apiDidLogoutWithReason")[0].arguments, "SERVER_TIMEOUT|0|1|0");
}

TEST_F(ApiSimulatorTest, AReplyHandlerRunsBeforeTheRowOfItsRequestId) {
    // The scenario's prepared replies are removed and a reject of the verification is put in, so
    // the request is answered by a message that also has a delegate row.
    start(test::scenario("logon-cases.json", [](nlohmann::ordered_json& json) {
        json.erase("replies");
        json["rejects"] = {
            {{"request", "verification"}, {"role", "entry"}, {"errorCode", 1}, {"comment", "No"}}};
    }));
    auto entry = connect<EntryPointApi>(SimRole::entryPoint);
    std::vector<std::string> seen;
    // The handler runs on the delivery queue while the test waits on its own thread, so both lock
    // before they touch the list.
    std::mutex mutex;
    entry->sendVerification("demo", [&](const ApiReply& reply) {
        std::lock_guard lock(mutex);
        seen.push_back(reply.message ? std::to_string(reply.message->type()) : toString(*reply.error));
        // Counts the delegate's rejects at the moment the handler runs: 0 proves that the handler
        // comes first.
        seen.push_back("rows:" + std::to_string(delegate_->callsOf("RejectMessage").size()));
    });
    ASSERT_TRUE(delegate_->waitFor("RejectMessage"));
    settle();
    std::lock_guard lock(mutex);
    // 49 is the type number of the reject, so the handler received the message itself and not an
    // error.
    EXPECT_EQ(seen, (std::vector<std::string>{"49", "rows:0"}));
}

TEST_F(ApiSimulatorTest, ATradeOnlyMessageOnAQuoteConnectionIsIgnored) {
    start();
    auto entry = connect<EntryPointApi>(SimRole::entryPoint);
    entry->logon(user("demo"), std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(delegate_->waitFor("apiDidLogonUser"));
    auto logon = std::static_pointer_cast<LogonMessage>(delegate_->callsOf("apiDidLogonUser")[0].message);

    auto quoteDelegate = std::make_shared<RecordingApiDelegate>();
    auto quote = connect<QuoteApi>(SimRole::tradeNode, {}, quoteDelegate);
    quote->logonWithToken(user("demo"), std::nullopt, logon->accessToken.value_or(""));
    // A quote connection's transfer ends right after its logon.
    ASSERT_TRUE(quoteDelegate->waitFor("didFinishTransferApi"));
    // The entry point has another role, so the one connection with the tradeNode role is the quote
    // connection.
    std::uint64_t quoteConnection = 0;
    for (const auto& connection : sim_->connections()) {
        if (connection.role == SimRole::tradeNode)
            quoteConnection = connection.id;
    }
    ASSERT_NE(quoteConnection, 0u);
    // Calls made during logon and transfer are left out, so that only the three messages sent
    // below are compared.
    const std::size_t before = quoteDelegate->calls().size();
    sim_->send(quoteConnection,
               MessageFactory(MessageID::openPosition).int64(FieldID::positionId, 5).build());
    sim_->send(quoteConnection,
               MessageFactory(MessageID::accountStatus).int32(FieldID::accountId, 3).build());
    // The quote goes last on purpose. Messages are delivered in order, so once it has arrived the
    // two before it have been handled and cannot raise a call later.
    sim_->send(quoteConnection, MessageFactory(MessageID::level1Quote).build());
    ASSERT_TRUE(quoteDelegate->waitFor("QuoteMessage"));
    const auto calls = quoteDelegate->calls();
    std::vector<std::string> after;
    for (std::size_t i = before; i < calls.size(); ++i)
        after.push_back(calls[i].requirement);
    // All three messages are reported as received, but the position and the account status raise
    // no row of their own on this connection.
    EXPECT_EQ(after, (std::vector<std::string>{"didReceivedMessageApi", "didReceivedMessageApi",
                                               "didReceivedMessageApi", "QuoteMessage"}));
}

TEST_F(ApiSimulatorTest, AServerVersionOfThreePiecesCountsAs113) {
    auto scenario = test::scenario("logon-cases.json");
    // SetUp put version 1.14 in the session, so the 1.13 expected below can come only from this
    // logon. A version with three pieces is not cut to its first two.
    scenario.hello.protocolId = "1.14.2";
    scenario.hello.maxFieldIndex = 650;
    start(std::move(scenario));
    auto entry = connect<EntryPointApi>(SimRole::entryPoint);
    entry->logon(user("demo"), std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(delegate_->waitFor("apiDidLogonUser"));
    EXPECT_EQ(test::session().serverProtocol(), ServerProtocol(1, 13));
    // The server's field range has two holders, the session and the connection that received it,
    // and both must take it over.
    EXPECT_EQ(test::session().maxFieldIndex(), 650);
    EXPECT_EQ(entry->connection().maxServerFieldID(), 650);
}

TEST_F(ApiSimulatorTest, AClosedConnectionCompletesEveryPendingRequestWithAnError) {
    start();
    auto entry = connect<EntryPointApi>(SimRole::entryPoint);
    entry->logon(user("demo"), std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(delegate_->waitFor("apiDidLogonUser"));
    const auto connection = connectionOf(MessageID::logon);
    // The simulator still receives but no longer answers, which keeps the three requests waiting
    // until the connection closes.
    sim_->controls().setSilent(SimRole::entryPoint, true);

    std::mutex mutex;
    std::vector<std::string> outcomes;
    for (int i = 0; i < 3; ++i) {
        entry->sendVerification("demo", [&](const ApiReply& reply) {
            std::lock_guard lock(mutex);
            outcomes.push_back(reply.error ? toString(*reply.error) : "reply");
        });
    }
    ASSERT_TRUE(sim_->waitForMessage(sim::MessageMatch::ofType(MessageID::verification), test::patience(5s)));
    // Three are pending although the wait above needs only one to arrive: a request counts from
    // its send, not from its arrival at the server.
    EXPECT_EQ(entry->pendingReplyCount(), 3u);
    sim_->closeConnection(connection);
    ASSERT_TRUE(delegate_->waitFor("apiDidFailConnectionWithError"));
    // The handlers write to locals of this test, so the queue is emptied before the results are
    // read.
    settle();
    std::lock_guard lock(mutex);
    EXPECT_EQ(outcomes, (std::vector<std::string>(3, "connectionClosed")));
    EXPECT_EQ(entry->pendingReplyCount(), 0u);
}

} // namespace
} // namespace quantelo
