#include "SimClient.h"

#include "sim/PlatformConstants.h"
#include "support/Patience.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace quantelo::sim {
namespace {

using namespace test;

// A small scenario: one user, a transfer of three routes.
Scenario smallScenario() {
    return parseScenario(R"({
        "users": [{"login": "u", "password": "p", "userId": 1}],
        "transfer": [
            {"type": "route", "fields": {"routeId": 1, "name": "A"}},
            {"type": "route", "fields": {"routeId": 2, "name": "B"}},
            {"type": "route", "fields": {"routeId": 3, "name": "C"}}]})",
                         "small.json");
}

class FaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        trustTestRoot();
        sim_ = std::make_unique<Simulator>(smallScenario(), tlsOptions());
    }

    // A trade connection logged on and ready for the initial-data request.
    std::unique_ptr<SimClient> loggedOnNode() {
        SimClient entry;
        EXPECT_TRUE(entry.connect(sim_->address(SimRole::entryPoint), true));
        auto reply = entry.logon("u", "p");
        EXPECT_NE(reply, nullptr);
        auto node = std::make_unique<SimClient>();
        EXPECT_TRUE(node->connect(sim_->address(SimRole::tradeNode), true));
        auto logon = node->tokenLogon("u", reply ? getString(*reply, FieldID::accessToken).value_or("") : "");
        EXPECT_NE(logon, nullptr);
        return node;
    }

    static std::shared_ptr<Message> ping() {
        auto message = std::make_shared<Message>(rawType(MessageID::ping));
        addMessageType(*message, rawType(MessageID::ping));
        return message;
    }

    static size_t countFinished(const std::vector<std::shared_ptr<Message>>& messages) {
        size_t count = 0;
        for (const auto& message : messages) {
            if (message->type() == rawType(MessageID::property) &&
                getString(*message, FieldID::name) == kTransferFinishedProperty)
                ++count;
        }
        return count;
    }

    std::unique_ptr<Simulator> sim_;
};

// A silent role leaves a new TLS connection without a handshake: the client's
// transport gives up with its connection timeout.
TEST_F(FaultsTest, SilentRoleTimesOutTheConnect) {
    sim_->controls().setSilent(SimRole::tradeNode, true);
    SimClient client;
    ASSERT_TRUE(client.connect(sim_->address(SimRole::tradeNode), true));
    auto failure = client.waitForFailure(5s);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(*failure, make_error_code(SocketErrc::connectTimeout));
    // The other role still answers.
    SimClient entry;
    ASSERT_TRUE(entry.connect(sim_->address(SimRole::entryPoint), true));
    EXPECT_NE(entry.hello(), nullptr);
}

// On an open connection silence means no answers, while requests are still
// recorded; speaking again answers the next request.
TEST_F(FaultsTest, SilenceOnAnOpenConnection) {
    auto node = loggedOnNode();
    sim_->controls().setSilent(SimRole::tradeNode, true);
    node->send(ping());
    EXPECT_NE(sim_->waitForMessage(MessageMatch::ofType(MessageID::ping), quantelo::test::patience(2s),
                                   SimRole::tradeNode),
              std::nullopt);
    EXPECT_EQ(node->waitFor(MessageID::ping, 300ms), nullptr);
    EXPECT_TRUE(node->journal().failures().empty());

    sim_->controls().setSilent(SimRole::tradeNode, false);
    auto second = ping();
    node->send(second);
    auto echo = node->waitFor(MessageID::ping);
    ASSERT_NE(echo, nullptr);
    EXPECT_EQ(getInt64(*echo, FieldID::id), second->sequenceID());
}

