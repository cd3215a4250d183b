// Timed replies: a rule's rounds come on its period to every connection that
// subscribed, one timer per rule that stops with its last subscriber; over
// the simulator, a scripted subscription is answered at once and then again
// on its period until it is unsubscribed or its connection closes.

#include "SimClient.h"

#include "sim/TimedReplies.h"
#include "support/Patience.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace quantelo::sim {
namespace {

using namespace test;
using TimedClock = std::chrono::steady_clock;

// A TimedReplies on a context that the test runs on its own thread; each
// round of a rule is one new message, and every send is kept.
class TimedRepliesTest : public ::testing::Test {
protected:
    struct Sent {
        uint64_t connection = 0;
        std::shared_ptr<Message> message;
        TimedClock::time_point at;
    };

    asio::io_context io_;
    std::map<std::size_t, int> rounds_;
    std::set<uint64_t> closed_;
    std::vector<Sent> sent_;
    TimedReplies timed_{io_,
                        [this](std::size_t rule) {
                            ++rounds_[rule];
                            auto message = std::make_shared<Message>(static_cast<int16_t>(rule));
                            addMessageType(*message, static_cast<int16_t>(rule));
                            return TimedReplies::Messages{std::move(message)};
                        },
                        [this](uint64_t connection, const std::shared_ptr<Message>& message) {
                            if (closed_.count(connection) != 0)
                                return false;
                            sent_.push_back({connection, message, TimedClock::now()});
                            return true;
                        }};

    void runFor(std::chrono::milliseconds duration) {
        io_.restart();
        io_.run_for(duration);
    }

    std::vector<Sent> sentTo(uint64_t connection) const {
        std::vector<Sent> out;
        for (const Sent& sent : sent_) {
            if (sent.connection == connection)
                out.push_back(sent);
        }
        return out;
    }

