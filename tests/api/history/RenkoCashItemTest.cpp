// Renko series: bricks of the close and high-low styles, tick totals, the
// forming brick, the rebuild after every load with its limit, the countdown
// label and the calculators that read the bricks like bars.

#include "history/series/RenkoCashItem.h"
#include "history/Periods.h"
#include "history/bars/BarRecords.h"
#include "history/bars/BaseIntervalHolder.h"
#include "history/bars/LoadedHistory.h"
#include "history/series/MakeCashItem.h"
#include "indicators/IndSMADataSource.h"
#include "platform/BackgroundRelease.h"
#include "platform/SerialQueue.h"
#include "support/Patience.h"
#include "support/SymbolBuilder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

// Times are in milliseconds, so a one-minute bar spans 60'000.
constexpr std::int64_t kRenkoMinute = 60'000;
constexpr std::int64_t kRenkoHour = 60 * kRenkoMinute;
// The integer division drops the part of a day, so this is a UTC midnight: 1'800'000'000'000 /
// 86'400'000 gives 20833, and multiplying back gives 1'799'971'200'000. Minutes added to it read
// as a time of day.
constexpr std::int64_t kRenkoDay0 = 1'800'000'000'000 / 86'400'000 * 86'400'000;
// The present of every series here.
constexpr std::int64_t kRenkoNow = kRenkoDay0 + 10 * kRenkoHour + 2 * kRenkoMinute;

// Builds the aggregation key with its seven fields in order, joined by "$". The fifth, the wicks,
// is fixed to false. std::to_string writes six decimals, so a size of 10 becomes "10.000000", and
// the key's parser has to accept that form as well as "10.0".
std::string renkoKey(double size, int style = 0, double extension = 100, double inversion = 100,
                     bool currentBar = false, bool boxOnBreak = false) {
    return std::to_string(size) + "$" + std::to_string(style) + "$" + std::to_string(extension) + "$" +
           std::to_string(inversion) + "$false$" + (currentBar ? "true" : "false") + "$" +
           (boxOnBreak ? "true" : "false");
}

// The session a Renko series sees: one symbol, loads that the test answers,
// a fixed clock and a quote delay.
class RenkoSession {
public:
    // With a tick of 0.01, a brick size of 10 in a key is 0.10 in price. Tests replace this
    // pointer to get a symbol without a tick size, or none at all.
    std::shared_ptr<SymbolInfo> symbol = test::SymbolBuilder().id(SymbolID(1, 7)).tickSize(0.01).shared();
    std::atomic<std::int64_t> delayMinutes{0};
    // Where the series let go of their previous loads; none: on their own queue.
    std::shared_ptr<SerialQueue> releaseQueue;

    // The callbacks capture this session by pointer, so it has to outlive every series made with
    // the environment. The symbol and the delay are read at each call, while the release queue is
    // copied here: setting it later affects only environments made afterwards.
    std::shared_ptr<const CashItemEnvironment> environment() {
        auto environment = std::make_shared<CashItemEnvironment>();
        environment->symbol = [this](const SymbolID&) { return std::shared_ptr<const SymbolInfo>(symbol); };
        environment->hasServer = [] { return true; };
        // Periods 0 and 1 pass, which are the tick and one-minute series that these tests make.
        environment->supportsPeriod = [](std::int64_t period) { return period < 2; };
        // No history is fetched: the parameters are stored for request() and the test supplies the
        // bars itself through historyLoaded(). The returned pointer is a placeholder that is
        // merely not null.
        environment->startHistoryLoad = [this](const ReloadHistoryParams& params,
                                               std::weak_ptr<CashItem>) -> std::shared_ptr<void> {
            std::lock_guard lock(mutex_);
            requests_.push_back(params);
            changed_.notify_all();
            return std::make_shared<int>(0);
        };
        environment->quoteDelayMinutes = [this](const SymbolID&) { return delayMinutes.load(); };
        environment->now = [] { return kRenkoNow; };
        environment->releaseQueue = releaseQueue;
        return environment;
    }

    // Waits until the request with index n has arrived, since a load may be started from another
    // thread. On a timeout the expectation fails, and default parameters come back instead of an
    // access past the end.
    ReloadHistoryParams request(std::size_t n) {
        std::unique_lock lock(mutex_);
        EXPECT_TRUE(changed_.wait_for(lock, test::patience(std::chrono::seconds(10)),
                                      [&] { return requests_.size() > n; }));
        return requests_.size() > n ? requests_[n] : ReloadHistoryParams{};
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<ReloadHistoryParams> requests_;
};

// One owner serves all series of a test, so its counts run across them. The load count is guarded
// by the mutex for the wait, while the opened count is atomic and can be read without it.
class RenkoOwner final : public CashItemDelegate {
public:
    void historyDidLoad(CashItem&, bool) override {
        std::lock_guard lock(mutex_);
        ++loads_;
        changed_.notify_all();
    }
    void barsDidUpdate() override {}
    void barDidOpen() override { ++opened; }

    // Takes the total number of loads since the owner was made, not the number still to come. A
    // load that finished before this call is counted, so the wait cannot miss it.
    void waitForLoads(int n) {
        std::unique_lock lock(mutex_);
        EXPECT_TRUE(
            changed_.wait_for(lock, test::patience(std::chrono::seconds(30)), [&] { return loads_ >= n; }));
    }

