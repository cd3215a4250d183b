// The volume-weighted average on charts: its line and range, the daily
// windows against the formula, the series it refuses, its settings and its
// stored record.
#include "ChartTestApplication.h"
#include "IndicatorTestSupport.h"

#include "chart/indicators/IndicatorEncoder.h"
#include "chart/indicators/IndicatorLine.h"
#include "chart/indicators/VWAPIndicator.h"
#include "foundation/dates/DateUtils.h"
#include "history/Periods.h"
#include "indicators/IndVWAPDataSource.h"
#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/kinds/TimePickerDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/IntDynProperty.h"
#include "theme/Colors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quantelo {
namespace {

using test::attach;
using test::calculatorsOf;
using test::closesSeries;
using test::findProperty;
using test::keysOf;
using Json = nlohmann::ordered_json;

// Builds hourly bars with known prices and volumes, feeds them to the indicator through a test
// series, and compares its line with a separate calculation of the average. The tests set values
// through the property objects, then check them in the indicator, in its line and, once a series
// is attached, in the calculator. One test swaps series to see which of them get a calculator;
// another sends the settings through JSON text and builds again from the result. Bar times count
// in milliseconds from one fixed midnight, so a bar's index also gives its hour of the day.
constexpr std::int64_t vwapDay = 86'400'000;
constexpr std::int64_t vwapHour = 3'600'000;
// Windows of several days count from 1970: an even day starts a two-day one.
constexpr std::int64_t vwapMidnight = 20'834 * vwapDay;

// Holds only what the average needs. There is no open, so vwapSeries passes the close in its
// place.
struct VWAPBar {
    double high;
    double low;
    double close;
    double volume;
};

// Hourly bars from a UTC midnight over two days.
std::vector<VWAPBar> vwapBars() {
    std::vector<VWAPBar> bars;
    for (int i = 0; i < 48; ++i) {
        // The remainders by 7 and 5 drift against the 24-hour day, so the two days get different
        // prices and a sum carried over midnight would show. Bar 10 closes at 100 + 3 - 0 = 103.
        const double close = 100 + (i % 7) - (i % 5) * 0.5;
        // Volumes run from 1 to 9 and are never zero, so the reference can divide as soon as one
        // bar is in the window. Bar 10 gets high 105, low 102 and volume 1 + 130 % 9 = 5.
        bars.push_back({close + 1 + (i % 3), close - 1, close, static_cast<double>(1 + (i * 13) % 9)});
    }
    return bars;
}

std::shared_ptr<test::GivenBarsCashItem> vwapSeries(const std::vector<VWAPBar>& given) {
    auto item = test::GivenBarsCashItem::make(Periods::hour);
    std::vector<std::shared_ptr<BaseInterval>> bars;
    for (std::size_t i = 0; i < given.size(); ++i) {
        // Bars touch without gaps: bar i ends where bar i + 1 starts, and bar 24 starts exactly at
        // the second midnight.
        const std::int64_t left = vwapMidnight + static_cast<std::int64_t>(i) * vwapHour;
        auto bar = test::givenBar(left, left + vwapHour, given[i].close, given[i].high, given[i].low,
                                  given[i].close);
        // The volume is not among givenBar's arguments, so it is set here, before the move below
        // leaves the pointer empty.
        bar->volume = given[i].volume;
        bars.push_back(std::move(bar));
    }
    item->set(std::move(bars));
    return item;
}

// The typical price weighted by volume from each day's window start,
// written from the formula; none outside [from, to).
std::vector<double> vwapReference(const std::vector<VWAPBar>& bars, std::int64_t from, std::int64_t to) {
    // NaN marks a bar without a value. It compares unequal even to itself, so readers have to test
    // it with std::isnan.
    std::vector<double> out(bars.size(), std::nan(""));
    double weighted = 0;
    double volume = 0;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const std::int64_t inDay = static_cast<std::int64_t>(i % 24) * vwapHour;
        // The sums restart at midnight and not at the window's start. That gives the same result,
        // since nothing is added between midnight and from.
        if (i % 24 == 0) {
            weighted = volume = 0;
        }
        // A bar counts by its start time, with from included and to left out. With 10:00 to 16:00,
        // bars 10 to 15 and 34 to 39 get values.
        if (inDay >= from && inDay < to) {
            weighted += (bars[i].high + bars[i].low + bars[i].close) / 3 * bars[i].volume;
            volume += bars[i].volume;
            // The first bar of a window gives its own typical price whatever its volume: bar 10
            // gives (105 + 102 + 103) / 3, about 103.33.
            out[i] = weighted / volume;
        }
    }
    return out;
}

