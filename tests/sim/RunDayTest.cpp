// Moments a scenario writes relative to the run's day: the day, its time and
// its distance from the run's day are the platform zone's, across a change
// of summer time; a name of another form is none of them.

#include "sim/RunDay.h"

#include <gtest/gtest.h>

namespace quantelo::sim {
namespace {

// 31.12.2026 12:00 UTC (13:00 in Berlin).
constexpr int64_t kNoon = 1798718400000;
// 31.12.2026 23:30 UTC: already the first of January in Berlin.
constexpr int64_t kLateEvening = 1798759800000;
// 29.03.2027 12:00 UTC, the day after Berlin's clocks went forward.
constexpr int64_t kAfterSpringForward = 1806321600000;

TEST(RunDayTest, NamesOfTheRunsDayAreItsMomentsInThePlatformsZone) {
    struct Case {
        int64_t start;
        const char* name;
        std::optional<std::string> moment;
    };
    const std::vector<Case> cases = {
        {kNoon, "time.day", "1798671600000"},                       // 31.12. 00:00 in Berlin
        {kNoon, "time.day@09:00", "1798704000000"},                 // 31.12. 09:00
        {kNoon, "time.day-1@14:30:15", "1798637415000"},            // 30.12. 14:30:15
        {kNoon, "time.day+1", "1798758000000"},                     // 01.01. 00:00
        {kLateEvening, "time.day@10:00", "1798794000000"},          // Berlin's day, not UTC's
        {kAfterSpringForward, "time.day-1@12:00", "1806228000000"}, // summer time
        {kAfterSpringForward, "time.day-2@12:00", "1806145200000"}, // winter time
        {kNoon, "time.day@24:00", std::nullopt},
        {kNoon, "time.day@9:00", std::nullopt},
        {kNoon, "time.day@10:00:60", std::nullopt},
        {kNoon, "time.day-x", std::nullopt},
        {kNoon, "time.day-", std::nullopt},
        {kNoon, "time.day1", std::nullopt},
        {kNoon, "time.dayAhead", std::nullopt},
        {kNoon, "time.yearAhead", std::nullopt},
    };
    for (const Case& test : cases) {
        const RunDay day(test.start, "Europe/Berlin");
        EXPECT_EQ(day.placeholder(test.name), test.moment) << test.name;
        EXPECT_EQ(RunDay::isPlaceholder(test.name), test.moment.has_value()) << test.name;
    }
}

} // namespace
} // namespace quantelo::sim