    std::atomic<int> opened{0};

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int loads_ = 0;
};

// Counts what a series tells a calculator.
class CountingCalculator final : public SeriesIndicator {
public:
    void build() override { ++builds; }
    void addNewBar() override { ++added; }
    void calculate(std::int64_t) override { ++calculated; }
    bool readyForNewBars() const override { return true; }

    int builds = 0;
    int added = 0;
    int calculated = 0;
};

// Every bar lasts one minute and counts as one tick, also where a test uses it as a single tick.
// The volume defaults to 1, so sums of volume and of ticks can be told apart only when a test
// passes its own volume.
std::shared_ptr<BaseInterval> renkoBar(std::int64_t left, double open, double high, double low, double close,
                                       double volume = 1) {
    auto bar = BaseInterval::withRange(left, left + kRenkoMinute, 1);
    bar->open = open;
    bar->high = high;
    bar->low = low;
    bar->close = close;
    bar->volume = volume;
    bar->ticks = 1;
    return bar;
}

// A flat bar: with all four prices equal, its midpoint is its close and it has no range of its own
// to make bricks from.
std::shared_ptr<BaseInterval> renkoClose(std::int64_t minute, double close) {
    return renkoBar(kRenkoDay0 + minute * kRenkoMinute, close, close, close, close);
}

// Copies the values of the bars into records, so the series never holds the objects that the test
// passed in. Checks after a load therefore compare times and prices, not pointers.
std::shared_ptr<const LoadedHistory> renkoHistory(const std::vector<std::shared_ptr<BaseInterval>>& bars) {
    BarRecords records;
    for (const auto& bar : bars)
        records.append(*bar);
    return std::make_shared<const LoadedHistory>(LoadedHistory::oneSide(std::move(records), false));
}

// A copy of the values, which stays as it was when the series later replaces or drops the bar.
struct Brick {
    double open;
    double close;
    std::int64_t left;
};

class RenkoCashItemTest : public ::testing::Test {
protected:
    RenkoSession& session() { return session_; }

