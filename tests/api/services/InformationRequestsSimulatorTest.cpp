// The IPO calendar, file, news and trading ideas end to end against the
// simulated platform: the IPO request goes to a trade node and its reply
// reaches the request's completion; a file request finds no entry point after
// the logon; the news route's feed fills from the quote node; the transfer's
// strategy and signals are stored.

#include "services/FileBox.h"
#include "services/FundamentalBox.h"
#include "services/NewsBox.h"
#include "services/TradingIdeasBox.h"

#include "cache/DataCache.h"
#include "cache/NewsEntry.h"
#include "cache/NewsFeed.h"
#include "cache/TradingSignal.h"
#include "cache/TradingStrategy.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "foundation/concurrency/Mutex.h"
#include "messages/ReplyMessages.h"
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

class InformationRequestsSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        SimulatorFixture::SetUp();
        startSimulator(test::scenario("demo.json"));
        composeSession(test::session());
        SimulatorFixture::logOn("demo", "information-requests-test");
    }

    void TearDown() override {
        SimulatorFixture::TearDown();
        main_->drain();
    }
};

TEST_F(InformationRequestsSimulatorTest, TheIPOCalendarArrivesAsItsListings) {
    const auto box = test::session().fundamentalBox();
    ASSERT_NE(box, nullptr);
    Mutex mutex;
    std::vector<FundamentalInfo> listings;
    std::atomic<int> calls{0};
    box->requestIPOs(7, 1797206400000, 1797465600000, [&](const std::vector<FundamentalInfo>& received) {
        MutexLock lock(mutex);
        listings = received;
        ++calls;
    });
    ASSERT_TRUE(waitFor([&] { return calls.load() > 0; }, 10s));

    MutexLock lock(mutex);
    EXPECT_EQ(calls.load(), 1);
    // Two offerings: the first on two routes, the second on none.
    ASSERT_EQ(listings.size(), 3u);
    EXPECT_EQ(listings[0].extName, "Nimbus Data Inc.");
    EXPECT_EQ(listings[0].routeID, 1);
    EXPECT_EQ(listings[0].firstDayChange, 12.4);
    EXPECT_EQ(listings[1].routeID, 2);
    EXPECT_EQ(listings[2].extName, "Voltway AG");
    EXPECT_EQ(listings[2].exchangeName, "XETRA");
    EXPECT_FALSE(listings[2].routeID.has_value());
    EXPECT_EQ(millisecondsSince1970(listings[2].listingDate), 1797418800000);
    EXPECT_EQ(box->pendingCompletions(), 0u);

    const auto request = sim_->waitForMessage(sim::MessageMatch::ofType(MessageID::IPOsRequest),
                                              test::patience(1s), sim::SimRole::tradeNode);
    ASSERT_TRUE(request);
    EXPECT_EQ(getInt32(*request->message, FieldID::userId), 7);
}

// The session retires the entry point once the cluster's nodes are known, so
// a file request after the logon has no connection to go on: nothing leaves
// and the completion waits, registered, for the box's lifetime.
TEST_F(InformationRequestsSimulatorTest, AFileRequestAfterTheLogonSendsNothing) {
    const auto box = test::session().fileBox();
    ASSERT_NE(box, nullptr);
    std::atomic<int> calls{0};
    box->requestFile("terms.txt", [&](const std::shared_ptr<const FileMessage>&) { ++calls; });
    EXPECT_FALSE(sim_->waitForMessage(sim::MessageMatch::ofType(MessageID::fileRequest),
                                      test::patience(300ms), sim::SimRole::entryPoint)
                     .has_value());
    EXPECT_EQ(calls.load(), 0);
    EXPECT_EQ(box->registeredCompletions(), 1u);
}

TEST_F(InformationRequestsSimulatorTest, TheNewsRouteFillsItsFeedFromTheQuoteNode) {
    const auto box = test::session().newsBox();
    const auto feed = [] {
        const auto feeds = test::session().dataCache()->newsFeedByRouteID.get();
        const auto found = feeds.find(2);
        return found == feeds.end() ? nullptr : found->second;
    };
    ASSERT_NE(feed(), nullptr) << "the news route got its feed";
    EXPECT_EQ(feed()->route()->name, "SIMQUOTES");
    // The quote connection may still be ending its own transfer: asked again
    // until its answers are in.
    ASSERT_TRUE(waitFor(
        [&] {
            if (feed()->allNews().size() == 2)
                return true;
            box->requestNews(dateFromMilliseconds(1797292800000), dateFromMilliseconds(1797379200000), 50);
            return false;
        },
        10s));

    const auto first = feed()->newsEntry(8001);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->theme, "Index futures edge higher at the open");
    EXPECT_EQ(first->source, "SIM Wire") << "kept from the subscription's item";
    const auto second = feed()->newsEntry(8002);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->link, "https://news.example/8002");
    EXPECT_EQ(second->content, "Volumes are light ahead of the holiday.");
    EXPECT_EQ(box->totalUnreadCount(), 2);

    const auto request = sim_->waitForMessage(sim::MessageMatch::ofType(MessageID::newsRequest),
                                              test::patience(1s), sim::SimRole::quoteNode);
    ASSERT_TRUE(request);
    EXPECT_EQ(getInt32(*request->message, FieldID::number), 50);
}

TEST_F(InformationRequestsSimulatorTest, TheTransfersStrategyAndSignalsAreStored) {
    const auto cache = test::session().dataCache();
    const auto strategies = cache->tradingStrategies.get();
    ASSERT_EQ(strategies.count(4), 1u);
    EXPECT_EQ(strategies.at(4)->analystFullName, "Ann Analyst");
    EXPECT_EQ(strategies.at(4)->compatyName, "Demo Ideas Ltd");

    const auto rebound = cache->tradingSignals.valueForKey(51).value_or(nullptr);
    const auto resistance = cache->tradingSignals.valueForKey(52).value_or(nullptr);
    ASSERT_NE(rebound, nullptr);
    ASSERT_NE(resistance, nullptr);
    EXPECT_EQ(rebound->symbolID(), SymbolID(1, 1001));
    EXPECT_EQ(rebound->strategyID(), 4);
    EXPECT_EQ(rebound->orderType, OrderType::limit);
    EXPECT_EQ(rebound->price, Decimal::fromString("1.082"));
    EXPECT_EQ(rebound->screenURL(), "https://ideas.example/eurusd.png");
    EXPECT_EQ(resistance->screenAddress(), "chart.png");
    EXPECT_FALSE(resistance->screenURL().has_value());
    EXPECT_EQ(test::session().tradingIdeasBox()->notSeenCount(), 1u);
}

} // namespace
} // namespace quantelo
