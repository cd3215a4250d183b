// The server against the simulated platform: the "cluster" scenario's entry
// point, its trade node and its further nodes.

#include "session/connection/Server.h"

#include "RecordingServerDelegate.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/SerialQueue.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "session/connection/EntryPointApi.h"
#include "session/connection/QuoteApi.h"
#include "session/connection/ServerDelegate.h"
#include "session/connection/TradeApi.h"
#include "sim/Scenario.h"
#include "sim/Simulator.h"
#include "support/Patience.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include <asio.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <thread>

namespace quantelo {
namespace {

using namespace std::chrono_literals;
using sim::SimRole;
using sim::Simulator;
using test::FakeSessionContext;
using test::RecordingServerDelegate;

// What the recording delegate notes: the server's events and the messages of
// its sink.
const std::string kTradesTransferFinished = "serverDidFinishTradesTransfer";
const std::string kTransferFinished = "serverDidFinishTransfer";
const std::string kFailure = "serverDidFailWithError";
const std::string kLogonUser = "LogonMessage";
const std::string kLogout = "serverDidLogoutWithReason";
const std::string kVerification = "VerificationRequestMessage";

sim::Scenario clusterScenario(const std::function<void(nlohmann::ordered_json&)>& edit = {}) {
    return edit ? test::scenario("cluster.json", edit) : test::scenario("cluster.json");
}

// A cluster node of a logon reply: its addresses given as placeholders
// (empty for none).
nlohmann::ordered_json node(int id, int mode, int load, const std::string& plain, const std::string& tls) {
    nlohmann::ordered_json groups = nlohmann::ordered_json::array();
    if (!plain.empty())
        groups.push_back(
            {{"type", "tradeServerInfo"}, {"fields", {{"adressProtocol", 0}, {"value", plain}}}});
    if (!tls.empty())
        groups.push_back({{"type", "tradeServerInfo"}, {"fields", {{"adressProtocol", 1}, {"value", tls}}}});
    return {{"type", "clusterNode"},
            {"fields", {{"nodeId", id}, {"connectionMode", mode}, {"nodeLoad", load}}},
            {"groups", groups}};
}

nlohmann::ordered_json& clusterNodes(nlohmann::ordered_json& json) { return json["logonReply"]["groups"]; }

// A steady clock that moves only when the test says.
class ManualClock {
public:
    std::chrono::steady_clock::time_point now() const {
        return start_ + std::chrono::milliseconds(elapsed_.load());
    }
    void advance(std::chrono::milliseconds by) { elapsed_ += by.count(); }

private:
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::atomic<std::int64_t> elapsed_{0};
};

UserParams demoUser() {
    UserParams params;
    params.login = "demo";
    params.password = "demo";
    params.appInstallID = "server-test";
    return params;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts)
        out += (out.empty() ? "" : ",") + part;
    return out;
}

class ServerSimulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::trustTestRoot();
        test::session().setServerProtocol(ServerProtocol(1, 14));
        context_->quoteRoutes = {{1, 1}, {2, 2}};
    }
    void TearDown() override {
        if (server_)
            server_->disconnect(true);
        settle();
        server_.reset();
        if (sim_)
            sim_->stop();
    }

    void start(sim::Scenario scenario, bool tls = true) {
        sim_ = std::make_unique<Simulator>(std::move(scenario), test::simulatorOptions(tls));
    }

    std::shared_ptr<Server> logOn(std::optional<std::string> addresses = std::nullopt,
                                  ServerTimings timings = {}, bool connect = true) {
        server_ = Server::create(
            ServerInfo(addresses.value_or(sim_->address(SimRole::entryPoint)), sim_->isSecure()), delegate_,
            delegate_->sink(), demoUser(), context_, timings);
        if (connect)
            server_->connect();
        return server_;
    }

    static void settle() {
        test::session().queues().tradeQueue().sync([] {});
    }

    // The further node (or "" for the trade and entry listeners) of every
    // connection on which a logon with an access token arrived.
    std::multiset<std::string> tokenLogonNodes() {
        std::map<std::uint64_t, std::string> nodeOf;
        for (const auto& info : sim_->connections())
            nodeOf[info.id] = info.node;
        std::multiset<std::string> out;
        for (const auto& received : sim_->received()) {
            if (received.message->type() == static_cast<std::int16_t>(rawValue(MessageID::logon)) &&
                received.message->fieldByID(FieldID::accessToken))
                out.insert(nodeOf[received.connection]);
        }
        return out;
    }

    // Polls the condition until it holds or the time is up.
    static bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s) {
        const auto deadline = test::deadlineAfter(timeout);
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    std::vector<sim::ReceivedMessage> receivedOfType(MessageID type) {
        std::vector<sim::ReceivedMessage> out;
        for (const auto& received : sim_->received())
            if (received.message->type() == static_cast<std::int16_t>(rawValue(type)))
                out.push_back(received);
        return out;
    }

    std::unique_ptr<Simulator> sim_;
    std::shared_ptr<RecordingServerDelegate> delegate_ = std::make_shared<RecordingServerDelegate>();
    std::shared_ptr<FakeSessionContext> context_ = std::make_shared<FakeSessionContext>();
    std::shared_ptr<Server> server_;
};