class VWAPIndicatorTest : public ::testing::Test {
protected:
    void SetUp() override { test::chartApplication(); }
};

// The short name is read before and after attaching, because it has to show the day count even
// while there is no calculator to ask.
TEST_F(VWAPIndicatorTest, ANewVWAPHasItsOrangeLineAndNameWithOrWithoutACalculator) {
    const auto indicator = BaseIndicator::make<VWAPIndicator>();
    EXPECT_EQ(indicator->typeName(), "VWAPIndicator");
    EXPECT_EQ(indicator->group(), EIndicatorType::volume);
    EXPECT_FALSE(indicator->separatedWindow);
    EXPECT_TRUE(indicator->onTop);
    EXPECT_FALSE(indicator->showPeriodProperty);
    EXPECT_EQ(indicator->period, 1);
    ASSERT_EQ(indicator->indicatorLines.size(), 1U);
    const IndicatorLine& line = *indicator->indicatorLines[0];
    EXPECT_EQ(line.name, "Line 1");
    EXPECT_EQ(line.dataSourceIndex, 0);
    // Output 0 holds the average and output 1 the side series, which the daily window test reads
    // by that index.
    EXPECT_EQ(line.sideSourceIndex, 1);
    EXPECT_EQ(line.pen.color, Colors::shared().color(ColorEntry::chart_indicator_vwap_line_color_orange));
    EXPECT_EQ(line.pen.lineWidth, 1.0);
    EXPECT_EQ(indicator->shortName(), QStringLiteral("VWAP(1)"));
    attach(*indicator, closesSeries({1, 2, 3}));
    ASSERT_TRUE(indicator->dataSource);
    EXPECT_EQ(indicator->shortName(), QStringLiteral("VWAP(1)"));
}