    // Runs the context until it has nothing left to do, for at most
    // `limit`: true when it ran out of work (no timer left armed).
    bool runsDry(std::chrono::milliseconds limit = std::chrono::milliseconds(2000)) {
        io_.restart();
        const auto start = TimedClock::now();
        io_.run_for(limit);
        return TimedClock::now() - start < limit / 2;
    }
};

// The n-th round never comes before n periods have passed, and rounds keep
// coming at about the period.
TEST_F(TimedRepliesTest, RoundsComeOnThePeriod) {
    const auto start = TimedClock::now();
    timed_.subscribe(0, std::chrono::milliseconds(20), 1);
    runFor(std::chrono::milliseconds(250));
    // A loaded machine may hold the run past its 250 ms: the rounds are
    // counted against the time it took.
    const auto periods = (TimedClock::now() - start) / std::chrono::milliseconds(20);
    const std::vector<Sent> sent = sentTo(1);
    ASSERT_GE(sent.size(), 3U) << "a loaded machine may lose a few, not most";
    EXPECT_LE(static_cast<int64_t>(sent.size()), static_cast<int64_t>(periods))
        << "never more than one a period";
    for (std::size_t n = 0; n < sent.size(); ++n)
        EXPECT_GE(sent[n].at - start, std::chrono::milliseconds(20 * static_cast<int64_t>(n + 1)))
            << "round " << n + 1;
    EXPECT_EQ(rounds_[0], static_cast<int>(sent.size()));
}

// Two subscribers of one rule get the same message of each round, made
// once; another rule runs on its own; subscribing again doubles nothing.
TEST_F(TimedRepliesTest, SeveralSubscribersShareEachRound) {
    timed_.subscribe(3, std::chrono::milliseconds(15), 1);
    timed_.subscribe(3, std::chrono::milliseconds(15), 2);
    timed_.subscribe(3, std::chrono::milliseconds(15), 1);
    timed_.subscribe(4, std::chrono::milliseconds(40), 2);
    EXPECT_EQ(timed_.subscribers(3), 2U);
    EXPECT_EQ(timed_.running(), 2U);
    runFor(std::chrono::milliseconds(150));
    std::vector<std::shared_ptr<Message>> first;
    std::vector<std::shared_ptr<Message>> second;
    for (const Sent& sent : sent_) {
        if (sent.message->type() != 3)
            continue;
        (sent.connection == 1 ? first : second).push_back(sent.message);
    }
    ASSERT_GE(first.size(), 2U);
    EXPECT_EQ(first, second) << "the same messages, once each";
    EXPECT_EQ(rounds_[3], static_cast<int>(first.size())) << "one round for both";
    EXPECT_GE(rounds_[4], 1);
    EXPECT_LE(rounds_[4], 4) << "its own period";
}

// A closed connection or an unsubscribe takes its subscriber out at once,
// the others go on; with the last one gone no timer is left.
TEST_F(TimedRepliesTest, LeavingSubscribersStopTheirRoundsAndTheLastStopsTheTimer) {
    timed_.subscribe(0, std::chrono::milliseconds(10), 1);
    timed_.subscribe(0, std::chrono::milliseconds(10), 2);
    timed_.subscribe(1, std::chrono::milliseconds(10), 2);
    runFor(std::chrono::milliseconds(60));
    timed_.connectionEnded(2);
    const std::size_t toSecond = sentTo(2).size();
    ASSERT_GT(toSecond, 0U);
    EXPECT_EQ(timed_.running(), 1U) << "rule 1 had only the closed connection";
    runFor(std::chrono::milliseconds(60));
    EXPECT_EQ(sentTo(2).size(), toSecond);
    const std::size_t toFirst = sentTo(1).size();
    timed_.unsubscribe(0, 1);
    EXPECT_EQ(timed_.running(), 0U);
    EXPECT_TRUE(runsDry()) << "a timer is still armed";
    EXPECT_EQ(sentTo(1).size(), toFirst);

    // A send to a connection that went meanwhile ends its every rule.
    timed_.subscribe(0, std::chrono::milliseconds(10), 3);
    timed_.subscribe(1, std::chrono::milliseconds(10), 3);
    closed_.insert(3);
    EXPECT_TRUE(runsDry());
    EXPECT_EQ(timed_.running(), 0U);
    EXPECT_TRUE(sentTo(3).empty());
}

TEST_F(TimedRepliesTest, StopEndsEveryRule) {
    timed_.subscribe(0, std::chrono::milliseconds(10), 1);
    timed_.subscribe(1, std::chrono::milliseconds(10), 1);
    runFor(std::chrono::milliseconds(30));
    timed_.stop();
    const std::size_t sent = sent_.size();
    EXPECT_TRUE(runsDry());
    EXPECT_EQ(sent_.size(), sent);
}

// ---- over the simulator

constexpr int64_t kTimedScanner = 9;

Scenario timedScenario() {
    return parseScenario(R"({
        "replies": [{
            "request": "algorithmSubscribe", "role": "quote",
            "when": {"algorithmID": 9, "subscriptionAction": 0},
            "every": {"milliseconds": 40, "until": {"fields": {"algorithmID": 9, "subscriptionAction": 1}},
                      "walk": "scanner", "seed": 5},
            "reply": {"type": "algorithmGainersLosersKxix", "fields": {"algorithmID": 9, "algorithmTop": 3},
                      "groups": [{"type": "algorithmGainersLosersExchange", "fields": {"mdExchangeName": "SIM"},
                                  "groups": [{"type": "algorithmGainersLosersInstrument",
                                              "fields": {"tradableInstrumentId": 1001, "routeId": 1,
                                                         "name": "EUR/USD", "lastPrice": 1.0842,
                                                         "interestChange": 0.62, "behavior": 0}}]}]}
        }]})",
                         "timed.json");
}

std::shared_ptr<Message> timedScannerRequest(int8_t action) {
    auto message = std::make_shared<Message>(rawType(MessageID::algorithmSubscribe));
    addMessageType(*message, rawType(MessageID::algorithmSubscribe));
    setInt64(*message, FieldID::algorithmID, kTimedScanner);
    setInt8(*message, FieldID::subscriptionAction, action);
    return message;
}

std::size_t timedAnswers(SimClient& client) {
    std::size_t count = 0;
    for (const auto& message : client.journal().messages()) {
        if (message->type() == rawType(MessageID::algorithmGainersLosersKxix))
            ++count;
    }
    return count;
}

bool timedAnswersReach(SimClient& client, std::size_t count, std::chrono::milliseconds timeout = 5s) {
    return client.journal().waitUntil(
        [&](const auto& messages, const auto&) {
            std::size_t found = 0;
            for (const auto& message : messages)
                found += message->type() == rawType(MessageID::algorithmGainersLosersKxix) ? 1 : 0;
            return found >= count;
        },
        timeout);
}

