// The chart's bar series over a bar series of given bars: its positions and
// times (padding slots, empty bars, slots after the last bar), the screen
// record with its calendar marks, and the throttle of live updates.

#include "chart/renderers/ChartCashItemSeries.h"

#include "chart/core/ChartCalendar.h"
#include "history/Periods.h"
#include "history/TFAggregationModeRenko.h"
#include "history/TimeFrameInfo.h"
#include "history/bars/BaseInterval.h"
#include "history/series/CashItem.h"
#include "support/GivenBarsCashItem.h"
#include "support/ManualMainQueue.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

constexpr std::int64_t kMinute = 60'000;
// 2027-01-15 10:00 UTC.
constexpr std::int64_t kT = 1'800'000'000'000 / 86'400'000 * 86'400'000 + 10 * 60 * kMinute;
constexpr std::int64_t kWide = std::int64_t{1} << 50;

using GivenBars = test::GivenBarsCashItem;

std::shared_ptr<BaseInterval> bar(std::int64_t left, std::int64_t right, double price = 10,
                                  TradeSessionPeriodType session = TradeSessionPeriodType::null) {
    auto made = BaseInterval::withRange(left, right, 1);
    made->open = price;
    made->close = price + 1;
    made->high = price + 2;
    made->low = price - 1;
    made->volume = 5;
    made->sessionPeriodType = session;
    return made;
}

// Consecutive bars of `length` from `start`.
std::vector<std::shared_ptr<BaseInterval>> run(std::int64_t start, std::int64_t length, int count) {
    std::vector<std::shared_ptr<BaseInterval>> bars;
    for (int i = 0; i < count; ++i) {
        bars.push_back(bar(start + i * length, start + (i + 1) * length, 10 + i));
    }
    return bars;
}

std::shared_ptr<ChartCashItemSeries> seriesOf(const std::shared_ptr<GivenBars>& item,
                                              std::shared_ptr<ChartCashItemSeriesSettings> settings = nullptr,
                                              std::shared_ptr<const ChartCalendar> calendar = nullptr,
                                              ChartCashItemSeries::ChartLink link = {},
                                              ChartCashItemSeries::Scheduler scheduler = {}) {
    return std::make_shared<ChartCashItemSeries>(item, 0, kWide, std::move(settings), std::move(calendar),
                                                 std::move(link), std::move(scheduler));
}

