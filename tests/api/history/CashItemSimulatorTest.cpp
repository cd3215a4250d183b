// A bar series end to end against the simulated platform: history from the
// history node (then from the disk cache), live bars from the quote node, and
// averages that follow them.

#include "cache/QuoteBox.h"
#include "cache/SubscriptionKey.h"
#include "history/loader/ChartHistoryLoader.h"
#include "history/series/CashItem.h"
#include "indicators/IndEMADataSource.h"
#include "indicators/IndSMADataSource.h"
#include "platform/SerialQueue.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "session/SessionBarSeries.h"
#include "session/SessionComposition.h"
#include "session/SessionHistoryLoading.h"
#include "support/HistorySimulatorFixture.h"
#include "support/Patience.h"
#include "support/TestPaths.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace quantelo {
namespace {

// Both constants name one instrument, which every series here and every simulator call in the live
// quote test must share. The fixture below makes it tradable with the literal 1001, and the tests
// that write their own records put them under the first instrument of demo.json, so a change of
// symbol has to reach those places too.
constexpr std::int32_t kSimSeriesRoute = 1;
constexpr std::int64_t kSimSeriesEurUsd = 1001;

// Records what a series reports so that the test thread can wait for it. Load outcomes sit behind
// a mutex and a condition variable because the test blocks on them; the bar counters are plain
// atomics because they are only polled.
class SimulatedSeriesOwner final : public CashItemDelegate {
public:
    void historyDidLoad(CashItem&, bool failed) override {
        std::lock_guard lock(mutex_);
        // Failed loads are stored as well, so a waiting test ends at once with a false answer
        // instead of running into the timeout.
        failures_.push_back(failed);
        changed_.notify_all();
    }
    void barsDidUpdate() override { ++updates; }
    void barDidOpen() override { ++opened; }

    // Waits for the n-th load; answers whether it succeeded.
    bool loadedWell(std::size_t n) {
        // Loads count from 1, and the n-th outcome is at index n - 1. On a timeout wait_for
        // returns false and the && never reaches the index, so a missing entry is not read. The
        // lock is still held while the entry is read.
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, test::patience(std::chrono::seconds(20)), [&] {
            return failures_.size() >= n;
        }) && !failures_[n - 1];
    }

    std::atomic<int> updates{0};
    std::atomic<int> opened{0};

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<bool> failures_;
};

class CashItemSimulatorTest : public test::HistorySimulatorFixture {
protected:
    // The base fixture has to be set up before startWithHistory can use it. The scenario is the
    // same for each test of this fixture, so it is started in SetUp.
    CashItemSimulatorTest() : HistorySimulatorFixture("bar-series-sim") {}

    void SetUp() override {
        HistorySimulatorFixture::SetUp();
        startWithHistory(
            test::scenario("demo.json",
                           [](nlohmann::ordered_json& json) { test::makeDemoTradable(json, 1001); }),
            "bar-series-test");
    }

    // Each call makes a new series with the same symbol, time frame and session. The live quote
    // test relies on this: its second series asks for just what the first one loaded.
    static std::shared_ptr<CashItem> fiveMinuteSeries() {
        const SymbolID symbol(kSimSeriesRoute, kSimSeriesEurUsd);
        return CashItem::make(TimeFrameInfo(symbol, 5, QuoteBarType::bid, nullptr), symbol, true,
                              makeCashItemEnvironment(test::session()));
    }

    // The three hours before the last full hour.
    static ReloadHistoryParams threeHours(const std::shared_ptr<CashItem>& series) {
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        // Integer division cuts the time down to the start of the hour. At 14:25 UTC this gives
        // 14:00, and the range below runs from 10:00 to 13:00, so it ends at least an hour before
        // any live quote.
        const std::int64_t hour = now / 3'600'000 * 3'600'000;
        ReloadHistoryParams params;
        params.symbolID = series->symbolID();
        params.timeFrameInfo = series->timeFrameInfo();
        params.fromTime = hour - 4 * 3'600'000;
        params.toTime = hour - 1 * 3'600'000;
        return params;
    }
};

