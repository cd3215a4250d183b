/*
 * Pins the behaviour of Decimal, a base-ten number with up to 38 significant digits: parsing,
 * arithmetic, rounding, ordering and text. Most checks parse operands from text with D() and
 * compare description() with the expected string, so a fault in either of those two breaks many
 * tests at once. Hand-computed tables cover the edges, and a random test compares Decimal with
 * 128-bit integer arithmetic done here. The formatting test also changes the shared session
 * settings and the default ICU locale, through guards that reset them when they leave scope.
 */
#include "foundation/Decimal.h"
#include "session/PlugSettings.h"
#include "session/Session.h"
#include "trading/Utils.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace quantelo {
namespace {

Decimal D(std::string_view text) { return Decimal::fromString(text); }
// nines(38) is 10^38 - 1, the largest value that fits in 38 digits without an exponent.
std::string nines(int n) { return std::string(static_cast<size_t>(n), '9'); }
std::string zeros(int n) { return std::string(static_cast<size_t>(n), '0'); }

TEST(DecimalTest, ParsingAndText)
{
    struct Case {
        const char* text;
        std::string description;
    };
    // Parsing skips leading spaces and stops at the first character that cannot continue the
    // number, so "  -12.5abc" is -12.5 and "1e" is 1. Zero loses its sign. Below the smallest unit
    // the value is rounded, not cut: 5e-129 is half a unit and becomes 1e-128, while 1e-129
    // becomes 0.
    const Case cases[] = {
        {"1.50", "1.5"},
        {"-0", "0"},
        {"-0.000", "0"},
        {"0.00100", "0.001"},
        {"1e3", "1000"},
        {"1.5E-3", "0.0015"},
        {"  -12.5abc", "-12.5"},
        {"+7", "7"},
        {".5", "0.5"},
        {"5.", "5"},
        {"1e", "1"},
        {"000123.4500", "123.45"},
        {"-98765.4321", "-98765.4321"},
        // 39 digits round to 38, half away from zero.
        {"123456789012345678901234567890123456789", "123456789012345678901234567890123456790"},
        {"0.123456789012345678901234567890123456785", "0.12345678901234567890123456789012345679"},
        {"0.123456789012345678901234567890123456784999", "0.12345678901234567890123456789012345678"},
        // Exponent limits: 10^-128 … (10^38 − 1)·10^127.
        {"1e-128", "0." + std::string(127, '0') + "1"},
        {"1e-129", "0"},
        {"5e-129", "0." + std::string(127, '0') + "1"},
        {"1e164", "1" + zeros(164)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(D(c.text).description(), c.description) << c.text;

    // At least one digit must come before any exponent or stray character; in " . 5" the space
    // ends the number before its digit.
    for (const char* bad : {"", "abc", "-", ".", "e5", " . 5"})
        EXPECT_TRUE(D(bad).isNaN()) << bad;
    // 1e164 still fits as 10^37 with exponent 127. 1e165 would need a 39-digit mantissa, so it
    // gives NaN, whereas a value that is too small gives zero.
    EXPECT_TRUE(D("1e165").isNaN()) << "beyond the exponent range";
    EXPECT_TRUE(D("1e99999999999").isNaN());
    EXPECT_TRUE(D("1e-99999999999").isZero());
    EXPECT_EQ(Decimal::notANumber().description(), "NaN");

    // Written as -9223372036854775807 - 1 because the literal 9223372036854775808 does not fit a
    // signed 64-bit type.
    EXPECT_EQ(Decimal(int64_t{-9223372036854775807LL - 1}).description(), "-9223372036854775808");
    EXPECT_EQ(Decimal(18446744073709551615ULL).description(), "18446744073709551615");
    EXPECT_EQ(Decimal(DecimalMantissa{125}, -2, true).description(), "-1.25");
    EXPECT_EQ(Decimal::minusOne().description(), "-1");

    // Shortest form whatever the number of trailing zeros.
    for (int z = 0; z <= 37; ++z) {
        // With z = 37 the text has 38 digits, the full width of a mantissa. Equal values must end
        // up with the same mantissa and exponent, so the zeros move into the exponent: 7000 is 7
        // with exponent 3.
        const Decimal d = D("7" + zeros(z));
        EXPECT_EQ(d.mantissa(), DecimalMantissa{7}) << z;
        EXPECT_EQ(d.exponent(), z);
        const Decimal f = D("0.123" + zeros(z));
        EXPECT_EQ(f.mantissa(), DecimalMantissa{123}) << z;
        EXPECT_EQ(f.exponent(), -3);
    }
    // The expected mantissa has 29 digits, too many for an integer literal, so it is put together
    // from two parts.
    EXPECT_EQ(D("1234567890123456789012345678900000000").mantissa(),
              DecimalMantissa{12345678901234567890ULL} * 1000000000u + 123456789u);
}

TEST(DecimalTest, FromAndToDouble)
{
    // The conversion gives the short text 0.1, not the long binary expansion of the double nearest
    // to it.
    EXPECT_EQ(Decimal::fromDouble(0.1).description(), "0.1");
    EXPECT_EQ(Decimal::fromDouble(-1e-7).description(), "-0.0000001");
    EXPECT_EQ(Decimal::fromDouble(123456.789).description(), "123456.789");
    EXPECT_TRUE(Decimal::fromDouble(NAN).isNaN());
    EXPECT_TRUE(Decimal::fromDouble(INFINITY).isNaN());

    EXPECT_EQ(D("0.1").exactDoubleValue(), 0.1);
    EXPECT_EQ(D("1.0000000000000002").doubleValue(), std::nextafter(1.0, 2.0));
    EXPECT_EQ(D("-1234.5").exactDoubleValue(), -1234.5);
    EXPECT_EQ(D("1e-128").doubleValue(), 1e-128);
    EXPECT_TRUE(std::isnan(Decimal::notANumber().exactDoubleValue()));

    // Cuts toward zero instead of rounding or flooring, and a value beyond the range stops at
    // INT64_MAX.
    EXPECT_EQ(D("-12.9").int64Value(), -12);
    EXPECT_EQ(D("12.9").int64Value(), 12);
    EXPECT_EQ(D("1e30").int64Value(), INT64_MAX);
}

TEST(DecimalTest, ArithmeticAgainstHandComputedValues)
{
    // Left unscoped so that the table can use the bare names and the failure message can print the
    // operation as a number.
    enum Op { add, sub, mul, div };
    struct Case {
        std::string a;
        Op op;
        std::string b;
        std::string expected;
    };
    const std::string n38 = nines(38);
    // Results round to 38 digits, half away from zero. 1 - 5e-39 is 38 nines followed by a 5, a
    // tie that goes up to 1, while 1 - 6e-39 ends in a 4 and keeps the nines. The operands ending
    // in 00000000001 lie just past the tie, so digits far below the 38th must still influence the
    // result.
    const Case cases[] = {
        {"0.1", add, "0.2", "0.3"},
        {"1.25", sub, "2.5", "-1.25"},
        {"-1.25", sub, "-1.25", "0"},
        {"1.5", mul, "-2", "-3"},
        {"0.001", mul, "0.001", "0.000001"},
        {"10", div, "4", "2.5"},
        {"-7", div, "2", "-3.5"},
        {"1", div, "3", "0." + std::string(38, '3')},
        {"2", div, "3", "0." + std::string(37, '6') + "7"},
        {"-2", div, "3", "-0." + std::string(37, '6') + "7"},
        {"1", div, "8", "0.125"},
        {"100.5", div, "0.01", "10050"},
        // Carry into a 39th digit.
        {n38, add, "1", "1" + zeros(38)},
        {n38, add, "0.5", "1" + zeros(38)},
        {n38, add, "0.4", n38},
        // (10^38 − 1)² = 10^76 − 2·10^38 + 1: the top 38 digits are 37 nines
        // and an 8; the rest is below half.
        {n38, mul, n38, nines(37) + "8" + zeros(38)},
        // Operands far apart: 1 ± a value below the 38th digit.
        {"1", add, "5e-38", "1.0000000000000000000000000000000000001"},
        {"1", add, "4.9e-38", "1"},
        {"1", add, "1e-40", "1"},
        {"1", sub, "5e-39", "1"},
        {"1", sub, "6e-39", "0." + nines(38)},
        {"1", sub, "5.00000000001e-39", "0." + nines(38)},
        {"1", add, "4.99999999999e-38", "1"},
        {"1", add, "5.00000000001e-38", "1.0000000000000000000000000000000000001"},
        // 1e100 − 1e-100 is 200 nines and more: rounds back up to 1e100.
        {"1e100", sub, "1e-100", "1" + zeros(100)},
        {"-1e100", add, "1e-100", "-1" + zeros(100)},
        {"1e38", sub, "0.6", nines(38)},
        {"1e38", sub, "0.5", "1" + zeros(38)},
        {"0", sub, "3.5", "-3.5"},
    };
    for (const auto& c : cases) {
        const Decimal a = D(c.a), b = D(c.b);
        Decimal r;
        switch (c.op) {
        case add: r = a + b; break;
        case sub: r = a - b; break;
        case mul: r = a * b; break;
        case div: r = a / b; break;
        }
        EXPECT_EQ(r.description(), c.expected) << c.a << " op" << c.op << " " << c.b;
    }
}

// The text of value × 10^-scale, computed here with plain integer arithmetic.
__extension__ typedef __int128 Wide;
// Independent of Decimal, so it can serve as the reference. It expects a scale of zero or more.
std::string exactText(Wide value, int scale)
{
    const bool negative = value < 0;
    std::string digits;
    for (Wide v = negative ? -value : value; v != 0; v /= 10)
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    if (digits.empty())
        return "0";
    // Leaves one zero in front of the point: value 5 with scale 3 is padded to "0005" and becomes
    // "0.005".
    if (static_cast<int>(digits.size()) <= scale)
        digits.insert(0, static_cast<size_t>(scale) - digits.size() + 1, '0');
    if (scale > 0) {
        digits.insert(digits.size() - static_cast<size_t>(scale), ".");
        // Runs only when there is a point, which also stops it, so the zeros of a whole number
        // such as 100 survive.
        while (digits.back() == '0')
            digits.pop_back();
        if (digits.back() == '.')
            digits.pop_back();
    }
    return (negative ? "-" : "") + digits;
}

// Overflows Wide above 10^38; the calls below stay at 14 or less.
Wide pow10(int n)
{
    Wide p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

TEST(DecimalTest, RandomOperandsAgainstIntegerArithmetic)
{
    // The fixed seed makes a failure repeatable with the same library.
    std::mt19937_64 random(20240611);
    // Mantissas below 10^12 and scales up to 12 keep aligned values and products below 10^24. Wide
    // cannot overflow, and Decimal has room for the exact result, so no rounding blurs the
    // comparison.
    std::uniform_int_distribution<int64_t> mantissas(-999'999'999'999LL, 999'999'999'999LL);
    std::uniform_int_distribution<int> scales(0, 12);
    for (int i = 0; i < 2000; ++i) {
        const int64_t ma = mantissas(random), mb = mantissas(random);
        const int sa = scales(random), sb = scales(random);
        const Decimal a = D(exactText(ma, sa)), b = D(exactText(mb, sb));
        ASSERT_EQ(a.description(), exactText(ma, sa));
        const int s = std::max(sa, sb);
        // Brings both operands to the larger scale: 1.5 and 0.25 become 150 and 25 at scale 2, and
        // their sum 175 reads as 1.75.
        const Wide wa = Wide(ma) * pow10(s - sa), wb = Wide(mb) * pow10(s - sb);
        ASSERT_EQ((a + b).description(), exactText(wa + wb, s)) << a.description() << " + " << b.description();
        ASSERT_EQ((a - b).description(), exactText(wa - wb, s)) << a.description() << " - " << b.description();
        ASSERT_EQ((a * b).description(), exactText(Wide(ma) * mb, sa + sb)) << a.description() << " * " << b.description();
        if (mb != 0) {
            ASSERT_EQ(((a * b) / b).description(), a.description()) << a.description() << " * / " << b.description();
        }
        ASSERT_EQ(Decimal::compare(a, b), wa < wb ? -1 : (wa > wb ? 1 : 0));

        // Rounding to a random scale in each mode, by integer division here.
        const int scale = scales(random) - 2;
        // Nothing would be cut off at this scale. Past this point unit is at least 10.
        if (scale >= sa)
            continue;
        // Rounding -12.35 to scale 1 gives unit 10, q = -123 and r = -5. Twice 5 equals the unit,
        // so plain goes away from zero to -12.4, and bankers does too because 123 is odd. Down
        // gives -12.4 and up gives -12.3.
        const Wide unit = pow10(sa - scale);
        const Wide q = Wide(ma) / unit, r = Wide(ma) % unit; // toward zero
        const Wide twice = (r < 0 ? -r : r) * 2;
        const int away = ma < 0 ? -1 : 1;
        // exactText takes no negative scale, so for tens or hundreds the value is multiplied back
        // first.
        const auto expect = [&](Wide value) { return scale >= 0 ? exactText(value, scale) : exactText(value * pow10(-scale), 0); };
        using M = Decimal::RoundingMode;
        ASSERT_EQ(a.rounded(scale, M::plain).description(), expect(twice >= unit ? q + away : q)) << a.description() << " " << scale;
        ASSERT_EQ(a.rounded(scale, M::bankers).description(),
                  expect(twice > unit || (twice == unit && q % 2 != 0) ? q + away : q)) << a.description() << " " << scale;
        ASSERT_EQ(a.rounded(scale, M::down).description(), expect(r < 0 ? q - 1 : q)) << a.description() << " " << scale;
        ASSERT_EQ(a.rounded(scale, M::up).description(), expect(r > 0 ? q + 1 : q)) << a.description() << " " << scale;
    }
}

TEST(DecimalTest, NaNAndOutOfRangeNeverFail)
{
    const Decimal nan = Decimal::notANumber();
    const Decimal one = 1;
    // Each expression must yield NaN instead of throwing: a NaN operand, a division by zero, or a
    // result such as 10^200 that is too large.
    for (const Decimal& r : {nan + one, one + nan, one - nan, nan * one, one / nan, nan / one, one / Decimal(0),
                             Decimal(0) / Decimal(0), nan.negated(), nan.absoluteValue(), nan.raised(2),
                             nan.rounded(2, Decimal::RoundingMode::plain), Decimal::remainder(nan, one),
                             Decimal::remainder(one, 0), Decimal::gcd(nan, one), Decimal::lcm(one, nan),
                             D("1e100") * D("1e100"), D("10").raised(200)})
        EXPECT_TRUE(r.isNaN()) << r.description();
    // Unlike a double, a NaN here equals itself, which sorting and hashed sets rely on.
    EXPECT_TRUE((nan + one).isEqualTo(nan));
    EXPECT_TRUE((D("1e-100") * D("1e-100")).isZero()) << "underflow gives zero";
}

TEST(DecimalTest, RoundingModesAndScales)
{
    using M = Decimal::RoundingMode;
    struct Case {
        const char* value;
        int scale;
        M mode;
        const char* expected;
    };
    // Down and up mean toward minus and plus infinity, not toward and away from zero: -2.5 gives
    // -3 and -2. A negative scale rounds left of the point, so 250 at scale -2 is 2.5 hundreds,
    // which bankers takes to the even 200 and plain to 300.
    const Case cases[] = {
        {"2.5", 0, M::plain, "3"},      {"2.5", 0, M::down, "2"},      {"2.5", 0, M::up, "3"},
        {"2.5", 0, M::bankers, "2"},    {"3.5", 0, M::bankers, "4"},   {"-2.5", 0, M::plain, "-3"},
        {"-2.5", 0, M::down, "-3"},     {"-2.5", 0, M::up, "-2"},      {"-2.5", 0, M::bankers, "-2"},
        {"1.2345", 3, M::plain, "1.235"}, {"1.2345", 3, M::bankers, "1.234"}, {"1.2355", 3, M::bankers, "1.236"},
        {"1.2345", 3, M::down, "1.234"}, {"1.2341", 3, M::up, "1.235"}, {"-1.2351", 3, M::bankers, "-1.235"},
        {"2.50001", 0, M::bankers, "3"}, {"2.49999", 0, M::plain, "2"}, {"1.25", 1, M::bankers, "1.2"},
        {"123.456", -1, M::plain, "120"}, {"150", -2, M::bankers, "200"}, {"250", -2, M::bankers, "200"},
        {"250", -2, M::plain, "300"},   {"0.0004", 3, M::up, "0.001"}, {"-0.0004", 3, M::up, "0"},
        {"-0.0004", 3, M::down, "-0.001"}, {"0.0004", 3, M::plain, "0"}, {"12.3", 5, M::down, "12.3"},
        {"9.99", 1, M::plain, "10"},    {"-9.95", 1, M::plain, "-10"}, {"1e-128", 0, M::up, "1"},
        {"1e-128", 0, M::down, "0"},    {"5", 40000, M::plain, "5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(D(c.value).rounded(c.scale, c.mode).description(), c.expected)
            << c.value << " scale " << c.scale << " mode " << static_cast<int>(c.mode);

    const Decimal long38 = D("0.12345678901234567890123456789012345678");
    EXPECT_EQ(long38.rounded(Decimal::kNoScale, M::plain), long38);
    EXPECT_EQ(long38.rounded(37, M::plain).description(), "0.1234567890123456789012345678901234568");
    EXPECT_EQ(long38.rounded(37, M::down).description(), "0.1234567890123456789012345678901234567");
    EXPECT_TRUE(D("5").rounded(-200, M::up).isNaN()) << "one unit of 10^200 does not fit";
}

TEST(DecimalTest, ComparisonsAndEquality)
{
    EXPECT_TRUE(Decimal(1).isLessThan(2));
    EXPECT_FALSE(Decimal(2).isLessThan(1));
    EXPECT_TRUE(D("1.5").isEqualTo(D("1.50")));
    // Equal values need equal hashes, or the set below would keep 1.10 and 1.1 as two entries.
    EXPECT_EQ(D("1.5").hash(), D("1.500").hash());
    EXPECT_LT(D("-1"), D("0"));
    EXPECT_LT(D("0.001"), D("0.01"));
    EXPECT_GT(D("1e-128"), Decimal(0));
    EXPECT_LT(D("-1e10"), D("-9999999999.9"));
    EXPECT_GE(D("2"), D("2.0"));
    EXPECT_LT(D("99999999999999999999999999999999999998"), D(nines(38)));
    EXPECT_TRUE(Decimal::notANumber() == Decimal::notANumber());
    // A fixed place for NaN gives std::sort the consistent ordering it requires.
    EXPECT_LT(Decimal::notANumber(), D("-1e100")) << "NaN sorts first";
    EXPECT_FALSE(D("3.0").isNotEqual(3));
    EXPECT_TRUE(D("3.1").isNotEqual(3));

    std::vector<Decimal> values{D("2"), Decimal::notANumber(), D("-1.5"), D("0.25"), D("-10")};
    std::sort(values.begin(), values.end());
    std::vector<std::string> texts;
    for (const auto& v : values)
        texts.push_back(v.description());
    EXPECT_EQ(texts, (std::vector<std::string>{"NaN", "-10", "-1.5", "0.25", "2"}));

    std::unordered_set<Decimal> set{D("1.10"), D("1.1"), D("2")};
    EXPECT_EQ(set.size(), 2u);
}

TEST(DecimalTest, SignsPowersRemainderGcdLcm)
{
    EXPECT_EQ(D("-2.5").absoluteValue().description(), "2.5");
    EXPECT_EQ(Decimal(0).absoluteValue().description(), "0");
    EXPECT_EQ(D("2.5").negated().description(), "-2.5");
    EXPECT_EQ(D("1.1").raised(2).description(), "1.21");
    EXPECT_EQ(Decimal(2).raised(10).description(), "1024");
    EXPECT_EQ(D("7.5").raised(0).description(), "1");

    struct Case {
        const char* a;
        const char* b;
        const char* remainder;
        const char* gcd;
        const char* lcm;
    };
    // The remainder is floored: -7 = -3 * 3 + 2, so it is 2, not -1. Fractions work as scaled
    // integers: 0.5 and 0.3 are 5 and 3 tenths, with gcd 1 and lcm 15, hence 0.1 and 1.5.
    const Case cases[] = {
        {"7", "3", "1", "1", "21"},
        {"12", "18", "12", "6", "36"},
        {"4", "6", "4", "2", "12"},
        {"-7", "3", "2", "1", "-21"},
        {"0.5", "0.3", "0.2", "0.1", "1.5"},
        {"0", "5", "0", "5", "0"},
        {"5", "0", "NaN", "0", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decimal::remainder(D(c.a), D(c.b)).description(), c.remainder) << c.a << " " << c.b;
        EXPECT_EQ(Decimal::gcd(D(c.a), D(c.b)).description(), c.gcd) << c.a << " " << c.b;
        EXPECT_EQ(Decimal::lcm(D(c.a), D(c.b)).description(), c.lcm) << c.a << " " << c.b;
    }
    EXPECT_EQ(Decimal::lcm(std::vector<Decimal>{}).description(), "0");
    // Folds over the list: 4 and 6 give 12, then 12 and 10 give 60.
    EXPECT_EQ(Decimal::lcm(std::vector<Decimal>{4, 6, 10}).description(), "60");
    EXPECT_EQ(Decimal::lcm(std::vector<Decimal>{D("0.25"), D("0.1")}).description(), "0.5");
    EXPECT_TRUE(Decimal::lcm(std::vector<Decimal>{4, Decimal::notANumber(), 6}).isNaN());
}

// Installs settings in the shared session for one scope. The destructor sets nullptr instead of
// the previous settings, so two of these must not be nested.
class ScopedSettings {
public:
    explicit ScopedSettings(bool disableRegional)
    {
        auto settings = std::make_shared<PlugSettings>();
        settings->setDisableRegionalFormattingNumbers(disableRegional);
        SessionShared().setSettings(settings);
    }
    ~ScopedSettings() { SessionShared().setSettings(nullptr); }
};

class ScopedLocale {
public:
    // The old default is saved before the body replaces it, since ICU keeps one default locale for
    // the whole process.
    explicit ScopedLocale(const char* name) : saved_(icu::Locale::getDefault())
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(name), status);
    }
    ~ScopedLocale()
    {
        // ICU functions return at once if the status already holds an error, so it must start as
        // U_ZERO_ERROR.
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(saved_, status);
    }

private:
    icu::Locale saved_;
};

TEST(DecimalTest, FormattedTexts)
{
    // German swaps point and comma, which makes regional formatting visible in the text. It is
    // declared first so that it outlasts both settings blocks.
    const ScopedLocale german("de_DE");
    {
        const ScopedSettings off(true);
        EXPECT_EQ(D("1234.5").formatted(2, 2), "1234.50");
        EXPECT_EQ(D("-1234567.125").formatted(0, 2), "-1234567.12") << "half to even";
        EXPECT_EQ(D("1.5").formatted(0, 0), "2");
        EXPECT_EQ(D("0.00012345").formatted(2, 6), "0.000123");
    }
    {
        const ScopedSettings on(false);
        EXPECT_EQ(D("1234.5").formatted(2, 2), "1.234,50");
    }
    // No settings are installed any more at this point. plainText still uses the locale's comma
    // but, unlike formatted, no grouping dot.
    EXPECT_EQ(D("1234.5").plainText(), "1234,5");
    EXPECT_EQ(D("0.125").plainText(), "0,125");
    EXPECT_EQ(D("7").plainText(), "7");
}

TEST(DecimalTest, DecimalPlacesOfDoubles)
{
    // Digits past the ninth place do not count: 1e-10 has 0 places, and 0.3 - 0.1, stored as
    // slightly less than 0.2, has 1.
    const std::pair<double, int> cases[] = {{0.0, 0},  {0.1, 1},          {1.25, 2},     {-1.25, 2},  {100.0, 0},
                                            {1e-9, 9}, {0.123456789123, 9}, {1e-10, 0}, {0.3 - 0.1, 1}, {NAN, 0}};
    for (const auto& [value, places] : cases)
        EXPECT_EQ(Utils::decimalPlaces(value), places) << value;
}

TEST(DecimalTest, ChartTypeKeys)
{
    EXPECT_EQ(chartTypeModelFromRaw(0), ChartTypeModel::PL);
    EXPECT_EQ(chartTypeModelFromRaw(5), ChartTypeModel::rho);
    // 5 is the last raw value with a case; the next one gives an empty result.
    EXPECT_FALSE(chartTypeModelFromRaw(6));
    EXPECT_STREQ(chartTypeModelLocalizationKey(ChartTypeModel::vega), "optionchain.settings.chartType.vega");
}

} // namespace
} // namespace quantelo
