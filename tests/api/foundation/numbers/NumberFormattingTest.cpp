/*
 * Checks the texts that numbers become and the numbers that typed texts become, across locales,
 * rounding modes and missing or non-finite values. Most tests walk a table of cases and compare
 * whole strings, so a wrong sign, blank or trailing zero fails too. Where a table would be too
 * thin, the expected text comes from an independent source: printf for fixed decimals, integer
 * arithmetic for multiples of a step. The system locale and the regional switch are shared state
 * that many calls read without being passed it, so the fixture sets both before each test and a
 * test changes them only between its own checks.
 */
#include "foundation/numbers/NumberFormatting.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/DecimalPlaces.h"
#include "support/FixedFormatting.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

namespace NF = NumberFormatting;
using std::nullopt;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Each test starts in en_US with regional formatting on, and puts the process
// back as it found it.
class NumberFormattingTest : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each test, so formatting_ already exists when this
    // runs and is destroyed only after TearDown has reset the system locale.
    void SetUp() override {
        SystemLocale::setIdentifier("en_US");
        setRegionalOff(false);
    }
    void TearDown() override { SystemLocale::reset(); }
    // Lets a test flip the switch halfway, so the same calls can be checked in both states under
    // one system locale.
    void setRegionalOff(bool off) { formatting_.set(off, false); }

private:
    test::ScopedFormatting formatting_{false, false};
};

// Trailing zeros go only down to the minimum: 1.5 with 0 to 3 decimals loses two zeros of 1.500,
// while 2 with 1 to 3 stops at 2.0. A missing value and NaN both give "-" whatever the bounds.
TEST_F(NumberFormattingTest, FormatDoubleTrimsOnlyBetweenBounds) {
    struct Case {
        std::optional<double> value;
        int min, max;
        NF::Locale locale;
        const char* expected;
    };
    const Case cases[] = {
        {10, 0, 3, nullopt, "10"}, // trimming stops at the separator
        {100, 0, 1, nullopt, "100"},
        {1.5, 0, 3, nullopt, "1.5"},
        {2, 0, 3, nullopt, "2"},
        {2, 1, 3, nullopt, "2.0"},
        {1.0, 2, 2, nullopt, "1.00"},      // equal bounds never trim
        {1.23456, 3, 1, nullopt, "1.235"}, // max below min prints min decimals
        {0.1 + 0.2, 0, 2, nullopt, "0.3"},
        {-1.5, 0, 2, nullopt, "-1.5"},
        {1234567.5, 0, 2, nullopt, "1234567.5"}, // no grouping
        {nullopt, 0, 2, nullopt, "-"},
        {kNaN, 0, 2, nullopt, "-"},
        {1.5, 0, 3, "de_DE", "1,5"},
        {10, 0, 3, "de_DE", "10"}, // "," is trimmed like "."
        {1234.5, 2, 2, "de_DE", "1234,50"},
        {2, 0, 3, "ar_EG", "2"}, // the Arabic separator goes too
        {2.5, 0, 3, "ar_EG", "2\u066b5"},
    };
    // The same texts written into one reused buffer, whatever it held before.
    std::string reused = "a longer text left by an earlier number";
    // The buffer is declared outside the loop on purpose: each call finds the text of the case
    // before it, so a call that appended, or left a longer old tail behind, would fail here. The
    // -999 only labels a missing value in the failure message.
    for (const auto& c : cases) {
        EXPECT_EQ(NF::formatDouble(c.value, c.min, c.max, c.locale), c.expected)
            << c.value.value_or(-999) << " " << c.min << ".." << c.max << " " << c.locale.value_or("none");
        NF::formatDoubleInto(reused, c.value, c.min, c.max, c.locale);
        EXPECT_EQ(reused, c.expected) << "reused buffer, " << c.value.value_or(-999) << " " << c.min << ".."
                                      << c.max << " " << c.locale.value_or("none");
    }
}

// The fixed-decimals text is printf's "%.*f" in every case: exact ties
// (0.125, 2.5), values just off a tie, negative zero, the largest and
// smallest doubles, infinities, and a seeded spread of magnitudes.
TEST_F(NumberFormattingTest, FixedDecimalsAreWhatPrintfWrites) {
    // The largest double has 309 digits before the point; with a sign, the point, 150 decimals and
    // the terminator that is 462 characters, so 512 hold every text printed here. Raising the
    // decimals much further needs a larger buffer, or snprintf cuts the expected text short.
    const auto printed = [](double value, int decimals) {
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        return std::string(buffer);
    };
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.125,
                                  2.5,
                                  -2.5,
                                  0.1 + 0.2,
                                  1.0000000000000002,
                                  1.2345,
                                  999999.995,
                                  1e22,
                                  std::numeric_limits<double>::max(),
                                  -std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity()};
    // The fixed seed repeats the same values on every run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937_64 random(20261219);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-12, 15);
    for (int i = 0; i < 2000; ++i) {
        // A mantissa up to 10 in size times a power from -12 to 15 spreads the values from tiny
        // fractions, which print as zeros at few decimals, up to about 10^16, where doubles no
        // longer have a fraction.
        values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
    }
    for (const double value : values) {
        // The counts lie on both sides of 15, so the short road for few decimals and the way taken
        // beyond it are both compared. ASSERT stops at the first difference instead of reporting
        // thousands.
        for (const int decimals : {0, 1, 2, 3, 5, 8, 10, 17, 30, 150}) {
            ASSERT_EQ(NF::formatDouble(value, decimals, decimals, nullopt), printed(value, decimals))
                << value << " with " << decimals;
        }
    }
    // More decimals than are ever printed: 150 of them.
    EXPECT_EQ(NF::formatDouble(std::numeric_limits<double>::max(), 200, 200, nullopt),
              printed(std::numeric_limits<double>::max(), 150));
}

