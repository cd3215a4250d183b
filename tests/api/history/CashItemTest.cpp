// Bar series over a fake session: loads and their answers, the bars built of
// them, live quotes and trades, the quotes held back during a load, and the
// end of a released series.

#include "history/series/CashItem.h"
#include "foundation/numbers/NotANumber.h"
#include "history/Periods.h"
#include "history/bars/BarRecords.h"
#include "history/bars/LoadedHistory.h"
#include "history/bars/PlanSpreadLevelSource.h"
#include "indicators/IndEMADataSource.h"
#include "indicators/IndSMADataSource.h"
#include "instruments/Route.h"
#include "instruments/TimeIntervalFormat.h"
#include "platform/SerialQueue.h"
#include "support/FakeInstrumentDirectory.h"
#include "support/FakeSpreadLevels.h"
#include "support/Patience.h"
#include "support/ScopedInstall.h"
#include "support/SymbolBuilder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

// Times and lengths here count milliseconds, so a minute is 60'000. Tests write a time of day as a
// sum: kSeriesDay0 plus 9 hours plus 58 minutes is 09:58 UTC.
constexpr std::int64_t kSeriesMinute = 60'000;
constexpr std::int64_t kSeriesHour = 60 * kSeriesMinute;
// 2027-01-15 00:00 UTC, a Friday.
constexpr std::int64_t kSeriesDay0 = 1'800'000'000'000 / 86'400'000 * 86'400'000;

// The session a series sees: one symbol, a server that records what it is
// asked to load, and the listener the series subscribed with.
class FakeSeriesSession {
public:
    // The environment reads this at every call, so a test that swaps the symbol must do it before
    // making its series, or a series already running sees the new one too.
    std::shared_ptr<SymbolInfo> symbol;
    // Atomic, as are the other switches and the counter, because a series may read them on its own
    // queue while the test thread changes them.
    std::atomic<bool> hasServer{true};
    std::atomic<bool> startsLoads{true};
    std::atomic<int> released{0};
    // Weak on purpose: the series alone owns the token that subscribe handed out, so this expires
    // exactly when the series lets go of its subscription.
    std::weak_ptr<void> listener;
    // The levels of named plans; none: no plan gives a level.
    std::shared_ptr<const PlanSpreadLevelSource> spreadPlans;

    // Without a symbol given, the session serves the identifier (1, 7), the same one makeSeries
    // puts into every time frame, with a tick size of 0.01.
    explicit FakeSeriesSession(std::shared_ptr<SymbolInfo> info = nullptr)
        : symbol(info ? std::move(info) : test::SymbolBuilder().id(SymbolID(1, 7)).tickSize(0.01).shared()) {}

    // Builds a fresh set of callbacks for one series. They capture this object by raw pointer, so
    // the session has to outlive every series that holds the environment.
    std::shared_ptr<const CashItemEnvironment> environment() {
        auto environment = std::make_shared<CashItemEnvironment>();
        environment->symbol = [this](const SymbolID&) { return std::shared_ptr<const SymbolInfo>(symbol); };
        environment->hasServer = [this] { return hasServer.load(); };
        // Only minute, tick and day bars are served.
        environment->supportsPeriod = [](std::int64_t period) {
            // Lets through 1 for minutes, 0 for ticks, negative periods for bars of a number of
            // ticks, and the day. Periods such as 3 and 5 are refused, which makes the series ask
            // for a finer one.
            return period < 2 || period == Periods::day;
        };
        environment->startHistoryLoad = [this](const ReloadHistoryParams& params,
                                               std::weak_ptr<CashItem>) -> std::shared_ptr<void> {
            // A refused load returns null and is not recorded, so the indexes passed to request
            // count only the loads that did start.
            if (!startsLoads)
                return nullptr;
            std::lock_guard lock(mutex_);
            requests_.push_back(params);
            changed_.notify_all();
            // Any non-null token stands for a running load. Nothing answers by itself: the test
            // plays the server and calls historyLoaded with the recorded request.
            return std::make_shared<int>(0);
        };
        environment->subscribe = [this](const SymbolID&, std::weak_ptr<CashItem>) -> std::shared_ptr<void> {
            // The token's value is never read; only its lifetime matters. A later subscription
            // replaces the one observed in listener.
            auto token = std::make_shared<int>(1);
            listener = token;
            return token;
        };
        environment->released = [this] { ++released; };
        // The clock stands still at 10:02 of the day, so texts about the time left in a bar come
        // out the same on every run.
        environment->now = [] { return kSeriesDay0 + 10 * kSeriesHour + 2 * kSeriesMinute; };
        // Copied when the environment is made, unlike the symbol, which is looked up at each call.
        // A test must therefore set the plans before makeSeries.
        environment->spreadPlans = spreadPlans;
        return environment;
    }