// A frame cut in the middle: the client has the messages before it, keeps the
// partial frame pending and sees the stream end.
TEST_F(FaultsTest, SocketDroppedMidFrame) {
    auto node = loggedOnNode();
    sim_->controls().dropMidFrame(MessageMatch::named(MessageID::route, "C"));
    node->send(MessageBuilder().initDataRequest({}, {}, std::nullopt, false));
    auto failure = node->waitForFailure();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(*failure, make_error_code(SocketErrc::endOfStream));

    std::vector<std::string> routes;
    for (const auto& message : node->journal().messages()) {
        if (message->type() == rawType(MessageID::route))
            routes.push_back(getString(*message, FieldID::name).value_or(""));
    }
    EXPECT_EQ(routes, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(countFinished(node->journal().messages()), 0u);
    EXPECT_EQ(node->journal().codingErrors(), 0);
    const auto pending = node->connection().pendingBytes();
    ASSERT_TRUE(pending.has_value());
    EXPECT_GT(pending->size(), 0u);

    // The cut was armed once: the next connection gets its whole transfer.
    auto next = loggedOnNode();
    next->send(MessageBuilder().initDataRequest({}, {}, std::nullopt, false));
    next->journal().waitUntil([](const auto& messages, const auto&) { return countFinished(messages) == 1; });
    EXPECT_EQ(countFinished(next->journal().messages()), 1u);
}

TEST_F(FaultsTest, TransferFinishedTwice) {
    auto node = loggedOnNode();
    sim_->controls().repeat(MessageMatch::transferFinished(), 1);
    node->send(MessageBuilder().initDataRequest({}, {}, std::nullopt, false));
    node->journal().waitUntil([](const auto& messages, const auto&) { return countFinished(messages) == 2; });
    const auto messages = node->journal().messages();
    ASSERT_EQ(countFinished(messages), 2u);
    // Back to back at the end, after the three routes.
    ASSERT_EQ(messages.size(), 2u + 3u + 2u);
    EXPECT_EQ(messages[4]->type(), rawType(MessageID::route));
    EXPECT_EQ(countFinished({messages[5], messages[6]}), 2u);
}

// A delayed reply holds its connection: what follows it waits too, in order.
TEST_F(FaultsTest, DelayedReplyKeepsTheOrder) {
    auto node = loggedOnNode();
    sim_->controls().delay(MessageMatch::named(MessageID::route, "B"), 400ms);
    const auto sent = std::chrono::steady_clock::now();
    node->send(MessageBuilder().initDataRequest({}, {}, std::nullopt, false));

    ASSERT_NE(node->waitFor(MessageID::route), nullptr); // A, at once
    node->journal().waitUntil([](const auto& messages, const auto&) { return countFinished(messages) == 1; });
    const auto elapsed = std::chrono::steady_clock::now() - sent;
    EXPECT_GE(elapsed, 400ms);
    std::vector<std::string> order;
    for (const auto& message : node->journal().messages()) {
        if (message->type() == rawType(MessageID::route))
            order.push_back(getString(*message, FieldID::name).value_or(""));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C"}));
}

// A held reply waits aside: what follows it goes on, and the release sends
// it after them; a reply made after the release is not held.
TEST_F(FaultsTest, AHeldReplyLetsTheOthersPassUntilReleased) {
    auto node = loggedOnNode();
    sim_->controls().hold(MessageMatch::named(MessageID::route, "B"));
    node->send(MessageBuilder().initDataRequest({}, {}, std::nullopt, false));
    node->journal().waitUntil([](const auto& messages, const auto&) { return countFinished(messages) == 1; });
    const auto names = [&node] {
        std::vector<std::string> order;
        for (const auto& message : node->journal().messages()) {
            if (message->type() == rawType(MessageID::route))
                order.push_back(getString(*message, FieldID::name).value_or(""));
        }
        return order;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "C"}));

    sim_->releaseHeld();
    node->journal().waitUntil([](const auto& messages, const auto&) {
        return std::count_if(messages.begin(), messages.end(), [](const auto& message) {
                   return message->type() == rawType(MessageID::route);
               }) == 3;
    });
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "C", "B"}));

    node->send(MessageBuilder().initDataRequest({}, {}, std::nullopt, false));
    node->journal().waitUntil([](const auto& messages, const auto&) { return countFinished(messages) == 2; });
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "C", "B", "A", "B", "C"}));
}

// Controls written in the scenario are on from the start.
TEST(ScenarioControlsTest, ScenarioSwitchesFaultsOn) {
    trustTestRoot();
    Scenario scenario = parseScenario(R"({
        "users": [{"login": "u", "password": "p", "userId": 1}],
        "controls": {"silent": ["entry"], "repeat": [{"match": {"type": "hello"}, "times": 2}]}})",
                                      "controls.json");
    Simulator sim(std::move(scenario), tlsOptions());
    EXPECT_TRUE(sim.controls().isSilent(SimRole::entryPoint));
    EXPECT_FALSE(sim.controls().isSilent(SimRole::tradeNode));

    SimClient client;
    ASSERT_TRUE(client.connect(sim.address(SimRole::tradeNode), true));
    ASSERT_NE(client.hello(), nullptr);
    client.journal().waitUntil([](const auto& messages, const auto&) { return messages.size() >= 3; });
    EXPECT_EQ(client.journal().messages().size(), 3u);
}

// An outage ends the open connections at once and every new one while it
// lasts; afterwards the platform answers again, the tokens it issued still
// valid.
TEST_F(FaultsTest, AnOutageEndsEveryConnectionUntilItIsOver) {
    SimClient entry;
    ASSERT_TRUE(entry.connect(sim_->address(SimRole::entryPoint), true));
    auto reply = entry.logon("u", "p");
    ASSERT_NE(reply, nullptr);
    const std::string access = getString(*reply, FieldID::accessToken).value_or("");
    auto node = loggedOnNode();

    sim_->outage(std::chrono::milliseconds(800));
    EXPECT_TRUE(node->waitForFailure(2s)) << "the open connection ended";
    SimClient during;
    ASSERT_TRUE(during.connect(sim_->address(SimRole::tradeNode), true));
    EXPECT_TRUE(during.waitForFailure(2s)) << "a new one ends before its handshake";

    std::this_thread::sleep_for(900ms);
    SimClient after;
    ASSERT_TRUE(after.connect(sim_->address(SimRole::tradeNode), true));
    auto logon = after.tokenLogon("u", access);
    ASSERT_NE(logon, nullptr);
    EXPECT_EQ(logon->type(), rawType(MessageID::logon));
}

} // namespace
} // namespace quantelo::sim