    // Goes through the factory, so each test also covers the choice of the class. The check is an
    // EXPECT because an ASSERT cannot be used in a function that returns a value; a wrong class
    // gives a null pointer to the caller.
    std::shared_ptr<RenkoCashItem> makeRenko(const std::string& key, std::int64_t period = 1) {
        auto series = makeCashItem(TimeFrameInfo::makeWithAggregation(
                                       SymbolID(1, 7), period, QuoteBarType::bid, ChartDataType::renko, key),
                                   SymbolID(1, 7), true, session_.environment());
        series->setDelegate(owner_);
        // Held weakly, so that the fixture does not itself keep the series alive while TearDown()
        // waits for it to go.
        made_.push_back(series);
        auto renko = std::dynamic_pointer_cast<RenkoCashItem>(series);
        EXPECT_TRUE(renko);
        return renko;
    }
    // Work still queued may hold a series after the test body has dropped its pointers, and the
    // series' environment points into session_. Waiting here, before the fixture's members are
    // destroyed, keeps those callbacks valid. Each series gets up to 1000 waits of 5 ms, about
    // five seconds.
    void TearDown() override {
        for (const auto& weak : made_) {
            for (int i = 0; i < 1000 && !weak.expired(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // A finished base bar as a load hands it over.
    static void feed(RenkoCashItem& series, const std::shared_ptr<BaseInterval>& bar) {
        series.trackBaseBar(bar);
        series.aggregateBar(bar);
    }
    // Lists completed and forming bricks alike, oldest first.
    static std::vector<Brick> bricksOf(const CashItem& series) {
        std::vector<Brick> bricks;
        for (const auto& bar : series.nonEmptyCashArray().array())
            bricks.push_back({bar->open, bar->close, bar->leftTimeTicks});
        return bricks;
    }
    // Loads the bars as the answer of the series' next load.
    void load(const std::shared_ptr<CashItem>& series, const std::vector<std::shared_ptr<BaseInterval>>& bars,
              std::int64_t from = kRenkoDay0, bool forceReload = false) {
        ReloadHistoryParams params;
        params.symbolID = series->symbolID();
        params.timeFrameInfo = series->timeFrameInfo();
        params.fromTime = from;
        params.toTime = kRenkoNow;
        params.forceReload = forceReload;
        // Must precede historyLoaded(): the request that is answered below exists only once this
        // has asked for it.
        series->reloadHistory(params);
        series->historyLoaded(renkoHistory(bars), session_.request(requests_++), std::nullopt, -1, false);
        owner_->waitForLoads(++loads_);
    }

    RenkoSession session_;
    std::shared_ptr<RenkoOwner> owner_ = std::make_shared<RenkoOwner>();
    std::vector<std::weak_ptr<CashItem>> made_;
    std::size_t requests_ = 0;
    int loads_ = 0;
};

TEST_F(RenkoCashItemTest, CloseBricksNeedTheFullDistanceToContinueOrReverse) {
    struct Step {
        double close;
        std::size_t bricks;
        double open;
        double closeOfLast;
    };
    const Step steps[] = {
        {100.09, 0, 0, 0},           // nine ticks: none
        {100.10, 1, 100.00, 100.10}, // one up brick from the seed
        {99.95, 1, 100.00, 100.10},  // a reversal needs ten ticks below the bottom
        {99.90, 2, 100.00, 99.90},   // one down brick
    };
    // Size 10 is 0.10 here. The first close only seeds the series; the steps then move the price
    // from 100.00 up, back and down.
    const auto series = makeRenko(renkoKey(10));
    // An ASSERT inside the lambda leaves the lambda, not the test.
    series->perform([&] {
        feed(*series, renkoClose(0, 100.00));
        ASSERT_TRUE(series->firstRenkoBar());
        EXPECT_EQ(series->count(), 0);
        std::int64_t minute = 1;
        for (const auto& step : steps) {
            SCOPED_TRACE(step.close);
            feed(*series, renkoClose(minute++, step.close));
            const auto bricks = bricksOf(*series);
            ASSERT_EQ(bricks.size(), step.bricks);
            if (!bricks.empty()) {
                // A reversing brick starts at the far end of the last one. After 100.00 to 100.10
                // the down brick opens at 100.00 and closes at 99.90, so a full turn takes 20
                // ticks from the last close.
                EXPECT_NEAR(bricks.back().open, step.open, 1e-9);
                EXPECT_NEAR(bricks.back().close, step.closeOfLast, 1e-9);
            }
        }
        EXPECT_EQ(series->prevTrend(), RenkoTrend::down);
    });
}

// Also covers the times that several bricks of one base bar receive, since they cannot all start
// when the bar does.
TEST_F(RenkoCashItemTest, OneBarMakesConsecutiveBricksAndTheStylesShiftThem) {
    struct Case {
        const char* what;
        std::string key;
        std::vector<double> closes;
        std::vector<std::pair<double, double>> bricks;
    };
    // In the first case the move from 100.10 to 100.45 holds three bricks of ten ticks; the five
    // ticks left over make none. With box on break, the price must pass the edge by one tick, yet
    // the brick made still ends at the edge, 100.10.
    const Case cases[] = {
        {"35 ticks above the top: three bricks",
         renkoKey(10),
         {100.00, 100.10, 100.45},
         {{100.00, 100.10}, {100.10, 100.20}, {100.20, 100.30}, {100.30, 100.40}}},
        {"box on break: eleven ticks, height ten",
         renkoKey(10, 0, 100, 100, false, true),
         {100.00, 100.10, 100.11},
         {{100.00, 100.10}}},
        {"box on break: ten ticks are no break",
         renkoKey(10, 0, 100, 100, false, true),
         {100.00, 100.10},
         {}},
        // dE 5: a first brick shifted back by five, then five ticks make the next.
        {"advanced 10/50/100",
         renkoKey(10, 2, 50, 100),
         {100.00, 100.10, 100.10},
         {{99.95, 100.05}, {100.00, 100.10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new series for each case, as the seed and the trend of one would change the bricks of
        // the next.
        const auto series = makeRenko(c.key);
        series->perform([&] {
            for (std::size_t i = 0; i < c.closes.size(); ++i)
                feed(*series, renkoClose(static_cast<std::int64_t>(i), c.closes[i]));
            const auto bricks = bricksOf(*series);
            // Has to stop on a difference, because the loop below indexes the expected bricks by
            // the count of the real ones.
            ASSERT_EQ(bricks.size(), c.bricks.size());
            for (std::size_t i = 0; i < bricks.size(); ++i) {
                EXPECT_NEAR(bricks[i].open, c.bricks[i].first, 1e-9) << i;
                EXPECT_NEAR(bricks[i].close, c.bricks[i].second, 1e-9) << i;
            }
        });
    }
    // The three bricks of one bar follow each other by one millisecond.
    const auto series = makeRenko(renkoKey(10));
    series->perform([&] {
        feed(*series, renkoClose(0, 100.00));
        feed(*series, renkoClose(1, 100.10));
        feed(*series, renkoClose(2, 100.45));
        const auto bricks = bricksOf(*series);
        ASSERT_EQ(bricks.size(), 4u);
        const auto t = kRenkoDay0 + 2 * kRenkoMinute;
        EXPECT_EQ(bricks[1].left, t);
        EXPECT_EQ(bricks[2].left, t + 1);
        EXPECT_EQ(bricks[3].left, t + 2);
        // The last brick is one millisecond wide too; it does not stretch to the end of its base
        // bar, a minute after t.
        EXPECT_EQ(series->nonEmptyCashArray().bar(3).rightTimeTicks, t + 3);
    });
}

// The keys give percentages, the series works with whole ticks. A delta is the size less the
// rounded share: 50 percent of 10 is 5, leaving 5; 50 percent of 5 is 2.5, rounded to 3, leaving
// 2. A share of 100 percent leaves 0, and a share of 0 percent is held at size less one, here 9.
TEST_F(RenkoCashItemTest, DeltasOfTheAdvancedStylesAndTheLeastSize) {
    struct Case {
        std::string key;
        double size;
        double extension;
        double inversion;
    };
    const Case cases[] = {
        {renkoKey(10, 2, 50, 100), 10, 5, 0},
        {renkoKey(10, 3, 100, 0), 10, 0, 9}, // never the whole size
        {renkoKey(5, 2, 50, 100), 5, 2, 0},  // 2.5 rounds away from zero
        {renkoKey(10, 0, 50, 0), 10, 0, 0},  // classic styles do not shift
        {renkoKey(0), 1, 0, 0},              // no size makes no brick: one tick
        {renkoKey(-3), 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const auto series = makeRenko(c.key);
        series->perform([&] {
            EXPECT_EQ(series->aggregationMode().size, c.size);
            EXPECT_EQ(series->deltaExtension(), c.extension);
            EXPECT_EQ(series->deltaInversion(), c.inversion);
            // This is 2 to the power 63, which a double holds exactly, so comparing for equality
            // works.
            EXPECT_EQ(series->dnWick(), 9223372036854775808.0);
        });
    }
    // Size one: each tick is a brick, not an endless row of equal ones.
    const auto series = makeRenko(renkoKey(0));
    // The size of 0 became one tick, so the three ticks from 100.00 to 100.03 are three bricks.
    series->perform([&] {
        feed(*series, renkoClose(0, 100.00));
        feed(*series, renkoClose(1, 100.03));
        EXPECT_EQ(series->count(), 3);
    });
}

// A bar can reach a brick on both sides, and its high and low do not tell which came first. The
// expected order follows the midpoint: when it rises, the low is taken as the earlier end,
// otherwise the high.
TEST_F(RenkoCashItemTest, HighLowBricksFollowTheMidpointOfTheBar) {
    struct Case {
        const char* what;
        std::shared_ptr<BaseInterval> bar;
        std::vector<bool> ups;
    };
    // The seed bar has its midpoint at 100.00. High 100.10 and low 99.90 give 100.00 again, so the
    // up brick comes first; high 100.12 and low 99.90 give 100.01, so the down brick does. The bar
    // without an open makes nothing, although it reaches 50 ticks each way.
    const Case cases[] = {
        {"midpoint unchanged: up bricks first",
         renkoBar(kRenkoDay0 + kRenkoMinute, 100, 100.10, 99.90, 100),
         {true, false}},
        {"midpoint rose: down bricks first",
         renkoBar(kRenkoDay0 + kRenkoMinute, 100.05, 100.12, 99.90, 100.05),
         {false, true}},
        {"no open: ignored", renkoBar(kRenkoDay0 + kRenkoMinute, 0, 100.50, 99.50, 100), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto series = makeRenko(renkoKey(10, 1));
        series->perform([&] {
            feed(*series, renkoClose(0, 100.00));
            feed(*series, c.bar);
            std::vector<bool> ups;
            for (const auto& brick : bricksOf(*series))
                ups.push_back(brick.open < brick.close);
            EXPECT_EQ(ups, c.ups);
        });
    }
    // A bar without a close seeds nothing either.
    const auto unseeded = makeRenko(renkoKey(10, 1));
    unseeded->perform([&] {
        feed(*unseeded, renkoBar(kRenkoDay0, 100, 100, 100, 0));
        EXPECT_FALSE(unseeded->firstRenkoBar());
    });

    // A live bar that opens makes the bricks of the bar before it, at its time.
    const auto live = makeRenko(renkoKey(10, 1));
    live->perform([&] {
        feed(*live, renkoClose(0, 100.00));
        const auto finished = renkoBar(kRenkoDay0 + kRenkoMinute, 100, 100.10, 100, 100.10);
        const auto opened = renkoBar(kRenkoDay0 + 2 * kRenkoMinute, 100.10, 100.10, 100.10, 100.10);
        // After both calls the finished bar is the previous one and the opened bar the latest,
        // which is the state that a live opening leaves. Neither goes through aggregateBar().
        live->trackBaseBar(finished);
        live->trackBaseBar(opened);
        live->buildHighLowBricks(*opened, 1, true);
        const auto bricks = bricksOf(*live);
        ASSERT_EQ(bricks.size(), 1u);
        // The time shows which bar made the brick: the opened bar also touches 100.10, but it
        // starts a minute later.
        EXPECT_EQ(bricks[0].left, kRenkoDay0 + kRenkoMinute);
        EXPECT_NEAR(bricks[0].close, 100.10, 1e-9);
    });

    // Advanced high-low (dE 5, dI 0): each delta comes from the last complete
    // brick, none before the first.
    const auto advanced = makeRenko(renkoKey(10, 3, 50, 100));
    advanced->perform([&] {
        feed(*advanced, renkoClose(0, 100.00));
        feed(*advanced, renkoBar(kRenkoDay0 + kRenkoMinute, 100, 100.10, 100, 100.10));
        feed(*advanced, renkoBar(kRenkoDay0 + 2 * kRenkoMinute, 100.10, 100.15, 100.10, 100.15));
        const auto bricks = bricksOf(*advanced);
        ASSERT_EQ(bricks.size(), 2u);
        EXPECT_NEAR(bricks[0].open, 100.00, 1e-9);
        EXPECT_NEAR(bricks[0].close, 100.10, 1e-9);
        // The high of 100.15 is just five ticks above the last top. With the extension delta of 5
        // that is enough, and the brick keeps its height of ten by opening inside the last one, at
        // 100.05.
        EXPECT_NEAR(bricks[1].open, 100.05, 1e-9);
        EXPECT_NEAR(bricks[1].close, 100.15, 1e-9);
    });
}

TEST_F(RenkoCashItemTest, TickBricksCarryTheirTicksAndAlwaysForm) {
    const auto series = makeRenko(renkoKey(10), 0);
    series->perform([&] {
        // The key says false for the forming brick; a series of period 0 turns it on regardless.
        EXPECT_TRUE(series->aggregationMode().buildCurrentBar);
        const auto tick = [](std::int64_t ms, double price, double volume) {
            return renkoBar(kRenkoDay0 + ms, price, price, price, price, volume);
        };
        feed(*series, tick(0, 100.00, 1));
        feed(*series, tick(1, 100.05, 2));
        feed(*series, tick(2, 100.10, 3));
        ASSERT_EQ(series->count(), 1);
        // The seed's tick counts as well: volumes 1, 2 and 3 make 6, from three ticks.
        EXPECT_EQ(series->barAt(0)->volume, 6);
        EXPECT_EQ(series->barAt(0)->ticks, 3);
        // Live: the forming brick follows the tick although the setting is off.
        const auto live = tick(3, 100.14, 4);
        series->trackBaseBar(live);
        series->buildCloseBricks(*live, 1, true);
        ASSERT_EQ(series->count(), 2);
        // The complete flag belongs to the derived type, so the bar has to be cast before it can
        // be read.
        const auto* forming = dynamic_cast<const AggregationBaseInterval*>(series->barAt(1).get());
        ASSERT_TRUE(forming);
        EXPECT_FALSE(forming->complete);
        EXPECT_NEAR(forming->close, 100.14, 1e-9);
        // The next brick takes the forming one's place with the ticks since the last.
        const auto next = tick(4, 100.20, 5);
        series->trackBaseBar(next);
        series->buildCloseBricks(*next, 1, true);
        // At least two, because a new forming brick may already stand after the completed one.
        ASSERT_GE(series->count(), 2);
        const auto& made = *series->barAt(1);
        EXPECT_NEAR(made.close, 100.20, 1e-9);
        // Volumes 4 and 5: the tick that shaped the forming brick is carried over, while the six
        // units of the first brick are not counted again.
        EXPECT_EQ(made.volume, 9);
        EXPECT_EQ(made.ticks, 2);
        EXPECT_TRUE(dynamic_cast<const AggregationBaseInterval&>(made).complete);
    });
}

TEST_F(RenkoCashItemTest, EveryLoadRebuildsTheBricksFromItsBaseBars) {
    const auto series = makeRenko(renkoKey(10));
    std::vector<std::shared_ptr<BaseInterval>> rising;
    // The closes lie one brick apart, from 100.00 to 100.90. The first is the seed, and each of
    // the other nine completes a brick.
    for (int i = 0; i < 10; ++i)
        rising.push_back(renkoClose(30 + i, 100.00 + 0.10 * i));
    load(series, rising, kRenkoDay0 + 30 * kRenkoMinute);
    series->perform([&] {
        EXPECT_EQ(series->count(), 9);
        ASSERT_TRUE(series->lastBar());
        // lastBar() is the latest base bar and not a brick, and aggregationNonEmptyCashArray()
        // holds the base bars, while count() counts bricks.
        EXPECT_EQ(series->lastBar()->leftTimeTicks, kRenkoDay0 + 39 * kRenkoMinute);
        EXPECT_EQ(series->aggregationNonEmptyCashArray().count(), 10);
    });
    // Older history: the bricks are built again over all 20 base bars, not
    // added to the first ones nor mixed with them.
    std::vector<std::shared_ptr<BaseInterval>> flat;
    for (int i = 0; i < 10; ++i)
        flat.push_back(renkoClose(i, 100.00));
    load(series, flat);
    series->perform([&] {
        EXPECT_EQ(series->aggregationNonEmptyCashArray().count(), 20);
        const auto bricks = bricksOf(*series);
        ASSERT_EQ(bricks.size(), 9u);
        // The seed is now minute 0, at the same 100.00. Nothing moves until minute 31, so the nine
        // bricks are those of the first load; adding to the old ones would have given more.
        EXPECT_EQ(bricks.front().left, kRenkoDay0 + 31 * kRenkoMinute);
        EXPECT_NEAR(bricks.back().close, 100.90, 1e-9);
    });
}

// A rebuild hands the previous load's base bars to the release queue its
// environment gives, so that the series' queue never waits for a million
// records to go (without one they go on the series' queue); the previous
// bricks go at once, before the new ones take their memory.
TEST_F(RenkoCashItemTest, ARebuildLetsGoOfThePreviousLoadOnTheGivenReleaseQueue) {
    for (const bool given : {true, false}) {
        SCOPED_TRACE(given ? "release queue given" : "no release queue");
        // Set before the series is made, since environment() copies the pointer.
        session().releaseQueue = given ? makeBackgroundReleaseQueue("test.release.queue") : nullptr;
        const auto series = makeRenko(renkoKey(10));
        std::mutex mutex;
        std::vector<std::string> releasedOn;
        // The first base bar, which no tracking keeps: it goes with its load.
        const auto plain = renkoClose(0, 100.00);
        // The deleter notes the queue on which the bar is destroyed. It refers to the mutex and
        // the list, so both are declared before the bar and the series' load can drop it while
        // they exist.
        std::shared_ptr<BaseInterval> first(new BaseInterval(*plain), [&](BaseInterval* bar) {
            const char* label = SerialQueue::currentLabel();
            {
                std::lock_guard lock(mutex);
                releasedOn.emplace_back(label != nullptr ? label : "no queue");
            }
            delete bar;
        });
        std::weak_ptr<BaseInterval> oldBrick;
        series->perform([&] {
            BaseIntervalHolder holder(1);
            // The pointer is moved in so that the test keeps no reference of its own; otherwise
            // the bar would outlive the rebuild and the deleter would run elsewhere.
            holder.setArray({std::move(first), renkoClose(1, 100.10), renkoClose(2, 100.20)});
            series->setBars(std::move(holder));
            ASSERT_EQ(series->count(), 2);
            oldBrick = series->nonEmptyCashArray().array().front();
            BaseIntervalHolder next(1);
            next.setArray({renkoClose(5, 99.00), renkoClose(6, 99.00)});
            series->setBars(std::move(next));
            EXPECT_EQ(series->aggregationNonEmptyCashArray().count(), 2);
            // Checked inside the same perform(), which shows that the bricks are gone by the time
            // setBars() returns rather than at some later turn of a queue.
            EXPECT_TRUE(oldBrick.expired());
        });
        // Whatever was handed over before runs first.
        if (given)
            session().releaseQueue->sync([] {});
        std::lock_guard lock(mutex);
        // Exactly one entry: the bar is destroyed once, on the queue named. Without a release
        // queue there is nothing to wait for, because it went during perform().
        EXPECT_EQ(releasedOn, std::vector<std::string>{given ? session().releaseQueue->label()
                                                             : series->queue().label()});
    }
}

TEST_F(RenkoCashItemTest, ARebuildLeavesTheLatestTwoDistinctBaseBarsTracked) {
    const auto series = makeRenko(renkoKey(10));
    const auto first = renkoClose(0, 100.00);
    const auto second = renkoClose(1, 100.05);
    // Equal in value but another object. The checks below compare shared pointers, so they would
    // notice if this copy had taken the place of the original.
    const auto repeated = std::make_shared<BaseInterval>(*second);
    const auto third = renkoClose(2, 100.10);
    series->perform([&] {
        // An equal base bar is tracked once: the copy takes neither place.
        BaseIntervalHolder holder(1);
        holder.setArray({first, second, repeated});
        series->setBars(std::move(holder));
        EXPECT_EQ(series->lastBI(), second);
        EXPECT_EQ(series->prevBI(), first);
        EXPECT_EQ(series->lastBar(), second);
        // A later bar moves both on, from what the rebuild left.
        series->trackBaseBar(third);
        EXPECT_EQ(series->lastBI(), third);
        EXPECT_EQ(series->prevBI(), second);
        // The next rebuild starts from there: its first bar, equal to the
        // latest, is not tracked again.
        BaseIntervalHolder again(1);
        again.setArray({std::make_shared<BaseInterval>(*third)});
        series->setBars(std::move(again));
        EXPECT_EQ(series->lastBI(), third);
        EXPECT_EQ(series->prevBI(), second);
    });
}

TEST_F(RenkoCashItemTest, ARunningLastBarIsNotAggregatedAsFinished) {
    struct Case {
        const char* what;
        std::int64_t delay;
        std::int64_t lastMinute; // of the last bar, from 10:00
        bool currentBar;
        std::int64_t bricks;
    };
    // Now is 10:02. A bar from 10:01 ends exactly then and counts as finished; one from 10:02 ends
    // at 10:03 and is still running. With a delay of 15 minutes the present is 9:47, so the bar
    // from 9:49 is running too. Finished, the close of 100.35 adds two bricks to the first;
    // running, it adds none, or the forming one.
    const Case cases[] = {
        {"ended a minute ago", 0, 1, false, 3},
        {"ends after now", 0, 2, false, 1},
        {"ends after now, forming brick on", 0, 2, true, 2},
        {"ended ten minutes ago under a 15 minute delay", 15, -11, false, 1},
        {"the same without a delay", 0, -11, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        session_.delayMinutes = c.delay;
        const auto series = makeRenko(renkoKey(10, 0, 100, 100, c.currentBar));
        load(series, {renkoClose(9 * 60 + 30, 100.00), renkoClose(9 * 60 + 31, 100.10),
                      renkoClose(10 * 60 + c.lastMinute, 100.35)});
        series->perform([&] {
            EXPECT_EQ(series->count(), c.bricks);
            // The running bar is kept as the latest base bar even where it made no brick, so live
            // quotes can continue it.
            EXPECT_EQ(series->lastBar()->close, 100.35);
        });
    }
}

TEST_F(RenkoCashItemTest, TheSeriesHoldsAtMostTheLimitOfBricks) {
    const auto series = makeRenko(renkoKey(10));
    series->perform([&] {
        BaseInterval brick(1);
        brick.open = brick.low = 1;
        brick.close = brick.high = 2;
        // Appends bricks directly, because only their number matters here. The limit is tested
        // before each append and lets one more through: after 400'000 bricks another is accepted,
        // and the one after that is refused with the count unchanged.
        for (std::int64_t i = 0; i < BaseAggregationCashItem::maxAggregatedBars; ++i) {
            brick.leftTimeTicks = i + 1;
            brick.rightTimeTicks = i + 2;
            ASSERT_FALSE(series->appendAggregatedBar(brick, 0));
        }
        EXPECT_FALSE(series->appendAggregatedBar(brick, 0));
        EXPECT_EQ(series->count(), 400'001);
        const auto refused = series->appendAggregatedBar(brick, 0);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->code, 3);
        EXPECT_EQ(refused->domain, "OVERFLOW = 400000");
        EXPECT_EQ(series->count(), 400'001);
    });
    // With 0 as its second argument, an append does not tell the owner that a bar opened.
    EXPECT_EQ(owner_->opened.load(), 0);

    // A rebuild past the limit leaves the series empty, and live bricks
    // start again from a new seed.
    const auto rebuilt = makeRenko(renkoKey(1));
    // From 1.00 to 4001.03 are 400'003 ticks, so bricks of one tick overrun the 400'001 that fit.
    load(rebuilt, {renkoClose(0, 1.00), renkoClose(1, 4001.03)});
    rebuilt->perform([&] {
        EXPECT_EQ(rebuilt->count(), 0);
        EXPECT_FALSE(rebuilt->firstRenkoBar());
        // This bar becomes the new seed. Had the old one survived, the fall to 10.00 would itself
        // have made bricks, and the count below would not be 2.
        feed(*rebuilt, renkoClose(2, 10.00));
        feed(*rebuilt, renkoClose(3, 10.02));
        EXPECT_EQ(rebuilt->count(), 2);
    });
}

TEST_F(RenkoCashItemTest, AddingAndReplacingKeepTheTimesAndTellWhomTheyShould) {
    const auto series = makeRenko(renkoKey(10));
    const auto calculator = std::make_shared<CountingCalculator>();
    series->perform([&] {
        series->addIndicator(calculator);
        const auto base = renkoClose(1, 100);
        BaseInterval made(1);
        made.open = made.low = 100;
        made.close = made.high = 100.10;
        made.leftTimeTicks = base->leftTimeTicks;
        made.rightTimeTicks = base->leftTimeTicks + 1;
        // Complete, no notification: nobody hears of it.
        ASSERT_FALSE(series->addOrReplaceAggregatedBar(made, 0, true, base.get()));
        EXPECT_EQ(owner_->opened.load(), 0);
        EXPECT_EQ(calculator->added, 0);

        // A forming brick of a later base bar starts at the end of the last.
        const auto later = renkoClose(2, 100.15);
        BaseInterval forming = made;
        forming.open = forming.low = 100.10;
        forming.close = forming.high = 100.15;
        // One millisecond after the start of the base bar, so that the time passed in and the base
        // bar's own differ in the checks below.
        forming.leftTimeTicks = later->leftTimeTicks + 1;
        forming.rightTimeTicks = later->leftTimeTicks + 2;
        ASSERT_FALSE(series->addOrReplaceAggregatedBar(forming, 2, false, later.get()));
        EXPECT_EQ(owner_->opened.load(), 1);
        EXPECT_EQ(calculator->added, 1);
        EXPECT_EQ(calculator->calculated, 1);
        const auto start = series->barAt(1)->leftTimeTicks;
        EXPECT_EQ(start, later->leftTimeTicks);
        EXPECT_EQ(series->barAt(0)->rightTimeTicks, forming.leftTimeTicks);

        // Replaced: the start stays, the owner is told, no bar is added.
        const auto third = renkoClose(5, 100.18);
        forming.close = forming.high = 100.18;
        forming.leftTimeTicks = third->leftTimeTicks;
        forming.rightTimeTicks = third->leftTimeTicks + 1;
        ASSERT_FALSE(series->addOrReplaceAggregatedBar(forming, 2, false, third.get()));
        EXPECT_EQ(series->count(), 2);
        EXPECT_EQ(series->barAt(1)->leftTimeTicks, start);
        EXPECT_EQ(series->barAt(1)->close, 100.18);
        // The base bars have a volume of 1, but the brick keeps what was passed in; adding up
        // volume is not done at this level.
        EXPECT_EQ(series->barAt(1)->volume, 0);
        // The owner's count goes up on a replacement as well, so barDidOpen() does not prove that
        // the series grew. The calculators do make the difference: their count of added bars stays
        // at 1.
        EXPECT_EQ(owner_->opened.load(), 2);
        EXPECT_EQ(calculator->added, 1);
    });
}

TEST_F(RenkoCashItemTest, LiveQuotesMoveTheFormingBrickOnlyWhenAsked) {
    struct Case {
        bool currentBar;
        std::int64_t bricks;
    };
    for (const auto& c : {Case{false, 1}, Case{true, 2}}) {
        SCOPED_TRACE(c.currentBar);
        const auto series = makeRenko(renkoKey(10, 0, 100, 100, c.currentBar));
        // The last bar runs from 10:02 to 10:03, so the quote one second after now falls inside it
        // and updates it instead of opening another.
        load(series, {renkoClose(9 * 60 + 58, 100.00), renkoClose(9 * 60 + 59, 100.10),
                      renkoClose(10 * 60 + 2, 100.10)});
        auto quote = std::make_shared<Quote>(session_.symbol);
        quote->date = Date(std::chrono::milliseconds(kRenkoNow + 1000));
        quote->setRealBid(100.14);
        quote->setRealAsk(100.16);
        series->perform([&] {
            series->processQuote(quote, KXSubscriptionType::quoteLevel1);
            EXPECT_EQ(series->count(), c.bricks);
            if (c.currentBar) {
                // The series is of the bid type, so it takes 100.14 and not the ask of 100.16.
                EXPECT_NEAR(series->barAt(1)->close, 100.14, 1e-9);
            }
        });
    }
}

// Without a brick position to measure from, the label has to be empty rather than show a
// meaningless number.
TEST_F(RenkoCashItemTest, TheCountdownNamesTheTicksToTheNextBricks) {
    const auto series = makeRenko(renkoKey(10));
    series->perform([&] {
        EXPECT_EQ(series->timeToNextBarText(), "");
        feed(*series, renkoClose(0, 100.00));
        feed(*series, renkoClose(1, 100.10));
        feed(*series, renkoClose(2, 100.03));
        // From 100.03 the next up brick closes at 100.20, 17 ticks away, and the next down brick
        // at 99.90, 13 ticks away. The up distance is named first.
        EXPECT_EQ(series->timeToNextBarText(), "17t/13t");
    });
    // No tick grid: no finite position.
    session_.symbol = test::SymbolBuilder().id(SymbolID(1, 7)).shared();
    const auto gridless = makeRenko(renkoKey(10));
    gridless->perform([&] {
        feed(*gridless, renkoClose(0, 100.00));
        // The seed is taken even without a tick size, so the empty label below comes from the
        // missing grid and not from a missing seed.
        ASSERT_TRUE(gridless->firstRenkoBar());
        EXPECT_EQ(gridless->timeToNextBarText(), "");
    });
    session_.symbol = nullptr;
    const auto unknown = makeRenko(renkoKey(10));
    unknown->perform([&] {
        feed(*unknown, renkoClose(0, 100.00));
        EXPECT_EQ(unknown->timeToNextBarText(), "");
    });
}

TEST_F(RenkoCashItemTest, CalculatorsReadTheBricksLikeBars) {
    const auto series = makeRenko(renkoKey(10));
    load(series, {renkoClose(0, 100.00), renkoClose(1, 100.10), renkoClose(2, 100.20), renkoClose(3, 100.30),
                  renkoClose(4, 100.40)});
    const auto sma = IndSMADataSource::make(series, true, 3, EPriceType::close, -1);
    // One value for each brick, not for each of the five base bars, the first of which is the
    // seed. The last average is that of 100.20, 100.30 and 100.40.
    ASSERT_EQ(sma->output()->count(), 4);
    EXPECT_NEAR((*sma->output())[3], 100.30, 1e-9);
    // A live brick extends the average by the value a rebuild gives it.
    series->perform([&] {
        auto bar = renkoClose(5, 100.50);
        // The live path: the bar is tracked and its bricks are built directly, with no rebuild, so
        // the calculator has to extend its output by one value.
        series->trackBaseBar(bar);
        series->buildCloseBricks(*bar, 1, true);
    });
    ASSERT_EQ(sma->output()->count(), 5);
    const double live = (*sma->output())[4];
    const auto rebuilt = makeRenko(renkoKey(10));
    load(rebuilt, {renkoClose(0, 100.00), renkoClose(1, 100.10), renkoClose(2, 100.20), renkoClose(3, 100.30),
                   renkoClose(4, 100.40), renkoClose(5, 100.50)});
    const auto again = IndSMADataSource::make(rebuilt, true, 3, EPriceType::close, -1);
    ASSERT_EQ(again->output()->count(), 5);
    // Compares the live value with that of a series which got all six bars in one load.
    // EXPECT_DOUBLE_EQ allows a few units in the last place, far less than the 1e-9 used for
    // prices.
    EXPECT_DOUBLE_EQ(live, (*again->output())[4]);
}

TEST_F(RenkoCashItemTest, OnlyRenkoTimeFramesMakeRenkoSeries) {
    const auto plain = makeCashItem(TimeFrameInfo(SymbolID(1, 7), 1, QuoteBarType::bid, nullptr),
                                    SymbolID(1, 7), true, session_.environment());
    EXPECT_FALSE(std::dynamic_pointer_cast<RenkoCashItem>(plain));
    const auto heikin = makeCashItem(TimeFrameInfo::makeWithAggregation(SymbolID(1, 7), 1, QuoteBarType::bid,
                                                                        ChartDataType::heikinAshi, ""),
                                     SymbolID(1, 7), true, session_.environment());
    EXPECT_FALSE(std::dynamic_pointer_cast<RenkoCashItem>(heikin));
    // These two did not come from makeRenko(), so they are added by hand for TearDown() to wait
    // for them as well.
    made_.push_back(plain);
    made_.push_back(heikin);
}

} // namespace
} // namespace quantelo
