// The history ranges each chart period offers and its default range.
#include "chart/core/ChartAvailablePeriods.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// These helpers build a PeriodDesc as {minutes in one unit, number of units}. A day is 1440
// minutes, a month counts as 30 days (43200) and a year as 365.25 days (525960), so d(5) is {1440,
// 5}.
PeriodDesc m(std::int64_t n) { return {1, n}; }
PeriodDesc d(std::int64_t n) { return {1440, n}; }
PeriodDesc mo(std::int64_t n) { return {43200, n}; }
PeriodDesc y(std::int64_t n) { return {525960, n}; }

// The lists are compared as whole vectors, so the order of the ranges counts as well as their
// content. The one for seconds is the tick list without its first entry, m(5).
const std::vector<PeriodDesc> ticks = {m(5), m(30), m(60), m(240), d(1), d(5), d(10), d(30), d(90)};
const std::vector<PeriodDesc> seconds = {m(30), m(60), m(240), d(1), d(5), d(10), d(30), d(90)};
const std::vector<PeriodDesc> minutes = {d(1), d(5), d(10), d(20), d(30), d(90)};
const std::vector<PeriodDesc> hours = {d(10), d(15), d(20), mo(1), mo(2), mo(3), mo(6), y(1)};
const std::vector<PeriodDesc> daily = {mo(3), mo(6), y(1), y(2), y(3), y(5), y(10), y(15), y(20)};
const std::vector<PeriodDesc> monthly = {y(1), y(2), y(3), y(5), y(10), y(15), y(20)};
const std::vector<PeriodDesc> yearly = {y(5), y(10), y(20), y(50), y(100)};

TEST(ChartAvailablePeriodsTest, EachPeriodHasItsListAndDefault) {
    struct Case {
        const char* name;
        std::int64_t period;
        // No value means that the period offers no list at all, which is not the same as an empty
        // list.
        std::optional<std::vector<PeriodDesc>> list;
        PeriodDesc fallback;
    };
    // Keys above zero scale with the bar: 10 seconds is 10 * 10093 = 100930, and two weeks is 2 *
    // 10080 = 20160. Tick counts are negative, so -10 is ten ticks, while 0 is the plain tick key.
    const Case cases[] = {
        {"ticks", 0, ticks, m(5)},
        {"one second", 10093, seconds, m(30)},
        {"one minute", 1, minutes, d(1)},
        {"5 minutes: shared list, default of key 2", 5, minutes, d(5)},
        {"3 minutes through base 1", 3, minutes, d(5)},
        {"45 minutes: base 30", 45, minutes, d(30)},
        {"hour", 60, hours, mo(1)},
        {"2 hours: base 60", 120, hours, mo(1)},
        {"4 hours", 240, hours, mo(3)},
        {"day", 1440, daily, mo(6)},
        {"week", 10080, daily, y(3)},
        {"two weeks: 10093 no candidate", 20160, daily, y(3)},
        {"month", 43200, monthly, y(10)},
        {"six months", 259200, monthly, y(15)},
        {"year", 525960, yearly, y(20)},
        {"2 seconds", 20186, seconds, m(30)},
        {"10 seconds: key 50465", 100930, seconds, m(60)},
        {"10 ticks", -10, ticks, m(25)},
        {"1000 ticks", -1000, ticks, m(300)},
        {"one tick a bar falls back to key 0", -1, ticks, m(5)},
        {"range bars 2011 get no list", 2011, std::nullopt, mo(6)},
        {"range bars 4022 get no list", 4022, std::nullopt, mo(6)},
    };
    const ChartAvailablePeriods periods;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(periods.availablePeriods(c.period), c.list);
        // A default is expected even where no list is: 2011 gives mo(6) although its list is empty
        // of value.
        EXPECT_EQ(periods.defaultPeriod(c.period), std::optional(c.fallback));
    }
}

TEST(ChartAvailablePeriodsTest, ASelectedRangeIsKeptWhenOfferedAndReplacedWhenNot) {
    const ChartAvailablePeriods periods;
    EXPECT_EQ(periods.rangeToKeep(60, false, mo(2)), std::optional(mo(2)));
    // The hour list starts at d(10), so d(5) is not offered and the default mo(1) replaces it.
    EXPECT_EQ(periods.rangeToKeep(60, false, d(5)), std::optional(mo(1)));
    // With the flag set the default wins, even though mo(2) is in the hour list and was kept two
    // checks above.
    EXPECT_EQ(periods.rangeToKeep(60, true, mo(2)), std::optional(mo(1)));
    EXPECT_EQ(periods.rangeToKeep(60, false, std::nullopt), std::optional(mo(1)));
    // No list for range bars: never kept.
    EXPECT_EQ(periods.rangeToKeep(4022, false, mo(6)), std::optional(mo(6)));
    // The check above passes whether mo(6) is kept or replaced, because it is also the default.
    // Only d(1) shows the replacement.
    EXPECT_EQ(periods.rangeToKeep(4022, false, d(1)), std::optional(mo(6)));
}

} // namespace
} // namespace quantelo
