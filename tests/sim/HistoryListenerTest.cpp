// The history node on its listener, TLS and plain: the demo cluster names it,
// a history connection is answered with or without a logon, scripted rejects,
// logouts and wrong request ids, a close mid-answer, silence, a delayed
// connection overtaken by a later one, and the quote node's change checks.

#include "SimClient.h"

#include "protocol/InstrumentEnums.h"
#include "protocol/SymbolID.h"
#include "sim/PlatformConstants.h"
#include "support/Patience.h"

#include <gtest/gtest.h>

namespace quantelo::sim {
namespace {

using namespace test;

int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A trade-tick request for the last ten seconds of the instrument.
std::shared_ptr<Message> lastSeconds(int32_t requestId, int64_t tradable = 1001) {
    using std::chrono::milliseconds;
    const int64_t now = nowMs();
    return MessageBuilder().historyFilesRequest(SymbolID(1, tradable), 1001, 7, 8,
                                                Date(milliseconds(now - 10'000)), Date(milliseconds(now)),
                                                QuoteBarType::trade, requestId, -1, -1, std::nullopt);
}

bool isEnd(const Message& message) {
    return message.type() == rawType(MessageID::historyFilesResponse) &&
           getBool(message, FieldID::responceEnd).value_or(false);
}

// Waits for the part with responceEnd; nullptr when none came.
std::shared_ptr<Message> waitForEnd(SimClient& client, std::chrono::milliseconds timeout = 5s) {
    std::shared_ptr<Message> found;
    client.journal().waitUntil(
        [&](const auto& messages, const auto&) {
            for (const auto& message : messages) {
                if (isEnd(*message))
                    found = message;
            }
            return found != nullptr;
        },
        timeout);
    return found;
}

std::size_t recordCount(const std::vector<std::shared_ptr<Message>>& messages) {
    std::size_t count = 0;
    for (const auto& message : messages)
        count += groupsOf(*message, GroupType::quoteBar).size();
    return count;
}

// The address of the demo logon reply's history node for the protocol (0 plain, 1 TLS).
std::string historyNodeAddress(const Message& logon, int8_t protocol) {
    for (const auto& node : groupsOf(logon, GroupType::clusterNode)) {
        if (getInt32(*node, FieldID::connectionMode) != kModeHistory)
            continue;
        for (const auto& info : groupsOf(*node, GroupType::tradeServerInfo)) {
            if (getInt8(*info, FieldID::adressProtocol) == protocol)
                return getString(*info, FieldID::value).value_or("");
        }
    }
    return "<none>";
}

// The demo cluster names the history listener by the simulator's security
// (TLS only over TLS, plain only in plain), and the node answers a request
// on a connection of its own, without a logon, in parts of 10 seconds of ticks.
TEST(HistoryListenerTest, DemoClusterNamesTheNodeWhichAnswersOverTlsAndPlain) {
    trustTestRoot();
    for (bool tls : {true, false}) {
        SCOPED_TRACE(tls ? "TLS" : "plain");
        Simulator sim(loadScenario(scenarioFile("demo.json")), quantelo::test::simulatorOptions(tls));
        SimClient entry;
        ASSERT_TRUE(entry.connect(sim.address(SimRole::entryPoint), tls));
        auto logon = entry.logon("demo", "demo");
        ASSERT_NE(logon, nullptr);
        ASSERT_EQ(logon->type(), rawType(MessageID::logon));
        const std::string address = sim.address(SimRole::historyNode);
        EXPECT_EQ(historyNodeAddress(*logon, 1), tls ? address : "");
        EXPECT_EQ(historyNodeAddress(*logon, 0), tls ? "" : address);

        SimClient history;
        ASSERT_TRUE(history.connect(address, tls));
        history.send(lastSeconds(3));
        auto end = waitForEnd(history);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(getInt32(*end, FieldID::requestId), 3);
        // Ten or eleven seconds of ticks, one a second.
        const std::size_t records = recordCount(history.journal().messages());
        EXPECT_GE(records, 10u);
        EXPECT_LE(records, 11u);
        EXPECT_NE(sim.waitForMessage(MessageMatch::ofType(MessageID::historyFilesRequest),
                                     quantelo::test::patience(1s), SimRole::historyNode),
                  std::nullopt);
    }
}

// The scenario of the scripted cases: a quoted instrument with history, two
// parts per answer, and replies chosen by the request id.
Scenario scriptedScenario() {
    return parseScenario(R"({
        "users": [{"login": "u", "password": "p", "userId": 7}],
        "quotes": {"instruments": [{"route": 1, "tradableId": 1001, "bid": 1.1, "ask": 1.1002, "step": 0.0001},
                                   {"route": 1, "tradableId": 1002, "bid": 50, "ask": 51, "step": 1}]},
        "history": {"partSize": 6, "instruments": [{"route": 1, "tradableId": 1001, "changeSequence": 4},
                                                   {"route": 1, "tradableId": 1002}]},
        "rejects": [{"request": "historyFilesRequest", "role": "history", "when": {"requestId": 49},
                     "errorCode": 3, "comment": "No history for this account"}],
        "replies": [
            {"request": "historyFilesRequest", "role": "history", "when": {"requestId": 56},
             "reply": {"type": "logout", "fields": {"errorCode": 4, "text": "History is closed"}}},
            {"request": "historyFilesRequest", "role": "history", "when": {"requestId": 19},
             "reply": {"type": "historyFilesResponse", "fields": {"requestId": 91, "responceEnd": true},
                       "groups": [{"type": "quoteBar", "fields": {"timestamp": 1700000040000, "price": 1.5}}]}}]})",
                         "scripted.json");
}

class HistoryFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        trustTestRoot();
        sim_ = std::make_unique<Simulator>(scriptedScenario(), tlsOptions());
    }

