/*
 * Pins down the arithmetic of period codes: the unit and count a code stands for, its selector
 * text, the base period it is built from, and the lists of allowed periods. Codes are minutes when
 * positive, except that 0 and negative codes mean ticks and multiples of 10093 and 2011 are
 * markers for seconds and ranges. The expected numbers are written out, while the expected texts
 * are put together from localized strings.
 */
#include "history/Periods.h"
#include "history/AllowedPeriods.h"
#include "history/TimeFrameInfo.h"

#include "foundation/locale/LanguageSwitch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// The symbol and the side are fixed, since the cases vary only the period.
TimeFrameInfo timeFrameOf(std::int64_t period) {
    return TimeFrameInfo(SymbolID(1, 100), period, QuoteBarType::bid, nullptr);
}

// Unit, count and selector text of the period codes, with the landed answers
// of basePeriodType and periodCount.
TEST(PeriodsTest, UnitCountAndTextOfPeriodCodes) {
    // Built from the same localized keys as the product text, so the test does not depend on the
    // language in use.
    const std::string tick = localized("chart.timeframeselector.tick") + " - ";
    const std::string time = localized("chart.timeframeselector.time") + " - ";
    const std::string ticks = " " + localized("chart.shortPeriodName.ticks");
    struct Case {
        std::int64_t period;
        TimePeriods unit;
        std::int64_t count;
        std::string text;
    };
    // The count is the code divided by its unit: 50465 / 10093 = 5 seconds, 4320 / 1440 = 3 days,
    // 259200 / 43200 = 6 months.
    const Case cases[] = {
        {0, TimePeriods::tick, 1, tick + "1" + ticks},
        {-5, TimePeriods::tick, 5, tick + "5" + ticks},
        // -1 counts in minutes but reads as one tick.
        {-1, TimePeriods::minute, -1, tick + "1" + ticks},
        {10093, TimePeriods::second, 1, time + "1" + localized("chart.shortPeriodName.s")},
        {50465, TimePeriods::second, 5, time + "5" + localized("chart.shortPeriodName.s")},
        {302790, TimePeriods::second, 30, time + "30" + localized("chart.shortPeriodName.s")},
        // The range marker has nothing after the separator.
        {2011, TimePeriods::minute, 2011, tick},
        {4022, TimePeriods::minute, 4022, time + "4022" + localized("chart.shortPeriodName.m")},
        {4320, TimePeriods::day, 3, time + "3" + localized("chart.shortPeriodName.D")},
        {259200, TimePeriods::month, 6, time + "6" + localized("chart.shortPeriodName.M")},
        {525960, TimePeriods::year, 1, time + "1" + localized("chart.shortPeriodName.Y")},
        {1051920, TimePeriods::year, 2, time + "2" + localized("chart.shortPeriodName.Y")},
    };
    for (const Case& c : cases) {
        const TimeFrameInfo frame = timeFrameOf(c.period);
        EXPECT_EQ(frame.basePeriodType(), c.unit) << c.period;
        // Gets the expected unit, not the computed one, so a wrong unit does not also upset this
        // check.
        EXPECT_EQ(TimeFrameInfo::periodCount(c.unit, c.period), c.count) << c.period;
        EXPECT_EQ(frame.description(), c.text) << c.period;
    }
    // Only the default data type has a selector text.
    EXPECT_EQ(
        TimeFrameInfo::makeWithAggregation(SymbolID(1, 100), 5, QuoteBarType::bid, ChartDataType::renko, "")
            .description(),
        "");
}

