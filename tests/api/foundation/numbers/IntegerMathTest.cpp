/*
 * Checks integer helpers against fixed answers: plain text, sums, the single bits of a mask,
 * divisors and multiples, and the order of 16-bit sequence numbers that wrap round.
 */
#include "foundation/numbers/IntegerMath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <locale>
#include <vector>

namespace quantelo {
namespace {

TEST(IntegerMathTest, IntegerHelpers) {
    EXPECT_EQ(integerText(-12345), "-12345");
    EXPECT_EQ(integerText(std::locale::classic(), 1234567), "1234567");
    EXPECT_EQ(sumOfIntegers({}), 0);
    EXPECT_EQ(sumOfIntegers({1, -2, 40}), 39);
    EXPECT_EQ(singleBitsOfMask(0b1011), (std::vector<std::int64_t>{1, 2, 8}));
    EXPECT_TRUE(singleBitsOfMask(0).empty());
    // Bit 63 alone has no positive std::int64_t value, so only the number of elements is checked;
    // optionSetElements returns unsigned values and is compared by value below.
    EXPECT_EQ(singleBitsOfMask(1ULL << 63).size(), 1u);
    EXPECT_EQ(optionSetElements(5), (std::vector<std::uint64_t>{1, 4}));
    EXPECT_TRUE(optionSetElements(0).empty());
    EXPECT_EQ(optionSetElements(1ULL << 63), (std::vector<std::uint64_t>{1ULL << 63}));
    EXPECT_EQ(greatestCommonDivisor(12, 18), 6);
    EXPECT_EQ(greatestCommonDivisor(7, 0), 7);
    EXPECT_EQ(leastCommonMultiple(4, 6), 12);
    EXPECT_EQ(leastCommonMultiple(0, 6), 0);
    EXPECT_EQ(leastCommonMultiple(4, -6), 12);
}

TEST(IntegerMathTest, SequenceNumbersOnTheCircle) {
    struct Case {
        std::uint16_t a, b;
        int expected;
    };
    // The shorter way round the 65536 numbers decides: from 65535 to 2 is 3 steps forward, so
    // 65535 comes first and gives -1.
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