// The last price of the one row of each answer, in order.
std::vector<double> timedPrices(SimClient& client) {
    std::vector<double> out;
    for (const auto& message : client.journal().messages()) {
        if (message->type() != rawType(MessageID::algorithmGainersLosersKxix))
            continue;
        for (const auto& exchange : groupsOf(*message, GroupType::algorithmGainersLosersExchange)) {
            for (const auto& row : groupsOf(*exchange, GroupType::algorithmGainersLosersInstrument))
                out.push_back(getDouble(*row, FieldID::lastPrice).value_or(0));
        }
    }
    return out;
}

TEST(TimedReplyRuleTest, ASubscriptionIsAnsweredAgainUntilUnsubscribedOrClosed) {
    trustTestRoot();
    Simulator sim(timedScenario(), tlsOptions());
    SimClient first;
    SimClient second;
    ASSERT_TRUE(first.connect(sim.address(SimRole::quoteNode), true));
    ASSERT_TRUE(second.connect(sim.address(SimRole::quoteNode), true));
    first.send(timedScannerRequest(0));
    second.send(timedScannerRequest(0));
    ASSERT_TRUE(timedAnswersReach(first, 4)) << "at once, then on the period";
    ASSERT_TRUE(timedAnswersReach(second, 4));
    const std::vector<double> walked = timedPrices(first);
    ASSERT_FALSE(walked.empty());
    EXPECT_EQ(walked.front(), 1.0842) << "the first answer as written";
    EXPECT_TRUE(std::any_of(walked.begin(), walked.end(), [](double price) { return price != 1.0842; }))
        << "the rows walk";

    // The second closes; the first unsubscribes, and nothing more comes.
    second.connection().disconnect();
    ASSERT_TRUE(timedAnswersReach(first, timedAnswers(first) + 2)) << "the first's go on";
    first.send(timedScannerRequest(1));
    ASSERT_NE(sim.waitForMessage(MessageMatch{rawType(MessageID::algorithmSubscribe),
                                              {Field(FieldID::subscriptionAction, int8_t{1})}},
                                 quantelo::test::patience(5s)),
              std::nullopt);
    // What was on its way when the unsubscribe arrived may still come.
    std::this_thread::sleep_for(quantelo::test::patience(std::chrono::milliseconds(100)));
    const std::size_t settled = timedAnswers(first);
    std::this_thread::sleep_for(quantelo::test::patience(std::chrono::milliseconds(200)));
    EXPECT_EQ(timedAnswers(first), settled);

    // Subscribed again, it is answered at once with the walk's latest rows,
    // and the simulator stops with the rule running.
    const double before = timedPrices(first).back();
    first.send(timedScannerRequest(0));
    ASSERT_TRUE(timedAnswersReach(first, settled + 1));
    EXPECT_EQ(timedPrices(first).at(settled), before) << "the walk's latest rows, not the written ones";
    sim.stop();
}

// Every scanner of the demo repeats its answer with rows that moved.
TEST(TimedReplyRuleTest, EveryDemoScannerRepeatsWithMovedRows) {
    trustTestRoot();
    Simulator sim(quantelo::test::scenario("demo.json",
                                           [](nlohmann::ordered_json& json) {
                                               quantelo::test::timedRepliesEvery(
                                                   json, std::chrono::milliseconds(30));
                                           }),
                  tlsOptions());
    SimClient client;
    ASSERT_TRUE(client.connect(sim.address(SimRole::quoteNode), true));
    const std::vector<int64_t> scanners{31, 32, 33, 34, 35, 36, 37};
    for (const int64_t id : scanners) {
        auto request = timedScannerRequest(0);
        setInt64(*request, FieldID::algorithmID, id);
        client.send(request);
    }
    // The answers' texts by scanner.
    std::map<int64_t, std::vector<std::string>> answers;
    const bool repeated = client.journal().waitUntil(
        [&](const auto& messages, const auto&) {
            answers.clear();
            for (const auto& message : messages) {
                if (auto id = getInt64(*message, FieldID::algorithmID))
                    answers[*id].push_back(message->fullDescription());
            }
            return std::all_of(scanners.begin(), scanners.end(),
                               [&](int64_t id) { return answers[id].size() >= 3; });
        },
        10s);
    ASSERT_TRUE(repeated);
    for (const int64_t id : scanners) {
        const auto& texts = answers[id];
        EXPECT_TRUE(std::any_of(texts.begin() + 1, texts.end(),
                                [&](const std::string& text) { return text != texts.front(); }))
            << "scanner " << id << "'s rows did not move";
    }
}

} // namespace
} // namespace quantelo::sim
