/*
 * Checks how prices, offsets, quantities and typed numbers become text and back. Three things
 * shape a result: the system locale, the two switches set by install() (regional formatting off,
 * quantities in lots), and the tick group, lot size and instrument of the symbol. The locale and
 * switches are shared state, so the fixture sets them before each test, and a change made halfway
 * through a test holds for the lines after it.
 */
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/locale/LibraryEnums.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"
#include "instruments/SymbolNumberFormatting.h"
#include "services/EventLogFormatting.h"
#include "support/FixedFormatting.h"
#include "support/SymbolBuilder.h"

#include <gtest/gtest.h>

#include <limits>

namespace quantelo {
namespace {

namespace NF = NumberFormatting;
using std::nullopt;

class PriceFormattingTest : public ::testing::Test {
protected:
    // Starts from US separators with both switches off, so that expected texts do not depend on
    // the machine's own region.
    void SetUp() override {
        SystemLocale::setIdentifier("en_US");
        install(false, false);
    }
    void TearDown() override { SystemLocale::reset(); }
    void install(bool regionalOff, bool quantityInLots) { formatting_.set(regionalOff, quantityInLots); }
    // The defaults give a symbol without an instrument, with a lot size of 1 and no lot decimals,
    // so a test names just the parts it is about.
    static SymbolInfo symbol(std::optional<VariableTickGroup> group,
                             std::shared_ptr<const Instrument> instrument = {}, double lotSize = 1,
                             int lotStepPrecision = 0) {
        return test::SymbolBuilder()
            .name("TEST")
            .tickGroup(std::move(group))
            .instrument(std::move(instrument))
            .lotSizeValue(lotSize)
            .lotStepPrecision(lotStepPrecision)
            .build();
    }
    static Decimal dec(const char* text) { return Decimal::fromString(text); }
    static VariableTickGroup band(const char* tickSize, int precision) {
        VariableTickGroup group;
        group.setTickSizeDN(dec(tickSize));
        group.setPrecision(precision);
        return group;
    }

private:
    test::ScopedFormatting formatting_{false, false};
};

TEST_F(PriceFormattingTest, PipsAndPoints) {
    // With a tick of 0.01, an offset of 15 ticks is 15 * 0.01 = 0.15 points, printed with the two
    // decimals of the group's precision.
    const auto cents = symbol(band("0.01", 2));
    const std::string points = localized("general.trading.points");
    const std::string pips = localized("general.trading.pips");
    using S = OffsetSuffixFormatType;
    // The offset goes in as ticks in every row, and the type decides whether it is shown as ticks
    // or converted to points. The null type behaves like ticks. A missing or NaN offset gives
    // empty text, as does a negative one when hideNegative is set.
    struct Case {
        std::optional<Decimal> ticks;
        OffsetType type;
        S suffix;
        bool hideNegative;
        std::string expected;
    };
    const Case cases[] = {
        {dec("15"), OffsetType::points, S::none, false, "0.15"},
        {dec("15"), OffsetType::points, S::short_, false, "0.15p"},
        {dec("15"), OffsetType::points, S::full, false, "0.15 " + points},
        {dec("-15"), OffsetType::points, S::none, false, "-0.15"},
        {dec("-15"), OffsetType::points, S::none, true, ""},
        {dec("150000"), OffsetType::points, S::none, false, "1,500.00"},
        {dec("15"), OffsetType::ticks, S::none, false, "15"},
        {dec("15.9"), OffsetType::ticks, S::short_, false, "15t"}, // the integer part
        {dec("-15.9"), OffsetType::ticks, S::short_, false, "-15t"},
        {dec("15"), OffsetType::ticks, S::full, false, "15 " + pips},
        {dec("15"), OffsetType::null, S::short_, false, "15t"},
        {dec("-1"), OffsetType::ticks, S::none, true, ""},
        {nullopt, OffsetType::ticks, S::none, false, ""},
        {Decimal::notANumber(), OffsetType::points, S::none, false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NF::formatPipsOrPoints(c.ticks, cents, c.type, c.suffix, c.hideNegative), c.expected)
            << (c.ticks ? c.ticks->description() : "none");
    }
    // Points need a default tick group; without one there is nothing to show.
    EXPECT_EQ(NF::formatPipsOrPoints(dec("15"), symbol(nullopt), OffsetType::points, S::none, false), "");
    EXPECT_EQ(NF::formatPipsOrPointsFromDouble(15, cents, OffsetType::points, S::short_, false), "0.15p");
    EXPECT_EQ(NF::formatPipsOrPointsFromDouble(nullopt, cents, OffsetType::points, S::short_, false), "");

    // The German locale swaps the separators. Switching regional formatting off then wins over
    // that locale: a dot for decimals and no grouping.
    SystemLocale::setIdentifier("de_DE");
    EXPECT_EQ(NF::formatPipsOrPoints(dec("150000"), cents, OffsetType::points, S::none, false), "1.500,00");
    install(true, false);
    EXPECT_EQ(NF::formatPipsOrPoints(dec("150000"), cents, OffsetType::points, S::none, false), "1500.00");
}

// With a lot size of 100, 2500 units are 2500 / 100 = 25 lots; the one decimal comes from the lot
// step precision of 1. Futures switch to lots when quoted by lot size and stay in units when
// quoted by tick cost. Forex and equities use lots even with tick cost quoting, and spteadbet
// stays in units even with lot size quoting.
TEST_F(PriceFormattingTest, DomQuantityInLotsOnlyWhereTheInstrumentCountsInLots) {
    auto make = [](KXInstrumentType type, InstrumentQuotingType quoting) {
        auto instrument = std::make_shared<Instrument>();
        instrument->type = type;
        instrument->quotingType = quoting;
        return instrument;
    };
    using T = KXInstrumentType;
    using Q = InstrumentQuotingType;
    struct Case {
        T type;
        Q quoting;
        const char* inLots; // 2500 units, 100 units per lot, lot step 0.1
    };
    const Case cases[] = {
        {T::futures, Q::lotSize, "25.0"},        {T::futures, Q::tickCostSize, "2500.0"},
        {T::options, Q::tickCostSize, "2500.0"}, {T::crypto, Q::lotSize, "25.0"},
        {T::spteadbet, Q::lotSize, "2500.0"},    {T::forex, Q::tickCostSize, "25.0"},
        {T::equities, Q::tickCostSize, "25.0"},
    };
    for (const auto& c : cases) {
        const auto s = symbol(nullopt, make(c.type, c.quoting), 100, 1);
        install(false, true);
        EXPECT_EQ(NF::formatDomQuantity(s, false, 2500), c.inLots) << static_cast<int>(c.type);
        // With the switch off the instrument no longer matters: all rows show plain units.
        install(false, false);
        EXPECT_EQ(NF::formatDomQuantity(s, false, 2500), "2500.0");
    }
    // The second argument of formatDomQuantity asks for the short form: 1234567 becomes 1.2M.
    // Below a thousand nothing is shortened, but one decimal is still printed although the lot
    // step precision here is 0.
    const auto s = symbol(nullopt, make(T::forex, Q::tickCostSize), 1, 0);
    EXPECT_EQ(NF::formatDomQuantity(s, true, 1234567), "1.2M");
    EXPECT_EQ(NF::formatDomQuantity(s, true, 999), "999.0");
    // A symbol without an instrument stays in units.
    install(false, true);
    // The lot size is 100 and the switch is on, so 25 would appear here if the missing instrument
    // were ignored.
    EXPECT_EQ(NF::formatDomQuantity(symbol(nullopt, nullptr, 100, 0), false, 2500), "2500");
}

TEST_F(PriceFormattingTest, DecimalNumbersAndSymbolPrices) {
    EXPECT_EQ(NF::formatNumber(dec("1234.5678"), 2, 2, NF::RoundingMode::down, "en_US"), "1,234.56");
    // Rounding down means toward zero: the tiny negative number is cut to zero but keeps its minus
    // sign.
    EXPECT_EQ(NF::formatNumber(dec("-0.000001"), 2, 2, NF::RoundingMode::down), "-0.00");
    // An absent number and NaN are told apart here, unlike in the offset texts above, where both
    // give empty text.
    EXPECT_EQ(NF::formatNumber(std::optional<Decimal>(), 2, 2), "-");
    EXPECT_EQ(NF::formatNumber(Decimal::notANumber(), 2, 2), "NaN");
    // These 38 digits are far beyond what a double can hold exactly, so the number must stay a
    // Decimal all the way to the text.
    EXPECT_EQ(NF::formatNumber(dec("99999999999999999999999999999999999999"), 0, 0),
              "99999999999999999999999999999999999999");

    const auto quarterTicks = symbol(band("0.25", 2), nullptr, 1, 3);
    // A quantity shown as it is, with the decimals of a step of 0.001.
    auto milliSteps = symbol(band("0.25", 2));
    milliSteps.setLotSize(dec("1"));
    milliSteps.setLotStep(dec("0.001"));
    // Formatting cuts decimals but does not snap to the tick: 1234.56 is no multiple of 0.25.
    EXPECT_EQ(quarterTicks.formatPrice(dec("1234.569")), "1234.56"); // cut, all decimals, no grouping
    EXPECT_EQ(quarterTicks.formatPrice(dec("7")), "7.00");
    // In binary the sum is slightly above 0.3; cutting to two decimals drops that excess.
    EXPECT_EQ(quarterTicks.formatPrice(std::optional<double>(0.1 + 0.2)), "0.30");
    EXPECT_EQ(quarterTicks.formatPrice(std::optional<double>()), "-");
    EXPECT_EQ(milliSteps.formatQuantity(1.5), "1.500");
    SystemLocale::setIdentifier("de_DE");
    EXPECT_EQ(quarterTicks.formatPrice(dec("1234.569")), "1234,56");
    EXPECT_EQ(milliSteps.formatQuantity(1.5), "1,500");

    EXPECT_EQ(formatEventLogDecimal(nullopt, 0, 2), "-");
    // The German locale set above still applies, hence the dot for grouping and the comma for
    // decimals. A minimum of 0 decimals adds no trailing zero, while the minimum of 2 below does.
    EXPECT_EQ(formatEventLogDecimal(dec("1234.5"), 0, 2), "1.234,5");
    install(true, false);
    EXPECT_EQ(formatEventLogDecimal(dec("1234.5"), 2, 2), "1234.50");
}

TEST_F(PriceFormattingTest, TypedDecimalsAndRounding) {
    // The locale passed in decides what a dot or comma means, not the system locale.
    EXPECT_EQ(NF::decimalFromString("de_DE", "1.234,5"), dec("1234.5"));
    EXPECT_EQ(NF::decimalFromString("en_US", "1,234.5"), dec("1234.5"));
    // The text is 12 in Arabic-Indic digits, so parsing must accept more than the ASCII digits.
    EXPECT_EQ(NF::decimalFromString("ur_PK", "\u0661\u0662"), dec("12"));
    EXPECT_EQ(NF::decimalFromString("en_US", "abc"), nullopt);
    EXPECT_EQ(NF::decimalFromString("en_US", "0.1")->description(), "0.1"); // exact, not via a double

    EXPECT_EQ(roundedDecimal(0.1).description(), "0.1");
    // Doubles are rounded to ten decimals. A 5 in the eleventh place moves away from zero for both
    // signs, so 1.00000000005 and its negative give mirrored results.
    EXPECT_EQ(roundedDecimal(1.00000000005).description(), "1.0000000001");
    EXPECT_EQ(roundedDecimal(-1.00000000005).description(), "-1.0000000001");
    EXPECT_EQ(roundedDecimal(1.23456789012345).description(), "1.2345678901");
    EXPECT_TRUE(roundedDecimal(std::numeric_limits<double>::quiet_NaN()).isNaN());
}

} // namespace
} // namespace quantelo
