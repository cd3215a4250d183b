// formatNumber lays decimal text out itself from each locale's symbols; the text
// must stay byte for byte what an ICU number formatter with the same options
// prints, in every locale and rounding mode.
#include "foundation/locale/AppLocale.h"
#include "foundation/numbers/Decimal.h"
#include "foundation/numbers/NumberFormatting.h"
#include "support/FixedFormatting.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

namespace NF = NumberFormatting;

// The locales differ in digits, separators and group sizes: hi_IN and en_IN group 1234567 as
// 12,34,567, and ar_SA and fa_IR print digits of their own.
const char* const kLocales[] = {"en_US", "de_DE", "fr_FR", "de_CH", "ru_RU", "ar_SA", "fa_IR",
                                "hi_IN", "ja_JP", "zh_CN", "th_TH", "tr_TR", "pl_PL", "pt_BR",
                                "es_ES", "it_IT", "ko_KR", "en_IN", "nl_NL", "sv_SE"};

// Several values sit on a rounding edge: 2.5 at no places gives 2 under halfEven but 3 under
// halfUp, and 99.995 at two places carries into 100.00 under halfUp. 1000 and 12345 part ways in
// locales such as es_ES and pl_PL, which start grouping at five digits.
const char* const kValues[] = {
    "0",      "-1234567.891", "1234.5",     "-0.000001", "0.00000000000000000000000000001",
    "2.5",    "-2.5",         "0.125",      "1.005",     "1.08734",
    "99.995", "-99.995",      "1000",       "12345",     "123456789012345678901234567890.12345678",
    "1e60",   "-7.5e-30",     "0.99999999", "-0.5",      "5"};

// Signed ties tell the modes apart: -2.5 at no places gives -2 under ceiling and down, but -3
// under floor and up.
UNumberFormatRoundingMode icuMode(NF::RoundingMode mode) {
    switch (mode) {
    case NF::RoundingMode::ceiling: return UNUM_ROUND_CEILING;
    case NF::RoundingMode::floor: return UNUM_ROUND_FLOOR;
    case NF::RoundingMode::down: return UNUM_ROUND_DOWN;
    case NF::RoundingMode::up: return UNUM_ROUND_UP;
    case NF::RoundingMode::halfEven: return UNUM_ROUND_HALFEVEN;
    case NF::RoundingMode::halfDown: return UNUM_ROUND_HALFDOWN;
    case NF::RoundingMode::halfUp: return UNUM_ROUND_HALFUP;
    }
    // Reached only for a value outside the listed modes; the switch has no default, so compilers
    // can warn when a new mode is not mapped.
    return UNUM_ROUND_HALFEVEN;
}

// What ICU prints for the options of formatNumber.
std::string icuText(const std::string& text, int minFraction, int maxFraction, NF::RoundingMode mode,
                    const char* locale, bool grouping) {
    using namespace icu::number;
    // AUTO grouping follows the locale's own rules, including its smallest grouped number. The
    // integer width keeps one digit before the separator, so 0.125 starts with a zero.
    const auto formatter = NumberFormatter::with()
                               .precision(Precision::minMaxFraction(minFraction, maxFraction))
                               .roundingMode(icuMode(mode))
                               .grouping(grouping ? UNUM_GROUPING_AUTO : UNUM_GROUPING_OFF)
                               .integerWidth(IntegerWidth::zeroFillTo(1))
                               .locale(icu::Locale(locale));
    UErrorCode status = U_ZERO_ERROR;
    std::string out;
    // The number goes in as decimal text because a double could not carry all 38 digits of the
    // longest value. ICU calls do nothing once status holds an error, so one check after the chain
    // covers both steps.
    formatter.formatDecimal(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), status)
        .toString(status)
        .toUTF8String(out);
    EXPECT_TRUE(U_SUCCESS(status));
    return out;
}