// Bid ticks of the history node whose two sides differ in size: each tick
// bar of a bid series keeps both volumes.
class CashItemTickSimulatorTest : public test::HistorySimulatorFixture {
protected:
    // There is no SetUp here: each test starts the simulator itself, since its scenario holds
    // records whose times are worked out from the clock first.
    CashItemTickSimulatorTest() : HistorySimulatorFixture("tick-series-sim") {}
};

TEST_F(CashItemTickSimulatorTest, BidAndAskTicksOfDifferentSizesGiveBothVolumes) {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // Two hours before the start of the current hour: at 14:25 UTC the ticks begin at 12:00, well
    // in the past.
    const std::int64_t from = now / 3'600'000 * 3'600'000 - 2 * 3'600'000;
    startWithHistory(test::scenario("demo.json",
                                    [from](nlohmann::ordered_json& json) {
                                        // No live quotes: one could add a tick
                                        // before the bars are read.
                                        json["quotes"].erase("randomWalkMilliseconds");
                                        // The records must go to the instrument the series asks
                                        // for. The three ticks are one second apart with bid
                                        // volumes 3, 4, 5 and ask volumes 7, 8, 9; no value occurs
                                        // on both sides, so a swapped or copied side would show.
                                        auto& records = json["history"]["instruments"][0]["records"];
                                        for (int i = 0; i < 3; ++i)
                                            records.push_back({{"barsType", "bid"},
                                                               {"period", "tick"},
                                                               {"fields",
                                                                {{"timestamp", from + i * 1000},
                                                                 {"bid", 1.1000 + i * 0.0001},
                                                                 {"ask", 1.1002 + i * 0.0001},
                                                                 {"bidVolume", 3.0 + i},
                                                                 {"askVolume", 7.0 + i}}}});
                                    }),
                     "tick-series-test");
    const SymbolID symbol(kSimSeriesRoute, kSimSeriesEurUsd);
    const auto series = CashItem::make(TimeFrameInfo(symbol, 0, QuoteBarType::bid, nullptr), symbol, true,
                                       makeCashItemEnvironment(test::session()));
    const auto owner = std::make_shared<SimulatedSeriesOwner>();
    // The delegate is set before the reload, or the outcome of the load could be reported with
    // nobody listening.
    series->setDelegate(owner);
    ReloadHistoryParams params;
    params.symbolID = symbol;
    params.timeFrameInfo = series->timeFrameInfo();
    params.fromTime = from;
    // One minute is ample: the last tick is at from + 2000 ms.
    params.toTime = from + 60'000;
    series->reloadHistory(params);
    ASSERT_TRUE(owner->loadedWell(1));
    const auto bars = series->bars();
    ASSERT_EQ(bars.count(), 3);
    for (std::int64_t i = 0; i < 3; ++i) {
        EXPECT_EQ(bars.value(i, CashItemLevel::volumeIndex), 3.0 + static_cast<double>(i)) << i;
        EXPECT_EQ(bars.value(i, CashItemLevel::volumeAskIndex), 7.0 + static_cast<double>(i)) << i;
    }
}