std::int64_t utcDay(int year, int month, int day) {
    return QDateTime(QDate(year, month, day), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
}

TEST(ChartCashItemSeriesTest, NoBarsPaddingAndSlotsAfterTheLastBar) {
    {
        auto item = GivenBars::make(Periods::minute);
        auto series = seriesOf(item);
        EXPECT_EQ(series->count(), 0);
        EXPECT_EQ(series->leftRelativeBorder(), 0);
        EXPECT_EQ(series->rightRelativeBorder(), 0);
        EXPECT_EQ(series->screenIndexForTime(kT), -1);
        EXPECT_DOUBLE_EQ(series->indexForTime(600'000), 10.0);
    }
    {
        // Three padding slots: the first bar stands at position 3.
        auto item = GivenBars::make(Periods::minute);
        item->set(run(kT, kMinute, 5));
        auto series = seriesOf(item);
        series->setPaddingBarsCount(3);
        ASSERT_EQ(series->count(), 8);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(series->indexList()[static_cast<std::size_t>(i)], ChartCashItemSeries::paddingMarker);
        }
        EXPECT_EQ(series->indexList()[3], 0);
        EXPECT_DOUBLE_EQ(series->timeForIndex(0), static_cast<double>(kT - 180'000));
        EXPECT_EQ(series->leftRelativeBorder(), kT - 180'000);
        EXPECT_DOUBLE_EQ(series->timeForIndex(2), static_cast<double>(kT - kMinute));
        EXPECT_DOUBLE_EQ(series->timeForIndex(3), static_cast<double>(kT));
        EXPECT_EQ(series->dataStartTime(), kT);
        EXPECT_EQ(series->screenIndexForTime(static_cast<double>(kT - 90'000)), 1);
        EXPECT_EQ(series->screenIndexForTime(static_cast<double>(kT + 30'000)), 3);
        EXPECT_EQ(series->timeForIndex(1, CashItemLevel::closeIndex), 0);
        EXPECT_EQ(series->timeForIndex(3, CashItemLevel::closeIndex), 11);
    }
    // Positions after the last bar (which starts at kT).
    struct Case {
        const char* name;
        std::int64_t period;
        bool renko;
        std::int64_t length;
        double first, third;
    };
    const Case cases[] = {
        {"one minute", Periods::minute, false, kMinute, kT + 60'000.0, kT + 180'000.0},
        {"renko", Periods::minute, true, kMinute, kT + 0.0, kT + 120'000.0},
        {"five seconds", 5 * Periods::second, false, 5'000, kT + 5'000.0, kT + 15'000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = GivenBars::make(c.period, c.renko);
        item->set(run(kT - 2 * c.length, c.length, 3));
        auto series = seriesOf(item);
        const std::int64_t n = series->count();
        ASSERT_EQ(n, 3);
        EXPECT_DOUBLE_EQ(series->timeForIndex(n), c.first);
        EXPECT_DOUBLE_EQ(series->timeForIndex(n + 2), c.third);
        // A time after the last slot lies on the same ladder.
        const double after = static_cast<double>(series->rightRelativeBorder() + 4 * c.length);
        EXPECT_DOUBLE_EQ(series->indexForTime(after), static_cast<double>(n + 4));
    }
}

// The highs and lows of a range read at once: the same as each position's
// through timeForIndex, over padding, empty bars, bars in the screen record
// and outside it, and positions before the first and past the last.
TEST(ChartCashItemSeriesTest, HighsAndLowsOfARangeAsEachPositionReadsThem) {
    auto settings = std::make_shared<ChartCashItemSeriesSettings>();
    settings->showEmptyBars = true;
    auto item = GivenBars::make(Periods::minute);
    std::vector<std::shared_ptr<BaseInterval>> bars = run(kT, kMinute, 30);
    // Two missing minutes: empty bars between.
    for (auto& later : run(kT + 32 * kMinute, kMinute, 30)) {
        later->high += 100;
        bars.push_back(later);
    }
    item->set(bars);
    auto series = seriesOf(item, settings);
    series->setPaddingBarsCount(2);
    for (const auto& [from, to] : {std::pair<std::int64_t, std::int64_t>{40, 50}, {-5, -1}, {0, 70}}) {
        SCOPED_TRACE(from);
        series->updateScreenData(from, to);
        const std::int64_t first = -3;
        const auto size = static_cast<std::size_t>(series->count() + 6);
        std::vector<double> highs(size, -1);
        std::vector<double> lows(size, -1);
        series->highsAndLows(first, highs, lows);
        int bars = 0;
        for (std::size_t k = 0; k < size; ++k) {
            const std::int64_t index = first + static_cast<std::int64_t>(k);
            EXPECT_EQ(highs[k], series->timeForIndex(index, CashItemLevel::highIndex)) << index;
            EXPECT_EQ(lows[k], series->timeForIndex(index, CashItemLevel::lowIndex)) << index;
            bars += highs[k] != 0 ? 1 : 0;
        }
        EXPECT_EQ(bars, 60);
    }
}

// The searches over a range's bars answer as a walk over each position's
// timeForIndex: over padding, empty bars, runs of bars on either side of the
// screen record and inside it, positions before the first and past the
// last, the last bar grown in place after the record was made, and tick
// bars whose high and low read the close and the open.
TEST(ChartCashItemSeriesTest, FindingABarAnswersAsAWalkOverEachPosition) {
    auto settings = std::make_shared<ChartCashItemSeriesSettings>();
    settings->showEmptyBars = true;
    const auto minutes = [] {
        std::vector<std::shared_ptr<BaseInterval>> bars = run(kT, kMinute, 30);
        // Two missing minutes: empty bars between.
        for (auto& later : run(kT + 32 * kMinute, kMinute, 30)) {
            bars.push_back(later);
        }
        return bars;
    };
    auto item = GivenBars::make(Periods::minute);
    item->set(minutes());
    auto series = seriesOf(item, settings);
    series->setPaddingBarsCount(2);
    auto ticks = GivenBars::make(Periods::tick);
    std::vector<std::shared_ptr<BaseInterval>> tickBars = run(kT, 1000, 20);
    for (auto& tick : tickBars) {
        tick->high = NAN;
        tick->low = NAN;
    }
    ticks->set(tickBars);
    auto tickSeries = seriesOf(ticks);

    // A few tests a walk asks: the first high at or above a price (the
    // highs rise with the position), a low at or below one, any slot.
    using Test = std::function<bool(std::int64_t, double, double)>;
    const std::vector<std::pair<const char*, Test>> tests = {
        {"high 25", [](std::int64_t, double h, double) { return h >= 25; }},
        {"high 60", [](std::int64_t, double h, double) { return h >= 60; }},
        {"low 9", [](std::int64_t, double, double l) { return l <= 9; }},
        {"empty", [](std::int64_t, double h, double l) { return h == 0 && l == 0; }},
        {"never", [](std::int64_t, double, double) { return false; }},
        {"position 40", [](std::int64_t i, double, double) { return i == 40; }},
    };
    const auto reference = [](const ChartCashItemSeries& s, std::int64_t first, std::int64_t last,
                              const Test& test, bool backwards) -> std::optional<std::int64_t> {
        for (std::int64_t k = 0; k <= last - first; ++k) {
            const std::int64_t i = backwards ? last - k : first + k;
            if (test(i, s.timeForIndex(i, CashItemLevel::highIndex),
                     s.timeForIndex(i, CashItemLevel::lowIndex))) {
                return i;
            }
        }
        return std::nullopt;
    };
    const auto compare = [&](const ChartCashItemSeries& s, std::int64_t first, std::int64_t last) {
        for (const auto& [name, test] : tests) {
            SCOPED_TRACE(name);
            EXPECT_EQ(s.findBar(first, last, test), reference(s, first, last, test, false))
                << first << ".." << last;
            EXPECT_EQ(s.findLastBar(first, last, test), reference(s, first, last, test, true))
                << first << ".." << last;
        }
    };
    const std::pair<std::int64_t, std::int64_t> ranges[] = {{-3, 70}, {0, 31},  {5, 20},  {33, 64},
                                                            {40, 80}, {31, 34}, {50, 50}, {60, 55}};
    for (const auto& [from, to] :
         {std::pair<std::int64_t, std::int64_t>{40, 50}, {-5, -1}, {10, 40}, {0, 70}}) {
        SCOPED_TRACE(testing::Message() << "record " << from << ".." << to);
        series->updateScreenData(from, to);
        for (const auto& [first, last] : ranges) {
            compare(*series, first, last);
        }
    }
    // The last bar grows after the record was made outside it.
    series->updateScreenData(0, 10);
    item->perform([&] {
        item->lastBar()->high = 80;
        item->lastBar()->low = 8;
    });
    compare(*series, 30, 70);
    const auto grown = [](std::int64_t, double h, double l) { return h == 80 && l == 8; };
    EXPECT_EQ(series->findBar(0, 70, grown), series->count() - 1);
    EXPECT_EQ(series->findLastBar(0, 70, grown), series->count() - 1);

    for (const auto& [from, to] : {std::pair<std::int64_t, std::int64_t>{-5, -1}, {3, 8}}) {
        tickSeries->updateScreenData(from, to);
        for (const auto& [first, last] : {std::pair<std::int64_t, std::int64_t>{0, 19}, {2, 25}}) {
            compare(*tickSeries, first, last);
            // A tick bar's high reads its close, its low its open.
            const auto found = tickSeries->findBar(
                first, last, [](std::int64_t, double h, double l) { return h == 16 && l == 15; });
            EXPECT_EQ(found, std::optional<std::int64_t>(5));
        }
    }
}

TEST(ChartCashItemSeriesTest, MaxGapOfPeriods) {
    const std::pair<std::int64_t, std::int64_t> cases[] = {{Periods::minute, 1440}, {Periods::hour, 24},
                                                           {Periods::day, 30},      {Periods::week, 4},
                                                           {Periods::month, 12},    {Periods::tick, 0}};
    for (const auto& [period, gap] : cases) {
        EXPECT_EQ(ChartCashItemSeries::maxGap(period), gap) << period;
    }
}

TEST(ChartCashItemSeriesTest, EmptyBarsFillShortGapsOnly) {
    auto settings = std::make_shared<ChartCashItemSeriesSettings>();
    settings->showEmptyBars = true;
    auto item = GivenBars::make(Periods::minute);
    // Bars 10:00–10:01 and 10:03–10:04: the library counts two missing periods.
    item->set({bar(kT, kT + kMinute), bar(kT + 3 * kMinute, kT + 4 * kMinute)});
    auto series = seriesOf(item, settings);
    ASSERT_EQ(series->indexList(), (std::vector<std::int64_t>{0, -1, -2, -3, 1}));
    for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(series->timeForIndex(1 + k), static_cast<double>(kT + (1 + k) * kMinute));
        EXPECT_DOUBLE_EQ(series->timeForIndex(1 + k, CashItemLevel::timeCloseIndex),
                         static_cast<double>(kT + (1 + k) * kMinute));
        EXPECT_EQ(series->timeForIndex(1 + k, CashItemLevel::highIndex), 0);
    }
    // A time in an empty bar maps to finite positions.
    EXPECT_TRUE(std::isfinite(series->indexForTime(static_cast<double>(kT + 2 * kMinute + 1000))));
    series->updateScreenData(0, 4);
    const auto& storage = series->chartScreenData().storage;
    ASSERT_EQ(storage.size(), 5U);
    EXPECT_FALSE(storage[0].hole);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_TRUE(storage[static_cast<std::size_t>(k)].hole);
        EXPECT_EQ(storage[static_cast<std::size_t>(k)].baseIntervalIndex, -k);
    }

    // A gap of maxGap periods (24 on hour bars) adds no empty bar.
    auto hours = GivenBars::make(Periods::hour);
    const std::int64_t hour = 60 * kMinute;
    hours->set({bar(kT, kT + hour), bar(kT + 25 * hour, kT + 26 * hour)});
    EXPECT_EQ(seriesOf(hours, settings)->count(), 2);
    hours->set({bar(kT, kT + hour), bar(kT + 24 * hour, kT + 25 * hour)});
    EXPECT_EQ(seriesOf(hours, settings)->count(), 2 + 24);
}

TEST(ChartCashItemSeriesTest, TimesAndPositionsInvertAndTickFractions) {
    auto item = GivenBars::make(Periods::minute);
    item->set(run(kT, kMinute, 10));
    auto series = seriesOf(item);
    series->setPaddingBarsCount(2);
    for (const double t : {kT - 10 * kMinute - 7000.0, kT - 2.5 * kMinute, kT + 3.25 * kMinute,
                           kT + 10.0 * kMinute, kT + 14.5 * kMinute}) {
        const double x = series->indexForTime(t);
        EXPECT_NEAR(series->timeForFractionalIndex(x), t, 1e-6) << x;
    }
    EXPECT_DOUBLE_EQ(series->indexForTime(kT - 3.0 * kMinute), -1.0);
    EXPECT_DOUBLE_EQ(series->indexForTime(kT + 3.5 * kMinute), 5.5);

    // Ticks at 1000, 2000, 2000, 4000 and 5000: linear between two ticks,
    // whole between two of one time, counted from the last tick after it.
    auto ticks = GivenBars::make(Periods::tick);
    std::vector<std::shared_ptr<BaseInterval>> points;
    for (const std::int64_t t : {1000, 2000, 2000, 4000, 5000}) {
        points.push_back(bar(t, t));
    }
    ticks->set(points);
    auto tickSeries = seriesOf(ticks);
    EXPECT_DOUBLE_EQ(tickSeries->indexForTime(1500), 0.5);
    EXPECT_DOUBLE_EQ(tickSeries->indexForTime(3000), 2.5);
    EXPECT_DOUBLE_EQ(tickSeries->indexForTime(2000), 1.0);
    EXPECT_DOUBLE_EQ(tickSeries->indexForTime(7000), 6.0);
    EXPECT_DOUBLE_EQ(tickSeries->timeForFractionalIndex(6.0), 7000.0);
    EXPECT_DOUBLE_EQ(tickSeries->timeForFractionalIndex(2.5), 3000.0);

    // A zero-length bar answers its whole position, not a division by 0.
    auto flat = GivenBars::make(Periods::minute);
    flat->set(
        {bar(kT, kT + kMinute), bar(kT + kMinute, kT + kMinute), bar(kT + 2 * kMinute, kT + 3 * kMinute)});
    EXPECT_DOUBLE_EQ(seriesOf(flat)->indexForTime(static_cast<double>(kT + kMinute)), 1.0);
}

TEST(ChartCashItemSeriesTest, IncrementalBuildEqualsFullBuild) {
    auto settings = std::make_shared<ChartCashItemSeriesSettings>();
    settings->showEmptyBars = true;
    auto item = GivenBars::make(Periods::minute);
    item->set(run(kT, kMinute, 4));
    auto series = seriesOf(item, settings);
    series->setPaddingBarsCount(3);
    item->append(bar(kT + 6 * kMinute, kT + 7 * kMinute));
    item->append(bar(kT + 7 * kMinute, kT + 8 * kMinute));
    series->recalculateIndices(true);

    auto full = seriesOf(item, settings);
    full->setPaddingBarsCount(3);
    EXPECT_EQ(series->indexList(), full->indexList());
    EXPECT_EQ(series->leftRelativeBorder(), full->leftRelativeBorder());
    EXPECT_EQ(series->rightRelativeBorder(), full->rightRelativeBorder());
    EXPECT_EQ(series->dataStartTime(), full->dataStartTime());
    for (std::int64_t i = 0; i < full->count() + 3; ++i) {
        EXPECT_DOUBLE_EQ(series->timeForIndex(i), full->timeForIndex(i)) << i;
    }
}

// Live steps one after another, each against a full build of the same bars:
// the short step (a bar right after the last, the last bar grown) and the
// whole walk (gaps, bars past the range, several bars) must leave the same
// map, with or without empty bars, on the series' queue or off it.
TEST(ChartCashItemSeriesTest, LiveStepsEqualFullBuilds) {
    struct Case {
        bool showEmptyBars;
        std::int64_t toMs;
    };
    const auto expectSameMap = [](const ChartCashItemSeries& live, const ChartCashItemSeries& full) {
        EXPECT_EQ(live.indexList(), full.indexList());
        EXPECT_EQ(live.leftRelativeBorder(), full.leftRelativeBorder());
        EXPECT_EQ(live.rightRelativeBorder(), full.rightRelativeBorder());
        EXPECT_EQ(live.dataStartTime(), full.dataStartTime());
        for (std::int64_t i = 0; i < full.count() + 3; ++i) {
            EXPECT_DOUBLE_EQ(live.timeForIndex(i), full.timeForIndex(i)) << i;
            EXPECT_EQ(live.timeRangeForIndex(i), full.timeRangeForIndex(i)) << i;
        }
    };
    for (const Case& c : {Case{true, kWide}, Case{false, kWide}, Case{true, kT + 12 * kMinute}}) {
        SCOPED_TRACE(testing::Message() << "empty bars " << c.showEmptyBars << ", to " << c.toMs - kT);
        auto settings = std::make_shared<ChartCashItemSeriesSettings>();
        settings->showEmptyBars = c.showEmptyBars;
        auto item = GivenBars::make(Periods::minute);
        item->set(run(kT, kMinute, 4));
        const auto seriesOver = [&] {
            auto made = std::make_shared<ChartCashItemSeries>(item, 0, c.toMs, settings, nullptr);
            made->setPaddingBarsCount(2);
            return made;
        };
        auto live = seriesOver();
        const auto growLast = [&](std::int64_t right) {
            item->perform([&] { item->nonEmptyCashArray().bar(item->count() - 1).rightTimeTicks = right; });
        };
        const std::vector<std::pair<const char*, std::function<void()>>> steps = {
            {"next bar", [&] { item->append(bar(kT + 4 * kMinute, kT + 5 * kMinute)); }},
            {"last bar grown", [&] { growLast(kT + 5 * kMinute + 30'000); }},
            {"last bar grown again, then the next",
             [&] {
                 growLast(kT + 6 * kMinute);
                 item->append(bar(kT + 6 * kMinute, kT + 7 * kMinute));
             }},
            {"bar after a gap", [&] { item->append(bar(kT + 9 * kMinute, kT + 10 * kMinute)); }},
            {"next bar after the gap", [&] { item->append(bar(kT + 10 * kMinute, kT + 11 * kMinute)); }},
            {"two bars",
             [&] {
                 item->append(bar(kT + 11 * kMinute, kT + 12 * kMinute));
                 item->append(bar(kT + 12 * kMinute, kT + 13 * kMinute));
             }},
            {"bar past the range", [&] { item->append(bar(kT + 13 * kMinute, kT + 14 * kMinute)); }},
            // A holder made afresh and moved into the item, as a reload does.
            {"the bars set again with one more",
             [&] {
                 auto bars = item->bars().array();
                 bars.push_back(bar(kT + 14 * kMinute, kT + 15 * kMinute));
                 item->set(std::move(bars));
             }},
            {"nothing new", [] {}},
        };
        bool onQueue = false;
        for (const auto& [name, step] : steps) {
            SCOPED_TRACE(name);
            const std::uint64_t stampBefore = live->timeLineStamp();
            step();
            // The live path runs on the series' queue; a caller elsewhere
            // hops there.
            if (onQueue) {
                item->perform([&] { live->recalculateIndices(true); });
            } else {
                live->recalculateIndices(true);
            }
            onQueue = !onQueue;
            // Drawings keep positions found on the time line until its
            // stamp changes: every step renews it.
            EXPECT_NE(live->timeLineStamp(), stampBefore);
            expectSameMap(*live, *seriesOver());
        }
    }
}

class FixedWeekCalendar : public ChartCalendar {
public:
    FixedWeekCalendar() : ChartCalendar("UTC", "en_GB") {}
};

TEST(ChartCashItemSeriesTest, ScreenRecordMarksAndSessions) {
    using Mark = ChartCashItemSeriesCacheScreenDataDateChangeType;
    const auto calendar = std::make_shared<FixedWeekCalendar>();
    const auto marksOf = [&](std::int64_t period, const std::vector<std::int64_t>& days) {
        auto item = GivenBars::make(period);
        std::vector<std::shared_ptr<BaseInterval>> bars;
        for (const std::int64_t day : days) {
            bars.push_back(bar(day, day + 86'400'000));
        }
        item->set(bars);
        auto series = seriesOf(item, nullptr, calendar);
        series->updateScreenData(0, static_cast<std::int64_t>(days.size()) - 1);
        std::vector<Mark> marks;
        for (const auto& entry : series->chartScreenData().storage) {
            marks.push_back(entry.dateChangeType);
        }
        return marks;
    };
    // Daily (weeks start on Monday; 1 January 2027 is in the last week of 2026).
    EXPECT_EQ(marksOf(Periods::day,
                      {utcDay(2026, 12, 31), utcDay(2027, 1, 1), utcDay(2027, 1, 27), utcDay(2027, 1, 28),
                       utcDay(2027, 2, 1), utcDay(2027, 2, 8), utcDay(2027, 3, 31), utcDay(2027, 4, 1),
                       utcDay(2027, 12, 31), utcDay(2028, 1, 3)}),
              (std::vector<Mark>{Mark::none, Mark::year, Mark::week, Mark::day, Mark::monthWeek, Mark::week,
                                 Mark::monthWeek, Mark::month, Mark::monthWeek, Mark::yearWeek}));
    // Monthly bars on the first of each month never change day: year marks only.
    EXPECT_EQ(marksOf(Periods::month,
                      {utcDay(2026, 11, 1), utcDay(2026, 12, 1), utcDay(2027, 1, 1), utcDay(2027, 2, 1)}),
              (std::vector<Mark>{Mark::none, Mark::none, Mark::year, Mark::none}));
    EXPECT_EQ(marksOf(Periods::year, {utcDay(2025, 1, 1), utcDay(2026, 1, 1), utcDay(2027, 1, 1)}),
              (std::vector<Mark>{Mark::none, Mark::year, Mark::year}));

    // Session marks, and a record of holes only keeps the previous one.
    auto item = GivenBars::make(Periods::minute);
    item->set({bar(kT, kT + kMinute, 10, TradeSessionPeriodType::mainContinuous1),
               bar(kT + kMinute, kT + 2 * kMinute, 11, TradeSessionPeriodType::preOpenContinuous),
               bar(kT + 2 * kMinute, kT + 3 * kMinute, 12)});
    auto series = seriesOf(item, nullptr, calendar);
    series->updateScreenData(-1, 5);
    const auto& record = series->chartScreenData();
    ASSERT_EQ(record.storage.size(), 6U);
    EXPECT_EQ(record.storage[0].isMainSession, std::optional<bool>(true));
    EXPECT_EQ(record.storage[1].isMainSession, std::optional<bool>(false));
    EXPECT_EQ(record.storage[2].isMainSession, std::nullopt);
    EXPECT_TRUE(record.storage[3].hole);
    EXPECT_EQ(record.storage[3].time, kT + 3 * kMinute);
    EXPECT_DOUBLE_EQ(record.minLow, 9);
    EXPECT_DOUBLE_EQ(record.maxHigh, 14);
    series->updateScreenData(10, 20);
    EXPECT_EQ(series->chartScreenData().storage.size(), 6U);
    // The visible bars come from the snapshot; others through the series.
    ASSERT_NE(series->baseIntervalAt(1), nullptr);
    EXPECT_EQ(series->baseIntervalAt(3), nullptr);
}

// A record is made over the entries of the one before last and reuses the
// previous snapshot's list and split times: after pans, a live change of the
// last bar and a record of holes only, each record equals the record a fresh
// series makes of the same frame.
TEST(ChartCashItemSeriesTest, ARecordMadeAgainEqualsOneMadeFresh) {
    const auto calendar = std::make_shared<FixedWeekCalendar>();
    std::vector<std::shared_ptr<BaseInterval>> bars;
    const TradeSessionPeriodType sessions[] = {TradeSessionPeriodType::mainContinuous1,
                                               TradeSessionPeriodType::preOpenContinuous,
                                               TradeSessionPeriodType::null};
    for (int i = 0; i < 12; ++i) {
        const std::int64_t day = utcDay(2026, 12, 24) + i * 86'400'000LL;
        bars.push_back(bar(day, day + 86'400'000, 10 + i, sessions[i % 3]));
    }
    bars[4]->separator = true;
    auto item = GivenBars::make(Periods::day);
    item->set(bars);
    auto series = seriesOf(item, nullptr, calendar);

    using Entry = ChartCashItemSeriesCacheScreenData;
    const auto same = [](const Entry& a, Entry b) {
        Entry c = a;
        return c.time == b.time && c.open == b.open && c.high == b.high && c.low == b.low &&
               c.close == b.close && c.volume == b.volume && c.hole == b.hole &&
               c.isMainSession == b.isMainSession && c.sessionPeriodType == b.sessionPeriodType &&
               c.separator == b.separator && c.dateChangeType == b.dateChangeType &&
               c.baseIntervalIndex == b.baseIntervalIndex && c.year() == b.year() && c.month() == b.month() &&
               c.day() == b.day() && c.weekOfYear() == b.weekOfYear() && c.calendar == b.calendar;
    };
    const auto expectFresh = [&](std::int64_t from, std::int64_t to) {
        SCOPED_TRACE(testing::Message() << "frame " << from << ".." << to);
        auto fresh = seriesOf(item, nullptr, calendar);
        fresh->updateScreenData(from, to);
        const auto& made = series->chartScreenData();
        const auto& expected = fresh->chartScreenData();
        ASSERT_EQ(made.storage.size(), expected.storage.size());
        EXPECT_DOUBLE_EQ(made.minLow, expected.minLow);
        EXPECT_DOUBLE_EQ(made.maxHigh, expected.maxHigh);
        for (std::size_t k = 0; k < made.storage.size(); ++k) {
            EXPECT_TRUE(same(made.storage[k], expected.storage[k])) << "entry " << k;
        }
    };
    // The last frame's holes are made over the entries of bars 3 to 5 (a
    // separator and both session kinds among them).
    const std::pair<std::int64_t, std::int64_t> frames[] = {{0, 7},  {4, 14}, {2, 5}, {0, 11},
                                                            {6, 11}, {1, 9},  {0, 3}, {9, 14}};
    for (const auto& [from, to] : frames) {
        series->updateScreenData(from, to);
        expectFresh(from, to);
    }
    // The live last bar changes: the next record and snapshot show the change,
    // the snapshot's copy of it is its own.
    item->perform([&] { bars.back()->close = 40; });
    series->updateScreenData(6, 11);
    expectFresh(6, 11);
    EXPECT_DOUBLE_EQ(series->chartScreenData().storage.back().close, 40);
    const auto live = series->baseIntervalAt(11);
    ASSERT_NE(live, nullptr);
    EXPECT_DOUBLE_EQ(live->close, 40);
    EXPECT_NE(live.get(), bars.back().get());
    EXPECT_EQ(series->baseIntervalAt(6).get(), bars[6].get());
    // A record of holes only keeps the previous record; the next frame is
    // made right again.
    series->updateScreenData(30, 40);
    EXPECT_DOUBLE_EQ(series->chartScreenData().storage.back().close, 40);
    series->updateScreenData(1, 9);
    expectFresh(1, 9);
}

// Intraday bars over days a zone changes its offset in (by an hour, at
// midnight, back past midnight, by half an hour) and days it keeps one:
// each entry holds the parts its own time splits to in the series' calendar,
// and a calendar mark starts exactly each entry whose day differs from the
// entry's before, in every frame, also one made again over the record before.
TEST(ChartCashItemSeriesTest, ScreenRecordSplitsEachTimeInItsZone) {
    using Mark = ChartCashItemSeriesCacheScreenDataDateChangeType;
    const auto utc = [](int year, int month, int day, int hour, int minute) {
        return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC).toMSecsSinceEpoch();
    };
    struct Case {
        const char* zone;
        std::int64_t period;
        std::int64_t first; // the first bar's left time
        int bars;
    };
    const Case cases[] = {
        // Summer time from 01:00 UTC on 28 March 2027.
        {"Europe/London", Periods::min30, utc(2027, 3, 26, 20, 0), 240},
        // Summer time from midnight on 4 November 2018 (00:00 is 01:00).
        {"America/Sao_Paulo", Periods::min15, utc(2018, 11, 3, 18, 0), 300},
        // Winter time from midnight on 17 February 2019, back into the 16th.
        {"America/Sao_Paulo", Periods::min15, utc(2019, 2, 16, 18, 0), 300},
        // Half an hour of summer time, from 02:00 local on 3 October 2027.
        {"Australia/Lord_Howe", Periods::min30, utc(2027, 10, 1, 10, 0), 240},
        // Half-hour offset, kept all year.
        {"Asia/Kolkata", Periods::hour, utc(2027, 1, 14, 0, 0), 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        const auto calendar = std::make_shared<ChartCalendar>(c.zone, "en_GB");
        auto item = GivenBars::make(c.period);
        item->set(run(c.first, c.period * kMinute, c.bars));
        auto series = seriesOf(item, nullptr, calendar);
        const auto partsOf = [&](std::int64_t time) {
            const auto parts = calendar->split(static_cast<double>(time));
            return parts ? *parts : ChartCalendar::Parts{};
        };
        const std::int64_t last = c.bars - 1;
        const std::pair<std::int64_t, std::int64_t> frames[] = {
            {0, last}, {c.bars / 3, last}, {1, c.bars / 2}, {0, last}};
        for (const auto& [from, to] : frames) {
            SCOPED_TRACE(testing::Message() << "frame " << from << ".." << to);
            series->updateScreenData(from, to);
            const auto& storage = series->chartScreenData().storage;
            ASSERT_EQ(storage.size(), static_cast<std::size_t>(to - from + 1));
            ChartCalendar::Parts before =
                partsOf(from > 0 ? storage.front().time - c.period * kMinute : storage.front().time);
            for (const ChartCashItemSeriesCacheScreenData& entry : storage) {
                const ChartCalendar::Parts parts = partsOf(entry.time);
                ASSERT_EQ((ChartCalendar::Parts{entry._year, entry._month, entry._day, entry._weekOfYear}),
                          parts)
                    << "time " << entry.time;
                EXPECT_EQ(entry.dateChangeType != Mark::none, parts.day != before.day)
                    << "time " << entry.time;
                before = parts;
            }
        }
    }
}

TEST(ChartCashItemSeriesTest, ScreenRecordDrawsPricesAtZeroAndBelow) {
    auto item = GivenBars::make(Periods::minute);
    item->set({bar(kT, kT + kMinute, -5), bar(kT + kMinute, kT + 2 * kMinute, 0)});
    auto series = seriesOf(item);
    series->updateScreenData(0, 1);
    EXPECT_DOUBLE_EQ(series->chartScreenData().minLow, -6);
    EXPECT_DOUBLE_EQ(series->chartScreenData().maxHigh, 2);
}

// A clock the test moves and the delayed tasks due on it.
struct FakeClock {
    double now = 0;
    std::vector<std::pair<double, std::function<void()>>> due;

    ChartCashItemSeries::Scheduler scheduler() {
        return {[this] { return now; },
                [this](double delay, std::function<void()> task) {
                    due.emplace_back(now + delay, std::move(task));
                }};
    }
    void advance(double to) {
        now = to;
        auto pending = std::move(due);
        due.clear();
        for (auto& [when, task] : pending) {
            if (when <= now + 1e-9) {
                task();
            } else {
                due.emplace_back(when, std::move(task));
            }
        }
    }
};

TEST(ChartCashItemSeriesTest, ThrottledRefreshes) {
    test::ScopedManualMainQueue mainQueue;
    FakeClock clock;
    std::vector<double> refreshes;
    auto item = GivenBars::make(Periods::minute);
    item->set(run(kT, kMinute, 3));
    std::shared_ptr<ChartCashItemSeries> series;
    ChartCashItemSeries::ChartLink link{[] { return std::optional<bool>(false); },
                                        [&] { refreshes.push_back(clock.now); }};
    series = seriesOf(item, nullptr, nullptr, link, clock.scheduler());

    clock.advance(10.0);
    series->barsUpdated();
    series->barsUpdated();
    EXPECT_EQ(mainQueue->pending(), 1U);
    mainQueue->drain();
    EXPECT_EQ(refreshes, (std::vector<double>{10.0}));

    clock.advance(10.05);
    item->append(bar(kT + 3 * kMinute, kT + 4 * kMinute));
    series->markNewBar();
    series->barsUpdated();
    mainQueue->drain();
    clock.advance(10.10);
    ASSERT_TRUE(series->timerScheduled());
    // The trailing refresh reads the bars after this change: no hop to the
    // main thread while it is pending.
    series->barsUpdated();
    EXPECT_EQ(mainQueue->pending(), 0U);
    mainQueue->drain();
    // 0.2 s after the last refresh, but the trailing one is on its way:
    // two refreshes 0.1 s apart would follow.
    clock.advance(10.25);
    series->barsUpdated();
    mainQueue->drain();
    EXPECT_EQ(refreshes.size(), 1U);
    EXPECT_EQ(series->count(), 3);
    EXPECT_TRUE(series->timerScheduled());

    clock.advance(10.35);
    EXPECT_EQ(refreshes, (std::vector<double>{10.0, 10.35}));
    EXPECT_EQ(series->count(), 4);
    EXPECT_FALSE(series->timerScheduled());

    // A series gone before its trailing refresh refreshes nothing.
    clock.advance(10.40);
    series->barsUpdated();
    EXPECT_EQ(mainQueue->pending(), 1U) << "after the trailing refresh a change posts again";
    mainQueue->drain();
    ASSERT_EQ(clock.due.size(), 1U);
    series.reset();
    clock.advance(11.0);
    EXPECT_EQ(refreshes.size(), 2U);
}

} // namespace
} // namespace quantelo
