/*
 * Holds decimal numbers to known answers by several routes: literal texts, 128-bit integer
 * arithmetic done here, and properties such as equal values hashing alike. Operands mostly enter
 * as parsed text and results are mostly read back as text, so the arithmetic tests lean on the
 * parsing and printing tested first. The random test works on scaled integers and prints them with
 * its own helper, independent of the code under test. Formatted text depends on a global locale
 * setting, which a scope object changes and puts back.
 */
#include "foundation/numbers/Decimal.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/numbers/ChartTypeModel.h"
#include "foundation/numbers/DecimalPlaces.h"
#include "support/FixedFormatting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace quantelo {
namespace {

Decimal D(std::string_view text) { return Decimal::fromString(text); }
std::string nines(int n) { return std::string(static_cast<size_t>(n), '9'); }
std::string zeros(int n) { return std::string(static_cast<size_t>(n), '0'); }

TEST(DecimalTest, ParsingAndText) {
    struct Case {
        const char* text;
        std::string description;
    };
    // Parsing skips leading blanks and stops at the first character that cannot continue the
    // number: "  -12.5abc" gives -12.5, and "1e" gives 1 because no exponent digits follow. A
    // negative zero loses its sign.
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

    // At least one digit must be found before any exponent. In " . 5" the blank after the dot ends
    // the number before a digit is seen.
    for (const char* bad : {"", "abc", "-", ".", "e5", " . 5"})
        EXPECT_TRUE(D(bad).isNaN()) << bad;
    // 1e164 still fits as 10^37 · 10^127, but 1e165 would need the mantissa 10^38, one more than
    // 38 nines.
    EXPECT_TRUE(D("1e165").isNaN()) << "beyond the exponent range";
    // The written exponent itself exceeds 32 bits. Too large gives NaN and too small gives zero,
    // so the parser must not let it wrap round.
    EXPECT_TRUE(D("1e99999999999").isNaN());
    EXPECT_TRUE(D("1e-99999999999").isZero());
    EXPECT_EQ(Decimal::notANumber().description(), "NaN");

    // The smallest int64_t is written as a subtraction because its magnitude does not fit a signed
    // literal. That magnitude cannot be had by negating the int64_t either.
    EXPECT_EQ(Decimal(int64_t{-9223372036854775807LL - 1}).description(), "-9223372036854775808");
    EXPECT_EQ(Decimal(18446744073709551615ULL).description(), "18446744073709551615");
    // The constructor takes magnitude, exponent and sign apart: 125 · 10^-2, negative.
    EXPECT_EQ(Decimal(DecimalMantissa{125}, -2, true).description(), "-1.25");
    EXPECT_EQ(Decimal::minusOne().description(), "-1");

    // Shortest form whatever the number of trailing zeros.
    for (int z = 0; z <= 37; ++z) {
        // Trailing zeros move into the exponent, so 700 is held as 7 with exponent 2. At z = 37
        // the text has the full 38 digits.
        const Decimal d = D("7" + zeros(z));
        EXPECT_EQ(d.mantissa(), DecimalMantissa{7}) << z;
        EXPECT_EQ(d.exponent(), z);
        // The zeros after 0.123 must vanish without changing the exponent, even at z = 37, where
        // 40 digits follow the point.
        const Decimal f = D("0.123" + zeros(z));
        EXPECT_EQ(f.mantissa(), DecimalMantissa{123}) << z;
        EXPECT_EQ(f.exponent(), -3);
    }
    // Eight zeros are stripped and 29 digits remain, too many for one 64-bit literal, so the
    // expected mantissa is joined from its upper 20 and lower 9 digits.
    EXPECT_EQ(D("1234567890123456789012345678900000000").mantissa(),
              DecimalMantissa{12345678901234567890ULL} * 1000000000u + 123456789u);
}

TEST(DecimalTest, FromAndToDouble) {
    // The double nearest 0.1 is slightly more than 0.1; the conversion must give the short decimal
    // form and not that binary expansion.
    EXPECT_EQ(Decimal::fromDouble(0.1).description(), "0.1");
    EXPECT_EQ(Decimal::fromDouble(-1e-7).description(), "-0.0000001");
    EXPECT_EQ(Decimal::fromDouble(123456.789).description(), "123456.789");
    EXPECT_TRUE(Decimal::fromDouble(NAN).isNaN());
    EXPECT_TRUE(Decimal::fromDouble(INFINITY).isNaN());

    EXPECT_EQ(D("0.1").exactDoubleValue(), 0.1);
    // The next double above 1 is 1 + 2^-52, about 1.000000000000000222. The parsed text lies
    // closest to it, so the conversion must not fall back to 1.
    EXPECT_EQ(D("1.0000000000000002").doubleValue(), std::nextafter(1.0, 2.0));
    EXPECT_EQ(D("-1234.5").exactDoubleValue(), -1234.5);
    EXPECT_EQ(D("1e-128").doubleValue(), 1e-128);
    EXPECT_TRUE(std::isnan(Decimal::notANumber().exactDoubleValue()));

    // The fraction is cut toward zero, so -12.9 gives -12 and not -13.
    EXPECT_EQ(D("-12.9").int64Value(), -12);
    EXPECT_EQ(D("12.9").int64Value(), 12);
    // A value too large for int64_t is held at the maximum instead of wrapping.
    EXPECT_EQ(D("1e30").int64Value(), INT64_MAX);
}

TEST(DecimalTest, ArithmeticAgainstHandComputedValues) {
    enum Op { add, sub, mul, div };
    struct Case {
        std::string a;
        Op op;
        std::string b;
        std::string expected;
    };
    const std::string n38 = nines(38);
    // Results keep 38 significant digits counted from the first nonzero one. So 1 + 5e-38 is a tie
    // in the 38th decimal and goes up to 1 + 1e-37, while 1 - 5e-39 is 38 nines and a 5, which
    // rounds back to 1. With 6e-39 the last digit is 4 and the nines stay.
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
        // Long operands; expected values from an independent decimal
        // implementation at 38 digits, half away from zero.
        {"0.000000000923562765158501830932765822436", add, "1616750330386751344043100.786021427217",
         "1616750330386751344043100.7860214281406"},
        {"1653349.957343148992346", sub, "0.000000000000000000000000701293510083292580632164083386373175",
         "1653349.9573431489923459999999992987065"},
        {"-34543730.108886225115259869760853622445", mul, "-2095876273084159.587843117033087412271",
         "72399384319037531764137.588237709056497"},
        {"0.00000000000000019494762578936874990377", div, "5127694568196.9992475504812061090864",
         "0.000000000000000000000000000038018572127613338728346519356104892003"},
        {"-5949266030422806851247000000000000000000", add, "-1760.19264861437233643378008904756",
         "-5949266030422806851247000000000000001800"},
        {"-246989821784135585156223900000000000000000", sub, "-1861133832485060.53108",
         "-246989821784135585156223898138866167510000"},
        {"91272166079779203731029497363970000000000000", mul, "0.0000000000000005469091566541528800982",
         "49917583376689823292778196008.227066381"},
        {"-0.0000000000000062976126404606263340153649743", div, "0.00000006000651523196155249472141866982",
         "-0.00000010494881457649284202509404497611532895"},
        {"-2961806811916496375089859399900000", add, "0.0000000000000000000000000000000478986858009100805609",
         "-2961806811916496375089859399900000"},
        {"504554581059881300867.6081602708139328", sub,
         "0.0000000000000000000000000000000000000003179506763343272385264",
         "504554581059881300867.6081602708139328"},
        {"-10696491312.960600769359912531332564431", mul, "43880604.99902102794171741169353451245",
         "-469368510179483936.80592755984860539097"},
        {"-680780443896668268668212881654389100000", div, "-2086935990836.967491899358625191",
         "326210505202720990161978478.63244793947"},
        {"0.000000000000006809882105873820283060985", add, "-0.000000000000086577321849749814038",
         "-0.000000000000079767439743875993754939015"},
        {"44575329744987894685000", sub, "-69646841807395957676940691160", "69646886382725702664835376160"},
        {"-8376574292886755631481900000000000000", mul, "-269787651012962331319172372127779.18",
         "2259896302013483742132583609393522724900000000000000000000000000000000"},
        {"0.0000000095790723233967804036402437409463739", div,
         "-0.000000822000040640438895788853411297611573", "-0.01165337208004698838758973373219685353"},
        {"34690127172662739568070", add, "-6508939530264.878759581935581462",
         "34690127166153800037805.121240418064419"},
        {"-90100710183294505543506277000000000000000000", sub,
         "-0.00000000000000000000000000000000000000000000055604779743102105915",
         "-90100710183294505543506277000000000000000000"},
        {"18211710563892.94994530137467869", mul, "-51809874.1579660442149005686",
         "-943546432516594562319.25661183821550359"},
        {"-0.82122658227427082505", div, "7149494948367494110623.405",
         "-0.00000000000000000000011486497832434843228298437280551512257"},
        {"375.83986428171763757377835058319", add, "-0.000662587045590931980908934",
         "375.83920169467204664179744164919"},
        {"0.0000000000002311090258168596499743619276911", sub, "1422819743.6985062218765",
         "-1422819743.6985062218762688909741831404"},
        {"0.53128069387642240387513583874", mul, "691537068955182329326702427698600000000",
         "367400293835776634208511158424035220120"},
        {"119890424391766307779099930071025250700000000000", div, "0.00043188836853724904789",
         "277595863018538611519602675691687364720000000000000"},
        {"961255034899663830355616675250303460000000000000000", add,
         "0.00000000000000000000000000000000000000000000000394468739239374873637209191542239554",
         "961255034899663830355616675250303460000000000000000"},
        {"75135136452367210283862933552817071890000000000000000000", sub, "628140.3132624399912080830211",
         "75135136452367210283862933552817071890000000000000000000"},
        {"9932409808909994094964674564813723234000000000000", mul, "0.00051019922554026603117827246067656",
         "5067507792254420709501499448347561421900000000"},
        {"493.024727118743501378300488977133", div, "241682398592094669712585721587600000000000000",
         "0.0000000000000000000000000000000000000000020399695219462710770429451217970864371"},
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
        // Comparing texts keeps the check independent of Decimal's own equality and shows the
        // exact digits on failure. The operation prints as its enum number, 0 for add to 3 for
        // div.
        EXPECT_EQ(r.description(), c.expected) << c.a << " op" << c.op << " " << c.b;
    }
}

