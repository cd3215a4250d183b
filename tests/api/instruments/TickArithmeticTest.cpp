/*
 * Checks the conversions between prices, tick counts and price distances on a symbol whose tick
 * size grows with the price, in double and in Decimal form, and then the step rounding helpers.
 * Most tests use the three-band symbol from abcSymbol(). Tick counts are cumulative from price 0,
 * so a count fills the lower bands before it enters the next: 100 ticks cover band A and the next
 * 180 cover band B. Each test builds its own symbol and shares nothing with the others.
 */
#include "api/instruments/TickBands.h"
#include "foundation/numbers/NotANumber.h"
#include "foundation/numbers/StepRounding.h"
#include "instruments/SymbolInfo.h"
#include "support/DecimalLiteral.h"
#include "support/SymbolBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace quantelo {
namespace {

using testing_bands::abcSymbol;
using testing_bands::tickBand;

using test::dec;
// Prices and whole tick counts across the three bands, in both directions and
// in both number forms.
TEST(TickArithmeticTest, PricesAndTicksAcrossBands) {
    const SymbolInfo symbol = abcSymbol().build();
    struct Case {
        const char* price;
        double ticks;
    };
    const std::vector<Case> cases = {
        {"0", 0},   {"0.5", 50},   {"0.99", 99}, {"1", 100},  {"1.05", 101},
        {"2", 120}, {"9.95", 279}, {"10", 280},  {"12", 300},
    };
    // Worked through for 12: 100 ticks for band A, (10 - 1) / 0.05 = 180 for band B and (12 - 10)
    // / 0.1 = 20 for band C, 300 in all. For 9.95 it is 100 + 8.95 / 0.05 = 279.
    for (const auto& c : cases) {
        const double price = dec(c.price).doubleValue();
        // Whole tick counts can be compared exactly, but the price on the way back needs a
        // tolerance because steps such as 0.05 have no exact binary form. The Decimal pair below
        // needs none.
        EXPECT_EQ(symbol.ticksForPrice(price), c.ticks) << c.price;
        EXPECT_NEAR(symbol.priceForTicks(c.ticks), price, 1e-9) << c.price;
        EXPECT_EQ(symbol.ticksForDecimalPrice(dec(c.price)), Decimal(static_cast<std::int64_t>(c.ticks)))
            << c.price;
        EXPECT_EQ(symbol.decimalPriceForTicks(Decimal(static_cast<std::int64_t>(c.ticks))), dec(c.price))
            << c.price;
    }
}

// 100 ticks is exactly the span of band A, so the price stays at the top of A
// (1) rather than jumping into B.
TEST(TickArithmeticTest, BandBoundaryAndShifts) {
    const SymbolInfo symbol = abcSymbol().build();
    EXPECT_NEAR(symbol.priceForTicks(100), 1.0, 1e-12);
    // 0.99 is tick 99; two more make 101, of which the first reaches 1 and the second is a 0.05
    // step of band B.
    EXPECT_NEAR(symbol.shiftPrice(0.99, 2), 1.05, 1e-12);
    EXPECT_NEAR(symbol.shiftPrice(1.05, -2), 0.99, 1e-12);
    EXPECT_EQ(symbol.shiftDecimalPrice(dec("0.99"), Decimal(2)), dec("1.05"));
    // Tick 279 plus 3 is 282: one step of 0.05 up to 10, then two of 0.1.
    EXPECT_EQ(symbol.shiftDecimalPrice(dec("9.95"), Decimal(3)), dec("10.2"));
    // One tick below 2 is one tick of band B, as a distance.
    EXPECT_EQ(symbol.priceDistance(Decimal(2), Decimal(-1)), dec("0.05"));
    // The distance adds ticks of different size when it crosses a boundary: 0.01 up to 1 plus 0.05
    // up to 1.05.
    EXPECT_EQ(symbol.priceDistance(dec("0.99"), Decimal(2)), dec("0.06"));
}

// A price between ticks: whole counts round (half away from zero) while the
// exact form keeps the fraction.
TEST(TickArithmeticTest, PriceBetweenTicks) {
    const SymbolInfo symbol = abcSymbol().build();
    // 1.075 lies at 100 + 0.075 / 0.05 = 101.5 ticks, the half case that goes up to 102; 1.06 lies
    // at 101.2 and goes down to 101.
    EXPECT_EQ(symbol.ticksForPrice(1.075), 102);
    EXPECT_EQ(symbol.ticksForDecimalPrice(dec("1.075")), Decimal(102));
    EXPECT_NEAR(symbol.exactTicksForPrice(1.075), 101.5, 1e-9);
    EXPECT_EQ(symbol.ticksForDecimalPrice(dec("1.06")), Decimal(101));
    EXPECT_NEAR(symbol.exactTicksForPrice(1.06), 101.2, 1e-9);
}

TEST(TickArithmeticTest, WithoutBandsTheDefaultTickIsUsed) {
    // Only the default group is set here. Its tick of 0.25 is a power of two, which is why the
    // doubles below can be compared for equality.
    const SymbolInfo symbol = test::SymbolBuilder().tickGroup(tickBand(0, 0.25)).build();
    EXPECT_EQ(symbol.priceForTicks(3), 0.75);
    EXPECT_EQ(symbol.ticksForPrice(0.75), 3);
    EXPECT_EQ(symbol.exactTicksForPrice(0.8), 3.2);
    // 0.875 / 0.25 is 3.5, so the half rounds up to 4 in the Decimal form as well.
    EXPECT_EQ(symbol.ticksForDecimalPrice(dec("0.875")), Decimal(4));
    EXPECT_EQ(symbol.decimalPriceForTicks(Decimal(3)), dec("0.75"));
    for (double price : {0.3, 5.0, 1e6}) {
        EXPECT_EQ(symbol.tickGroupForPrice(price)->tickSize(), 0.25);
    }
}

// NaN in gives NaN out, and a symbol without any tick group answers NaN rather
// than dividing by nothing.
TEST(TickArithmeticTest, NaNAndMissingGroupsGiveNaN) {
    const SymbolInfo symbol = abcSymbol().build();
    EXPECT_TRUE(std::isnan(symbol.ticksForPrice(kNaN)));
    EXPECT_TRUE(std::isnan(symbol.exactTicksForPrice(kNaN)));
    EXPECT_TRUE(symbol.ticksForDecimalPrice(Decimal::notANumber()).isNaN());
    EXPECT_TRUE(symbol.decimalPriceForTicks(Decimal::notANumber()).isNaN());
    // A NaN tick count is enough to make the result NaN, even when the price itself is valid.
    EXPECT_TRUE(symbol.shiftDecimalPrice(Decimal(1), Decimal::notANumber()).isNaN());
    EXPECT_TRUE(symbol.priceDistance(Decimal::notANumber(), Decimal(1)).isNaN());

    const SymbolInfo bare = test::SymbolBuilder().build();
    EXPECT_TRUE(std::isnan(bare.ticksForPrice(1)));
    EXPECT_TRUE(std::isnan(bare.priceForTicks(1)));
    EXPECT_TRUE(bare.ticksForDecimalPrice(Decimal(1)).isNaN());
    EXPECT_TRUE(bare.decimalPriceForTicks(Decimal(1)).isNaN());
    // Rounding differs from the conversions: with no tick group it hands the price back unchanged
    // instead of NaN.
    EXPECT_EQ(bare.roundPrice(1.234, true), 1.234);
}

TEST(TickArithmeticTest, RoundingAndPrecision) {
    // Band B gets two price decimals and band C one; band A keeps what it had.
    const SymbolInfo symbol = abcSymbol(2, 1).build();
    // With true the price snaps to the tick: 1.234 / 0.05 = 24.68, rounded to 25 steps, is 1.25.
    // With false it is rounded to the two decimals of band B, 1.23.
    EXPECT_NEAR(symbol.roundPrice(1.234, true), 1.25, 1e-12);
    EXPECT_NEAR(symbol.roundPrice(1.234, false), 1.23, 1e-12);
    EXPECT_EQ(symbol.pricePrecision(12), 1);
    EXPECT_EQ(symbol.pricePrecisionOrZero(std::nullopt), 0);
    EXPECT_EQ(symbol.pricePrecisionOrZero(2.0), 2);
}

TEST(StepRoundingTest, RoundToStepKeepsSignAndZero) {
    struct Case {
        double value, step, expected;
    };
    const std::vector<Case> cases = {
        {1.234, 0.05, 1.25}, {-1.234, 0.05, -1.25}, {0.004, 0.01, 0.0}, {-0.004, 0.01, 0.0},
        {0, 0.01, 0},        {2.5, 1, 3},           {-2.5, 1, -3},
    };
    for (const auto& c : cases) {
        const double rounded = Utils::roundToStep(c.value, c.step);
        EXPECT_NEAR(rounded, c.expected, 1e-12) << c.value;
        // -0.004 is less than half a step from zero, and rounding it could leave a negative zero.
        // That equals 0 in a comparison, so only the sign bit can tell them apart.
        EXPECT_FALSE(std::signbit(rounded) && rounded == 0) << c.value;
    }
    EXPECT_TRUE(std::isnan(Utils::roundToStep(kNaN, 0.01)));
}

TEST(StepRoundingTest, RoundInRangeRaisesBelowTheMinimumAndCapsAtTheMaximum) {
    // 0.25 is half way between two steps and goes up to 0.3. In the next check 0.24 also ends at
    // 0.3, because the nearest step, 0.2, lies below the minimum of 0.25.
    EXPECT_EQ(Utils::roundDecimalInRange(dec("0.25"), dec("0.25"), Utils::largestDecimal(), dec("0.1"), true),
              dec("0.3"));
    EXPECT_EQ(Utils::roundDecimalInRange(dec("0.24"), dec("0.25"), Utils::largestDecimal(), dec("0.1"), true),
              dec("0.3"));
    // The maximum 5.55 is not a multiple of 0.1, so the cap gives 5.5, the highest step that does
    // not exceed it.
    EXPECT_EQ(Utils::roundDecimalInRange(dec("9"), dec("0"), dec("5.55"), dec("0.1"), true), dec("5.5"));
    EXPECT_EQ(Utils::roundDecimalInRange(dec("9"), dec("0"), dec("5"), dec("0.1"), false), dec("5"));
    EXPECT_EQ(Utils::roundDecimalInRange(dec("1"), dec("2"), dec("5"), dec("0.1"), false), dec("2"));
    // A step of zero means no rounding, so the value comes back as it was.
    EXPECT_EQ(Utils::roundDecimalToStep(dec("7"), Decimal::zero()), dec("7"));
}

} // namespace
} // namespace quantelo