class NumberTextAgainstIcuTest : public ::testing::Test {
protected:
    // The locale is set through a static call and outlives the fixture, so it is reset here, which
    // also happens after a failed expectation.
    void TearDown() override { SystemLocale::reset(); }

private:
    // Held for one test, since each test gets a new fixture object, and released after TearDown
    // has run.
    const test::ScopedFormatting formatting_{false, false};
};

TEST_F(NumberTextAgainstIcuTest, EveryLocaleValueBoundAndRoundingMode) {
    using Mode = NF::RoundingMode;
    const Mode modes[] = {Mode::ceiling,  Mode::floor,    Mode::down,  Mode::up,
                          Mode::halfEven, Mode::halfDown, Mode::halfUp};
    // Pairs of minimum and maximum fraction digits: 1234.5 becomes 1234.50000 with {5, 5} but
    // stays 1234.5 with {0, 3}.
    const int bounds[][2] = {{0, 0}, {2, 2}, {5, 5}, {0, 3}, {1, 8}, {0, 12}};
    int failures = 0;
    for (const char* locale : kLocales) {
        // Must come before the calls that pass no locale, as their expected text is built for this
        // same locale.
        SystemLocale::setIdentifier(locale);
        for (const char* valueText : kValues) {
            const Decimal value = Decimal::fromString(valueText);
            // ICU gets the text of the parsed Decimal, not valueText, so both sides format the
            // same number and parsing is left out of the comparison.
            const std::string plain = value.description();
            for (const auto& b : bounds) {
                for (Mode mode : modes) {
                    // With a locale: grouped. Without: the number locale, ungrouped.
                    const std::string grouped = NF::formatNumber(value, b[0], b[1], mode, locale);
                    const std::string ungrouped = NF::formatNumber(value, b[0], b[1], mode);
                    const std::string wantGrouped = icuText(plain, b[0], b[1], mode, locale, true);
                    const std::string wantUngrouped = icuText(plain, b[0], b[1], mode, locale, false);
                    // The counter rises only on a mismatch, and only the first ten are printed.
                    // With 16800 combinations a single broken rule would otherwise flood the log;
                    // the check after the loops still fails on the full count.
                    if ((grouped != wantGrouped || ungrouped != wantUngrouped) && ++failures <= 10) {
                        ADD_FAILURE()
                            << locale << " " << valueText << " [" << b[0] << "," << b[1] << "] mode "
                            << static_cast<int>(mode) << ": \"" << grouped << "\" / \"" << ungrouped
                            << "\" expected \"" << wantGrouped << "\" / \"" << wantUngrouped << "\"";
                    }
                }
            }
        }
        // These two texts are fixed and not compared with ICU: they must be the same under each
        // locale in the list.
        EXPECT_EQ(NF::formatNumber(Decimal::notANumber(), 2, 2, Mode::down), "NaN");
        EXPECT_EQ(NF::formatNumber(std::nullopt, 2, 2), "-");
    }
    EXPECT_EQ(failures, 0);
}

// Texts that a decimal does not hold as they are still print as ICU prints them.
TEST_F(NumberTextAgainstIcuTest, TextsBeyondADecimalGoToIcu) {
    SystemLocale::setIdentifier("de_DE");
    for (const char* text :
         {"-0", "-0.000", "1e3", "-2.5E-1", "12345678901234567890123456789012345678901234.5",
          "0.123456789012345678901234567890123456789012"}) {
        // The limit of 40 still cuts the last value, which has 42 fraction digits, while 0 turns
        // -2.5E-1 into a rounded zero.
        for (int maxFraction : {0, 2, 40}) {
            EXPECT_EQ(NF::formatNumberText(text, 0, maxFraction, NF::RoundingMode::halfEven, "de_DE"),
                      icuText(text, 0, maxFraction, NF::RoundingMode::halfEven, "de_DE", true))
                << text << " " << maxFraction;
        }
    }
}

} // namespace
} // namespace quantelo