// The text of value × 10^-scale, computed here with plain integer arithmetic.
__extension__ typedef __int128 Wide;
// Digits are taken from the low end and put in front. For value -1250 and scale 3 they become
// "1250", then "1.250", then "1.25", and the sign goes on last.
std::string exactText(Wide value, int scale) {
    const bool negative = value < 0;
    std::string digits;
    for (Wide v = negative ? -value : value; v != 0; v /= 10)
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    // Zero yields no digits in the loop; returning here also avoids texts such as "0.000".
    if (digits.empty())
        return "0";
    // Pads so that one zero stands before the point: value 5 at scale 3 becomes "0005" and then
    // "0.005".
    if (static_cast<int>(digits.size()) <= scale)
        digits.insert(0, static_cast<size_t>(scale) - digits.size() + 1, '0');
    // Only zeros behind a point may be trimmed; at scale 0 the zeros of 100 belong to the value.
    // The loop stops at the point at the latest, which is then removed if nothing follows it.
    if (scale > 0) {
        digits.insert(digits.size() - static_cast<size_t>(scale), ".");
        while (digits.back() == '0')
            digits.pop_back();
        if (digits.back() == '.')
            digits.pop_back();
    }
    return (negative ? "-" : "") + digits;
}

// Callers pass 0 to 14, far below the 10^38 that a signed 128-bit integer can still hold. A count
// of zero gives 1.
Wide pow10(int n) {
    Wide p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

TEST(DecimalTest, RandomOperandsAgainstIntegerArithmetic) {
    std::mt19937_64 random(20240611);
    // Mantissas stay below 10^12 and scales at 12 or less, so sums, differences and products fit
    // both the wide integer and 38 digits. The expected results are therefore exact, with no
    // rounding to imitate.
    std::uniform_int_distribution<int64_t> mantissas(-999'999'999'999LL, 999'999'999'999LL);
    std::uniform_int_distribution<int> scales(0, 12);
    for (int i = 0; i < 2000; ++i) {
        const int64_t ma = mantissas(random), mb = mantissas(random);
        const int sa = scales(random), sb = scales(random);
        // Different pairs can name one value, such as 150 at scale 2 and 15 at scale 1; both texts
        // are "1.5", so the comparison with description() holds.
        const Decimal a = D(exactText(ma, sa)), b = D(exactText(mb, sb));
        ASSERT_EQ(a.description(), exactText(ma, sa));
        const int s = std::max(sa, sb);
        // Both operands are brought to the larger scale before adding or comparing. For 1.5 and
        // 0.25 that gives 150 and 25 at scale 2, and the sum 175 reads as 1.75.
        const Wide wa = Wide(ma) * pow10(s - sa), wb = Wide(mb) * pow10(s - sb);
        ASSERT_EQ((a + b).description(), exactText(wa + wb, s))
            << a.description() << " + " << b.description();
        ASSERT_EQ((a - b).description(), exactText(wa - wb, s))
            << a.description() << " - " << b.description();
        // A product needs no common scale, because the scales simply add: 15 · 25 = 375 at scale 1
        // + 2 is 0.375.
        ASSERT_EQ((a * b).description(), exactText(Wide(ma) * mb, sa + sb))
            << a.description() << " * " << b.description();
        // The product is exact, so dividing by b must return a digit for digit. A zero b is left
        // out, since the quotient would be NaN.
        if (mb != 0) {
            ASSERT_EQ(((a * b) / b).description(), a.description())
                << a.description() << " * / " << b.description();
        }
        ASSERT_EQ(Decimal::compare(a, b), wa < wb ? -1 : (wa > wb ? 1 : 0));

        // Rounding to a random scale in each mode, by integer division here.
        const int scale = scales(random) - 2;
        // The scale runs from -2 to 10. If it is not below sa there is nothing to cut off, and the
        // unit computed next would have no positive power.
        if (scale >= sa)
            continue;
        const Wide unit = pow10(sa - scale);
        // Take ma = -1235, sa = 3 and scale 2: unit is 10, q is -123 and r is -5. Twice the
        // remainder equals the unit, so plain gives -124, printed as -1.24; bankers agrees because
        // -123 is odd. Down also gives -124, while up stays at -123.
        const Wide q = Wide(ma) / unit, r = Wide(ma) % unit; // toward zero
        const Wide twice = (r < 0 ? -r : r) * 2;
        // The division cut toward zero, so rounding away from zero adds 1 or subtracts 1 according
        // to the sign of ma. The sign of q would not do, since q may be 0.
        const int away = ma < 0 ? -1 : 1;
        // A negative scale counts tens or hundreds, so the value is multiplied back up: 3 at scale
        // -2 reads as 300.
        const auto expect = [&](Wide value) {
            return scale >= 0 ? exactText(value, scale) : exactText(value * pow10(-scale), 0);
        };
        using M = Decimal::RoundingMode;
        ASSERT_EQ(a.rounded(scale, M::plain).description(), expect(twice >= unit ? q + away : q))
            << a.description() << " " << scale;
        // Oddness is tested as not equal to 0 because the C++ remainder of a negative odd number
        // is -1.
        ASSERT_EQ(a.rounded(scale, M::bankers).description(),
                  expect(twice > unit || (twice == unit && q % 2 != 0) ? q + away : q))
            << a.description() << " " << scale;
        // Down and up depend only on whether a remainder exists on their side, not on its size. A
        // negative r means that q lies above the true value.
        ASSERT_EQ(a.rounded(scale, M::down).description(), expect(r < 0 ? q - 1 : q))
            << a.description() << " " << scale;
        ASSERT_EQ(a.rounded(scale, M::up).description(), expect(r > 0 ? q + 1 : q))
            << a.description() << " " << scale;
    }
}

TEST(DecimalTest, NaNAndOutOfRangeNeverFail) {
    const Decimal nan = Decimal::notANumber();
    const Decimal one = 1;
    // Three sources of NaN are mixed here: a NaN operand, a zero divisor, and results such as
    // 10^200 beyond the exponent range. Each must come back as a value, so callers can test the
    // end of a chain of operations.
    for (const Decimal& r : {nan + one, one + nan, one - nan, nan * one, one / nan, nan / one,
                             one / Decimal(0), Decimal(0) / Decimal(0), nan.negated(), nan.absoluteValue(),
                             nan.raised(2), nan.rounded(2, Decimal::RoundingMode::plain),
                             Decimal::remainder(nan, one), Decimal::remainder(one, 0), Decimal::gcd(nan, one),
                             Decimal::lcm(one, nan), D("1e100") * D("1e100"), D("10").raised(200)})
        EXPECT_TRUE(r.isNaN()) << r.description();
    // Unlike a floating-point NaN, this one equals itself.
    EXPECT_TRUE((nan + one).isEqualTo(nan));
    EXPECT_TRUE((D("1e-100") * D("1e-100")).isZero()) << "underflow gives zero";
}

TEST(DecimalTest, RoundingModesAndScales) {
    using M = Decimal::RoundingMode;
    struct Case {
        const char* value;
        int scale;
        M mode;
        const char* expected;
    };
    // Plain sends halves away from zero, bankers to the even neighbour, down to the lower value
    // and up to the higher. A negative scale rounds left of the point: 250 at -2 is 2.5 hundreds,
    // so bankers gives 200 and plain 300. For up the smallest remainder counts, so 1e-128 becomes
    // 1, and -0.0004 becomes 0 without a sign.
    const Case cases[] = {
        {"2.5", 0, M::plain, "3"},
        {"2.5", 0, M::down, "2"},
        {"2.5", 0, M::up, "3"},
        {"2.5", 0, M::bankers, "2"},
        {"3.5", 0, M::bankers, "4"},
        {"-2.5", 0, M::plain, "-3"},
        {"-2.5", 0, M::down, "-3"},
        {"-2.5", 0, M::up, "-2"},
        {"-2.5", 0, M::bankers, "-2"},
        {"1.2345", 3, M::plain, "1.235"},
        {"1.2345", 3, M::bankers, "1.234"},
        {"1.2355", 3, M::bankers, "1.236"},
        {"1.2345", 3, M::down, "1.234"},
        {"1.2341", 3, M::up, "1.235"},
        {"-1.2351", 3, M::bankers, "-1.235"},
        {"2.50001", 0, M::bankers, "3"},
        {"2.49999", 0, M::plain, "2"},
        {"1.25", 1, M::bankers, "1.2"},
        {"123.456", -1, M::plain, "120"},
        {"150", -2, M::bankers, "200"},
        {"250", -2, M::bankers, "200"},
        {"250", -2, M::plain, "300"},
        {"0.0004", 3, M::up, "0.001"},
        {"-0.0004", 3, M::up, "0"},
        {"-0.0004", 3, M::down, "-0.001"},
        {"0.0004", 3, M::plain, "0"},
        {"12.3", 5, M::down, "12.3"},
        {"9.99", 1, M::plain, "10"},
        {"-9.95", 1, M::plain, "-10"},
        {"1e-128", 0, M::up, "1"},
        {"1e-128", 0, M::down, "0"},
        {"5", 40000, M::plain, "5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(D(c.value).rounded(c.scale, c.mode).description(), c.expected)
            << c.value << " scale " << c.scale << " mode " << static_cast<int>(c.mode);

    const Decimal long38 = D("0.12345678901234567890123456789012345678");
    // kNoScale leaves all 38 decimals alone, whereas scale 37 below drops the last digit, an 8,
    // and so separates plain from down.
    EXPECT_EQ(long38.rounded(Decimal::kNoScale, M::plain), long38);
    EXPECT_EQ(long38.rounded(37, M::plain).description(), "0.1234567890123456789012345678901234568");
    EXPECT_EQ(long38.rounded(37, M::down).description(), "0.1234567890123456789012345678901234567");
    EXPECT_TRUE(D("5").rounded(-200, M::up).isNaN()) << "one unit of 10^200 does not fit";
}

TEST(DecimalTest, ComparisonsAndEquality) {
    EXPECT_TRUE(Decimal(1).isLessThan(2));
    EXPECT_FALSE(Decimal(2).isLessThan(1));
    EXPECT_TRUE(D("1.5").isEqualTo(D("1.50")));
    // Equal values must have equal hashes whatever zeros they were written with; the unordered set
    // below relies on it.
    EXPECT_EQ(D("1.5").hash(), D("1.500").hash());
    EXPECT_LT(D("-1"), D("0"));
    EXPECT_LT(D("0.001"), D("0.01"));
    EXPECT_GT(D("1e-128"), Decimal(0));
    // Among negatives the larger magnitude sorts first, although these two have different
    // exponents and digit counts.
    EXPECT_LT(D("-1e10"), D("-9999999999.9"));
    EXPECT_GE(D("2"), D("2.0"));
    // The two differ only in their 38th digit, which a comparison through double would not see.
    EXPECT_LT(D("99999999999999999999999999999999999998"), D(nines(38)));
    EXPECT_TRUE(Decimal::notANumber() == Decimal::notANumber());
    EXPECT_LT(Decimal::notANumber(), D("-1e100")) << "NaN sorts first";
    EXPECT_FALSE(D("3.0").isNotEqual(3));
    EXPECT_TRUE(D("3.1").isNotEqual(3));

    // std::sort needs a strict weak ordering. Placing NaN below each number gives it a fixed
    // position, where a floating-point NaN would break that requirement.
    std::vector<Decimal> values{D("2"), Decimal::notANumber(), D("-1.5"), D("0.25"), D("-10")};
    std::sort(values.begin(), values.end());
    std::vector<std::string> texts;
    for (const auto& v : values)
        texts.push_back(v.description());
    EXPECT_EQ(texts, (std::vector<std::string>{"NaN", "-10", "-1.5", "0.25", "2"}));

    // 1.10 and 1.1 land in the same entry, which needs hash and equality to agree.
    std::unordered_set<Decimal> set{D("1.10"), D("1.1"), D("2")};
    EXPECT_EQ(set.size(), 2u);
}

TEST(DecimalTest, SignsPowersRemainderGcdLcm) {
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
    // The remainder belongs to a quotient rounded down: -7 is 3 · (-3) + 2, hence 2 and not -1.
    // The gcd is a magnitude, while the lcm matches a · b / gcd and keeps the sign, as in -21.
    // Fractions work alike: 0.5 and 0.3 have gcd 0.1, so the lcm is 0.15 / 0.1 = 1.5. A zero
    // divisor spoils only the remainder.
    const Case cases[] = {
        {"7", "3", "1", "1", "21"},   {"12", "18", "12", "6", "36"},       {"4", "6", "4", "2", "12"},
        {"-7", "3", "2", "1", "-21"}, {"0.5", "0.3", "0.2", "0.1", "1.5"}, {"0", "5", "0", "5", "0"},
        {"5", "0", "NaN", "5", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decimal::remainder(D(c.a), D(c.b)).description(), c.remainder) << c.a << " " << c.b;
        EXPECT_EQ(Decimal::gcd(D(c.a), D(c.b)).description(), c.gcd) << c.a << " " << c.b;
        EXPECT_EQ(Decimal::lcm(D(c.a), D(c.b)).description(), c.lcm) << c.a << " " << c.b;
    }
    // A zero operand gives the other operand's magnitude, on either side.
    const std::pair<const char*, const char*> withZero[] = {
        {"4", "4"}, {"-4", "4"}, {"2.5", "2.5"}, {"-0.125", "0.125"}, {"0", "0"},
    };
    for (const auto& [other, gcd] : withZero) {
        EXPECT_EQ(Decimal::gcd(D(other), Decimal(0)).description(), gcd) << other << " 0";
        EXPECT_EQ(Decimal::gcd(Decimal(0), D(other)).description(), gcd) << "0 " << other;
        EXPECT_EQ(Decimal::lcm(D(other), Decimal(0)).description(), "0") << other << " 0";
    }
    EXPECT_EQ(Decimal::lcm(std::vector<Decimal>{}).description(), "0");
    // Taken pairwise, 4 and 6 give 12, then 12 and 10 give 60.
    EXPECT_EQ(Decimal::lcm(std::vector<Decimal>{4, 6, 10}).description(), "60");
    EXPECT_EQ(Decimal::lcm(std::vector<Decimal>{D("0.25"), D("0.1")}).description(), "0.5");
    // The NaN stands in the middle, so it must survive the step with the 6 that follows.
    EXPECT_TRUE(Decimal::lcm(std::vector<Decimal>{4, Decimal::notANumber(), 6}).isNaN());
}

// The terminal's locale setting, the one Decimal and NumberFormatting read.
class ScopedLocale {
public:
    // The old identifier is stored before the body replaces it, because member initializers run
    // first.
    explicit ScopedLocale(const char* name) : saved_(SystemLocale::identifier()) {
        SystemLocale::setIdentifier(name);
    }
    // Runs on each way out of the scope, including an early return from a failed ASSERT, so the
    // changed locale does not leak into later tests.
    ~ScopedLocale() { SystemLocale::setIdentifier(saved_); }

private:
    std::string saved_;
};

TEST(DecimalTest, FormattedTexts) {
    // Declared first and therefore destroyed last, so German stays set through both inner blocks
    // and the plainText checks after them.
    const ScopedLocale german("de_DE");
    {
        // With these flags the text ignores the German locale: a dot as decimal point and no
        // grouping. The two arguments of formatted bound the fraction digits, so 1234.5 is padded
        // to 1234.50 and 0.00012345 is cut to six places.
        const test::ScopedFormatting off(true, false);
        EXPECT_EQ(D("1234.5").formatted(2, 2), "1234.50");
        EXPECT_EQ(D("-1234567.125").formatted(0, 2), "-1234567.12") << "half to even";
        EXPECT_EQ(D("1.5").formatted(0, 0), "2");
        EXPECT_EQ(D("0.00012345").formatted(2, 6), "0.000123");
    }
    {
        // Now the locale applies, with dots between thousands and a comma before the fraction.
        const test::ScopedFormatting on(false, false);
        EXPECT_EQ(D("1234.5").formatted(2, 2), "1.234,50");
    }
    // Both formatting scopes have ended here. plainText takes the German comma but adds neither
    // grouping nor padding.
    EXPECT_EQ(D("1234.5").plainText(), "1234,5");
    EXPECT_EQ(D("0.125").plainText(), "0,125");
    EXPECT_EQ(D("7").plainText(), "7");
}

TEST(DecimalTest, DecimalPlacesOfDoubles) {
    // At most nine places are counted, so 1e-9 gives 9 while 1e-10 gives 0. The double 0.3 - 0.1
    // is slightly below 0.2 and must still count as one place, so binary noise is ignored. NaN
    // gives 0.
    const std::pair<double, int> cases[] = {{0.0, 0},       {0.1, 1},  {1.25, 2},           {-1.25, 2},
                                            {100.0, 0},     {1e-9, 9}, {0.123456789123, 9}, {1e-10, 0},
                                            {0.3 - 0.1, 1}, {NAN, 0}};
    for (const auto& [value, places] : cases)
        EXPECT_EQ(Utils::decimalPlaces(value), places) << value;
}

TEST(DecimalTest, ChartTypeKeys) {
    // The numbers are spelled out so that reordering the enum shows up here; 6, just past the last
    // mapped value tested, must give nothing.
    EXPECT_EQ(chartTypeModelFromRaw(0), ChartTypeModel::PL);
    EXPECT_EQ(chartTypeModelFromRaw(5), ChartTypeModel::rho);
    EXPECT_FALSE(chartTypeModelFromRaw(6));
    EXPECT_STREQ(chartTypeModelLocalizationKey(ChartTypeModel::vega), "optionchain.settings.chartType.vega");
}

} // namespace
} // namespace quantelo