TEST(PeriodsTest, DecomposeAndAllowedBases) {
    const AllowedPeriods minutesAndDays(std::vector<std::int64_t>{1, 1440});
    const AllowedPeriods hoursAndDays(std::vector<std::int64_t>{60, 1440});
    // The minute is allowed and wins over any larger unit, so 120 stays 120 minutes and does not
    // become two hours.
    EXPECT_EQ(Periods::decompose(120, &minutesAndDays), (Periods::Decomposition{1, 120, true}));
    // The minute is not allowed: the hour stands in for it.
    EXPECT_EQ(Periods::decompose(120, &hoursAndDays), (Periods::Decomposition{60, 2, true}));
    // Without a list, the range marker breaks down to one tick and a negative code to its number
    // of ticks.
    EXPECT_EQ(Periods::decompose(2011), (Periods::Decomposition{0, 1, true}));
    EXPECT_EQ(Periods::decompose(-30), (Periods::Decomposition{0, 30, true}));
    // A list whose nearest base is the tick counts the period as it is
    // instead of dividing by 0.
    const AllowedPeriods ticksOnly(std::vector<std::int64_t>{0});
    EXPECT_EQ(Periods::decompose(120, &ticksOnly), (Periods::Decomposition{0, 120, true}));

    EXPECT_EQ(Periods::allowedBasePeriod(4022), (Periods::AllowedBase{2011, true}));
    EXPECT_EQ(Periods::allowedBasePeriod(50465), (Periods::AllowedBase{10093, true}));
    // The base need not divide the period: 90 minutes still rest on the hour.
    EXPECT_EQ(Periods::allowedBasePeriod(90), (Periods::AllowedBase{60, true}));
    EXPECT_EQ(Periods::allowedBasePeriod(-5), (Periods::AllowedBase{0, true}));

    // Picks the largest allowed period that is not above the one asked for.
    EXPECT_EQ(Periods::nearestAllowed(120, &hoursAndDays), 60);
    EXPECT_EQ(Periods::nearestAllowed(1, &hoursAndDays), 60); // all above: the smallest
    // A default-built list gives nothing to choose from, so the period comes back unchanged.
    const AllowedPeriods none;
    EXPECT_EQ(Periods::nearestAllowed(7, &none), 7);
}

// Repeats in a given list collapse to one entry, but the two markers are then added without a look
// at what is there. Even the empty group therefore holds 10093 and 2011.
TEST(PeriodsTest, AllowedPeriodGroups) {
    using List = std::vector<std::int64_t>;
    EXPECT_EQ(AllowedPeriods(AllowedPeriodsGroups::allWithoutTicks).allowedPeriods(),
              (List{1, 5, 15, 30, 60, 240, 1440, 10080, 43200, 525960, 10093, 2011}));
    EXPECT_EQ(AllowedPeriods(AllowedPeriodsGroups::none).allowedPeriods(), (List{10093, 2011}));
    // The second and range markers are appended even when present.
    EXPECT_EQ(AllowedPeriods(List{5, 5, 10093}).allowedPeriods(), (List{5, 10093, 10093, 2011}));
    EXPECT_EQ(AllowedPeriods::shared().allowedPeriods(),
              (List{0, 1, 5, 15, 30, 60, 240, 1440, 10080, 43200, 525960, 10093, 2011}));

    AllowedPeriods list(AllowedPeriodsGroups::day);
    // Adding a period already listed changes nothing and returns false. A new one goes to the end,
    // not into numeric order, so 120 lands behind the markers.
    EXPECT_FALSE(list.add(1440));
    EXPECT_TRUE(list.add(120));
    EXPECT_EQ(list.allowedPeriods().back(), 120);
    // Raw values without a group give no value instead of a nearby group.
    EXPECT_FALSE(allowedPeriodsGroupsFromRaw(3).has_value());
    EXPECT_EQ(allowedPeriodsGroupsFromRaw(7), AllowedPeriodsGroups::allNoBiggerThanDay);
}

TEST(PeriodsTest, NamesOfBasePeriods) {
    EXPECT_EQ(Periods::basePeriods(false),
              (std::vector<std::int64_t>{10093, 1, 60, 1440, 10080, 43200, 525960}));
    for (const std::int64_t base : Periods::basePeriods(true)) {
        // Stops before the dereference below if a base has no name. Each name must lead back to
        // its own period.
        ASSERT_TRUE(Periods::periodName(base).has_value()) << base;
        EXPECT_EQ(Periods::periodFromName(*Periods::periodName(base)), base);
    }
    EXPECT_EQ(Periods::shortPeriodName(60), localized("chart.shortPeriodName.H"));
    // Five minutes is a standard step but not a base, so it has no name.
    EXPECT_FALSE(Periods::periodName(5).has_value());
    EXPECT_EQ(Periods::periodFromName("no such period"), -1);
}

TEST(PeriodsTest, StandardPeriodsAreTheTimeScaleSteps) {
    for (const std::int64_t period : {1, 5, 15, 30, 60, 240, 1440, 10080, 43200, 525960}) {
        EXPECT_TRUE(Periods::isStandardPeriod(period)) << period;
    }
    // Multiples such as 120 and 2880 are not steps themselves, and neither are ticks or the
    // markers.
    for (const std::int64_t period : {0, -2, 3, 2011, 10093, 120, 2880}) {
        EXPECT_FALSE(Periods::isStandardPeriod(period)) << period;
    }
}

} // namespace
} // namespace quantelo
