// Quotients of 64-bit mantissas are cut straight to 38 digits by long division;
// here they are held to a digit-by-digit reference (half away from zero).
#include "foundation/numbers/Decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace quantelo {
namespace {

using Mode = Decimal::RoundingMode;

// a / b × 10^exponent to 38 significant digits, one digit at a time.
Decimal referenceQuotient(uint64_t a, uint64_t b, int exponent, bool negative, Mode mode) {
    // The remainder stays below b, yet r * 10 can pass 64 bits, so both q and r use the wider
    // mantissa type. For 1 / 8 the loop builds 1, 12, 125 while the exponent falls to -3.
    DecimalMantissa q = a / b;
    DecimalMantissa r = a % b;
    // The whole part of a 64-bit quotient fits uint64_t, so this cast loses nothing. A zero whole
    // part counts as no digits.
    int digits = q == 0 ? 0 : static_cast<int>(std::to_string(static_cast<uint64_t>(q)).size());
    while (r != 0 && digits < 38) {
        r *= 10;
        q = q * 10 + r / b;
        r %= b;
        --exponent;
        // Zeros before the first nonzero digit lower the exponent but do not use up any of the 38
        // digits.
        if (q != 0) {
            ++digits;
        }
    }
    if (r != 0) {
        bool away = false;
        switch (mode) {
        case Mode::plain: away = 2 * r >= b; break;
        // On an exact half the last kept digit decides: an odd q moves up to the even neighbour.
        case Mode::bankers: away = 2 * r > b || (2 * r == b && q % 2 == 1); break;
        // Down means toward negative infinity and up toward positive infinity, so the magnitude
        // grows only for one sign in each.
        case Mode::down: away = negative; break;
        case Mode::up: away = !negative; break;
        }
        if (away) {
            ++q;
        }
    }
    return Decimal(q, exponent, negative);
}

std::string text(uint64_t a, int ea, uint64_t b, int eb) {
    return std::to_string(a) + "e" + std::to_string(ea) + " / " + std::to_string(b) + "e" +
           std::to_string(eb);
}

TEST(DecimalDivisionTest, QuotientsOf64BitMantissasAgainstLongDivision) {
    // The fixed seed gives the same operands on each run, so a failure can be repeated.
    std::mt19937_64 random(20240611);
    // Small divisors, and values at or next to powers of ten and two, where digit counts and word
    // limits change.
    const uint64_t edges[] = {1,
                              2,
                              3,
                              7,
                              9,
                              10,
                              11,
                              13,
                              99,
                              101,
                              997,
                              1'000'003,
                              999'999'999'999ULL,
                              (1ULL << 63) - 1,
                              1ULL << 63,
                              UINT64_MAX,
                              10'000'000'000'000'000'000ULL,
                              9'999'999'999'999'999'999ULL};
    auto operand = [&](int round) -> uint64_t {
        // Since b is drawn with round + 1, a comes from the edges in rounds 0, 4, 8 and b in
        // rounds 3, 7, 11; an edge thus meets a random operand.
        if (round % 4 == 0) {
            return edges[random() % std::size(edges)];
        }
        // Mantissas of every length, up to the full 64 bits.
        const int bits = 1 + static_cast<int>(random() % 64);
        // With bits between 1 and 64 the shift is 63 to 0, never the undefined 64. A drawn zero
        // becomes 1, which keeps the divisor valid.
        const uint64_t value = random() >> (64 - bits);
        return value == 0 ? 1 : value;
    };
    int failures = 0;
    // Ten mismatches end the loop, so a broken division does not flood the log.
    for (int round = 0; round < 20000 && failures < 10; ++round) {
        const uint64_t a = operand(round);
        const uint64_t b = operand(round + 1);
        const int ea = static_cast<int>(random() % 41) - 20;
        const int eb = static_cast<int>(random() % 41) - 20;
        const bool negativeA = random() % 2 == 0;
        const bool negativeB = random() % 3 == 0;
        const Decimal x(DecimalMantissa{a}, ea, negativeA);
        const Decimal y(DecimalMantissa{b}, eb, negativeB);
        const Decimal expected = referenceQuotient(a, b, ea - eb, negativeA != negativeB, Mode::plain);
        const Decimal got = x.dividing(y);
        // The texts are compared as well, so a quotient that is equal but prints differently also
        // fails.
        if (got != expected || got.description() != expected.description()) {
            ++failures;
            ADD_FAILURE() << text(a, ea, b, eb) << ": " << got.description() << " expected "
                          << expected.description();
        }
    }
    // Exact quotients, ties and carries into a 39th digit.
    EXPECT_EQ(Decimal::fromString("1.08523") / Decimal::fromString("0.00001"), Decimal(108523));
    EXPECT_EQ((Decimal(2) / Decimal(3)).description(), "0.66666666666666666666666666666666666667");
    EXPECT_EQ((Decimal(-2) / Decimal(3)).description(), "-0.66666666666666666666666666666666666667");
    EXPECT_EQ((Decimal(1) / Decimal(8)).description(), "0.125");
    // This is 1 + 1/(2^64 - 2): the fraction starts only at the 20th decimal place, so a quotient
    // cut too early would lose it.
    EXPECT_EQ((Decimal(UINT64_MAX) / Decimal(UINT64_MAX - 1)).description(),
              "1.0000000000000000000542101086242752217");
}

} // namespace
} // namespace quantelo