    std::vector<ReloadHistoryParams> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // The n-th request, once it was made.
    ReloadHistoryParams request(std::size_t n) {
        // The index starts at 0. A series may ask for its load from another thread, so this waits
        // on the condition; if the time runs out, the expectation fails and empty parameters come
        // back instead of a read past the end.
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

// Records what a series reports to its delegate. One owner serves all series of a test, so its
// counts run on from one series to the next.
class RecordingSeriesOwner final : public CashItemDelegate {
public:
    void historyDidLoad(CashItem& series, bool failed) override {
        // The two vectors grow together under the lock, so the same index in both describes the
        // same ended load. The bar count is taken inside the callback, before later work can
        // change it.
        std::lock_guard lock(mutex_);
        loads.push_back(failed);
        barsAtLoad.push_back(series.count());
        changed_.notify_all();
    }
    void barsDidUpdate() override { ++updates; }
    void barDidOpen() override { ++opened; }

    // Waits for the n-th load to end; answers whether it failed.
    bool loaded(std::size_t n) {
        // Here n starts at 1, while request starts at 0. Loads that ended earlier count too, so a
        // late call returns at once. A timeout also answers false, but then the expectation inside
        // has already failed the test.
        std::unique_lock lock(mutex_);
        EXPECT_TRUE(changed_.wait_for(lock, test::patience(std::chrono::seconds(10)),
                                      [&] { return loads.size() >= n; }));
        return loads.size() >= n && loads[n - 1];
    }
    std::size_t loadCount() {
        std::lock_guard lock(mutex_);
        return loads.size();
    }

    std::atomic<int> updates{0};
    std::atomic<int> opened{0};
    std::vector<bool> loads;
    std::vector<std::int64_t> barsAtLoad;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
};

// A history record of one bar.
BaseInterval seriesRecord(std::int64_t left, std::int64_t length, double open, double high, double low,
                          double close, TradeSessionPeriodType sessionPeriod = TradeSessionPeriodType::null) {
    // The period passed is 1 whatever the length, so a day-long record differs from a minute
    // record only in its right edge.
    auto bar = BaseInterval::withRange(left, left + length, 1);
    bar->open = open;
    bar->high = high;
    bar->low = low;
    bar->close = close;
    bar->volume = 1;
    bar->ticks = 1;
    bar->sessionPeriodType = sessionPeriod;
    return *bar;
}

// A load's answer of minute bars on the requested side.
std::shared_ptr<const LoadedHistory> seriesHistory(const std::vector<BaseInterval>& bars) {
    BarRecords records;
    for (const auto& bar : bars)
        records.append(bar);
    // The records are moved into the answer, which is shared as const, so a test can hand it to a
    // series without keeping anything itself.
    return std::make_shared<const LoadedHistory>(LoadedHistory::oneSide(std::move(records), false));
}

ReloadHistoryParams seriesParams(const std::shared_ptr<CashItem>& series, std::int64_t from,
                                 std::int64_t to) {
    // The request number is left at its default because the series assigns it. An answer must
    // therefore carry the parameters recorded by the session, not the ones built here.
    ReloadHistoryParams params;
    params.symbolID = series->symbolID();
    params.timeFrameInfo = series->timeFrameInfo();
    params.fromTime = from;
    params.toTime = to;
    return params;
}

QuoteSnapshot seriesQuote(std::int64_t time, double bid,
                          const std::shared_ptr<const SymbolInfo>& symbol = nullptr,
                          std::optional<std::uint16_t> subID = std::nullopt) {
    auto quote = std::make_shared<Quote>(symbol);
    quote->date = Date(std::chrono::milliseconds(time));
    quote->tradeDate = time;
    // The three prices differ so that a series reading the wrong side shows a wrong close: a bid
    // of 10.4 comes with an ask of 10.6 and a trade at 10.5.
    quote->setRealBid(bid);
    quote->setRealAsk(bid + 0.2);
    quote->tradePrice = bid + 0.1;
    quote->tradeSize = 1;
    quote->askSize = 1;
    quote->subID = subID;
    return quote;
}

// Holds the fake session, the shared delegate and weak pointers to the series made, so each test
// starts with no requests, no loads and no bars.
class CashItemTest : public ::testing::Test {
protected:
    std::shared_ptr<CashItem> makeSeries(std::int64_t period, QuoteBarType type = QuoteBarType::bid,
                                         bool extended = true,
                                         std::optional<std::int64_t> spreadPlanID = {}) {
        // The environment is built here, from the session as it stands now. The default type is
        // bid, so closes in most tests are compared with the bid of seriesQuote.
        auto series = CashItem::make(TimeFrameInfo(SymbolID(1, 7), period, type, nullptr, spreadPlanID),
                                     SymbolID(1, 7), extended, session_.environment());
        series->setDelegate(owner_);
        // Kept weak so that the fixture never prolongs a series' life; TearDown only watches these
        // pointers expire.
        made_.push_back(series);
        return series;
    }
    // A task still running on a series' queue may hold the series past the
    // test's end; its release calls back into the fake session, so the fake
    // outlives every series.
    void TearDown() override {
        // Waits up to about five seconds for each series (1000 rounds of 5 ms) and goes on as soon
        // as it is gone.
        for (const auto& weak : made_) {
            for (int i = 0; i < 1000 && !weak.expired(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Waits until the series' queue has run what was given to it.
    static void drain(const std::shared_ptr<CashItem>& series) {
        series->perform([] {});
    }
    // Ends the series' first load at once, with nothing to load: a series
    // applies live quotes only once its first load has started.
    static void loadNothing(const std::shared_ptr<CashItem>& series) {
        // Start and end are equal, so the load ends without reaching the server. It still reports
        // to the delegate and thus adds one to the owner's load count.
        series->reloadHistory(seriesParams(series, kSeriesDay0, kSeriesDay0));
        drain(series);
    }

    // Declared first, hence destroyed last among the members.
    FakeSeriesSession session_;
    std::shared_ptr<RecordingSeriesOwner> owner_ = std::make_shared<RecordingSeriesOwner>();
    std::vector<std::weak_ptr<CashItem>> made_;
};

// Two loads overlap and both are answered, the outdated one first. The answers differ in their
// number of bars, one against two, so the count tells which of them was applied.
TEST_F(CashItemTest, OnlyTheLatestLoadIsApplied) {
    const auto series = makeSeries(1);
    series->reloadHistory(seriesParams(series, kSeriesDay0, kSeriesDay0 + kSeriesHour));
    series->reloadHistory(seriesParams(series, kSeriesDay0, kSeriesDay0 + kSeriesHour));
    const auto first = session_.request(0);
    const auto second = session_.request(1);
    // The numbers follow each other, which lets the series tell the answer of a replaced load from
    // the one it still waits for.
    EXPECT_EQ(second.requestID, first.requestID + 1);

    series->historyLoaded(seriesHistory({seriesRecord(kSeriesDay0, kSeriesMinute, 1, 2, 1, 2)}), first,
                          std::nullopt, -1, false);
    series->historyLoaded(
        seriesHistory({seriesRecord(kSeriesDay0 + kSeriesMinute, kSeriesMinute, 5, 6, 5, 6),
                       seriesRecord(kSeriesDay0 + 2 * kSeriesMinute, kSeriesMinute, 6, 7, 6, 7)}),
        second, std::nullopt, -1, false);
    // The first end reported must belong to the second request. Had the outdated answer ended a
    // load, barsAtLoad[0] would be 1 instead of 2.
    EXPECT_FALSE(owner_->loaded(1));
    // Runs the queue empty before counting, so that a second, unwanted report would have arrived
    // by then.
    drain(series);
    EXPECT_EQ(owner_->loadCount(), 1u);
    EXPECT_EQ(owner_->barsAtLoad[0], 2);
    // State that the series changes on its queue is read there as well; perform returns only after
    // the block has run, which is why capturing by reference works.
    series->perform([&] {
        EXPECT_EQ(series->firstBarTime(), kSeriesDay0 + kSeriesMinute);
        EXPECT_FALSE(series->loading());
    });
}

TEST_F(CashItemTest, LoadsGoBackInTimeAndEmptyRangesEndAtOnce) {
    const auto series = makeSeries(1);
    series->reloadHistory(seriesParams(series, kSeriesDay0 + kSeriesHour, kSeriesDay0 + 2 * kSeriesHour));
    series->historyLoaded(seriesHistory({seriesRecord(kSeriesDay0 + kSeriesHour, kSeriesMinute, 1, 2, 1, 2)}),
                          session_.request(0), std::nullopt, -1, false);
    EXPECT_FALSE(owner_->loaded(1));

    // The next load asks only for what lies before the first.
    series->reloadHistory(seriesParams(series, kSeriesDay0, kSeriesDay0 + 2 * kSeriesHour));
    const auto padding = session_.request(1);
    // The range asked for ends at 02:00, but 01:00 onward is already held, so the request is cut
    // to 00:00 to 01:00.
    EXPECT_EQ(padding.toTime, kSeriesDay0 + kSeriesHour);
    // An empty answer keeps the bars and still ends the load.
    series->historyLoaded(seriesHistory({}), padding, std::nullopt, -1, false);
    EXPECT_FALSE(owner_->loaded(2));
    series->perform([&] {
        // The bar of the first load survives, yet the first bar time is gone after the empty
        // answer. It is therefore not simply the left edge of bar 0, and code using it has to
        // handle its absence.
        EXPECT_EQ(series->count(), 1);
        EXPECT_FALSE(series->firstBarTime().has_value());
    });

    // Forced: the whole range again, from no bars.
    auto forced = seriesParams(series, kSeriesDay0, kSeriesDay0 + 2 * kSeriesHour);
    // Without this flag the request would again be cut to what lies before the bars held. With it,
    // the end stays at 02:00.
    forced.forceReload = true;
    series->reloadHistory(forced);
    EXPECT_EQ(session_.request(2).toTime, kSeriesDay0 + 2 * kSeriesHour);
    // The bars are already gone while the forced load is still unanswered: they are cleared when
    // it starts, not when its answer comes.
    series->perform([&] { EXPECT_EQ(series->count(), 0); });

    // An empty range: no request, not failed.
    const auto other = makeSeries(1);
    other->reloadHistory(seriesParams(other, kSeriesDay0, kSeriesDay0));
    // The owner is shared, so this is the third end overall. The forced load of the first series
    // was never answered and adds none.
    EXPECT_FALSE(owner_->loaded(3));
    // The three are the first load, the one before it in time and the forced one; the empty range
    // added nothing.
    EXPECT_EQ(session_.requests().size(), 3u);
}

TEST_F(CashItemTest, LoadsThatCannotBeAnsweredFail) {
    const auto series = makeSeries(1);
    // The environment now returns null for a load, which the series has to report as failed rather
    // than wait for an answer that cannot come.
    session_.startsLoads = false;
    series->reloadHistory(seriesParams(series, kSeriesDay0, kSeriesDay0 + kSeriesHour));
    EXPECT_TRUE(owner_->loaded(1));

    // The server went away while the load ran: the answer ends it as failed.
    session_.startsLoads = true;
    series->reloadHistory(seriesParams(series, kSeriesDay0, kSeriesDay0 + kSeriesHour));
    // Index 0, although this is the second load, because the refused one was never recorded.
    const auto params = session_.request(0);
    // Switched off between the request and its answer. The answer holds a good bar, so the count
    // of 0 below shows that the bar was discarded and not just missing.
    session_.hasServer = false;
    series->historyLoaded(seriesHistory({seriesRecord(kSeriesDay0, kSeriesMinute, 1, 2, 1, 2)}), params,
                          std::nullopt, -1, false);
    EXPECT_TRUE(owner_->loaded(2));
    series->perform([&] { EXPECT_EQ(series->count(), 0); });

    // Without a server no load starts.
    series->reloadHistory(seriesParams(series, kSeriesDay0, kSeriesDay0 + kSeriesHour));
    EXPECT_TRUE(owner_->loaded(3));
    // Still the one request from before: the series checks for a server before it calls
    // startHistoryLoad.
    EXPECT_EQ(session_.requests().size(), 1u);
}

// A series of three-minute bars has to ask for minutes and join them itself, since supportsPeriod
// refuses 3.
TEST_F(CashItemTest, PeriodsTheServerDoesNotServeAreBuiltFromMinutes) {
    const auto series = makeSeries(3);
    series->reloadHistory(seriesParams(series, kSeriesDay0, kSeriesDay0 + kSeriesHour));
    const auto params = session_.request(0);
    ASSERT_TRUE(params.timeFrameInfo);
    EXPECT_EQ(params.timeFrameInfo->period, 1);
    std::vector<BaseInterval> minutes;
    for (int i = 0; i < 6; ++i)
        minutes.push_back(
            seriesRecord(kSeriesDay0 + i * kSeriesMinute, kSeriesMinute, 10 + i, 11 + i, 9 + i, 10.5 + i));
    // Minute i opens at 10 + i, reaches 11 + i and 9 + i, and closes at 10.5 + i. Minutes 0 to 2
    // give the first bar: open 10, high 13 from minute 2, low 9 from minute 0, close 12.5. Minutes
    // 3 to 5 open the second at 13 and close it at 15.5.
    series->historyLoaded(seriesHistory(minutes), params, std::nullopt, -1, false);
    EXPECT_FALSE(owner_->loaded(1));
    const auto bars = series->bars();
    ASSERT_EQ(bars.count(), 2);
    EXPECT_EQ(bars.bar(0).leftTimeTicks, kSeriesDay0);
    EXPECT_EQ(bars.bar(0).rightTimeTicks, kSeriesDay0 + 3 * kSeriesMinute);
    EXPECT_EQ(bars.bar(0).open, 10);
    EXPECT_EQ(bars.bar(0).high, 13);
    EXPECT_EQ(bars.bar(0).low, 9);
    EXPECT_EQ(bars.bar(0).close, 12.5);
    EXPECT_EQ(bars.bar(1).open, 13);
    EXPECT_EQ(bars.bar(1).close, 15.5);
}

// An answer a chart cannot draw as it stands: the bars come in by time and
// those that no scale can show are dropped; the rest are kept.
TEST_F(CashItemTest, AnAnswerIsOrderedByTimeAndItsUndrawableBarsDropped) {
    // The first argument is the minute after the start of the day, so the order of the calls in an
    // answer can differ from the order in time.
    const auto minute = [](int i, double open, double high, double low, double close) {
        return seriesRecord(kSeriesDay0 + i * kSeriesMinute, kSeriesMinute, open, high, low, close);
    };
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::vector<BaseInterval> answer;
        std::vector<double> closes; // of the bars kept, in order
    };
    // The closes identify the bars kept. In the last case minutes 3, 1, 0, 2 are sorted to 0, 1,
    // 2, 3; minute 1 goes for a high of 1 under a low of 3, minute 2 for its 1e308, and closes 1
    // and 4 remain. A price at or below zero does not condemn a bar by itself: it depends on the
    // other bars of the same answer.
    const std::vector<Case> cases = {
        {"out of order", {minute(2, 3, 3, 3, 3), minute(0, 1, 1, 1, 1), minute(1, 2, 2, 2, 2)}, {1, 2, 3}},
        {"high below low", {minute(0, 1, 1, 1, 1), minute(1, 2, 1, 3, 2), minute(2, 3, 3, 3, 3)}, {1, 3}},
        // Only its high and low contradict each other: open and close are at or above its low.
        {"high below low alone",
         {minute(0, 1, 1, 1, 1), minute(1, 2, 1, 1.5, 2), minute(2, 3, 3, 3, 3)},
         {1, 3}},
        {"beyond any price",
         {minute(0, 1, 1, 1, 1), minute(1, 1e308, 1e308, -1e308, -1e308), minute(2, 3, 3, 3, 3)},
         {1, 3}},
        {"infinite",
         {minute(0, 1, infinity, 1, 1), minute(1, 2, 2, 2, 2), minute(2, 3, 3, -infinity, 3)},
         {2}},
        // An instrument at positive prices never trades at zero or below: such a
        // bar would stretch the scale from 0 and flatten the real ones at its top.
        {"zero among positive prices",
         {minute(0, 1, 1, 1, 1), minute(1, 0, 0, 0, 0), minute(2, 3, 3, 3, 3)},
         {1, 3}},
        {"one price at zero or below",
         {minute(0, 1, 1, 1, 1), minute(1, 2, 2, 0, 2), minute(2, 3, 3, -1, 3), minute(3, 4, 4, 4, 4),
          minute(4, 5, 5, 5, 5)},
         {1, 4, 5}},
        // A spread trades around zero: every bar stays.
        {"prices around zero kept",
         {minute(0, -1, 0.5, -1, 0.5), minute(1, 0.5, 1, 0, 0), minute(2, 0, 0, -2, -2)},
         {0.5, 0, -2}},
        // Around zero, each price beyond the largest a platform quotes drops
        // its bar alone; at the largest it stays.
        {"one price beyond any, around zero",
         {minute(0, 1e15, 1e15, -1e15, -1e15), minute(1, 2e15, 1, -1, 0.5), minute(2, 0, 2e15, -1, 0.5),
          minute(3, 0, 1, -2e15, 0.5), minute(4, 0, 1, -1, -2e15), minute(5, 0, infinity, -1, 0.5),
          minute(6, 0, 1, -infinity, 0.5), minute(7, -1, 1, -1, 1)},
         {-1e15, 1}},
        {"all of them",
         {minute(3, 4, 4, 4, 4), minute(1, 2, 1, 3, 2), minute(0, 1, 1, 1, 1), minute(2, 1e308, 1e308, 1, 1)},
         {1, 4}},
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const Case& test = cases[index];
        SCOPED_TRACE(test.what);
        const auto series = makeSeries(1);
        series->reloadHistory(seriesParams(series, kSeriesDay0, kSeriesDay0 + kSeriesHour));
        // The session is shared by all cases and each makes exactly one request, so the case's
        // index is also the request's. A case with a second load would break this.
        series->historyLoaded(seriesHistory(test.answer), session_.request(index), std::nullopt, -1, false);
        drain(series);
        const auto bars = series->bars();
        std::vector<double> closes;
        for (std::int64_t i = 0; i < bars.count(); ++i) {
            closes.push_back(bars.bar(i).close);
            // Strictly ascending left edges also rule out two bars at the same time.
            if (i > 0) {
                EXPECT_LT(bars.bar(i - 1).leftTimeTicks, bars.bar(i).leftTimeTicks);
            }
        }
        EXPECT_EQ(closes, test.closes);
    }
}

// Starts at 0, 3 and 10 hours: the first two lie 3 hours apart and become one, of which the later
// stays; 3 and 10 lie 7 hours apart and both stay. The distance between left edges decides,
// although all three bars, each a day long, overlap.
TEST_F(CashItemTest, DailyBarsCloserThanSixHoursAreOne) {
    const auto series = makeSeries(Periods::day);
    series->perform([&] {
        BaseIntervalHolder holder(Periods::day);
        const auto bar = [](std::int64_t left) {
            auto b = BaseInterval::withRange(left, left + 24 * kSeriesHour, Periods::day);
            b->close = 1;
            return b;
        };
        holder.setArray(
            {bar(kSeriesDay0), bar(kSeriesDay0 + 3 * kSeriesHour), bar(kSeriesDay0 + 10 * kSeriesHour)});
        series->removeDailyDuplicates(holder);
        ASSERT_EQ(holder.count(), 2);
        EXPECT_EQ(holder.bar(0).leftTimeTicks, kSeriesDay0 + 3 * kSeriesHour);
        EXPECT_EQ(holder.bar(1).leftTimeTicks, kSeriesDay0 + 10 * kSeriesHour);
    });
}

// Two switches decide together: whether the series shows extended hours, and whether the
// instrument goes by session periods. The after-market pair differs only in the second and ends
// differently, while post-market bars stay in both.
TEST_F(CashItemTest, HistoryBarsOutsideTheShownSessionAreDropped) {
    struct Case {
        const char* what;
        bool extended;
        bool usesSessionPeriods;
        TradeSessionPeriodType period;
        bool kept;
    };
    const Case cases[] = {
        {"main session", false, false, TradeSessionPeriodType::mainContinuous1, true},
        {"post-market, main session only", false, false, TradeSessionPeriodType::postContinuous, false},
        {"post-market, extended", true, false, TradeSessionPeriodType::postContinuous, true},
        {"after market, extended", true, false, TradeSessionPeriodType::afterMarketContinuous1, true},
        {"after market, by session periods", true, true, TradeSessionPeriodType::afterMarketContinuous1,
         false},
        {"post-market, by session periods", true, true, TradeSessionPeriodType::postContinuous, true},
    };
    for (const auto& c : cases) {
        auto instrument = std::make_shared<Instrument>();
        instrument->useSessionPeriod = c.usesSessionPeriods;
        // The new symbol has to be in place before the series is made and converts any records,
        // because it carries the instrument whose switch this case tests.
        session_.symbol =
            test::SymbolBuilder().id(SymbolID(1, 7)).instrument(instrument).tickSize(0.01).shared();
        const auto series = makeSeries(1, QuoteBarType::trade, c.extended);
        series->perform([&] {
            // Calls the conversion directly, without a load, so nothing but the session filter can
            // account for a missing bar.
            const auto bars = series->barsOfRecords(
                *seriesHistory({seriesRecord(kSeriesDay0, kSeriesMinute, 1, 2, 1, 2, c.period)}), 1);
            EXPECT_EQ(bars.count(), c.kept ? 1 : 0) << c.what;
        });
    }
}

// Bid and ask ticks of different sizes: each tick bar keeps both volumes,
// from the load's records to the series' bars.
TEST_F(CashItemTest, BidAndAskTicksKeepBothVolumes) {
    session_.symbol = test::SymbolBuilder()
                          .id(SymbolID(1, 7))
                          .instrument(std::make_shared<Instrument>())
                          .tickSize(0.01)
                          .shared();
    BarRecords records(0, QuoteBarType::bid);
    for (int i = 0; i < 2; ++i) {
        BaseInterval tick(0);
        tick.leftTimeTicks = kSeriesDay0 + i * 1000;
        // A tick has no length, so its left and right edges are the same moment.
        tick.rightTimeTicks = tick.leftTimeTicks;
        tick.open = 1.10 + i * 0.01;
        tick.close = 1.12 + i * 0.01;
        // The volumes are 3 and 4, the ask volumes 7 and 8. All four differ, so a swapped side or
        // a swapped record cannot go unnoticed.
        tick.volume = 3 + i;
        tick.ticks = 1;
        tick.sessionPeriodType = TradeSessionPeriodType::mainContinuous1;
        records.append(tick, 7 + i);
    }
    // Through the loader's reordering and a copy, as a load hands them on.
    BarRecords copied = records.emptyLike();
    // Each call takes a start index and a count, so record 1 is copied before record 0 and the
    // copy's first ask volume is 8. The ask volumes have to move along with their records.
    copied.append(records, 1, 1);
    copied.append(records, 0, 1);
    EXPECT_EQ(copied.askVolume(0), 8);
    const LoadedHistory history = LoadedHistory::oneSide(records, false);
    ASSERT_EQ(history.infoAskVolume(1), 8);

    const auto series = makeSeries(0, QuoteBarType::bid);
    series->perform([&] {
        const auto bars = series->barsOfRecords(history, 0);
        ASSERT_EQ(bars.count(), 2);
        for (int i = 0; i < 2; ++i) {
            const auto& bar = *bars.array()[static_cast<std::size_t>(i)];
            EXPECT_EQ(bar.volume, 3 + i) << i;
            EXPECT_EQ(bar.askVolume(), 7 + i) << i;
        }
    });
}

// A spread that needs both prices cannot be computed from bids alone, so the request has to carry
// both sides even though the series shows only the bid.
TEST_F(CashItemTest, ABidSeriesWithASpreadOnBothSidesAsksForBoth) {
    auto level = std::make_shared<FakeSpreadLevel>();
    // Knows plan 4 and answers null for every other plan.
    class OnePlan final : public PlanSpreadLevelSource {
    public:
        std::shared_ptr<const ISpreadLevel> level;
        std::shared_ptr<const ISpreadLevel> spreadLevel(const Instrument&,
                                                        std::int64_t planID) const override {
            return planID == 4 ? level : nullptr;
        }
    };
    auto plans = std::make_shared<OnePlan>();
    plans->level = level;
    session_.spreadPlans = plans;
    // The symbol needs an instrument here, since the level source is asked with one.
    session_.symbol = test::SymbolBuilder()
                          .id(SymbolID(1, 7))
                          .instrument(std::make_shared<Instrument>())
                          .tickSize(0.01)
                          .shared();

    for (const auto mode : {SpreadMode::bidAsk, SpreadMode::bid}) {
        // Both rounds share the level object, so its mode is set before the round's series is
        // made.
        level->mode = mode;
        const auto series = makeSeries(1, QuoteBarType::bid, true, 4);
        // The number of requests so far is also the index of the next one, which keeps the rounds
        // apart in the shared session.
        const auto before = session_.requests().size();
        series->reloadHistory(seriesParams(series, kSeriesDay0, kSeriesDay0 + kSeriesHour));
        EXPECT_EQ(session_.request(before).requestBothBidAndAsk, mode == SpreadMode::bidAsk);
    }
}

TEST_F(CashItemTest, LiveQuotesUpdateTheLastBarOrOpenTheNext) {
    const auto series = makeSeries(5);
    series->reloadHistory(seriesParams(series, kSeriesDay0, kSeriesDay0 + 10 * kSeriesHour));
    series->historyLoaded(seriesHistory({seriesRecord(kSeriesDay0 + 9 * kSeriesHour + 50 * kSeriesMinute,
                                                      5 * kSeriesMinute, 10, 10, 10, 10),
                                         seriesRecord(kSeriesDay0 + 9 * kSeriesHour + 55 * kSeriesMinute,
                                                      5 * kSeriesMinute, 10, 10, 10, 10)}),
                          session_.request(0), std::nullopt, -1, false);
    // The bars must be in place before the averages are built on them and before quotes are sent;
    // a quote during the load would be queued instead of applied.
    owner_->loaded(1);
    const auto sma = IndSMADataSource::make(series, true, 2, EPriceType::close, -1);
    const auto ema = IndEMADataSource::make(series, true, 2, EPriceType::close, -1);
    // Taken after the load so that only updates caused by the quote are counted, whatever the load
    // itself reported.
    const auto updatesBefore = owner_->updates.load();

    // 09:55 to 10:00 holds the first; 10:00 to 10:05 is a new bar.
    series->onQuote(seriesQuote(kSeriesDay0 + 9 * kSeriesHour + 58 * kSeriesMinute, 10.4),
                    KXSubscriptionType::quoteLevel1);
    drain(series);
    EXPECT_EQ(owner_->updates.load(), updatesBefore + 1);
    EXPECT_EQ(owner_->opened.load(), 0);
    // 10:01 lies past the last bar's end at 10:00. The new bar starts at 10:00, the edge of its
    // five minutes, not at the quote's own time.
    series->onQuote(seriesQuote(kSeriesDay0 + 10 * kSeriesHour + 1 * kSeriesMinute, 12),
                    KXSubscriptionType::quoteLevel1);
    drain(series);
    EXPECT_EQ(owner_->opened.load(), 1);
    series->perform([&] {
        ASSERT_EQ(series->count(), 3);
        EXPECT_EQ(series->barAt(1)->close, 10.4);
        EXPECT_EQ(series->barAt(2)->leftTimeTicks, kSeriesDay0 + 10 * kSeriesHour);
    });
    // The averages grew by one value, computed at once.
    EXPECT_EQ(sma->output()->count(), 3);
    // A length of 2 averages the last two closes: (10.4 + 12) / 2 = 11.2. It would be off if the
    // 09:58 quote had not reached the middle bar.
    EXPECT_DOUBLE_EQ(*sma->output()->last(), (10.4 + 12) / 2);
    EXPECT_EQ(ema->output()->count(), 3);
    EXPECT_FALSE(std::isnan(*ema->output()->last()));

    // An older quote changes nothing and is counted.
    series->onQuote(seriesQuote(kSeriesDay0 + 9 * kSeriesHour, 1), KXSubscriptionType::quoteLevel1);
    drain(series);
    EXPECT_EQ(series->droppedQuotes().older, 1);
    // The clock stands at 10:02 and the open bar ends at 10:05, which leaves 180 seconds.
    series->perform([&] { EXPECT_EQ(series->timeToNextBarText(), formatRemaining(180)); });
}

// The series asks its environment's plans for the level of the plan its time
// frame names and prices each live quote under it; without a named plan the
// real bid stands.
TEST_F(CashItemTest, LiveQuotesOfANamedPlanShowThatPlansPrices) {
    auto level = std::make_shared<FakeSpreadLevel>();
    // The shift lowers the bid: 10.4 becomes 9.9 under plan 4.
    level->bidShiftValue = 0.5;
    class PlanFour final : public PlanSpreadLevelSource {
    public:
        std::shared_ptr<const ISpreadLevel> level;
        std::shared_ptr<const ISpreadLevel> spreadLevel(const Instrument&,
                                                        std::int64_t planID) const override {
            return planID == 4 ? level : nullptr;
        }
    };
    auto plans = std::make_shared<PlanFour>();
    plans->level = level;
    session_.spreadPlans = plans;
    session_.symbol = test::SymbolBuilder()
                          .id(SymbolID(1, 7))
                          .instrument(std::make_shared<Instrument>())
                          .tickSize(0.01)
                          .shared();
    // The second case names a plan without a level, the third names none; both must fall back to
    // the real bid of 10.4.
    const struct {
        const char* what;
        std::optional<std::int64_t> planID;
        double close;
    } cases[] = {{"plan four", 4, 9.9}, {"another plan", 5, 10.4}, {"no plan", std::nullopt, 10.4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto series = makeSeries(5, QuoteBarType::bid, true, c.planID);
        // Session and owner carry over from case to case, so both counts are taken first. The next
        // request is then number before, counted from 0, and the next load number loadsBefore + 1,
        // counted from 1.
        const auto before = session_.requests().size();
        const std::size_t loadsBefore = owner_->loadCount();
        series->reloadHistory(seriesParams(series, kSeriesDay0, kSeriesDay0 + 10 * kSeriesHour));
        series->historyLoaded(seriesHistory({seriesRecord(kSeriesDay0 + 9 * kSeriesHour + 55 * kSeriesMinute,
                                                          5 * kSeriesMinute, 10, 10, 10, 10)}),
                              session_.request(before), std::nullopt, -1, false);
        owner_->loaded(loadsBefore + 1);
        series->onQuote(
            seriesQuote(kSeriesDay0 + 9 * kSeriesHour + 58 * kSeriesMinute, 10.4, session_.symbol),
            KXSubscriptionType::quoteLevel1);
        drain(series);
        series->perform([&] {
            ASSERT_GE(series->count(), 1);
            // Compared with a tolerance because the shifted price is the result of floating-point
            // arithmetic.
            EXPECT_NEAR(series->barAt(series->count() - 1)->close, c.close, 1e-9);
        });
    }
}

// The live counterpart of the filter on history bars. A quote carries no session period of its own
// here, so the period comes from the instrument's current trade session.
TEST_F(CashItemTest, LiveQuotesOutsideTheShownSessionAreIgnored) {
    struct Case {
        const char* what;
        bool extended;
        bool usesSessionPeriods;
        TradeSessionPeriodType period;
        bool applied;
    };
    const Case cases[] = {
        {"post-market, main session only", false, false, TradeSessionPeriodType::postContinuous, false},
        {"post-market, extended", true, false, TradeSessionPeriodType::postContinuous, true},
        {"after market, by session periods", true, true, TradeSessionPeriodType::afterMarketContinuous1,
         false},
        {"main session", false, true, TradeSessionPeriodType::mainContinuous1, true},
    };
    for (const auto& c : cases) {
        test::FakeDirectory directory;
        auto period = std::make_shared<TradeSessionPeriod>();
        period->sessionPeriodType = c.period;
        auto tradeSession = std::make_shared<TradeSession>();
        tradeSession->currentTradeSessionPeriod = period;
        // The key 5 has to match the instrument's tradeSessionID below; the instrument finds its
        // session through the directory.
        directory->sessions[5] = tradeSession;
        auto instrument = std::make_shared<Instrument>();
        instrument->setDirectory(directory.directory);
        instrument->tradeSessionID = 5;
        instrument->useSessionPeriod = c.usesSessionPeriods;
        session_.symbol =
            test::SymbolBuilder().id(SymbolID(1, 7)).instrument(instrument).tickSize(0.01).shared();
        const auto series = makeSeries(5, QuoteBarType::bid, c.extended);
        // Necessary before the quote: ahead of the first load every quote is ignored, and the
        // cases that expect a bar would fail for that reason alone.
        loadNothing(series);
        series->onQuote(seriesQuote(kSeriesDay0 + kSeriesHour, 10, session_.symbol),
                        KXSubscriptionType::quoteLevel1);
        series->perform([&] { EXPECT_EQ(series->count(), c.applied ? 1 : 0) << c.what; });
        // The counter proves the cause: a quote dropped for some other reason would also leave no
        // bar but would not be counted here.
        EXPECT_EQ(series->droppedQuotes().outsideSession, c.applied ? 0 : 1) << c.what;
    }
}

// With day bar updates on, the route's own day prices drive the daily bar, so an ordinary trade
// must leave the series without bars.
TEST_F(CashItemTest, ADailyTradeSeriesOfARouteWithDayBarsTakesDayPrices) {
    auto route = std::make_shared<Route>();
    route->dayBarUpdateMode = true;
    session_.symbol = test::SymbolBuilder().id(SymbolID(1, 7)).route(route).tickSize(0.01).shared();
    const auto series = makeSeries(Periods::day, QuoteBarType::trade);
    loadNothing(series);
    series->onTrade(seriesQuote(kSeriesDay0 + kSeriesHour, 10, session_.symbol));
    drain(series);
    series->perform([&] { EXPECT_EQ(series->count(), 0); });

    // The helper returns a pointer to a const quote. The object behind it was created non-const,
    // so casting the const away and writing to it is well defined as long as no series has
    // received it.
    auto dayPrice =
        std::const_pointer_cast<Quote>(seriesQuote(kSeriesDay0 + kSeriesHour, 10, session_.symbol));
    dayPrice->lastDate = Date(std::chrono::milliseconds(kSeriesDay0 + kSeriesHour));
    dayPrice->openTrade = 9;
    dayPrice->highTrade = 11;
    dayPrice->lowTrade = 8;
    dayPrice->setLastPrice(10);
    // The subscription type marks the quote as one with day prices; this path, and not onTrade,
    // makes the bar.
    series->onQuote(dayPrice, KXSubscriptionType::idbm);
    drain(series);
    series->perform([&] { EXPECT_EQ(series->count(), 1); });
}

// A series listens to quotes from the moment it is made and asks for its
// history a moment later: a quote that comes between makes no bar of its own.
// On a day chart such a bar started at the quote's minute and stayed beside
// the day's bar once the history came. Once the load has started, quotes
// reach the bars as ever.
TEST_F(CashItemTest, AQuoteBeforeTheFirstLoadMakesNoBarBesideTheHistory) {
    constexpr std::int64_t day = 24 * kSeriesHour;
    // Quotes of the day, with the day's open, high and low a day bar takes.
    const auto dayQuote = [&](std::int64_t time, double bid) {
        auto quote = std::const_pointer_cast<Quote>(seriesQuote(time, bid, session_.symbol));
        quote->openBid = 11;
        quote->highBid = 13;
        quote->lowBid = 10;
        return QuoteSnapshot(quote);
    };
    const auto series = makeSeries(Periods::day);
    // Sent before any reloadHistory, so the quote is neither applied nor kept for later: the count
    // stays 0, and after the load the day closes at 11.5 from history, not at 12.
    series->onQuote(dayQuote(kSeriesDay0 + 10 * kSeriesHour + kSeriesMinute, 12),
                    KXSubscriptionType::quoteLevel1);
    drain(series);
    series->perform([&] { EXPECT_EQ(series->count(), 0); });

    series->reloadHistory(seriesParams(series, kSeriesDay0 - 2 * day, kSeriesDay0 + 11 * kSeriesHour));
    const auto params = session_.request(0);
    // Three whole days, the last starting at midnight of the current day. A stray bar from the
    // early quote would show up as a fourth.
    series->historyLoaded(seriesHistory({seriesRecord(kSeriesDay0 - 2 * day, day, 10, 11, 9, 10),
                                         seriesRecord(kSeriesDay0 - day, day, 10, 12, 9, 11),
                                         seriesRecord(kSeriesDay0, day, 11, 12, 10, 11.5)}),
                          params, std::nullopt, -1, false);
    owner_->loaded(1);
    series->perform([&] {
        ASSERT_EQ(series->count(), 3);
        EXPECT_EQ(series->lastBar()->leftTimeTicks, kSeriesDay0);
        EXPECT_EQ(series->lastBar()->close, 11.5);
    });

    // A quote of the day after the load moves the day's bar.
    series->onQuote(dayQuote(kSeriesDay0 + 10 * kSeriesHour + 2 * kSeriesMinute, 12.5),
                    KXSubscriptionType::quoteLevel1);
    drain(series);
    series->perform([&] {
        // Still three bars: the 10:02 quote falls into the day that started at midnight, so only
        // the close moves, from 11.5 to 12.5.
        ASSERT_EQ(series->count(), 3);
        EXPECT_EQ(series->lastBar()->leftTimeTicks, kSeriesDay0);
        EXPECT_EQ(series->lastBar()->close, 12.5);
    });
}

TEST_F(CashItemTest, QuotesDuringALoadAreQueuedAndReplayedWhenNewer) {
    const auto series = makeSeries(0);
    series->reloadHistory(seriesParams(series, kSeriesDay0, kSeriesDay0 + kSeriesHour));
    const auto params = session_.request(0);
    const std::int64_t historyTime = kSeriesDay0 + kSeriesHour;
    // Sends more quotes than the queue holds while the load is unanswered. Unless changed below, a
    // quote has the load's own sequence number, 65530, and a time one second before it, so it
    // counts as already contained in the history.
    for (int i = 0; i < 40'000; ++i) {
        std::uint16_t subID = 65530;
        std::int64_t time = historyTime - 1000;
        if (i == 0)
            subID = 3; // later by sequence: 3 - 65530 is 9 modulo 65536
        else if (i == 1)
            time = historyTime + 1; // later by time
        else if (i == 2)
            subID = 65529; // earlier by sequence
        else if (i == 39'999)
            time = historyTime + 5; // later, but beyond the full queue
        series->onQuote(seriesQuote(time, 10 + i % 7, nullptr, subID), KXSubscriptionType::quoteLevel1);
    }
    drain(series);
    // The queue keeps the earliest quotes and refuses the rest: of 40'000, 32'767 stay and 7'233
    // are counted as dropped, among them the very last, which is newer than the history.
    series->perform([&] { EXPECT_EQ(series->queuedQuotes(), CashItem::maxQueuedQuotes); });
    EXPECT_EQ(series->droppedQuotes().queueFull, 40'000 - 32'767);

    // These two values tell the series how far the history reaches: the last sequence number and
    // the last time. Other tests pass nullopt and -1 for them.
    series->historyLoaded(seriesHistory({}), params, std::uint16_t{65530}, historyTime, false);
    owner_->loaded(1);
    series->perform([&] {
        // Quote 0 is newer by sequence although its time is earlier, quote 1 is newer by time, and
        // each makes a tick bar. Quote 2 is older by both. A third bar would mean that an old
        // quote was replayed or the refused last one was kept.
        EXPECT_EQ(series->count(), 2);
        EXPECT_EQ(series->queuedQuotes(), 0u);
    });
}

// A period of -100 means bars of 100 ticks. After 40 quotes one bar is open and lacks 60, hence
// "60t". The price never changes, so each quote counts as a tick even without a move.
TEST_F(CashItemTest, ABarOfTicksShowsWhatItStillLacks) {
    const auto series = makeSeries(-100);
    series->reloadHistory(seriesParams(series, kSeriesDay0, kSeriesDay0));
    owner_->loaded(1);
    for (int i = 0; i < 40; ++i)
        series->onQuote(seriesQuote(kSeriesDay0 + i * 1000, 10), KXSubscriptionType::quoteLevel1);
    drain(series);
    series->perform([&] {
        EXPECT_EQ(series->count(), 1);
        EXPECT_EQ(series->timeToNextBarText(), "60t");
    });
}

TEST_F(CashItemTest, AReleasedSeriesHearsNothing) {
    auto series = makeSeries(0);
    loadNothing(series);
    // Leaves plenty of work on the queue, so the release below is likely to happen while quotes
    // are still being applied.
    for (int i = 0; i < 2000; ++i)
        series->onQuote(seriesQuote(kSeriesDay0 + i, 10), KXSubscriptionType::quoteLevel1);
    // Taken before the reset, since it is the only way left to see when the series is really gone.
    const std::weak_ptr<CashItem> weak = series;
    series.reset();
    // A quote being applied holds the series until it is done; its last
    // holder then destroys it on the series' queue, and the weak pointer
    // expires before that destructor has let go of the listener.
    for (int i = 0;
         i < 1000 && (!weak.expired() || session_.released.load() == 0 || !session_.listener.expired()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(weak.expired());
    EXPECT_TRUE(session_.listener.expired());
    // Exactly one call: the series reports its end once, however many quotes were still waiting.
    EXPECT_EQ(session_.released.load(), 1);
    // Compares the count before and after a pause of 50 ms, so a quote applied after the series
    // was destroyed would show as a further opened bar.
    const int opened = owner_->opened.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(owner_->opened.load(), opened);
}

} // namespace
} // namespace quantelo
