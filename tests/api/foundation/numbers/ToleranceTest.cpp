/*
 * Pins the tolerant comparisons and the finiteness checks of doubles, each as a single call on
 * literal operands with no shared state.
 */
#include "foundation/numbers/Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quantelo {
namespace {

TEST(ToleranceTest, ApproximateComparisons) {
    // In binary doubles 0.1 + 0.2 is 0.30000000000000004, so a plain == would fail here.
    EXPECT_TRUE(approximatelyEqual(0.1 + 0.2, 0.3));
    EXPECT_FALSE(approximatelyEqual(1.0, 1.000001));
    // The left side is smaller, but only by 1e-10, which lies within the 1e-9 tolerance.
    EXPECT_TRUE(approximatelyGreaterOrEqual(1.0, 1.0 + 1e-10));
    EXPECT_FALSE(approximatelyGreaterOrEqual(1.0, 1.1));
    EXPECT_TRUE(approximatelyGreaterOrEqual(2.0, 1.0));
    EXPECT_TRUE(approximatelyLessOrEqual(1.0 + 1e-10, 1.0));
    EXPECT_TRUE(approximatelyLessOrEqual(1.0, 2.0));
    EXPECT_FALSE(approximatelyLessOrEqual(2.0, 1.0));
    EXPECT_EQ(epsilon(), 1e-9);
    EXPECT_EQ(kEpsilon, 1e-9);
}

TEST(ToleranceTest, Finiteness) {
    EXPECT_TRUE(isFiniteNumber(0.0));
    EXPECT_TRUE(isFiniteNumber(std::numeric_limits<double>::max()));
    EXPECT_FALSE(isFiniteNumber(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(isFiniteNumber(std::nan("")));
    EXPECT_TRUE(areFiniteNumbers(1, 2));
    EXPECT_FALSE(areFiniteNumbers(1, -std::numeric_limits<double>::infinity()));
}

} // namespace
} // namespace quantelo