TEST_F(VWAPIndicatorTest, TheDailyWindowGivesTheFormulasValuesAndReachesTheCalculator) {
    // Days start at UTC midnight.
    ASSERT_TRUE(setSystemTimeZone("UTC"));
    const std::vector<VWAPBar> bars = vwapBars();
    const auto item = vwapSeries(bars);
    const auto indicator = BaseIndicator::make<VWAPIndicator>();
    DynPropertyList list = indicator->getProperties();
    EXPECT_EQ(keysOf(list),
              (std::vector<std::string>{"property.indicator.onTop", "property.indicator.showIndicator",
                                        "line_property_0"}));
    ASSERT_TRUE(list[2]->children());
    EXPECT_EQ(keysOf(*list[2]->children()),
              (std::vector<std::string>{"property.indicator.visible", "property.indicator.daysNumber",
                                        "property.indicator.startEndDayTime", "property.indicator.lineStyle",
                                        "property.indicator.showLineMarker"}));
    // The days and the window are children of line_property_0, not entries of the top list, so
    // findProperty has to look into the children as well. The cast gives null on a wrong kind,
    // which the assertion catches before use.
    const auto days =
        std::dynamic_pointer_cast<IntDynProperty>(findProperty(list, "property.indicator.daysNumber"));
    ASSERT_TRUE(days);
    EXPECT_EQ(days->minValue, 1);
    EXPECT_EQ(days->maxValue, 366);
    const auto window = std::dynamic_pointer_cast<TimePickerDynProperty>(
        findProperty(list, "property.indicator.startEndDayTime"));
    ASSERT_TRUE(window);

    // Before a calculator: stored in the indicator and its line.
    window->setTimes(9, 30, 16, 0);
    const IndicatorLine& line = *indicator->indicatorLines[0];
    // 9:30 is 9 * 3,600,000 + 30 * 60,000 = 34,200,000 ms into the day, and 16:00 is 57,600,000.
    EXPECT_EQ(line.lineStartTime, 34'200'000);
    EXPECT_EQ(line.lineEndTime, 57'600'000);
    EXPECT_EQ(indicator->hours1, 9);
    EXPECT_EQ(indicator->minutes1, 30);
    window->closures[0](std::nullopt); // an absent value changes nothing
    EXPECT_EQ(indicator->hours1, 9);

    attach(*indicator, item);
    EXPECT_EQ(indicator->startTime, 34'200'000);
    EXPECT_EQ(indicator->endTime, 57'600'000);
    // Hourly bars: the window takes the bars from 10:00 to 15:00.
    std::vector<double> expected = vwapReference(bars, 10 * vwapHour, 16 * vwapHour);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const std::optional<double> value = indicator->lineValue(static_cast<std::int64_t>(i), 0);
        // Bars outside the window must have no value at all; a zero or a carried-over average
        // would fail here.
        if (std::isnan(expected[i])) {
            EXPECT_FALSE(value) << "bar " << i;
        } else {
            ASSERT_TRUE(value) << "bar " << i;
            EXPECT_NEAR(*value, expected[i], 1e-9) << "bar " << i;
        }
    }
    // The side series turns with each day's window.
    const std::vector<double> side = test::outputOf(*indicator, 1);
    // Bar 3 is 03:00 on the first day and bar 30 is 06:00 on the second, both before that day's
    // window opens, so their signs belong to neighbouring windows and must be opposite.
    EXPECT_EQ(side[3], -side[30]);

    // After a build the window goes to the calculator on its queue, and the
    // rebuild applying posts uses it.
    list = indicator->getProperties();
    std::dynamic_pointer_cast<TimePickerDynProperty>(findProperty(list, "property.indicator.startEndDayTime"))
        ->setTimes(0, 0, 24, 0);
    std::dynamic_pointer_cast<IntDynProperty>(findProperty(list, "property.indicator.daysNumber"))
        ->setValue(2);
    indicator->propertiesDidChange();
    // The calculator is read only after this empty task has gone through the item, behind the work
    // posted by the changes above.
    item->perform([] {});
    const auto calculator = std::dynamic_pointer_cast<IndVWAPDataSource>(indicator->dataSource);
    ASSERT_TRUE(calculator);
    EXPECT_EQ(calculator->startTime(), 0);
    // An end of 24:00 is kept as a full day, 86,400,000 ms, and does not wrap to 0, which would
    // equal the start.
    EXPECT_EQ(calculator->endTime(), vwapDay);
    EXPECT_EQ(calculator->daysNumber(), 2);
    EXPECT_EQ(indicator->shortName(), QStringLiteral("VWAP(2)"));
    // These sums do not restart at bar 24: vwapMidnight falls on an even day, so both days share
    // one two-day window. Bar 47 is the last, so its value covers all 48 bars.
    double weighted = 0;
    double volume = 0;
    for (const VWAPBar& bar : bars) {
        weighted += (bar.high + bar.low + bar.close) / 3 * bar.volume;
        volume += bar.volume;
    }
    // A missing value turns into 0, far from prices near 100, so it fails the comparison too.
    EXPECT_NEAR(indicator->lineValue(47, 0).value_or(0), weighted / volume, 1e-9) << "two days in one window";
}

