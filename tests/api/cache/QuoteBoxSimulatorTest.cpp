// The quote store against the simulated platform's quote node: subscriptions
// travel over a real quote connection, the node's feed comes back through the
// codec, the decoders and the store to the listeners.

#include "api/cache/QuoteBoxFixture.h"

#include "api/session/connection/RecordingApiDelegate.h"

#include "accounts/AssetType.h"
#include "codec/requests/MessageBuilder.h"
#include "messages/CommissionGroups.h"
#include "messages/LogonMessage.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "session/connection/ApiDelegate.h"
#include "session/connection/EntryPointApi.h"
#include "session/connection/MessageSink.h"
#include "session/internal/SessionConnectionContext.h"
#include "session/settings/PlugSettings.h"
#include "sim/QuoteFeed.h"
#include "sim/Scenario.h"
#include "sim/Simulator.h"
#include "support/Patience.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <condition_variable>

namespace quantelo::test {
namespace {

using namespace std::chrono_literals;
using sim::QuoteFeed;
using sim::SimRole;

// Hands the quote connection's market data to the store, as the session does;
// records the rest.
class StoreDelegate final : public RecordingApiDelegate {
public:
    // Ties each market data type to the store call that applies it. A message the table handles
    // goes to the store and is not recorded, apart from subscribe responses, which
    // apiDidReceiveMessage records as well.
    explicit StoreDelegate(QuoteBox& box) {
        table_.on<QuoteMessage>([&box](const auto& message) { box.applyQuoteMessage(*message); })
            .on<Level3QuoteMessage>([&box](const auto& message) { box.applyTradeMessage(*message); })
            .on<Level2QuoteMessage>([&box](const auto& message) { box.applyLevel2Message(*message, false); })
            .on<Level2QuotePackageMessage>([&box](const auto& message) { box.applyLevel2Package(*message); })
            .on<InstrumentDayPricesMessage>([&box](const auto& message) { box.applyDayPrices(*message); })
            .on<CrossRatesMessage>([&box](const auto& message) { box.applyCrossRates(*message); })
            .on<SubscribeResponseMessage>(
                [&box](const auto& message) { box.applySubscribeResponse(message); });
    }

    void apiDidReceiveMessage(Api& api, const std::shared_ptr<IMessage>& message) override {
        const bool response = dynamic_cast<const SubscribeResponseMessage*>(message.get()) != nullptr;
        // The delivery must stay on the left of the `||`. With the operands swapped, a subscribe
        // response would short-circuit the test and be recorded without ever reaching the store.
        if (!table_.deliver(message) || response)
            RecordingApiDelegate::apiDidReceiveMessage(api, message);
    }
    // The recorder files calls by message name, and the static cast relies on that name to match
    // the type. Tests count these entries to learn how many subscriptions the node has answered.
    std::vector<std::shared_ptr<SubscribeResponseMessage>> responses() const {
        std::vector<std::shared_ptr<SubscribeResponseMessage>> out;
        for (const auto& call : callsOf("SubscribeResponseMessage"))
            out.push_back(std::static_pointer_cast<SubscribeResponseMessage>(call.message));
        return out;
    }

private:
    MessageSink::Table table_;
};

// Starts a simulator and logs on as a client would: first to the entry point, then to the quote
// node with the access token from the first logon. Both connections report to one recording
// delegate, which the setup waits on between the steps.
class QuoteBoxSimulatorTest : public QuoteBoxFixture {
protected:
    // The order matters: trust, settings and protocol version are in place before the connection
    // context is built from the session and before anything connects. A failed ASSERT leaves just
    // this function, so a derived SetUp has to check for it.
    void SetUp() override {
        QuoteBoxFixture::SetUp();
        trustTestRoot();
        test::session().setSettings(std::make_shared<PlugSettings>());
        test::session().setServerProtocol(ServerProtocol(1, 14));
        // The symbol trades on route 1 while the simulated instrument sits on quote route 10.
        // Quotes therefore reach the symbol only through the route mapping made in the base
        // fixture.
        addSymbol(1, 500);

        sim_ = std::make_unique<sim::Simulator>(
            scenario("logon-cases.json",
                     [](nlohmann::ordered_json& json) {
                         // Offers one instrument, 500 on the quote route, and has the node refuse
                         // level 2, which the depth test checks.
                         json["quotes"] = {{"instruments", {{{"route", kQuoteRoute}, {"tradableId", 500}}}},
                                           {"level2Denied", true}};
                     }),
            simulatorOptions());

        delegate_ = std::make_shared<RecordingApiDelegate>();
        // The connections serve the library's session, as the session's server makes them.
        const auto context = std::make_shared<SessionConnectionContext>(test::session());
        entry_ = EntryPointApi::create(delegate_, {}, context);
        ASSERT_TRUE(entry_->connect(ServerInfo(sim_->address(SimRole::entryPoint), true), false, false));
        UserParams user;
        user.login = "demo";
        user.password = "demo";
        user.appInstallID = "quote-test";
        entry_->logon(user, std::nullopt, std::nullopt, std::nullopt);
        ASSERT_TRUE(delegate_->waitFor("apiDidLogonUser"));
        // Element 0 exists because the wait above has just seen this call. Its message carries the
        // token for the quote logon below.
        const auto logon =
            std::static_pointer_cast<LogonMessage>(delegate_->callsOf("apiDidLogonUser")[0].message);
        quote_ = QuoteApi::create(delegate_, {}, context);
        ASSERT_TRUE(quote_->connect(ServerInfo(sim_->address(SimRole::quoteNode), true), false, false));
        quote_->logonWithToken(user, std::nullopt, logon->accessToken.value_or(""));
        // A quote connection's transfer ends right after its logon.
        ASSERT_TRUE(delegate_->waitFor("didFinishTransferApi"));
    }
    // Runs even when SetUp stopped at a failed ASSERT, so any of these pointers may still be null.
    // The connections are closed before the simulator stops, which spares them a server that
    // vanishes under them. box_ is reset here directly, since the base TearDown is not called.
    void TearDown() override {
        box_.reset();
        if (quote_)
            quote_->disconnect();
        if (entry_)
            entry_->disconnect();
        if (sim_)
            sim_->stop();
    }