// The short road for up to 15 decimals decides each rounding from the exact
// binary value: halves that are exact (ties to even), the doubles on either
// side of a half, values that round up into a new digit, the edges of its
// range (2^52 scaled, a quarter unit) and the same in other locales, where
// only the separator differs from printf's text.
TEST_F(NumberFormattingTest, FixedDecimalsNearHalvesAreWhatPrintfWrites) {
    const auto printed = [](double value, int decimals) {
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        return std::string(buffer);
    };
    // Many of these look like halves but are not: the double nearest 2.675 lies just below it, so
    // two decimals give 2.67, while 0.125 is exact and goes to the even 0.12. 45035996273704.96
    // times 100 is 2^52 and its neighbour in the list is one unit less, so the pair straddles the
    // edge at two decimals.
    std::vector<double> values = {0.5,
                                  1.5,
                                  2.5,
                                  0.25,
                                  0.75,
                                  0.125,
                                  0.375,
                                  1.005,
                                  1.015,
                                  1.025,
                                  2.675,
                                  9.995,
                                  99.995,
                                  0.0049999999999999,
                                  0.005,
                                  0.045,
                                  1e-5,
                                  5e-16,
                                  1e-300,
                                  std::numeric_limits<double>::denorm_min(),
                                  4503599627370495.5,
                                  4503599627370496.0,
                                  4503599627370497.0,
                                  45035996273704.95,
                                  45035996273704.96,
                                  9007199254740993.0,
                                  1e15 + 0.5,
                                  123456789.125,
                                  0.1 + 0.2,
                                  1.1 + 0.0001 * 37};
    // Halves of every unit of 0...15 decimals, and the doubles next to them.
    std::mt19937_64 random(20261220);
    std::uniform_int_distribution<std::int64_t> units(0, 2'000'000);
    for (int decimals = 0; decimals <= 15; ++decimals) {
        for (int i = 0; i < 60; ++i) {
            // A whole number of units plus a half, scaled down: 7 units at 2 decimals give 7.5 /
            // 100 = 0.075, midway between 0.07 and 0.08. Few such values are exact in binary, so
            // the doubles on either side are added to make sure both directions of rounding occur.
            const double half = (static_cast<double>(units(random)) + 0.5) / std::pow(10.0, decimals);
            values.push_back(half);
            values.push_back(std::nextafter(half, 0.0));
            values.push_back(std::nextafter(half, kInf));
        }
    }
    // The size is taken before the loop because the loop grows the vector; testing against
    // values.size() would never end. Elements are reached by index since push_back may move the
    // storage and invalidate iterators.
    const size_t positives = values.size();
    for (size_t i = 0; i < positives; ++i) {
        values.push_back(-values[i]);
    }
    values.push_back(-0.0);
    values.push_back(-0.001); // rounds to zero and keeps its sign
    for (const double value : values) {
        // Runs two past 15, so the change from the short road to the general one is checked on the
        // same values.
        for (int decimals = 0; decimals <= 17; ++decimals) {
            ASSERT_EQ(NF::formatDouble(value, decimals, decimals, nullopt), printed(value, decimals))
                << std::hexfloat << value << " with " << decimals;
        }
    }
    // In a locale the text is printf's with the locale's separator; trimming
    // follows it.
    const std::pair<const char*, std::string> separators[] = {
        {"de_DE", ","}, {"ar_EG", "\u066b"}, {"fr_FR", ","}, {"en_IN", "."}};
    for (const auto& [locale, separator] : separators) {
        for (const double value : {-1234.5, 0.125, 2.5, 99.995, -0.001, 1234567.0}) {
            for (int decimals = 0; decimals <= 4; ++decimals) {
                std::string expected = printed(value, decimals);
                // With 0 decimals printf writes no point, so there is nothing to replace and the
                // text must be the same in every locale.
                if (const auto point = expected.find('.'); point != std::string::npos) {
                    expected.replace(point, 1, separator);
                }
                EXPECT_EQ(NF::formatDouble(value, decimals, decimals, locale), expected)
                    << locale << " " << value << " with " << decimals;
            }
        }
        // 2.5 is cut back from 2.500 and keeps its separator; 2.0 loses all its zeros and must
        // lose the separator with them, even one of several bytes.
        EXPECT_EQ(NF::formatDouble(2.5, 0, 3, locale), "2" + separator + "5") << locale;
        EXPECT_EQ(NF::formatDouble(2.0, 0, 3, locale), "2") << locale;
    }
}