TEST_F(VWAPIndicatorTest, SomeSeriesGetNoCalculatorAndDropTheOldOne) {
    struct Row {
        const char* what;
        std::int64_t period;
        ChartAggregationType aggregation;
        bool built;
    };
    // Period and aggregation both decide. Renko has the same one-minute period as the first row
    // yet is refused, while one tick and 5 ticks share an aggregation and differ only by period.
    const std::vector<Row> rows{
        {"one minute", Periods::minute, ChartAggregationType::time, true},
        {"one tick", Periods::tick, ChartAggregationType::tick, false},
        {"30 seconds", 30 * Periods::second, ChartAggregationType::time, false},
        {"Renko", Periods::minute, ChartAggregationType::renko, false},
        {"5 ticks", -5, ChartAggregationType::tick, true},
        {"range bars", 3 * Periods::range, ChartAggregationType::tick, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto indicator = BaseIndicator::make<VWAPIndicator>();
        auto chart = std::make_shared<test::CountingIndicatorChart>();
        indicator->chart = chart;
        const auto minutes = closesSeries({1, 2, 3});
        // Each row first gets a calculator on a series that is accepted, so that a refusal has an
        // old one to drop.
        attach(*indicator, minutes);
        ASSERT_TRUE(indicator->dataSource);
        // The aggregation changes before the second attach, which has to build, or refuse to
        // build, from the new value.
        chart->aggregation = row.aggregation;
        const auto item = test::GivenBarsCashItem::make(row.period);
        item->set({test::givenBar(1'800'000'000'000, 1'800'000'060'000, 1, 2, 1, 1)});
        attach(*indicator, item);
        EXPECT_EQ(static_cast<bool>(indicator->dataSource), row.built);
        EXPECT_EQ(calculatorsOf(item), row.built ? 1U : 0U);
        // The first series must lose its calculator in every row, whether or not the new series
        // gets one.
        EXPECT_EQ(calculatorsOf(minutes), 0U);
        // The indicator takes over the chart's aggregation even when no calculator is built.
        EXPECT_EQ(indicator->aggregationType, row.aggregation);
    }
    // Without a line: no settings, no calculator.
    const auto lineless = BaseIndicator::make<VWAPIndicator>();
    lineless->indicatorLines.clear();
    EXPECT_TRUE(lineless->getProperties().empty());
    attach(*lineless, closesSeries({1, 2, 3}));
    EXPECT_FALSE(lineless->dataSource);
}

TEST_F(VWAPIndicatorTest, DaysWindowAndPenComeBackWithTheRecordAndTheNextBuild) {
    const auto indicator = BaseIndicator::make<VWAPIndicator>();
    DynPropertyList list = indicator->getProperties();
    std::dynamic_pointer_cast<IntDynProperty>(findProperty(list, "property.indicator.daysNumber"))
        ->setValue(5);
    // This window runs over midnight, so its start, 79,200,000, is greater than its end,
    // 22,500,000. Both must come back as set, neither swapped nor clamped.
    std::dynamic_pointer_cast<TimePickerDynProperty>(findProperty(list, "property.indicator.startEndDayTime"))
        ->setTimes(22, 0, 6, 15);
    const Pen pen = Pen::make(QColor(10, 120, 200), 2.0, DashStyle::solid);
    std::dynamic_pointer_cast<LineStyleDynProperty>(findProperty(list, "property.indicator.lineStyle"))
        ->setPen(pen);
    std::dynamic_pointer_cast<BoolDynProperty>(findProperty(list, "property.indicator.showLineMarker"))
        ->setValue(false);
    // Another instrument: the rebuilt calculator keeps the days.
    attach(*indicator, closesSeries({1, 2, 3}));
    attach(*indicator, closesSeries({4, 5, 6}));
    EXPECT_EQ(std::static_pointer_cast<IndVWAPDataSource>(indicator->dataSource)->daysNumber(), 5);

    IndicatorEncoder record;
    record.indicator = indicator;
    // The record goes out to text and is parsed again, so only what the JSON really holds can
    // reach the restored indicator.
    const auto restored = std::dynamic_pointer_cast<VWAPIndicator>(
        IndicatorEncoder::fromJson(Json::parse(record.toJson().dump())).indicator);
    ASSERT_TRUE(restored);
    // No series is attached yet, so the 5 comes from the record alone; a new indicator would show
    // VWAP(1).
    EXPECT_EQ(restored->shortName(), QStringLiteral("VWAP(5)"));
    ASSERT_EQ(restored->indicatorLines.size(), 1U);
    const IndicatorLine& line = *restored->indicatorLines[0];
    EXPECT_EQ(line.daysNumber, 5);
    EXPECT_EQ(line.lineStartTime, 22 * vwapHour);
    EXPECT_EQ(line.lineEndTime, 6 * vwapHour + 15 * 60'000);
    EXPECT_EQ(line.pen, pen);
    EXPECT_FALSE(line.showLineMarker);
    // The first build after restoring has to hand the stored days and window to the new
    // calculator, with no property set again.
    attach(*restored, closesSeries({1, 2, 3}));
    const auto calculator = std::dynamic_pointer_cast<IndVWAPDataSource>(restored->dataSource);
    ASSERT_TRUE(calculator);
    EXPECT_EQ(calculator->daysNumber(), 5);
    EXPECT_EQ(calculator->startTime(), 22 * vwapHour);
    EXPECT_EQ(calculator->endTime(), 6 * vwapHour + 15 * 60'000);
}

} // namespace
} // namespace quantelo
