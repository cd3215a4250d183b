/*
 * Pins down the numeric helpers at their edges: comparisons with a tolerance of 1e-9, finiteness
 * checks, integer arithmetic and text, and the order of 16-bit sequence numbers that wrap around.
 * The tests share no state and can run in any order.
 */
#include "foundation/numbers/NumericHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quantelo {
namespace {

// The sum 0.1 + 0.2 misses 0.3 by about 6e-17, well inside the tolerance, while a gap of 1e-6 is
// outside it. The ordered comparisons accept a value on the wrong side by 1e-10.
TEST(NumericHelpersTest, ApproximateComparisons) {
    EXPECT_TRUE(approximatelyEqual(0.1 + 0.2, 0.3));
    EXPECT_FALSE(approximatelyEqual(1.0, 1.000001));
    EXPECT_TRUE(approximatelyGreaterOrEqual(1.0, 1.0 + 1e-10));
    EXPECT_FALSE(approximatelyGreaterOrEqual(1.0, 1.1));
    EXPECT_TRUE(approximatelyGreaterOrEqual(2.0, 1.0));
    EXPECT_TRUE(approximatelyLessOrEqual(1.0 + 1e-10, 1.0));
    EXPECT_TRUE(approximatelyLessOrEqual(1.0, 2.0));
    EXPECT_FALSE(approximatelyLessOrEqual(2.0, 1.0));
    EXPECT_EQ(epsilon(), 1e-9);
    EXPECT_EQ(kEpsilon, 1e-9);
}

TEST(NumericHelpersTest, Finiteness) {
    EXPECT_TRUE(isFiniteNumber(0.0));
    EXPECT_TRUE(isFiniteNumber(std::numeric_limits<double>::max()));
    EXPECT_FALSE(isFiniteNumber(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(isFiniteNumber(std::nan("")));
    EXPECT_TRUE(areFiniteNumbers(1, 2));
    EXPECT_FALSE(areFiniteNumbers(1, -std::numeric_limits<double>::infinity()));
}

TEST(NumericHelpersTest, IntegerHelpers) {
    EXPECT_EQ(integerText(-12345), "-12345");
    EXPECT_EQ(integerText(std::locale::classic(), 1234567), "1234567");
    EXPECT_EQ(sumOfIntegers({}), 0);
    EXPECT_EQ(sumOfIntegers({1, -2, 40}), 39);
    EXPECT_EQ(singleBitsOfMask(0b1011), (std::vector<std::int64_t>{1, 2, 8}));
    EXPECT_TRUE(singleBitsOfMask(0).empty());
    // Only the count is checked, because bit 63 has no positive value in the signed 64-bit result.
    EXPECT_EQ(singleBitsOfMask(1ULL << 63).size(), 1u);
    EXPECT_EQ(greatestCommonDivisor(12, 18), 6);
    EXPECT_EQ(greatestCommonDivisor(7, 0), 7);
    EXPECT_EQ(leastCommonMultiple(4, 6), 12);
    EXPECT_EQ(leastCommonMultiple(0, 6), 0);
    EXPECT_EQ(leastCommonMultiple(4, -6), 12);
}

// Order follows the shorter way round the circle of 65536: from 65535 it is three steps forward to
// 2, so 65535 comes first and gives -1.
TEST(NumericHelpersTest, SequenceNumbersOnTheCircle) {
    struct Case {
        std::uint16_t a, b;
        int expected;
    };
    const Case cases[] = {
        {65535, 2, -1}, {2, 65535, 1}, {5, 5, 0},
        {1, 2, -1},     {2, 1, 1},     {0, 32768, 1}, // exactly half way: plain order decides, a < b gives +1
        {32768, 0, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compareSequenceNumbers(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    }
}

} // namespace
} // namespace quantelo