// Minute bars of a spread (prices around zero) from the history node, one
// price of each bar but the first and the last beyond any a platform
// quotes: those bars are dropped, the others kept.
TEST_F(CashItemTickSimulatorTest, MinuteBarsPricedBeyondAnyPlatformsAreDropped) {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    const std::int64_t from = now / 3'600'000 * 3'600'000 - 2 * 3'600'000;
    // open, high, low, close
    const std::vector<std::array<double, 4>> bars = {
        {0.5, 1, -1, -0.5},   {2e15, 1, -1, 0.5},  {0.5, 2e15, -1, 0.5},
        {0.5, 1, -2e15, 0.5}, {0.5, 1, -1, -2e15}, {-0.5, 1, -1, 0.25},
    };
    startWithHistory(
        test::scenario("demo.json",
                       [&](nlohmann::ordered_json& json) {
                           // A live quote could add a bar of its own, and its close would then
                           // turn up in the list compared at the end.
                           json["quotes"].erase("randomWalkMilliseconds");
                           auto& records = json["history"]["instruments"][0]["records"];
                           // Bars are one minute apart in the order of the table. Rows 1 to 4
                           // carry 2e15 or -2e15 in the open, high, low and close in turn, so each
                           // of the four prices is tested alone. The fourth column goes out as
                           // previousClosePrice and is read back as the close of the same bar.
                           for (std::size_t i = 0; i < bars.size(); ++i)
                               records.push_back(
                                   {{"barsType", "bid"},
                                    {"period", "minute"},
                                    {"fields",
                                     {{"timestamp", from + static_cast<std::int64_t>(i) * 60'000},
                                      {"open", bars[i][0]},
                                      {"high", bars[i][1]},
                                      {"low", bars[i][2]},
                                      {"previousClosePrice", bars[i][3]},
                                      {"ticks", 4}}}});
                       }),
        "beyond-any-price-test");
    const SymbolID symbol(kSimSeriesRoute, kSimSeriesEurUsd);
    const auto series = CashItem::make(TimeFrameInfo(symbol, 1, QuoteBarType::bid, nullptr), symbol, true,
                                       makeCashItemEnvironment(test::session()));
    const auto owner = std::make_shared<SimulatedSeriesOwner>();
    series->setDelegate(owner);
    ReloadHistoryParams params;
    params.symbolID = symbol;
    params.timeFrameInfo = series->timeFrameInfo();
    params.fromTime = from;
    // Six bars give a range of six minutes, while the last bar starts at from + 5 minutes, so it
    // lies inside.
    params.toTime = from + static_cast<std::int64_t>(bars.size()) * 60'000;
    series->reloadHistory(params);
    ASSERT_TRUE(owner->loadedWell(1));
    const auto loaded = series->bars();
    std::vector<double> closes;
    for (std::int64_t i = 0; i < loaded.count(); ++i)
        closes.push_back(loaded.bar(i).close);
    // One comparison covers number, order and identity of the bars. A wrongly kept row would add
    // 0.5 or -2e15, and a check that refused negative prices would lose the outer two.
    EXPECT_EQ(closes, (std::vector<double>{-0.5, 0.25}));
}

TEST_F(CashItemSimulatorTest, LoadsHistoryAndFollowsTheQuotes) {
    const auto owner = std::make_shared<SimulatedSeriesOwner>();
    auto series = fiveMinuteSeries();
    series->setDelegate(owner);
    // One range for both loads: taken again, it would move on at the turn
    // of an hour between them.
    const ReloadHistoryParams range = threeHours(series);
    series->reloadHistory(range);
    ASSERT_TRUE(owner->loadedWell(1));
    // Baseline for the rest of the test: live bars are counted against it, and so is the second
    // load. Three hours hold 36 bars of five minutes, so the limit of 30 leaves room for six
    // missing ones.
    const auto loaded = series->bars();
    // Three hours of five-minute bars.
    ASSERT_GE(loaded.count(), 30);
    for (std::int64_t i = 0; i < loaded.count(); ++i)
        EXPECT_EQ(loaded.bar(i).rightTimeTicks - loaded.bar(i).leftTimeTicks, 5 * 60'000) << i;
    // Kept to be compared after the second load: an unchanged number shows that no further history
    // was requested.
    const auto requests = receivedCount(MessageID::historyFilesRequest);
    EXPECT_GE(requests, 1u);

    // Both averages are made after the load, so they have to cover bars that are already there as
    // well as follow those still to come.
    const auto sma = IndSMADataSource::make(series, true, 3, EPriceType::close, -1);
    const auto ema = IndEMADataSource::make(series, true, 3, EPriceType::close, -1);
    EXPECT_EQ(sma->output()->count(), loaded.count());

    // Live quotes: the first opens a bar now, the next ones update it.
    ASSERT_TRUE(
        waitFor([&] { return !sim_->quoteSubscribers(kSimSeriesRoute, kSimSeriesEurUsd, 1).empty(); }));
    // Sent only once the simulator has a subscriber, as an earlier quote might not reach the
    // series. The loaded range ended at least an hour ago, so this quote belongs to a new bar.
    sim_->setQuote(kSimSeriesRoute, kSimSeriesEurUsd, 1.2000, 1.2002);
    ASSERT_TRUE(waitFor([&] { return owner->opened.load() >= 1; }));
    // The first quote had a bid of 1.2000, so a high of 1.2001 or more in the last bar can come
    // only from this burst.
    sim_->quoteBurst(kSimSeriesRoute, kSimSeriesEurUsd, 5, 1.2001, 0.0001, 0.0002);
    // Waits for the burst itself in the last bar: its updates may all have
    // arrived before a count taken here.
    ASSERT_TRUE(waitFor([&] {
        // Count and last bar are read from one copy, so they belong together even if quotes are
        // still arriving.
        const auto bars = series->bars();
        return bars.count() > loaded.count() && bars.bar(bars.count() - 1).high >= 1.2001;
    }));
    // The empty task is a barrier: work the series took on before it should be finished before the
    // bars and averages are compared.
    series->perform([] {});
    // At least one bar more, not exactly one: a five-minute boundary may pass during the test and
    // open another.
    const auto live = series->bars();
    ASSERT_GE(live.count(), loaded.count() + 1);
    EXPECT_GE(live.bar(live.count() - 1).high, 1.2001);
    EXPECT_EQ(sma->output()->count(), live.count());
    EXPECT_EQ(ema->output()->count(), live.count());
    EXPECT_FALSE(std::isnan(*sma->output()->last()));

    // Another series of the same range reads it from the disk cache.
    const auto again = fiveMinuteSeries();
    // An owner of its own, so that load 1 means the first load of this series and not the earlier
    // one.
    const auto secondOwner = std::make_shared<SimulatedSeriesOwner>();
    again->setDelegate(secondOwner);
    again->reloadHistory(range);
    ASSERT_TRUE(secondOwner->loadedWell(1));
    EXPECT_EQ(again->bars().count(), loaded.count());
    EXPECT_EQ(receivedCount(MessageID::historyFilesRequest), requests);

    // Released: the quote store lets go of its listener.
    const auto level1Listeners = [] {
        std::size_t count = 0;
        // The listeners are counted on the trade queue, and sync returns only when the task has
        // run, so count is set before it is returned.
        test::session().queues().tradeQueue().sync([&] {
            count = test::session().quoteBox().listenerCount(
                SubscriptionKey{SymbolID(kSimSeriesRoute, kSimSeriesEurUsd), std::nullopt, 1});
        });
        return count;
    };
    // Both series listen (beside the session's own symbol quotes).
    const auto listening = level1Listeners();
    // The session may hold listeners of its own, so only the difference after the release is
    // checked, not a fixed number.
    ASSERT_GE(listening, 2u);
    // Both averages are still in scope when the series is released, so expiry also shows that they
    // do not keep it alive.
    const std::weak_ptr<CashItem> weak = series;
    series.reset();
    ASSERT_TRUE(waitFor([&] { return weak.expired(); }));
    // Read only after the series has expired, so a bar opened shortly before is not taken for a
    // late one. The owner is still held by the test and would count any stray call.
    const auto opened = owner->opened.load();
    sim_->quoteBurst(kSimSeriesRoute, kSimSeriesEurUsd, 5, 1.3001, 0.0001, 0.0002);
    // The two barriers let the burst pass through the remaining series and the trade queue before
    // the counter is compared; without them the check could pass too early.
    again->perform([] {});
    test::session().queues().tradeQueue().sync([] {});
    EXPECT_EQ(owner->opened.load(), opened);
    // Exactly one listener fewer: the second series must keep its own. The count is polled, as the
    // removal may come later than the release.
    EXPECT_TRUE(waitFor([&] { return level1Listeners() == listening - 1; }));
}

} // namespace
} // namespace quantelo
