/*
 * Pins down the rounding, clamping, text parsing and digit counting of the trading helpers with
 * tables of inputs and expected results. The double versions are probed where binary fractions
 * fall just short of a step and where a negative value rounds to zero. The decimal versions are
 * probed for rounding modes and for the order in which grid and limits are applied.
 */
#include "trading/Utils.h"
#include "support/DecimalLiteral.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quantelo {
namespace {

using test::dec;

// Checks that a value and its negative land on mirrored steps: 0.05 on 0.1 is half a step and
// gives 0.1, and -0.05 gives -0.1. The tolerance of 1e-12 absorbs the error of multiplying the
// step count back.
TEST(TradingUtilsTest, RoundToStepIsSymmetricAboutZero) {
    struct Case {
        double value, step, expected;
    };
    const Case cases[] = {
        {0.05, 0.1, 0.1},   // half a step rounds away from zero
        {-0.05, 0.1, -0.1}, //
        {0.15, 0.1, 0.2},   // 0.15 / 0.1 is below 1.5 in doubles; the nudge lifts it
        {0.14, 0.1, 0.1},   //
        {1.234, 0.25, 1.25}, {-1.1, 0.5, -1.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Utils::roundToStep(c.value, c.step), c.expected, 1e-12) << c.value << " on " << c.step;
    }
    // Negative zero compares equal to 0.0, so the equality check alone would miss it; signbit
    // tells the two apart.
    const double minusSmall = Utils::roundToStep(-0.04, 0.1);
    EXPECT_EQ(minusSmall, 0.0);
    EXPECT_FALSE(std::signbit(minusSmall)) << "a negative value that rounds to nothing gives +0.0";
    EXPECT_TRUE(std::isnan(Utils::roundToStep(std::numeric_limits<double>::quiet_NaN(), 0.1)));
    EXPECT_EQ(Utils::roundToStep(0.0, 0.1), 0.0);
}

// The expected values are written as 3 * 0.1 because the comparison is exact and that product
// differs from the literal 0.3 in doubles. Cutting is toward zero, so -0.25 becomes -0.2 and not
// -0.3.
TEST(TradingUtilsTest, FloorToStepTruncatesTowardZeroOntoTheGrid) {
    EXPECT_EQ(Utils::floorToStep(0.29999999995, 0.1), 3 * 0.1) << "the nudge lifts it onto the grid";
    EXPECT_EQ(Utils::floorToStep(0.3, 0.1), 3 * 0.1) << "0.3 / 0.1 is slightly below 3 in doubles";
    EXPECT_EQ(Utils::floorToStep(0.39, 0.1), 3 * 0.1);
    EXPECT_EQ(Utils::floorToStep(-0.25, 0.1), -(2 * 0.1));
    const double minusSmall = Utils::floorToStep(-0.05, 0.1);
    EXPECT_EQ(minusSmall, 0.0);
    EXPECT_FALSE(std::signbit(minusSmall));
    EXPECT_TRUE(std::isnan(Utils::floorToStep(std::numeric_limits<double>::quiet_NaN(), 0.1)));
}

// 1.25 lies exactly between 1.2 and 1.3, so it separates the modes: plain goes away from zero,
// bankers goes to the even digit. With 7 on 3 the quotient 2.33 rounds to 2 steps, giving 6.
TEST(TradingUtilsTest, RoundDecimalToStepUsesTheMode) {
    using Mode = Decimal::RoundingMode;
    struct Case {
        const char *value, *step;
        Mode mode;
        const char* expected;
    };
    const Case cases[] = {
        {"1.25", "0.1", Mode::plain, "1.3"},   {"1.25", "0.1", Mode::bankers, "1.2"},
        {"1.25", "0.1", Mode::down, "1.2"},    {"1.21", "0.1", Mode::up, "1.3"},
        {"-1.25", "0.1", Mode::plain, "-1.3"}, {"7", "3", Mode::plain, "6"},
        {"1.25", "0", Mode::plain, "1.25"}, // a zero step leaves the value
        {"0", "0.1", Mode::plain, "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::roundDecimalToStep(dec(c.value), dec(c.step), c.mode), dec(c.expected))
            << c.value << " on " << c.step;
    }
    EXPECT_TRUE(Utils::roundDecimalToStep(Decimal::notANumber(), dec("0.1"), Mode::plain).isNaN());
}

// The grid is counted from zero and not from the minimum: in 5 to 10 with step 3 the allowed
// values are 6 and 9. Without rounding to the step the value is only clamped.
TEST(TradingUtilsTest, RoundDecimalInRangeClampsOnTheGrid) {
    struct Case {
        const char *value, *min, *max, *step;
        bool roundToStep;
        const char* expected;
    };
    const Case cases[] = {
        {"7", "5", "10", "3", true, "6"},
        {"4", "5", "10", "3", true, "6"},  // 4 rounds to 3, below the minimum; the minimum rounds to 6
        {"11", "5", "10", "3", true, "9"}, // 12 is above the maximum; 10 rounds to 9, not above 10
        {"5.1", "5", "10", "3", true, "6"},
        {"1", "5", "10", "3", true, "6"},       // far below: the minimum on the grid, not one step up from 0
        {"1000", "1", "0", "1", true, "1000"},  // a maximum of zero never limits
        {"1000", "1", "-5", "1", true, "1000"}, // nor does a negative one
        {"12", "5", "10", "3", false, "10"},
        {"2", "5", "10", "3", false, "5"},
        {"7.3", "5", "10", "3", false, "7.3"},
        {"7", "10", "5", "1", false, "5"}, // min above max: the maximum applies last
        {"7", "10", "5", "1", true, "5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            Utils::roundDecimalInRange(dec(c.value), dec(c.min), dec(c.max), dec(c.step), c.roundToStep),
            dec(c.expected))
            << c.value << " in [" << c.min << ", " << c.max << "] step " << c.step;
    }
}

// Text that is empty or unreadable yields the minimum. For "1,234.6" the comma is a group
// separator, the zero maximum sets no limit, and 2469.2 steps of 0.5 round to 2469, which is
// 1234.5.
TEST(TradingUtilsTest, DecimalFromTextStartsFromTheMinimumAndClamps) {
    EXPECT_EQ(Utils::decimalFromText("7,5", dec("1"), dec("100"), dec("0.5"), true, "de_DE"), dec("7.5"));
    EXPECT_EQ(Utils::decimalFromText("1,234.6", dec("1"), dec("0"), dec("0.5"), true, "en_US"),
              dec("1234.5"));
    EXPECT_EQ(Utils::decimalFromText("", dec("2"), dec("10"), dec("1"), true, "en_US"), dec("2"));
    EXPECT_EQ(Utils::decimalFromText("abc", dec("2"), dec("10"), dec("1"), true, "en_US"), dec("2"));
    EXPECT_EQ(Utils::decimalFromText("", dec("-3"), dec("10"), dec("1"), true, "en_US"), dec("0"))
        << "no positive minimum: start from zero";
    EXPECT_EQ(Utils::decimalFromText("500", dec("2"), dec("10"), dec("1"), false, "en_US"), dec("10"));
}

// 1e-9 still counts as nine places, while 1e-10 has its first digit beyond the ninth and so counts
// as none.
TEST(TradingUtilsTest, DecimalPlacesCountsUpToNine) {
    struct Case {
        double value;
        int expected;
    };
    const Case cases[] = {{0.1, 1},     {0.25, 2}, {0.00001, 5}, {2.0, 0}, {0.0000000001, 0},
                          {123.456, 3}, {1e-9, 9}, {0.0, 0},     {0.3, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::decimalPlaces(c.value), c.expected) << c.value;
    }
}

} // namespace
} // namespace quantelo