// The system locale stays de_DE throughout and only the switch changes, so the change from comma
// to point comes from the switch alone. None of these calls is passed a locale, and none groups
// thousands.
TEST_F(NumberFormattingTest, RegionalSettingChoosesSeparator) {
    SystemLocale::setIdentifier("de_DE");
    EXPECT_EQ(NF::formatLocalized(2, 2, 1234.5), "1234,50");
    EXPECT_EQ(NF::formatAmount(0.25, 2, 2), "0,25");
    EXPECT_EQ(NF::formatFixed(3.14159, 2), "3,14");
    EXPECT_EQ(NF::formatWithDecimals(1.5, 1), "1,5");
    EXPECT_EQ(NF::formatUpToNineDecimals(1234.5), "1234,5");

    setRegionalOff(true);
    EXPECT_EQ(NF::formatLocalized(2, 2, 1234.5), "1234.50");
    EXPECT_EQ(NF::formatAmount(0.25, 2, 2), "0.25");
    EXPECT_EQ(NF::formatFixed(3.14159, 2), "3.14");
    EXPECT_EQ(NF::formatWithDecimals(1.5, 1), "1.5");
    EXPECT_EQ(NF::formatUpToNineDecimals(1234.5), "1234.5");
    EXPECT_FALSE(NF::numberLocale());
}

// A missing value is "-" for formatFixed but stays missing for formatWithDecimals, so a caller can
// tell it from a text. A missing count of decimals means 0: 2.567 becomes 3.
TEST_F(NumberFormattingTest, FixedAndWithDecimals) {
    EXPECT_EQ(NF::formatFixed(nullopt, 2), "-");
    EXPECT_EQ(NF::formatFixed(5, 0), "5");
    EXPECT_EQ(NF::formatFixed(2.5, 3), "2.500");
    EXPECT_EQ(NF::formatWithDecimals(nullopt, 2), nullopt);
    EXPECT_EQ(NF::formatWithDecimals(2.567, nullopt), "3");
}

TEST_F(NumberFormattingTest, AmountPlaceholdersUnitsAndNegativeZero) {
    // Looked up rather than written out, so the expectations follow whatever text the current
    // language has for it.
    const std::string nothing = localized("nothing");
    // Values this close to zero are printed as zero and lose their sign; the next check, -0.004,
    // also shows only zeros but is too large for that.
    EXPECT_EQ(NF::formatAmount(-0.0000000001, 2, 2), "0.00");
    EXPECT_EQ(NF::formatAmount(-0.004, 2, 2), "-0.00"); // outside the zero band the sign stays
    // Without a placeholder a missing value gives an empty text, while infinity and NaN give the
    // "nothing" text; a placeholder, when passed, replaces both.
    EXPECT_EQ(NF::formatAmount(nullopt, 2, 2), "");
    EXPECT_EQ(NF::formatAmount(nullopt, 2, 2, nullopt, false, "n/a"), "n/a");
    EXPECT_EQ(NF::formatAmount(kInf, 2, 2), nothing);
    EXPECT_EQ(NF::formatAmount(kNaN, 2, 2), nothing);
    EXPECT_EQ(NF::formatAmount(kInf, 2, 2, nullopt, false, "n/a"), "n/a");
    // The last argument decides about negative values: true gives the "nothing" text, false prints
    // the number.
    EXPECT_EQ(NF::formatAmount(-1, 2, 2, nullopt, false, nullopt, true), nothing);
    EXPECT_EQ(NF::formatAmount(-1, 2, 2, nullopt, false, nullopt, false), "-1.00");
    // The flag after the unit sets a blank before it: "12.5 USD" with it, "12.5K" without.
    EXPECT_EQ(NF::formatAmount(12.5, 0, 2, "USD", true), "12.5 USD");
    EXPECT_EQ(NF::formatAmount(12.5, 0, 2, "K", false), "12.5K");
    EXPECT_EQ(NF::formatAmount(12.5, nullopt, nullopt), "12"); // "%.0f" rounds half to even
}