    std::unique_ptr<sim::Simulator> sim_;
    // Shared by both connections, so its list of calls mixes the entry point's with the quote
    // node's until swapDelegate moves the quote connection elsewhere.
    std::shared_ptr<RecordingApiDelegate> delegate_;
    std::shared_ptr<EntryPointApi> entry_;
    std::shared_ptr<QuoteApi> quote_;
};

// The environment hands out the simulator's quote connection.
class LiveEnvironment final : public QuoteBoxEnvironment {
public:
    // Wraps the fake environment and reuses its caches and server list, so the symbols and routes
    // added by the fixture stay visible to the live store. The connection is the part that
    // differs.
    explicit LiveEnvironment(std::shared_ptr<FakeQuoteEnvironment> base) : base_(std::move(base)) {}
    std::shared_ptr<DataCache> dataCache() const override { return base_->dataCache(); }
    std::shared_ptr<DataCache> setupDataCache() const override { return base_->setupDataCache(); }
    bool hasQuoteServer(std::int32_t routeID) const override { return base_->hasQuoteServer(routeID); }
    // Ignores the route: the one live connection serves them all, and the result is null until
    // `connection` is set.
    std::shared_ptr<Api> quoteConnection(std::int32_t) const override {
        std::lock_guard lock(mutex);
        return connection;
    }
    // Drops the response; the tests read the answers from StoreDelegate instead.
    void postSubscribeResponse(const std::shared_ptr<const SubscribeResponseMessage>&) const override {}

    mutable std::mutex mutex;
    std::shared_ptr<Api> connection;

private:
    std::shared_ptr<FakeQuoteEnvironment> base_;
};

// Adds a second store, liveBox_, that talks to the simulator and receives its feed. The base
// fixture's box_ still exists next to it but is not connected to the node.
class QuoteNodeEndToEnd : public QuoteBoxSimulatorTest {
protected:
    void SetUp() override {
        QuoteBoxSimulatorTest::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function alone. Without this
        // check the code below would go on with a quote connection that may be null or not logged
        // on.
        if (HasFatalFailure())
            return;
        // The store is made again over the live connection, with the same cache.
        live_ = std::make_shared<LiveEnvironment>(env_);
        // Set before the store is made, so the store finds a connection from its first request on.
        live_->connection = quote_;
        // On the queue the connections deliver on: the session's.
        liveBox_ =
            std::make_unique<QuoteBox>(live_, test::session().queues().tradeQueue().shared_from_this());
        // The delegate's handlers refer to the store, so the store has to exist first; the swap
        // comes last, once there is something to forward to.
        forward_ = std::make_shared<StoreDelegate>(*liveBox_);
        swapDelegate();
    }
    void TearDown() override {
        liveBox_.reset();
        QuoteBoxSimulatorTest::TearDown();
    }

    // The quote connection's reports now reach the live store.
    void swapDelegate() { quote_->setDelegate(forward_); }

