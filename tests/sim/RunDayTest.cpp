// Moments a scenario writes relative to the run's day: the day, its time and
// its distance from the run's day are the platform zone's, across a change
// of summer time; a name of another form is none of them.

#include "sim/RunDay.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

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

// A script's day as the demo writes it: the day before's last trade, the
// day's trades from ten to two, and the day's start.
const std::vector<std::string> kScript = {"time.day-1@15:30", "time.day@10:00", "time.day@10:00:01",
                                          "time.day@14:00", "time.day"};

// Tuesday 05.01.2027 in Berlin (UTC+1) at 02:00, 12:00 and 15:00.
constexpr int64_t kTwo = 1799110800000;
constexpr int64_t kNoonOfTuesday = 1799146800000;
constexpr int64_t kThree = 1799157600000;
// Its start, in Berlin.
constexpr int64_t kTuesday = 1799103600000;

// What the script tells has happened by the run's start, and the day's
// moments stay in the day: after its hours as written; during them two
// hours back, ending at the start; early in the day (four hours written) in
// the last hour gone by, or what there is of it, the day before's as far
// back as the day's first.
TEST(RunDayTest, TheScriptsMomentsStandInTheDayNoLaterThanTheRunsStart) {
    struct Case {
        const char* what;
        int64_t start;
        // time.day-1@15:30, time.day@10:00, time.day@10:00:01, time.day@14:00
        std::array<int64_t, 4> moments;
    };
    const std::vector<Case> cases = {
        {"after the day's hours", kThree, {1799073000000, 1799139600000, 1799139601000, 1799154000000}},
        {"during them", kNoonOfTuesday, {1799065800000, 1799132400000, 1799132401000, kNoonOfTuesday}},
        {"before them", kTwo, {1799040600000, kTwo - 3'600'000, kTwo - 3'600'000 + 250, kTwo}},
        {"in the day's first hour",
         kTuesday + 600'000,
         {1799037000000, kTuesday, kTuesday + 41, kTuesday + 600'000}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const RunDay day(test.start, "Europe/Berlin", kScript);
        const auto at = [&day](const char* name) { return std::stoll(day.placeholder(name).value()); };
        EXPECT_EQ(at("time.day-1@15:30"), test.moments[0]);
        EXPECT_EQ(at("time.day@10:00"), test.moments[1]);
        EXPECT_EQ(at("time.day@10:00:01"), test.moments[2]);
        EXPECT_EQ(at("time.day@14:00"), test.moments[3]);
        EXPECT_EQ(at("time.day"), kTuesday) << "the day's start stays";
    }
    // Without the script's names, the day as written.
    EXPECT_EQ(RunDay(kTwo, "Europe/Berlin").placeholder("time.day@14:00"), "1799154000000");
}

// The terminal lists its day in its own zone: the day's moments lie in its
// day and the platform's alike, whichever of them began later; the earlier
// days' keep their distance to the day's first, but end in the minute
// before either day began. A platform on UTC.
TEST(RunDayTest, TheDaysMomentsStandInTheTerminalsDayToo) {
    struct Case {
        const char* what;
        int64_t start;
        const char* terminalZone;
        // time.day-1@15:30, time.day@10:00, time.day@10:00:01, time.day@14:00
        std::array<int64_t, 4> moments;
    };
    // 05.01.2027 23:00 UTC: 08:00 of the sixth in Tokyo, whose day began at
    // 15:00 UTC, after the moments as written.
    constexpr int64_t kTokyoMorning = 1799190000000;
    // 05.01.2027 15:20 UTC: twenty minutes into Tokyo's sixth.
    constexpr int64_t kTokyoMidnight = 1799162400000;
    // 06.01.2027 02:00 UTC: 18:00 of the fifth in Los Angeles.
    constexpr int64_t kLosAngelesEvening = 1799200800000;
    constexpr int64_t kHour = 3'600'000;
    const std::vector<Case> cases = {
        {"Tokyo's date turned: on by nine hours",
         kTokyoMorning,
         "Asia/Tokyo",
         {1799107140000, kTokyoMorning - 4 * kHour, kTokyoMorning - 4 * kHour + 1000, kTokyoMorning}},
        {"Tokyo's first hour: what there is of it",
         kTokyoMidnight,
         "Asia/Tokyo",
         {1799094600000, kTokyoMidnight - 1'200'000, kTokyoMidnight - 1'200'000 + 83, kTokyoMidnight}},
        {"Los Angeles, the platform's day begun",
         kLosAngelesEvening,
         "America/Los_Angeles",
         {1799130600000, kLosAngelesEvening - kHour, kLosAngelesEvening - kHour + 250, kLosAngelesEvening}},
        {"the terminal in the platform's zone",
         kTokyoMorning,
         "UTC",
         {1799076600000, 1799143200000, 1799143201000, 1799157600000}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const RunDay day(test.start, "UTC", kScript, std::string(test.terminalZone));
        const auto at = [&day](const char* name) { return std::stoll(day.placeholder(name).value()); };
        EXPECT_EQ(at("time.day-1@15:30"), test.moments[0]);
        EXPECT_EQ(at("time.day@10:00"), test.moments[1]);
        EXPECT_EQ(at("time.day@10:00:01"), test.moments[2]);
        EXPECT_EQ(at("time.day@14:00"), test.moments[3]);
    }
    // The mirror: a platform east of the terminal whose date turned first
    // (Berlin at 00:30 of the sixth, the terminal on UTC's fifth). The day's
    // moments share Berlin's first half hour; the day before's moment,
    // eighteen hours before them, would be of the terminal's fifth: it ends
    // in the minute before the terminal's day.
    const RunDay berlin(1799191800000, "Europe/Berlin", kScript, std::string("UTC"));
    EXPECT_EQ(berlin.placeholder("time.day@10:00"), "1799190000000");
    EXPECT_EQ(berlin.placeholder("time.day@14:00"), "1799191800000");
    EXPECT_EQ(berlin.placeholder("time.day-1@15:30"), "1799107140000");
}

} // namespace
} // namespace quantelo::sim