TEST_F(NumberFormattingTest, PercentAndEightAndNineDecimals) {
    EXPECT_EQ(NF::formatPercent(12.345, 0, 2, true), "12.35 %"); // nudged past the binary error
    // The value is taken as percent already and is not multiplied by 100: 0.5 stays 0.5. The last
    // argument adds the sign after a blank, and a missing value stays missing.
    EXPECT_EQ(NF::formatPercent(0.5, 0, 2, false), "0.5");
    EXPECT_EQ(NF::formatPercent(-2, 1, 2, true), "-2.0 %");
    EXPECT_EQ(NF::formatPercent(nullopt, 0, 2, true), nullopt);

    // The ninth decimal, 9, rounds the eighth up from 8 to 9. The unit follows after a blank, but
    // a missing value gives an empty text without its unit.
    EXPECT_EQ(NF::formatUpToEightDecimals(0.123456789, nullopt, "BTC", false), "0.12345679 BTC");
    EXPECT_EQ(NF::formatUpToEightDecimals(1.0, 2, nullopt, false), "1.00");
    EXPECT_EQ(NF::formatUpToEightDecimals(nullopt, 2, "BTC", false), "");
    EXPECT_EQ(NF::formatUpToEightDecimals(-1.0, 2, nullopt, true), localized("nothing"));

    EXPECT_EQ(NF::formatUpToNineDecimals(0.1), "0.1");
    EXPECT_EQ(NF::formatUpToNineDecimals(1234567.123456789), "1234567.123456789");
    // At nine decimals this is all zeros, which are trimmed together with the separator, leaving a
    // plain "0".
    EXPECT_EQ(NF::formatUpToNineDecimals(0.0000000001), "0");
    EXPECT_EQ(NF::formatUpToNineDecimals(0.25), "0.25");
    EXPECT_EQ(NF::formatUpToNineDecimals(kNaN), "-");
    // The two nine-decimal functions differ on odd input: this one keeps a missing value missing
    // and gives the "nothing" text for NaN, where the other prints "-". Its flag also hides
    // negative values.
    EXPECT_EQ(NF::formatUpToNineDecimalsOrNothing(nullopt, false), nullopt);
    EXPECT_EQ(NF::formatUpToNineDecimalsOrNothing(-1, true), localized("nothing"));
    EXPECT_EQ(NF::formatUpToNineDecimalsOrNothing(kNaN, false), localized("nothing"));
    EXPECT_EQ(NF::formatUpToNineDecimalsOrNothing(-1, false), "-1");
}

TEST_F(NumberFormattingTest, ShortNumbersCutAndNeverRoundIntoNextSuffix) {
    struct Case {
        int min, max;
        double value;
        const char* expected;
    };
    // Digits beyond the maximum are cut, not rounded: 999999 is 999.999 thousand and shows as
    // 999.9K, where rounding would give 1000.0K. The cut goes toward zero for negative values too,
    // so -999.999 gives -999.99. T is the last suffix, so 1e20 is written as 100000000 of them.
    const Case cases[] = {
        {1, 1, 999999, "999.9K"},    {0, 1, 999950, "999.9K"},
        {0, 2, 1234567, "1.23M"},    {0, 2, 999.999, "999.99"},
        {0, 2, -999.999, "-999.99"}, {1, 1, -2500000, "-2.5M"},
        {0, 0, 1e12, "1T"},          {0, 1, 1.5e9, "1.5B"},
        {0, 2, 1000, "1K"},          {0, 2, 0, "0"},
        {0, 2, 0.129, "0.12"},       {0, 0, 1e20, "100000000T"}, // beyond the 64-bit range
        {0, 2, kNaN, "NaN"},         {0, 400, 1.5, "1.5"},       // a silly maximum still prints the number
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NF::formatShortNumber(c.min, c.max, c.value), c.expected) << c.value;
    }
    // Infinity gives the "nothing" text, unlike NaN, which the table expects as "NaN".
    EXPECT_EQ(NF::formatShortNumber(0, 2, kInf), localized("nothing"));
}

TEST_F(NumberFormattingTest, SnapToStep) {
    // 0.37 is 3.7 steps of 0.1: floor takes 3 of them and round takes 4. Without given decimals
    // the text has as many as the step, which is why a result of zero prints as "0.0".
    EXPECT_EQ(NF::formatFloorToStep(0.37, nullopt, nullopt, nullopt, false, 0.1), "0.3");
    EXPECT_EQ(NF::formatRoundToStep(0.37, nullopt, nullopt, nullopt, false, 0.1), "0.4");
    // Floor here means toward zero, so half a step below zero becomes 0.0 without a sign, and
    // -0.37 becomes -0.3 rather than -0.4. Round takes the half away from zero, to -0.1.
    EXPECT_EQ(NF::formatFloorToStep(-0.05, nullopt, nullopt, nullopt, false, 0.1), "0.0");
    EXPECT_EQ(NF::formatRoundToStep(-0.05, nullopt, nullopt, nullopt, false, 0.1), "-0.1");
    EXPECT_EQ(NF::formatFloorToStep(-0.37, nullopt, nullopt, nullopt, false, 0.1), "-0.3");
    EXPECT_EQ(NF::formatFloorToStep(0.3, nullopt, nullopt, nullopt, false, 0.1),
              "0.3"); // 0.3/0.1 is 2.999...
    // 1.005 counts as exactly 100.5 steps of 0.01, though its double is slightly less: floor gives
    // 100 steps and round 101.
    EXPECT_EQ(NF::formatFloorToStep(1.005, nullopt, nullopt, nullopt, false, 0.01), "1.00");
    EXPECT_EQ(NF::formatRoundToStep(1.005, nullopt, nullopt, nullopt, false, 0.01), "1.01");
    EXPECT_EQ(NF::formatFloorToStep(7, nullopt, nullopt, "lots", false, 5), "5 lots");
    // Decimals that are passed win over those of the step, so 0.3 gets a second one.
    EXPECT_EQ(NF::formatFloorToStep(0.37, 2, 2, nullopt, false, 0.1), "0.30");
    EXPECT_EQ(NF::formatFloorToStep(0.37, nullopt, 3, nullopt, false, 0.1), "0.3"); // minimum counts as 0
    EXPECT_EQ(NF::formatFloorToStep(-0.37, nullopt, nullopt, nullopt, true, 0.1), localized("nothing"));
    EXPECT_EQ(NF::formatFloorToStep(nullopt, nullopt, nullopt, nullopt, false, 0.1), "");
    // A zero step leaves the value as it is instead of printing NaN.
    EXPECT_EQ(NF::formatFloorToStep(0.37, 2, 2, nullopt, false, 0), "0.37");
}