    std::shared_ptr<LiveEnvironment> live_;
    std::unique_ptr<QuoteBox> liveBox_;
    std::shared_ptr<StoreDelegate> forward_;
};

TEST_F(QuoteNodeEndToEnd, ABurstOfTenThousandQuotesReachesEveryListenerWithTheLastPrice) {
    std::vector<std::shared_ptr<RecordingListener>> listeners;
    for (int i = 0; i < 10; ++i) {
        listeners.push_back(std::make_shared<RecordingListener>());
        // All ten listeners ask for the same symbol, and the store is expected to share one set of
        // node subscriptions among them.
        liveBox_->subscribeQuotes(SymbolID(1, 500), std::nullopt, listeners.back());
    }
    // One subscription per kind on the node, answered as subscribed.
    ASSERT_TRUE(eventually([&] { return forward_->responses().size() == 2; }));
    // Subscribing to quotes opens two kinds on the node: level 1 and kind 32, the one the next
    // test publishes day prices on. Ten listeners still leave one subscriber for each.
    EXPECT_EQ(sim_->quoteSubscribers(kQuoteRoute, 500, QuoteFeed::kLevel1).size(), 1u);
    EXPECT_EQ(sim_->quoteSubscribers(kQuoteRoute, 500, 32).size(), 1u);
    EXPECT_EQ(forward_->responses()[0]->group.at(0).status, KXSubscriptionStatus::ok);
    // A count of 2 reached once does not prove that no more answers follow. The pause gives a
    // surplus request time to be answered, and the count is then checked again.
    std::this_thread::sleep_for(test::patience(200ms));
    EXPECT_EQ(forward_->responses().size(), 2u);

    constexpr int kBurst = 10'000;
    // Quote i has a bid of 1.0 + i * 0.0001, with i starting at 0. The last one is i = 9999, so
    // its bid is 1.9999 and, with the spread of 0.0002, its ask is 2.0001.
    const double last = 1.0 + (kBurst - 1) * 0.0001;
    sim_->quoteBurst(kQuoteRoute, 500, kBurst, 1.0, 0.0001, 0.0002);
    for (const auto& listener : listeners) {
        // newQuote must arrive for all 10,000 quotes, while quoteUpdated is throttled and may lag
        // behind. The wait therefore also needs the latest update to carry the last price; the
        // count alone could be met before the final update is out.
        ASSERT_TRUE(eventually(
            [&] {
                std::lock_guard lock(listener->mutex);
                return listener->newQuotes.size() == static_cast<std::size_t>(kBurst) &&
                       !listener->updated.empty() &&
                       std::abs(listener->updated.back()->realBid() - last) < 1e-9;
            },
            30s));
        // The condition above releases its own lock on every return, so the lock can be taken
        // again here for the checks.
        std::lock_guard lock(listener->mutex);
        EXPECT_NEAR(listener->newQuotes.back()->realBid(), last, 1e-9);
        EXPECT_NEAR(listener->newQuotes.back()->realAsk(), last + 0.0002, 1e-9);
        // The throttle coalesced the burst into far fewer updates than quotes.
        EXPECT_LT(listener->updated.size(), static_cast<std::size_t>(kBurst) / 10);
    }

    // The last listener to go takes the node's subscription with it.
    for (const auto& listener : listeners)
        liveBox_->unsubscribeQuotes(SymbolID(1, 500), std::nullopt, listener);
    // The unsubscribe travels to the node over the connection, so the result is polled rather than
    // read at once.
    ASSERT_TRUE(
        eventually([&] { return sim_->quoteSubscribers(kQuoteRoute, 500, QuoteFeed::kLevel1).empty(); }));
}

TEST_F(QuoteNodeEndToEnd, TradesDepthDayPricesAndCrossRatesFromTheNode) {
    AssetType eur;
    eur.name = "EUR";
    AssetType usd;
    usd.name = "USD";
    AssetType jpy;
    jpy.name = "JPY";
    // Cross rates name their assets by number, and these entries turn the numbers into names: 1 is
    // EUR, 2 is USD, 3 is JPY. The ids 97, 98 and 99 used further down are left out on purpose.
    env_->data->assetTypeDictionary.setValue(eur, 1);
    env_->data->assetTypeDictionary.setValue(usd, 2);
    env_->data->assetTypeDictionary.setValue(jpy, 3);
    auto listener = std::make_shared<RecordingListener>();
    liveBox_->subscribeTrades(SymbolID(1, 500), std::nullopt, listener);
    liveBox_->subscribeLevel2(SymbolID(1, 500), listener);
    liveBox_->changeSubscription(SymbolID(1, 500), std::nullopt, false, KXSubscriptionType::idbm, listener,
                                 true);
    // Trades, level 2 and day prices are answered; this node refuses level 2.
    ASSERT_TRUE(eventually([&] { return forward_->responses().size() == 3; }));
    bool level2Refused = false;
    // Looks for the level 2 answer by its type, so the test does not depend on the order in which
    // the three answers arrive.
    for (const auto& response : forward_->responses()) {
        if (response->group.at(0).subscriptionType == KXSubscriptionType::quoteLevel2)
            level2Refused = response->group.at(0).status == KXSubscriptionStatus::level2Denied;
    }
    EXPECT_TRUE(level2Refused);
    // A refused request must not leave a subscriber behind on the node.
    EXPECT_TRUE(sim_->quoteSubscribers(kQuoteRoute, 500, QuoteFeed::kLevel2).empty());

    // Published as soon as the answers are in, since the node sends to connections that hold a
    // subscription of the given kind.
    sim_->publishMarketData(kQuoteRoute, 500, QuoteFeed::kTrades,
                            QuoteFeed::trade(kQuoteRoute, 500, 1.25, 3, 1));
    sim_->publishMarketData(kQuoteRoute, 500, 32,
                            QuoteFeed::dayPrices(kQuoteRoute, 500, 1, 1.0, 1.5, 0.9, 1.2, 7));
    // Depth is sent as if subscribed; the store keeps it for its level 2 listener.
    sim_->publishMarketData(
        kQuoteRoute, 500, QuoteFeed::kTrades,
        QuoteFeed::level2Package(kQuoteRoute, 500, false,
                                 {{1, "q1", 1.1, 5.0, 1, false, std::nullopt, std::nullopt},
                                  {2, "q2", 1.3, 4.0, 1, false, std::nullopt, std::nullopt}}));
    // Groups naming an asset this session doesn't know (either side, first,
    // between and last) are skipped one by one; every other rate is stored.
    sim_->publishToQuoteSubscribers(
        QuoteFeed::crossRates({{0.5, 99, 2}, {1.1, 1, 2}, {2.0, 1, 99}, {150.0, 2, 3}, {4.0, 98, 97}}));
    // Waits for results of all three messages: the trade, both depth entries and the quote that
    // the day prices produce.
    ASSERT_TRUE(eventually([&] {
        std::lock_guard lock(listener->mutex);
        return !listener->newTrades.empty() && listener->changes.size() >= 2 &&
               listener->newQuotes.size() >= 1;
    }));
    std::lock_guard lock(listener->mutex);
    EXPECT_DOUBLE_EQ(listener->newTrades.back()->tradePrice, 1.25);
    EXPECT_EQ(listener->changes[0]->quoteID, "q1");
    // The package lists q1 at 1.1 with a leading 1 and q2 at 1.3 with a leading 2; the second must
    // come out as an ask.
    EXPECT_EQ(listener->changes[1]->side, Level2QuoteSide::ask);
    // Day prices reach the listener as a new quote, whose high is the 1.5 sent above.
    EXPECT_DOUBLE_EQ(listener->newQuotes.back()->highTrade, 1.5);
    // The rates were published last and are not part of the wait above, so the first lookup polls.
    // The other pairs came in the same message.
    ASSERT_TRUE(eventually([&] { return liveBox_->crossRate("USD", "JPY") == 150.0; }));
    EXPECT_DOUBLE_EQ(liveBox_->crossRate("EUR", "USD"), 1.1);
    // Nothing was sent for this direction; the store inverts the EUR to USD rate, giving 1 / 1.1,
    // about 0.909.
    EXPECT_DOUBLE_EQ(liveBox_->crossRate("USD", "EUR"), 1.0 / 1.1);
    EXPECT_DOUBLE_EQ(liveBox_->crossRate("JPY", "USD"), 1.0 / 150.0);
    // EUR to JPY could be worked out through USD as 1.1 * 150 = 165, but the store does not chain
    // rates and answers NaN for a pair it was given in neither direction.
    EXPECT_TRUE(std::isnan(liveBox_->crossRate("EUR", "JPY")));
}

// Drives the feed directly, with no sockets or store: requests go in with a connection number,
// here 7 and 8, and the replies and quotes come back as values.
TEST(QuoteFeed, SubscriptionsAnswersAndTheRandomWalk) {
    sim::QuoteSettings settings;
    // One instrument with a bid of 2.0, an ask of 2.1 and a walk step of 0.01; the checks on the
    // walk below rest on these numbers.
    settings.instruments = {sim::QuoteInstrument{kQuoteRoute, 500, 2.0, 2.1, 0.01}};
    settings.level2Denied = true;
    QuoteFeed feed(settings);
    const MessageBuilder builder;
    auto request = [&](SubscriptionAction action, KXSubscriptionType type, std::int64_t id) {
        return builder.subscribe(action, type, SymbolID(kQuoteRoute, 500), std::nullopt, id);
    };
    auto out =
        feed.handleSubscribe(7, *request(SubscriptionAction::subscribe, KXSubscriptionType::quoteLevel1, 41));
    ASSERT_EQ(out.replies.size(), 1u);
    // The reply carries the id of its request, which lets a client match the two.
    EXPECT_EQ(getInt32(*out.replies[0], FieldID::requestId), 41);
    out =
        feed.handleSubscribe(7, *request(SubscriptionAction::subscribe, KXSubscriptionType::quoteLevel2, 42));
    ASSERT_EQ(out.replies.size(), 1u);
    const auto* groups = out.replies[0]->groupsForType(GroupType::fieldSubscribe);
    ASSERT_TRUE(groups && groups->size() == 1u);
    // A refusal is a reply too: the group has error code 4, and the connection is not added to the
    // level 2 subscribers.
    EXPECT_EQ(getInt16(*groups->front(), FieldID::errorCode), 4);
    EXPECT_EQ(feed.subscribers(kQuoteRoute, 500, QuoteFeed::kLevel1), std::vector<std::uint64_t>{7});
    EXPECT_TRUE(feed.subscribers(kQuoteRoute, 500, QuoteFeed::kLevel2).empty());

    // One subscribed connection and one instrument give a single quote, paired with the number of
    // the connection it is meant for.
    const auto step = feed.randomWalk(1);
    ASSERT_EQ(step.size(), 1u);
    EXPECT_EQ(step[0].first, 7u);
    // A missing bid would read as 0 and fail the next check, being far from 2.0.
    const double bid = getDouble(*step[0].second, FieldID::bid).value_or(0);
    // One step moves the bid by at most 0.01, so it lies between 1.99 and 2.01; the extra digits
    // leave room for rounding.
    EXPECT_NEAR(bid, 2.0, 0.0100001);
    // Both sides move together, so the spread stays at 2.1 - 2.0 = 0.1.
    EXPECT_NEAR(getDouble(*step[0].second, FieldID::ask).value_or(0) - bid, 0.1, 1e-9);

    // An unsubscribe takes the instrument out of the walk; so does a closed connection.
    out = feed.handleSubscribe(
        7, *request(SubscriptionAction::unsubscribe, KXSubscriptionType::quoteLevel1, 43));
    // Unlike a subscribe, an unsubscribe gets no reply.
    EXPECT_TRUE(out.replies.empty());
    EXPECT_TRUE(feed.randomWalk(2).empty());
    feed.handleSubscribe(8, *request(SubscriptionAction::subscribe, KXSubscriptionType::quoteLevel1, 44));
    // Connection 8 never unsubscribes; ending it must remove its subscription all the same.
    feed.connectionEnded(8);
    EXPECT_TRUE(feed.subscribedConnections().empty());
}

// Parses the "quotes" section from JSON text, first with valid values and then with two faults
// introduced one at a time.
TEST(QuoteFeed, TheScenarioKeyOfTheQuoteNode) {
    nlohmann::json json;
    json["quotes"] = {
        {"instruments", {{{"route", kQuoteRoute}, {"tradableId", 500}, {"bid", 2.0}, {"ask", 2.1}}}},
        {"randomWalkMilliseconds", 20}};
    const auto scenario = sim::parseScenario(json.dump(), "walk");
    ASSERT_EQ(scenario.quotes.randomWalkMilliseconds, 20);
    ASSERT_EQ(scenario.quotes.instruments.size(), 1u);
    EXPECT_DOUBLE_EQ(scenario.quotes.instruments[0].bid, 2.0);
    // A key the parser does not know is an error, so a misspelled setting in a scenario cannot go
    // unnoticed.
    json["quotes"]["often"] = true;
    EXPECT_THROW(sim::parseScenario(json.dump(), "walk"), sim::ScenarioError);
    // The unknown key has to go first; otherwise the next parse would throw because of it and say
    // nothing about the interval.
    json["quotes"].erase("often");
    // An interval of 0 is rejected when written out, although the key itself may be left out, as
    // the simulator fixture above does.
    json["quotes"]["randomWalkMilliseconds"] = 0;
    EXPECT_THROW(sim::parseScenario(json.dump(), "walk"), sim::ScenarioError);
}

} // namespace
} // namespace quantelo::test