    std::unique_ptr<SimClient> connected() {
        auto client = std::make_unique<SimClient>();
        EXPECT_TRUE(client->connect(sim_->address(SimRole::historyNode), true));
        return client;
    }

    std::string accessToken() {
        SimClient entry;
        EXPECT_TRUE(entry.connect(sim_->address(SimRole::entryPoint), true));
        auto reply = entry.logon("u", "p");
        return reply ? getString(*reply, FieldID::accessToken).value_or("") : "";
    }

    std::unique_ptr<Simulator> sim_;
};

// The scenario's replies answer in place of the history: a reject, a logout
// that ends the connection, an answer of another request id.
TEST_F(HistoryFaultsTest, ScriptedRepliesByRequestId) {
    struct Case {
        const char* what;
        int32_t requestId;
        MessageID answer;
        std::optional<int32_t> answeredId;
        bool closed;
    };
    const Case cases[] = {
        {"reject", 49, MessageID::businessReject, 49, false},
        {"logout", 56, MessageID::logout, 56, true},
        {"wrong request id", 19, MessageID::historyFilesResponse, 91, false},
        {"history", 20, MessageID::historyFilesResponse, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto client = connected();
        client->send(lastSeconds(c.requestId));
        auto answer = client->waitFor(c.answer);
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(getInt32(*answer, FieldID::requestId), c.answeredId);
        if (c.answer == MessageID::businessReject) {
            EXPECT_EQ(getString(*answer, FieldID::comment), "No history for this account");
        }
        if (c.closed) {
            EXPECT_TRUE(client->waitForFailure(5s).has_value());
        } else {
            EXPECT_FALSE(client->waitForFailure(200ms).has_value());
        }
    }
}

// A token logon is taken as on the quote node, without a transfer; the
// history is answered after it all the same.
TEST_F(HistoryFaultsTest, TokenLogonThenHistory) {
    auto client = connected();
    auto logon = client->tokenLogon("u", accessToken(), kModeHistory);
    ASSERT_NE(logon, nullptr);
    ASSERT_EQ(logon->type(), rawType(MessageID::logon));
    EXPECT_EQ(getInt32(*logon, FieldID::connectionMode), kModeHistory);
    client->send(lastSeconds(1));
    ASSERT_NE(waitForEnd(*client), nullptr);
    for (const auto& message : client->journal().messages())
        EXPECT_NE(message->type(), rawType(MessageID::property)) << "a transfer on a history connection";
}

// A connection cut in the last part of its answer: the parts before it
// arrived, the end never does, the connection is gone.
TEST_F(HistoryFaultsTest, CloseMidAnswer) {
    MessageMatch last = MessageMatch::ofType(MessageID::historyFilesResponse);
    last.fields.push_back(Field(FieldID::responceEnd, true));
    sim_->controls().dropMidFrame(last);
    auto client = connected();
    client->send(lastSeconds(2));
    ASSERT_TRUE(client->waitForFailure(5s).has_value());
    const auto messages = client->journal().messages();
    EXPECT_FALSE(messages.empty());
    for (const auto& message : messages)
        EXPECT_FALSE(isEnd(*message));
}

// A silent history node reads and records the request and answers nothing.
TEST_F(HistoryFaultsTest, SilenceOnAnOpenConnection) {
    auto client = connected();
    client->send(lastSeconds(0, 1002)); // the handshake is over once something is answered
    ASSERT_NE(waitForEnd(*client), nullptr);
    sim_->controls().setSilent(SimRole::historyNode, true);
    const std::size_t before = client->journal().messages().size();
    client->send(lastSeconds(5));
    auto received =
        sim_->waitForMessage(MessageMatch{static_cast<int16_t>(rawValue(MessageID::historyFilesRequest)),
                                          {Field(FieldID::requestId, 5)}},
                             quantelo::test::patience(5s), SimRole::historyNode);
    EXPECT_TRUE(received.has_value());
    EXPECT_EQ(client->waitFor(MessageID::historyFilesResponse, 300ms, before), nullptr);
    sim_->controls().setSilent(SimRole::historyNode, false);
}

// Two requests on two connections: the first one's answer is held, so the
// later connection's answer arrives first, and the held one after it.
TEST_F(HistoryFaultsTest, LaterConnectionAnswersFirst) {
    MessageMatch first = MessageMatch::ofType(MessageID::historyFilesResponse);
    first.fields.push_back(Field(FieldID::requestId, 0));
    sim_->controls().delay(first, 500ms);
    auto early = connected();
    auto later = connected();
    early->send(lastSeconds(0));
    later->send(lastSeconds(1));
    ASSERT_NE(waitForEnd(*later), nullptr);
    EXPECT_EQ(early->waitFor(MessageID::historyFilesResponse, 0ms), nullptr);
    ASSERT_NE(waitForEnd(*early), nullptr);
}

// The quote node answers the change check of a logged-on quote connection
// with the instrument's number, or without one, and a number set while
// running from then on.
TEST_F(HistoryFaultsTest, QuoteNodeAnswersChangeChecks) {
    SimClient quote;
    ASSERT_TRUE(quote.connect(sim_->address(SimRole::quoteNode), true));
    auto logon = quote.tokenLogon("u", accessToken(), kModeQuote);
    ASSERT_NE(logon, nullptr);
    ASSERT_EQ(logon->type(), rawType(MessageID::logon));
    int32_t requestId = 100;
    auto check = [&](int64_t tradable) -> std::optional<int64_t> {
        auto message =
            MessageBuilder().historyChangedRange(SymbolID(1, tradable), QuoteBarType::trade, 1001, 8, -1);
        const int32_t id = ++requestId;
        setInt32(*message, FieldID::requestId, id);
        const size_t from = quote.journal().messages().size();
        quote.send(message);
        auto answer = quote.waitFor(MessageID::historyChangedRange, 5s, from);
        if (!answer) {
            ADD_FAILURE() << "no answer";
            return std::nullopt;
        }
        EXPECT_EQ(getInt32(*answer, FieldID::requestId), id);
        return getInt64(*answer, FieldID::lastHistoryChangeSequenceNum);
    };
    EXPECT_EQ(check(1001), 4);
    EXPECT_EQ(check(1002), std::nullopt);
    sim_->setHistoryChangeSequence(1, 1002, 6);
    EXPECT_EQ(check(1002), 6);
}

} // namespace
} // namespace quantelo::sim