// A value that is a multiple of the step prints as itself at every magnitude a
// price or an amount reaches; a double quotient loses the step near 10^8.
TEST_F(NumberFormattingTest, SnapToStepKeepsMultiplesOfTheStepAtLargeMagnitudes) {
    EXPECT_EQ(NF::formatFloorToStep(70000007.1, nullopt, nullopt, nullopt, false, 0.1), "70000007.1");
    EXPECT_EQ(NF::formatFloorToStep(123456789.07, nullopt, nullopt, nullopt, false, 0.01), "123456789.07");

    struct Step {
        double step;
        int decimals;
        std::uint64_t units; // the step in units of 10^-decimals
    };
    const Step steps[] = {{0.1, 1, 1}, {0.01, 2, 1}, {0.001, 3, 1}, {0.05, 2, 5}};
    // The exact text of a number of units of 10^-decimals.
    auto text = [](std::uint64_t units, int decimals) {
        std::uint64_t scale = 1;
        for (int i = 0; i < decimals; ++i) {
            scale *= 10;
        }
        std::string fraction = std::to_string(units % scale);
        fraction.insert(0, static_cast<size_t>(decimals) - fraction.size(), '0');
        return std::to_string(units / scale) + "." + fraction;
    };
    int failures = 0;
    for (const auto& s : steps) {
        std::uint64_t scale = 1;
        for (int i = 0; i < s.decimals; ++i) {
            scale *= 10;
        }
        // Magnitudes run from 1 to 10^12. With at most 3 decimals, and one more for the value just
        // above, the units stay near 10^16, well inside 64 bits; doubles of this size are still
        // fine enough to tell neighbouring steps apart.
        for (std::uint64_t magnitude = 1; magnitude <= 1000000000000ULL; magnitude *= 10) {
            // Three shapes of number for each magnitude: for 1000 they are 1000, 707 and 1333, so
            // round numbers and mixed digits are both covered.
            const std::uint64_t bases[] = {magnitude * scale, (7 * magnitude / 10 + 7) * scale,
                                           magnitude * scale + magnitude / 3 * scale};
            for (std::uint64_t base : bases) {
                for (std::uint64_t k : {0, 1, 2, 3, 7, 9, 13}) {
                    // Brings the base down to a multiple of the step and goes k steps up: for
                    // 0.05, base 700 and k = 3 give 715 units, the text "7.15".
                    const std::uint64_t units = base - base % s.units + k * s.units;
                    const std::string exact = text(units, s.decimals);
                    const double value = std::stod(exact);
                    // Just above the multiple, but below the next one.
                    const double above = std::stod(text(units * 10 + s.units * 3, s.decimals + 1));
                    const std::string got[] = {
                        NF::formatFloorToStep(value, nullopt, nullopt, nullopt, false, s.step),
                        NF::formatRoundToStep(value, nullopt, nullopt, nullopt, false, s.step),
                        NF::formatFloorToStep(-value, nullopt, nullopt, nullopt, false, s.step),
                        NF::formatFloorToStep(above, nullopt, nullopt, nullopt, false, s.step),
                    };
                    // The smallest base is already 1, so the value is never zero and the negated
                    // case always keeps its minus sign.
                    const std::string expected[] = {exact, exact, "-" + exact, exact};
                    for (size_t i = 0; i < std::size(got); ++i) {
                        // The count goes up only on a mismatch, and only the first ten are
                        // printed; the check after the loops still shows the full number, so a
                        // broad failure does not flood the log.
                        if (got[i] != expected[i] && ++failures <= 10) {
                            ADD_FAILURE() << "step " << s.step << " case " << i << ": " << got[i] << " for "
                                          << expected[i];
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST_F(NumberFormattingTest, DecimalPlacesOfStep) {
    // The sign does not matter, whole steps have no decimals, and the count stops at 9: 1e-12
    // gives 9, not 12. 0.1 and 0.3 give 1 although neither is exact in binary.
    const std::pair<double, int> cases[] = {{0, 0},       {1, 0},    {10, 0},    {0.1, 1},   {0.3, 1},
                                            {0.01, 2},    {0.25, 2}, {0.001, 3}, {-0.01, 2}, {1e-9, 9},
                                            {0.00001, 5}, {1.5, 1},  {1e-12, 9}};
    for (auto [step, places] : cases) {
        EXPECT_EQ(Utils::decimalPlacesOfStep(step), places) << step;
    }
}

TEST_F(NumberFormattingTest, WithCurrency) {
    using F = CurrencySymbolFormat;
    // A known symbol goes before the amount. XYZ has none: none then prints the bare amount, while
    // acronym falls back to the code after it. short_ writes the code even where a symbol exists,
    // and full leaves the amount alone.
    EXPECT_EQ(NF::formatWithCurrency("USD", F::none, "10"), "$ 10");
    EXPECT_EQ(NF::formatWithCurrency("XYZ", F::none, "10"), "10");
    EXPECT_EQ(NF::formatWithCurrency("USD", F::acronym, "10"), "$ 10");
    EXPECT_EQ(NF::formatWithCurrency("XYZ", F::acronym, "10"), "10 XYZ");
    EXPECT_EQ(NF::formatWithCurrency("USD", F::short_, "10"), "10 USD");
    EXPECT_EQ(NF::formatWithCurrency("USD", F::full, "10"), "10");
}

// The result is a plain text, with Latin digits, a point and no grouping, whatever the locale
// typed. Blanks around the number and a leading plus are dropped, an exponent is kept as typed,
// and anything left over after the number refuses the whole text.
TEST_F(NumberFormattingTest, ParsesTypedNumbers) {
    struct Case {
        const char* locale;
        const char* text;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"en_US", "1,234.5", "1234.5"},
        {"en_US", " 42 ", "42"},
        {"en_US", "-0.25", "-0.25"},
        {"en_US", "+3", "3"},
        {"en_US", "1e3", "1e3"},
        {"de_DE", "1.234,5", "1234.5"},
        {"de_DE", "-0,25", "-0.25"},
        {"fr_FR", "1\u202f234,5", "1234.5"},
        {"ur_PK", "\u0661\u0662", "12"},
        {"ur", "\u0661\u0662.\u0665", "12.5"},
        {"en_US", "abc", nullopt},
        {"en_US", "", nullopt},
        {"en_US", "-", nullopt},
        {"en_US", "1.2.3", nullopt},
        {"en_US", "12abc", nullopt},
        {"en_US", "\u0661\u0662", nullopt}, // Arabic-Indic digits only for Urdu
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NF::decimalTextFromString(c.locale, c.text), c.expected) << c.locale << " " << c.text;
    }
    // Each converter handles one digit range and leaves the rest as it is: U+0660 to U+0669 here,
    // U+06F0 to U+06F9 below, where U+0661 therefore survives.
    EXPECT_EQ(NF::arabicIndicDigitsToLatin("x\u0660\u0669y"), "x09y");
    EXPECT_EQ(NF::extendedArabicIndicDigitsToLatin("\u06f4\u06f5\u0661"), "45\u0661");
}

// Grouping separators stand only between whole groups of the integer part; a
// misplaced one makes the text not a number instead of a value ten or a
// hundred times too large.
TEST_F(NumberFormattingTest, TypedNumbersWithMisplacedGroupingAreRefused) {
    struct Case {
        const char* locale;
        const char* text;
        std::optional<std::string> expected;
    };
    // In de_DE the point groups, so 0.25 is refused rather than read as 25. Three digits after the
    // separator are not enough: 0,250 in en_US is refused because a grouped number cannot start
    // with a lone zero. The first group may have one to three digits, and en_IN groups by two
    // above the last three, as in 12,34,567.
    const Case cases[] = {
        // Misplaced: refused.
        {"en_US", "1,5", nullopt},
        {"en_US", "1,234,5", nullopt},
        {"en_US", "12,34", nullopt},
        {"en_US", "1234,567", nullopt},
        {"en_US", ",5", nullopt},
        {"en_US", "1,", nullopt},
        {"en_US", "1,,234", nullopt},
        {"en_US", "0,250", nullopt},
        {"en_US", "1.2,3", nullopt}, // in the fraction
        {"en_US", "-1,5", nullopt},
        {"de_DE", "0.25", nullopt},
        {"de_DE", "1.5", nullopt},
        {"de_DE", "1.234.5", nullopt},
        {"de_DE", "0.250", nullopt},
        {"de_DE", "1,5.000", nullopt},
        {"fr_FR", "1\u202f5", nullopt},
        {"fr_FR", "12\u202f34,5", nullopt},
        {"fr_FR", "0,5\u202f000", nullopt},
        {"de_CH", "1\u20195", nullopt},
        {"de_CH", "1\u2019234\u20195", nullopt},
        {"de_CH", "0.2\u2019500", nullopt},
        // Well formed: read.
        {"en_US", "1,234", "1234"},
        {"en_US", "-1,234,567.25", "-1234567.25"},
        {"en_US", "12,345.5", "12345.5"},
        {"en_US", "123,456", "123456"},
        {"en_US", "1234567", "1234567"},
        {"en_US", "0.25", "0.25"},
        {"de_DE", "1.234.567,5", "1234567.5"},
        {"de_DE", "0,25", "0.25"},
        {"de_DE", "1,5", "1.5"},
        {"de_DE", "12.345", "12345"},
        {"fr_FR", "12\u202f345\u202f678,9", "12345678.9"},
        {"de_CH", "1\u2019234.5", "1234.5"},
        {"de_CH", "0.25", "0.25"},
        {"en_IN", "12,34,567.5", "1234567.5"}, // the locale's own grouping
        {"en_IN", "1,5", nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NF::decimalTextFromString(c.locale, c.text), c.expected) << c.locale << " " << c.text;
    }
    // decimalFromString must refuse the same texts, so no caller gets a number by the other way
    // in.
    EXPECT_EQ(NF::decimalFromString("de_DE", "0.25"), nullopt);
    EXPECT_EQ(NF::decimalFromString("en_US", "1,5"), nullopt);
}

// Decimals are counted as typed, so 5.0 has one although its value is whole. The locale decides
// what the comma means: 1,234 has three decimals in de_DE. A text that is not a number fails
// whatever the limit.
TEST_F(NumberFormattingTest, HasAtMostDecimals) {
    EXPECT_TRUE(NF::hasAtMostDecimals(2, "en_US", "1.23"));
    EXPECT_FALSE(NF::hasAtMostDecimals(2, "en_US", "1.234"));
    EXPECT_TRUE(NF::hasAtMostDecimals(0, "en_US", "5"));
    EXPECT_FALSE(NF::hasAtMostDecimals(0, "en_US", "5.0"));
    EXPECT_FALSE(NF::hasAtMostDecimals(5, "en_US", "x"));
    EXPECT_FALSE(NF::hasAtMostDecimals(2, "de_DE", "1,234"));
    EXPECT_TRUE(NF::hasAtMostDecimals(3, "de_DE", "1,234"));
}

TEST_F(NumberFormattingTest, SignificantAndDecimalPlaces) {
    struct Case {
        int extra, minimum;
        double value;
        int expected;
    };
    // The expected count is the zeros right after the decimal point plus extra, raised to the
    // minimum and capped at 8: 100.05 has one zero, and an extra 1 gives 2; 123 with a minimum of
    // 10 gives 8. Zero and NaN give the minimum.
    const Case cases[] = {
        {0, 3, 0, 3},      {0, 3, kNaN, 3},  {2, 1, 0.05, 3},   {0, 0, 0.5, 0},
        {1, 0, 100.05, 2}, {0, 2, 123.0, 2}, {0, 10, 123.0, 8}, {5, 0, 0.0001, 8},
        {0, 0, -0.05, 1},  {1, 0, 5, 1},     {0, 0, kInf, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NF::significantDecimals(c.extra, c.minimum, c.value), c.expected) << c.value;
    }
    // A whole value such as 5.0 counts one place, while 1e20, infinity and NaN count none.
    const std::pair<double, int> places[] = {{0.1, 1},  {1.25, 2}, {-1.5, 1}, {5.0, 1},    {0.00001, 5},
                                             {kInf, 0}, {kNaN, 0}, {1e20, 0}, {123.456, 3}};
    for (auto [value, expected] : places) {
        EXPECT_EQ(NF::shortestTextDecimalPlaces(value), expected) << value;
    }
    // The float has to be measured as a float: widened to double, 0.1f is 0.10000000149..., which
    // would need far more places than one.
    EXPECT_EQ(NF::shortestTextDecimalPlaces(0.1f), 1);
    EXPECT_EQ(NF::shortestTextDecimalPlaces(2.25f), 2);
}

// The tolerance stands in the middle, and the comparisons read from the last argument to the
// first: isLessOrClose asks whether the last is below the first or within the tolerance of it.
TEST_F(NumberFormattingTest, Tolerances) {
    EXPECT_TRUE(isClose(1.0, 0.01, 1.005));
    EXPECT_FALSE(isClose(1.0, 0.01, 1.02));
    EXPECT_TRUE(isLessOrClose(2.0, 0.01, 1.0)); // b below a
    EXPECT_FALSE(isLessOrClose(1.0, 0.01, 2.0));
    EXPECT_TRUE(isGreaterOrClose(1.0, 0.01, 2.0)); // a below b
    EXPECT_TRUE(isGreaterOrClose(1.0, 0.01, 1.001));
}

TEST_F(NumberFormattingTest, FormatNumberTextUsesOnlyItsOwnOptions) {
    // Only a locale passed in the call brings grouping; the calls further down without one keep
    // the thousands together and take just the decimal separator from the current settings.
    EXPECT_EQ(NF::formatNumberText("1234.5", 2, 2, nullopt, "de_DE"), "1.234,50");
    EXPECT_EQ(NF::formatNumberText("1234.5", 2, 2, nullopt, "en_US"), "1,234.50");
    // No locale: no grouping, the number locale's symbols, whatever the last call used.
    EXPECT_EQ(NF::formatNumberText("1234.5", 2, 2), "1234.50");
    SystemLocale::setIdentifier("de_DE");
    EXPECT_EQ(NF::formatNumberText("1234.5", 2, 2), "1234,50");
    setRegionalOff(true);
    EXPECT_EQ(NF::formatNumberText("1234.5", 2, 2), "1234.50");

    EXPECT_EQ(NF::formatNumberText("1.239", 2, 2, NF::RoundingMode::down), "1.23");
    // The rounding mode of the previous call does not stay: half-even by default.
    EXPECT_EQ(NF::formatNumberText("1.239", 2, 2), "1.24");
    // The text is read as a decimal, so 1.245 is a true tie, which no double could hold: half-even
    // goes to the even 1.24 and half-up to 1.25.
    EXPECT_EQ(NF::formatNumberText("1.245", 2, 2), "1.24");
    EXPECT_EQ(NF::formatNumberText("1.245", 2, 2, NF::RoundingMode::halfUp), "1.25");
    EXPECT_EQ(NF::formatNumberText("-1.239", 2, 2, NF::RoundingMode::down), "-1.23");
    // floor goes to the lower number, so a negative value grows in size, while down, checked just
    // above, cuts toward zero.
    EXPECT_EQ(NF::formatNumberText("-1.231", 2, 2, NF::RoundingMode::floor), "-1.24");
    EXPECT_EQ(NF::formatNumberText("1.5", 3, 1), "1.500"); // maximum raised to the minimum
    EXPECT_EQ(NF::formatNumberText("1.5", 0, 4), "1.5");
    EXPECT_EQ(NF::formatNumberText("0.5", 0, 0, NF::RoundingMode::halfEven), "0");
    EXPECT_EQ(NF::formatNumberText("12345678901234567890.123456789", 9, 9),
              "12345678901234567890.123456789"); // exact, not through a double
    // Three kinds of unusable input stay distinct: a missing value is "-", the text NaN is passed
    // on, and an unreadable text gives an empty one.
    EXPECT_EQ(NF::formatNumberText(nullopt, 2, 2), "-");
    EXPECT_EQ(NF::formatNumberText("NaN", 2, 2), "NaN");
    EXPECT_EQ(NF::formatNumberText("garbage", 2, 2), "");
}

TEST_F(NumberFormattingTest, ConcurrentCallsKeepTheirOwnSettings) {
    // Worker threads only count mismatches in an atomic, and the single check comes after the
    // joins, when no thread can still add to it.
    std::atomic<int> wrong{0};
    auto run = [&](NF::Locale locale, NF::RoundingMode mode, int decimals, const char* expected) {
        for (int i = 0; i < 2000; ++i) {
            if (NF::formatNumberText("1234.5678", decimals, decimals, mode, locale) != expected) {
                ++wrong;
            }
            if (NF::formatDouble(1234.5, 1, 3, locale) !=
                (locale == NF::Locale("de_DE") ? "1234,5" : "1234.5")) {
                ++wrong;
            }
        }
    };
    // Each thread differs from the others in locale, rounding and decimals, so a setting leaking
    // between calls changes some text: 1234.5678 is 1.234,56 cut to two decimals, 1,234.568
    // rounded up at three and 1’234.6 at one.
    std::thread a(run, NF::Locale("de_DE"), NF::RoundingMode::down, 2, "1.234,56");
    std::thread b(run, NF::Locale("en_US"), NF::RoundingMode::up, 3, "1,234.568");
    std::thread c(run, NF::Locale("de_CH"), NF::RoundingMode::halfEven, 1, "1\u2019234.6");
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(wrong.load(), 0);
}

// Days, hours and minutes when not zero, seconds only without days and hours,
// each with its unit and a blank; the sign is dropped.
TEST_F(NumberFormattingTest, TimeSpansShowTheirLargestParts) {
    // A resource folder of its own fixes the unit names to d, h, m and s, so the expected texts do
    // not depend on other string tables. The stream is a temporary, closed at the end of its
    // statement, so the file is complete before the root is switched to it.
    const std::filesystem::path root = test::makeTempDir("time-span");
    std::filesystem::create_directories(root / "en.lproj");
    std::ofstream(root / "en.lproj" / "Localizable.strings")
        << "\"chart.shortPeriodName.D\" = \"d\";\n\"chart.shortPeriodName.H\" = \"h\";\n"
           "\"chart.shortPeriodName.m\" = \"m\";\n\"chart.shortPeriodName.s\" = \"s\";\n";
    LanguageSwitch::setResourceRoot(root);
    struct Case {
        std::int64_t span;
        const char* expected;
    };
    // Spans are in milliseconds, and parts below a second are cut: 999 gives 0s. Two days, 5
    // minutes and 7 seconds show neither the zero hours nor the seconds. The smallest 64-bit value
    // has no positive counterpart, so dropping its sign by plain negation would overflow.
    const Case cases[] = {
        {0, "0s "},
        {999, "0s "},
        {90'000, "1m 30s "},
        {-90'000, "1m 30s "},
        {3'600'000 + 5'000, "1h "},
        {2 * 86'400'000 + 5 * 60'000 + 7'000, "2d 5m "},
        {86'400'000 + 3'600'000 + 60'000, "1d 1h 1m "},
        {std::numeric_limits<std::int64_t>::min(), "106751991167d 7h 12m "},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(NF::formatTimeSpan(each.span), each.expected) << each.span;
    }
    // With an error code, remove_all reports a failed cleanup there instead of throwing, so a
    // leftover folder does not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

} // namespace
} // namespace quantelo
