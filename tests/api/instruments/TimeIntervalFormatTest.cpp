/*
 * Checks how a duration in seconds becomes text: in a layout the caller names, in a layout picked
 * from the length, and as the time left on a countdown. Before each test the fixture writes a
 * small English string table to a temporary directory and points LanguageSwitch at it, so the unit
 * suffixes come from known strings. Durations that have nothing to show, such as zero, NaN or
 * infinity, are expected to give empty text.
 */
#include "instruments/TimeIntervalFormat.h"

#include "foundation/locale/LanguageSwitch.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

namespace quantelo {
namespace {

// Unit suffixes that differ from their keys.
class TimeIntervalFormatTest : public ::testing::Test {
protected:
    // The language directory has to exist before the file is opened. The stream is a temporary, so
    // it is flushed and closed at the end of its statement, before the resource root is switched
    // to the new table.
    void SetUp() override {
        root_ = test::makeTempDir("quantelo-interval-strings");
        std::filesystem::create_directories(root_ / "en.lproj");
        std::ofstream(root_ / "en.lproj" / "Localizable.strings")
            << "\"timeSpanTimePeriodsString.y\" = \"y\";\n\"timeSpanTimePeriodsString.d\" = \"d\";\n"
               "\"timeSpanTimePeriodsString.h\" = \"h\";\n\"timeSpanTimePeriodsString.m\" = \"m\";\n"
               "\"timeSpanTimePeriodsString.s\" = \"s\";\n";
        LanguageSwitch::setResourceRoot(root_);
    }
    void TearDown() override {
        // The error code overload reports a failed removal here instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    std::filesystem::path root_;
};

constexpr double kDaySeconds = 86'400;

TEST_F(TimeIntervalFormatTest, Layouts) {
    using F = TimeIntervalFormat;
    struct Case {
        F format;
        double seconds;
        const char* text;
    };
    // 90'061 seconds is one day, one hour, one minute and one second, so each unit a layout leaves
    // out shows up as a missing 1. Fractions are cut off, not rounded: 59.9 gives 59s. In the year
    // layout 400 days are 364 + 36. The value 1e19 is finite but beyond the range of a signed
    // 64-bit integer.
    const Case cases[] = {
        {F::all, 90'061, "1d1h1m1s"},
        {F::all, 3'600, "1h"},
        {F::all, 0, ""},
        {F::all, 59.9, "59s"},
        {F::hourMinute, 3'600, "1h0m"},
        {F::hourMinute, 25 * 3'600, "1h0m"}, // the day is dropped
        {F::minuteSecond, 3'725, "2m5s"},
        {F::dayHour, 2 * kDaySeconds + 60, "2d"},
        {F::yearDay, 400 * kDaySeconds, "1y36d"}, // a year counts 364 days
        {F::yearDay, 364 * kDaySeconds, "1y0d"},
        {F::yearDay, kDaySeconds - 1, ""},
        {F::hourMinuteSecond, 90'061, "01:01:01"},
        {F::millisecondSecondMinute, 90'061, ""},
        {F::advancedAllTime, 90'061, ""},
        {F::all, std::nan(""), ""},
        {F::all, std::numeric_limits<double>::infinity(), ""},
        {F::all, 1e19, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatTimeInterval(c.format, c.seconds), c.text)
            << static_cast<int>(c.format) << " " << c.seconds;
}

TEST_F(TimeIntervalFormatTest, AutomaticChoice) {
    using F = TimeIntervalFormat;
    struct Case {
        double seconds;
        F format;
        const char* text;
    };
    // The layout changes at exactly 60 seconds, one hour and one day. Days and hours still serve
    // for 365 days; at 366 days the year layout takes over and shows 366 - 364 = 2 days beside the
    // year.
    const Case cases[] = {
        {45, F::all, "45s"},
        {0, F::all, ""},
        {60, F::minuteSecond, "1m0s"},
        {3'599, F::minuteSecond, "59m59s"},
        {3'600, F::hourMinute, "1h0m"},
        {kDaySeconds - 1, F::hourMinute, "23h59m"},
        {kDaySeconds, F::dayHour, "1d"},
        {365 * kDaySeconds, F::dayHour, "365d"},
        {366 * kDaySeconds, F::yearDay, "1y2d"},
        {400 * kDaySeconds, F::yearDay, "1y36d"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(timeIntervalFormatFor(c.seconds), c.format) << c.seconds;
        EXPECT_EQ(formatTimeIntervalAuto(c.seconds), c.text) << c.seconds;
    }
}

// The countdown's words: seconds, m:s, h:m unpadded, then days and years.
TEST_F(TimeIntervalFormatTest, RemainingTimeOfACountdown) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, ""},
        {-5, ""},
        {0.9, ""},
        {59, "59s"},
        {61, "1:1"},
        {247, "4:7"},
        {3'599, "59:59"},
        {2 * 3'600 + 5 * 60 + 59, "2:5"},
        {kDaySeconds + 59 * 60, "1d"},
        {2 * kDaySeconds + 3 * 3'600, "2d3h"},
        {31'622'399, "365d23h"},
        {31'622'400, "1y2d"},
        {std::numeric_limits<double>::infinity(), ""},
    };
    // Units below the two shown are dropped: 2 h 5 min 59 s gives 2:5, and a day with 59 minutes
    // gives 1d because its hour count is zero. 31'622'400 seconds are 366 days, and one second
    // less still reads 365d23h.
    for (const auto& c : cases) {
        EXPECT_EQ(formatRemaining(c.seconds), c.text) << c.seconds;
    }
}

} // namespace
} // namespace quantelo