TEST_F(ServerSimulatorTest, NoNodesMeansOneTradeAndQuoteNodeOnTheEntryAddress) {
    start(clusterScenario(
        [](nlohmann::ordered_json& json) { clusterNodes(json) = nlohmann::ordered_json::array(); }));
    auto server = logOn();
    ASSERT_TRUE(delegate_->waitFor(kTransferFinished));

    const std::string entry = sim_->address(SimRole::entryPoint);
    ASSERT_EQ(server->tradesCluster().apis().size(), 1u);
    EXPECT_TRUE(server->infoCluster().apis().empty());
    EXPECT_EQ(server->firstQuoteApi(), nullptr);
    const auto node = server->firstTradeApi()->node();
    ASSERT_TRUE(node);
    EXPECT_EQ(node->connectionMode, 7);
    EXPECT_EQ(node->adressKXIXS, entry);
    EXPECT_EQ(node->adressKXIX, "");
    EXPECT_EQ(server->firstTradeApi()->serverInfo()->activeServerStr(), entry);
    ASSERT_TRUE(server->historyServerInfo());
    EXPECT_EQ(server->historyServerInfo()->activeServerStr(), entry);
    EXPECT_TRUE(server->historyServerInfo()->secure());
    // The entry listener took the token logon of the single node.
    EXPECT_EQ(tokenLogonNodes(), std::multiset<std::string>{""});
    EXPECT_EQ(server->entryPointApi(), nullptr); // retired after its logon
    EXPECT_EQ(server->quoteApiForSymbol(1), nullptr);
}

TEST_F(ServerSimulatorTest, ModesThreeOneFourSixGiveTradeQuoteHistoryTrade) {
    start(clusterScenario());
    auto server = logOn();
    ASSERT_TRUE(delegate_->waitFor(kTransferFinished));

    const auto trades = server->tradesCluster().apis();
    const auto quotes = server->infoCluster().apis();
    ASSERT_EQ(trades.size(), 2u);
    ASSERT_EQ(quotes.size(), 1u);
    EXPECT_EQ(trades[0], server->firstTradeApi());
    EXPECT_EQ(trades[0]->node()->nodeId, 1);
    EXPECT_EQ(trades[1]->node()->nodeId, 4);
    EXPECT_EQ(quotes[0]->node()->nodeId, 2);
    EXPECT_NE(std::dynamic_pointer_cast<QuoteApi>(quotes[0]), nullptr);
    EXPECT_EQ(trades[1]->serverInfo()->activeServerStr(), sim_->nodeAddress("t2"));
    EXPECT_EQ(quotes[0]->serverInfo()->activeServerStr(), sim_->nodeAddress("q1"));

    // The mode-4 node is the history node; the mode-6 node does not replace it.
    const auto history = server->historyServerInfo();
    ASSERT_TRUE(history);
    EXPECT_EQ(history->activeServerStr(), sim_->nodeAddress("hist"));
    ASSERT_EQ(history->supportedAggregations().size(), 2u);
    // An unknown aggregation type is time, an unknown period a minute.
    EXPECT_EQ(history->supportedAggregations()[0],
              (SupportedAggregation{ExtChartDataType::time, TimePeriods::minute, 5, 3}));
    EXPECT_TRUE(server->supportsHistoryAggregation(5));
    EXPECT_TRUE(server->supportsHistoryAggregation(60));
    EXPECT_FALSE(server->supportsHistoryAggregation(15));

    // Every trade and quote node took the token logon; the history node is
    // reached by its loaders only.
    EXPECT_EQ(tokenLogonNodes(), (std::multiset<std::string>{"", "q1", "t2"}));
    EXPECT_TRUE(server->tradeApiForAccount(1001) == trades[0] ||
                server->tradeApiForAccount(1001) == trades[1]);
    EXPECT_EQ(delegate_->count(kTradesTransferFinished), 1u);
    EXPECT_EQ(delegate_->count(kLogonUser), 1u);
}

TEST_F(ServerSimulatorTest, ARouteTakesTheQuoteNodeOfLowestLoad) {
    start(clusterScenario([](nlohmann::ordered_json& json) {
        auto& nodes = clusterNodes(json);
        nodes.erase(2);                           // no history node
        nodes[2]["fields"]["connectionMode"] = 2; // and no history bit on the second trade node
        nodes.push_back(node(5, 1, 1, "${node.q2.plain}", "${node.q2.tls}"));
        // Route 3 names no nodes: it takes the cluster's last quote node.
        json["transfer"].push_back(
            {{"type", "route"}, {"fields", {{"routeId", 3}, {"quoteRouteId", 3}, {"tradeMode", 1}}}});
    }));
    auto server = logOn();
    ASSERT_TRUE(delegate_->waitFor(kTransferFinished));

    ASSERT_EQ(server->infoCluster().apis().size(), 2u);
    const auto chosen = server->quoteApiForRoute(1);
    ASSERT_NE(chosen, nullptr);
    // Node 2 is listed first with load 5; node 5 has load 1.
    EXPECT_EQ(chosen->serverInfo()->activeServerStr(), sim_->nodeAddress("q2"));
    EXPECT_EQ(server->quoteApiForSymbol(1), chosen);

    ASSERT_NE(server->quoteApiForRoute(3), nullptr);
    EXPECT_EQ(server->quoteApiForRoute(3)->node()->nodeId, 5);

    // Route 2 names a node the cluster does not know: it has no quote
    // connection, and neither data nor history go to another route's node.
    EXPECT_EQ(server->quoteApiForRoute(2), nullptr);
    EXPECT_EQ(server->quoteApiForSymbol(2), nullptr);
    EXPECT_EQ(server->loadHistory(HistoryLoadRequest{SymbolID(2, 10), nullptr}, {}), std::nullopt);
    // Route 1's history comes from its own quote node.
    auto owner = std::make_shared<int>(0);
    EXPECT_EQ(server->loadHistory(HistoryLoadRequest{SymbolID(1, 10), nullptr}, owner), 0);
    EXPECT_EQ(server->loadHistory(HistoryLoadRequest{SymbolID(1, 11), nullptr}, std::make_shared<int>(1)), 1);
    EXPECT_EQ(server->historyLoaderCount(), 2u);
    // The second loader's owner is gone: the cleanup drops it.
    server->scheduleHistoryLoaderCleanup();
    const auto deadline = test::deadlineAfter(5s);
    while (server->historyLoaderCount() != 1u && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(server->historyLoaderCount(), 1u);
}

TEST_F(ServerSimulatorTest, AFastReconnectLeavesOutWhatTheSessionHolds) {
    start(clusterScenario());
    const auto codesOfInitialData = [&] {
        std::vector<std::vector<std::int32_t>> out;
        for (const auto& received : receivedOfType(MessageID::initDataRequest)) {
            const auto* codes = received.message->getIf<std::vector<std::int32_t>>(FieldID::messageCodes);
            out.push_back(codes ? *codes : std::vector<std::int32_t>{});
        }
        return out;
    };
    // A first logon asks for everything.
    auto server = logOn();
    ASSERT_TRUE(delegate_->waitFor(kTransferFinished));
    EXPECT_EQ(codesOfInitialData(), (std::vector<std::vector<std::int32_t>>{{}, {}}));
    server->disconnect(true);

    // A reconnect with the switch on and rules held leaves out instruments,
    // risk and commission plans and properties.
    context_->status = SessionStatus::reconnecting;
    context_->fastReconnect = true;
    context_->rules = true;
    server->connect();
    ASSERT_TRUE(delegate_->waitFor(kTransferFinished, 2));
    const auto codes = codesOfInitialData();
    ASSERT_EQ(codes.size(), 4u);
    EXPECT_EQ(codes[2], (std::vector<std::int32_t>{2, 417, 409, 68}));
    EXPECT_EQ(codes[3], (std::vector<std::int32_t>{2, 417, 409, 68}));
}

// The verification's tokenId becomes the token's external token, which the
// logon with the code carries back.
TEST_F(ServerSimulatorTest, AVerificationKeepsItsTokenIdForTheLogonWithTheCode) {
    start(test::scenario("logon-cases.json"));
    UserParams sms = demoUser();
    sms.login = "sms";
    sms.password = "sms";
    server_ = Server::create(ServerInfo(sim_->address(SimRole::entryPoint), true), delegate_,
                             delegate_->sink(), sms, context_);
    server_->connect();
    ASSERT_TRUE(delegate_->waitFor(kVerification));
    EXPECT_EQ(server_->token()->externalToken(), "sms-verification-1");
    server_->disconnect(true);
    server_->connect();
    const auto deadline = test::deadlineAfter(5s);
    std::size_t carrying = 0;
    while (carrying == 0 && std::chrono::steady_clock::now() < deadline) {
        for (const auto& logon : receivedOfType(MessageID::logon))
            if (const auto* id = logon.message->getIf<std::string>(FieldID::tokenId))
                carrying += *id == "sms-verification-1" ? 1 : 0;
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(carrying, 1u);
}

TEST_F(ServerSimulatorTest, EntryAddressesAreTriedInTurn) {
    start(clusterScenario([](nlohmann::ordered_json& json) { json["refusingEntryAddresses"] = 2; }));
    const auto addresses = sim_->entryAddresses();
    ASSERT_EQ(addresses.size(), 3u);
    auto server = logOn(joined(addresses));
    ASSERT_TRUE(delegate_->waitFor(kTransferFinished));
    EXPECT_EQ(server->serverInfo().currentIndex(), 2);
    EXPECT_EQ(delegate_->count(kFailure), 0u);
}

// An entry address that takes the connection and ends the stream at once:
// the kernel completes the connection, and the listener closes every one it
// accepts.
class ClosingListener {
public:
    ClosingListener() {
        acceptor_.open(asio::ip::tcp::v4());
        acceptor_.bind({asio::ip::make_address("127.0.0.1"), 0});
        acceptor_.listen();
        port_ = acceptor_.local_endpoint().port();
        thread_ = std::thread([this] {
            for (;;) {
                std::error_code error;
                asio::ip::tcp::socket socket(io_);
                acceptor_.accept(socket, error);
                if (error || stopping_.load())
                    return;
                ++accepted_;
                socket.shutdown(asio::ip::tcp::socket::shutdown_both, error);
                socket.close(error);
            }
        });
    }
    ~ClosingListener() {
        // A connection of our own wakes the blocked accept; the acceptor is
        // closed only once its thread is gone, never under its accept.
        stopping_.store(true);
        std::error_code ignored;
        asio::ip::tcp::socket wake(io_);
        wake.connect({asio::ip::make_address("127.0.0.1"), port_}, ignored);
        thread_.join();
        acceptor_.close(ignored);
    }
    ClosingListener(const ClosingListener&) = delete;
    ClosingListener& operator=(const ClosingListener&) = delete;
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    int accepted() const { return accepted_.load(); }

private:
    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_{io_};
    std::uint16_t port_ = 0;
    std::atomic<int> accepted_{0};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// A server's orderly close counts as a failure of the connection: an entry
// address that closes at once is passed over for the next one instead of
// holding the logon until the session's connection check gives up.
TEST_F(ServerSimulatorTest, AnEntryAddressThatClosesAtOnceIsPassedOver) {
    // Plain: the close reaches the reading connection, not a TLS handshake.
    start(clusterScenario(), false);
    ClosingListener closing;
    auto server = logOn(closing.address() + "," + sim_->address(SimRole::entryPoint));
    ASSERT_TRUE(delegate_->waitFor(kTransferFinished, 1, 5s));
    EXPECT_EQ(closing.accepted(), 1);
    EXPECT_EQ(server->serverInfo().currentIndex(), 1);
    EXPECT_EQ(delegate_->count(kFailure), 0u);
}

TEST_F(ServerSimulatorTest, OnlyTheLastEntryAddressFailureReachesTheSession) {
    start(clusterScenario([](nlohmann::ordered_json& json) { json["refusingEntryAddresses"] = 3; }));
    auto addresses = sim_->entryAddresses();
    addresses.pop_back(); // three refusing addresses, no entry point
    auto server = logOn(joined(addresses));
    ASSERT_TRUE(delegate_->waitFor(kFailure));
    std::this_thread::sleep_for(test::patience(100ms));
    settle();
    EXPECT_EQ(delegate_->count(kFailure), 1u);
    EXPECT_EQ(server->serverInfo().currentIndex(), 2);
}

TEST_F(ServerSimulatorTest, TransferEndsOnceWhenBothGroupsAreCompleteDespiteRepeatedReports) {
    start(clusterScenario([](nlohmann::ordered_json& json) {
        json["controls"] = {
            {"repeat",
             {{{"match", {{"type", "property"}, {"fields", {{"name", "finishblocktransfer"}}}}},
               {"times", 2}}}}};
    }));
    auto server = logOn();
    ASSERT_TRUE(delegate_->waitFor(kTransferFinished));
    std::this_thread::sleep_for(test::patience(200ms)); // the repeated reports arrive
    settle();
    EXPECT_EQ(delegate_->count(kTradesTransferFinished), 1u);
    EXPECT_EQ(delegate_->count(kTransferFinished), 1u);
    EXPECT_EQ(delegate_->completeAtTransferEnd(), std::vector<bool>{true});
    EXPECT_TRUE(server->isTransferComplete());
}

TEST_F(ServerSimulatorTest, ATransferThatNeverEndsEndsTheLogonWithAnError) {
    start(clusterScenario([](nlohmann::ordered_json& json) { json["finishTransfer"] = false; }));
    ServerTimings timings;
    timings.transferTimeout = 400ms;
    auto server = logOn(std::nullopt, timings);
    ASSERT_TRUE(delegate_->waitFor(kLogout));
    EXPECT_EQ(delegate_->logouts()[0].reason, localized("connection.alert.unableToConnect"));
    EXPECT_EQ(delegate_->logouts()[0].type, LogoutType::disconnect);
    const auto failures = delegate_->failures();
    EXPECT_NE(std::find(failures.begin(), failures.end(), make_error_code(ServerErrc::transferTimedOut)),
              failures.end());
    EXPECT_EQ(delegate_->count(kTransferFinished), 0u);
    EXPECT_TRUE(server->tradesCluster().apis().empty());
}

TEST_F(ServerSimulatorTest, TheTokenIsRefreshedTenSecondsAheadThenFromTheNewLifetime) {
    start(clusterScenario([](nlohmann::ordered_json& json) {
        json["tokens"] = {{"accessLifetime", 12}, {"refreshLifetime", 600}, {"refreshedAccessLifetime", 14}};
    }));
    ServerTimings timings;
    // Lifetime 12: first refresh after 2 s; then lifetime 14: every 4 s. A
    // second long enough that the nodes have logged on with the first token
    // before it is refreshed, even on a slow (sanitized, loaded) run; longer
    // by the test time factor on a machine that runs slower still.
    timings.second = test::patience(300ms);
    auto server = logOn(std::nullopt, timings);
    ASSERT_TRUE(delegate_->waitFor(kLogonUser));
    ASSERT_TRUE(sim_->waitForMessage(sim::MessageMatch::ofType(MessageID::refreshToken), test::patience(5s)));
    const auto deadline = test::deadlineAfter(10s);
    while (receivedOfType(MessageID::refreshToken).size() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    const auto refreshes = receivedOfType(MessageID::refreshToken);
    ASSERT_GE(refreshes.size(), 2u);
    const auto logon = receivedOfType(MessageID::logon).front(); // the entry point's
    EXPECT_GE(refreshes[0].time - logon.time, 2 * timings.second);
    // Restarted from the new lifetime: 4 s, not the first lifetime's 2 s.
    EXPECT_GE(refreshes[1].time - refreshes[0].time, 4 * timings.second);
    EXPECT_EQ(server->token()->refreshInterval(), 4);
    EXPECT_EQ(server->token()->accessTokenLifeTimeSeconds(), 14);
    // A timer refresh carries no request id.
    EXPECT_EQ(refreshes[0].message->fieldByID(FieldID::requestId), nullptr);
    EXPECT_EQ(delegate_->count(kLogout), 0u);
}

TEST_F(ServerSimulatorTest, ARefusedRefreshEndsTheLogonWithAnInvalidatedToken) {
    start(clusterScenario([](nlohmann::ordered_json& json) {
        json["tokens"] = {{"accessLifetime", 11}, {"refreshLifetime", 600}, {"refuseRefresh", true}};
    }));
    ServerTimings timings;
    // The refresh comes one second after the logon: long enough for the logon
    // to be under way even on a slow (sanitized, loaded) run, or longer by
    // the test time factor.
    timings.second = test::patience(300ms);
    auto server = logOn(std::nullopt, timings);
    ASSERT_TRUE(delegate_->waitFor(kLogout));
    const auto logout = delegate_->logouts()[0];
    EXPECT_EQ(logout.reason, localized("br_access_token_invalidate"));
    EXPECT_TRUE(logout.needEvent);
    EXPECT_EQ(logout.type, LogoutType::disconnect);
    EXPECT_EQ(server->token()->refreshInterval(), std::nullopt); // the timer stopped
}

TEST_F(ServerSimulatorTest, AReconnectRefreshesTheTokenAndLogsOnWithIt) {
    start(clusterScenario());
    auto server = logOn();
    ASSERT_TRUE(delegate_->waitFor(kTransferFinished));
    const auto before = server->token()->accessToken();
    context_->status = SessionStatus::reconnecting;
    server->reconnect(false);
    // The refresh, then a token logon on the entry point.
    ASSERT_TRUE(sim_->waitForMessage(sim::MessageMatch::ofType(MessageID::refreshToken), test::patience(5s)));
    const auto deadline = test::deadlineAfter(5s);
    bool tokenLogonOnEntry = false;
    while (!tokenLogonOnEntry && std::chrono::steady_clock::now() < deadline) {
        for (const auto& received : receivedOfType(MessageID::logon))
            tokenLogonOnEntry = tokenLogonOnEntry || (received.role == SimRole::entryPoint &&
                                                      received.message->fieldByID(FieldID::accessToken));
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(tokenLogonOnEntry);
    EXPECT_NE(server->token()->accessToken(), before);
}

TEST_F(ServerSimulatorTest, ConnectionIsNotAliveAfterFourteenSecondsOfSilence) {
    start(clusterScenario([](nlohmann::ordered_json& json) { json["controls"] = {{"silent", {"trade"}}}; }));
    // The silence is counted on a clock the test moves: the bound holds
    // however long the logon takes.
    const auto clock = std::make_shared<ManualClock>();
    ServerTimings timings;
    timings.api.clock = [clock] { return clock->now(); };
    auto server = logOn(std::nullopt, timings);
    // The entry point answers; the trade node takes the connection and never
    // answers.
    ASSERT_TRUE(waitUntil([&] {
        for (const auto& info : sim_->connections())
            if (info.role == SimRole::tradeNode)
                return true;
        return false;
    }));
    ASSERT_FALSE(server->tradesCluster().apis().empty());
    clock->advance(14s);
    EXPECT_TRUE(server->isConnectionAlive(14));
    clock->advance(1ms);
    EXPECT_FALSE(server->isConnectionAlive(14));
    EXPECT_TRUE(server->isConnectionAlive(30));
}

// The entry point takes the connection and the logon, and its answer comes
// half a minute later: past the timeout the silent one is the entry point
// (the logon's words say the server did not answer), not before it. An entry
// point that never takes the connection is no silent node: its connection
// fails on its own.
TEST_F(ServerSimulatorTest, AnEntryPointThatTookTheLogonAndAnswersLateIsTheSilentNode) {
    start(clusterScenario([](nlohmann::ordered_json& json) {
        json["controls"] = {{"delay", {{{"match", {{"type", "logon"}}}, {"milliseconds", 30000}}}}};
    }));
    const auto clock = std::make_shared<ManualClock>();
    ServerTimings timings;
    timings.api.clock = [clock] { return clock->now(); };
    auto server = logOn(std::nullopt, timings);
    ASSERT_TRUE(waitUntil([&] {
        for (const auto& received : receivedOfType(MessageID::logon))
            if (received.role == SimRole::entryPoint)
                return true;
        return false;
    }));
    EXPECT_EQ(server->silentNode(14), std::nullopt);
    clock->advance(14s);
    EXPECT_TRUE(server->isConnectionAlive(14));
    EXPECT_EQ(server->silentNode(14), std::nullopt);
    clock->advance(1ms);
    EXPECT_FALSE(server->isConnectionAlive(14));
    EXPECT_EQ(server->silentNode(14), "entry");
    EXPECT_EQ(server->silentNode(30), std::nullopt);
    server->disconnect(true);
    settle();
    sim_->stop();

    // Nothing takes the connection: it fails, and no node is silent.
    start(clusterScenario([](nlohmann::ordered_json& json) { json["controls"] = {{"silent", {"entry"}}}; }));
    auto unreached = logOn(std::nullopt, timings);
    ASSERT_TRUE(delegate_->waitFor(kLogout));
    clock->advance(15s);
    EXPECT_EQ(unreached->silentNode(14), std::nullopt);
}

TEST_F(ServerSimulatorTest, SilenceAfterTheTransferDoesNotCount) {
    start(clusterScenario());
    const auto clock = std::make_shared<ManualClock>();
    ServerTimings timings;
    timings.api.clock = [clock] { return clock->now(); };
    auto server = logOn(std::nullopt, timings);
    ASSERT_TRUE(delegate_->waitFor(kTransferFinished));
    sim_->controls().setSilent(SimRole::tradeNode, true);
    clock->advance(15s);
    EXPECT_TRUE(server->isConnectionAlive(14));
}

TEST_F(ServerSimulatorTest, ASecureLogonNeverSendsTheTokenToAPlainQuoteNode) {
    start(clusterScenario([](nlohmann::ordered_json& json) {
        // Node 2 offers only a plain address, on a listener that speaks plain.
        clusterNodes(json)[1] = node(2, 1, 5, "${node.pq}", "");
        json["logonReply"]["fields"]["useNonSslConnectionsForQuotesAndHistory"] = true;
    }));
    auto server = logOn(std::nullopt, {}, false);
    server->setUseNonSslConnectionsForQuotesAndHistory(true);
    server->connect();
    ASSERT_TRUE(delegate_->waitFor(kTransferFinished));

    const auto failures = delegate_->failures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], make_error_code(ServerErrc::noEncryptedQuoteAddress));
    EXPECT_EQ(failures[0].message(), "no encrypted address for the quote node");
    for (const auto& info : sim_->connections())
        EXPECT_NE(info.node, "pq") << "the plain node was reached";
    EXPECT_TRUE(server->infoCluster().apis().empty());
    for (const auto& api : server->tradesCluster().apis())
        EXPECT_TRUE(api->serverInfo()->secure());
    EXPECT_TRUE(server->historyServerInfo()->secure());
    EXPECT_EQ(tokenLogonNodes(), (std::multiset<std::string>{"", "t2"}));
}

TEST_F(ServerSimulatorTest, AConnectionConfiguredAsPlainRunsTheWholeRoadInPlain) {
    start(clusterScenario(), false);
    auto server = logOn();
    ASSERT_TRUE(delegate_->waitFor(kTransferFinished));
    EXPECT_FALSE(server->serverInfo().secure());
    EXPECT_TRUE(server->isPlainChosenByUser());
    EXPECT_EQ(tokenLogonNodes(), (std::multiset<std::string>{"", "q1", "t2"}));
    for (const auto& api : server->tradesCluster().apis())
        EXPECT_FALSE(api->serverInfo()->secure());
    EXPECT_FALSE(server->infoCluster().apis()[0]->serverInfo()->secure());
    EXPECT_FALSE(server->historyServerInfo()->secure());
    EXPECT_EQ(delegate_->count(kFailure), 0u);
}

} // namespace
} // namespace quantelo
