/*
 * Checks the price texts a symbol produces when its tick size depends on the price band. Regional
 * formatting is switched off for the whole fixture, which gives a dot and no grouping. The flags
 * of the formatting calls then decide about rounding to the tick, negative prices and the
 * currency, and a price that cannot be shown becomes the localized "nothing" text.
 */
#include "api/instruments/TickBands.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/FormattingSettings.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"
#include "support/DecimalLiteral.h"
#include "support/ScopedInstall.h"
#include "support/SymbolBuilder.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace quantelo {
namespace {

using test::dec;

class PlainNumbers final : public FormattingSettings {
public:
    bool disableRegionalFormattingNumbers() const override { return true; }
    bool showQuantityInLots() const override { return false; }
};

class PriceTextTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so as a member these settings are installed afresh
    // each time.
    ScopedInstall<FormattingSettings> plain{std::make_shared<PlainNumbers>()};

    static SymbolInfo symbol(const std::string& currency = "") {
        auto symbol = testing_bands::abcSymbol(std::nullopt, 1);
        // Without a currency the symbol has no instrument at all, which keeps the plain texts of
        // the other tests free of a currency.
        if (!currency.empty()) {
            auto instrument = std::make_shared<Instrument>();
            instrument->exp2 = currency;
            symbol.instrument(instrument);
        }
        return symbol.build();
    }
};

TEST_F(PriceTextTest, RoundedToTheTickOfItsBand) {
    const auto info = symbol();
    const auto full = CurrencySymbolFormat::full;
    // The second argument turns on rounding to the tick. With band B's tick of 0.05, 1.234 is
    // 24.68 ticks, which rounds to 25 ticks or 1.25; without it the price is just printed with two
    // decimals.
    EXPECT_EQ(info.formatPrice(1.234, true, false, std::nullopt, false, full), "1.25");
    EXPECT_EQ(info.formatPrice(1.234, false, false, std::nullopt, false, full), "1.23");
    // 9.99 in band B rounds to 10, whose band C prints one decimal.
    EXPECT_EQ(info.formatPrice(9.99, true, false, std::nullopt, false, full), "10.0");
    // The third argument admits negative prices. NaN gives the "nothing" text even when it is set.
    EXPECT_EQ(info.formatPrice(-1.5, true, false, std::nullopt, false, full), localized("nothing"));
    EXPECT_EQ(info.formatPrice(-1.5, true, true, std::nullopt, false, full), "-1.50");
    EXPECT_EQ(
        info.formatPrice(std::numeric_limits<double>::quiet_NaN(), true, true, std::nullopt, false, full),
        localized("nothing"));
    // Naming a locale does not bring grouping back while regional formatting is off.
    EXPECT_EQ(info.formatPrice(1234567.0, true, false, std::string("en_US"), false, full), "1234567.0");
}

TEST_F(PriceTextTest, TruncatedAndDecimalForms) {
    const auto info = symbol();
    const auto full = CurrencySymbolFormat::full;
    EXPECT_EQ(info.formatTruncatedPrice(1.239, true, false, full), "1.23");
    // Cut to two decimals this would be 1.29. A shortfall this small is treated as noise and the
    // price shows as 1.30, whereas 1.239 is truly cut.
    EXPECT_EQ(info.formatTruncatedPrice(1.2999999999, true, false, full), "1.30");
    EXPECT_EQ(info.formatTruncatedPrice(-1.239, true, true, full), "-1.23");
    EXPECT_EQ(info.formatDecimalPrice(dec("1.2399"), true, false, full, std::nullopt), "1.23");
    EXPECT_EQ(info.formatDecimalPrice(dec("12.37"), true, false, full, std::nullopt), "12.37")
        << "one decimal at least, two at most (the default group's)";
    EXPECT_EQ(info.formatDecimalPrice(std::nullopt, true, false, full, std::nullopt), localized("nothing"));
}

TEST_F(PriceTextTest, QuoteCurrencyIsAdded) {
    const auto info = symbol("USD");
    EXPECT_EQ(info.formatPrice(1.25, true, false, std::nullopt, false, CurrencySymbolFormat::short_),
              NumberFormatting::formatWithCurrency("USD", CurrencySymbolFormat::short_, "1.25"));
    // Guards the comparison above, which would also hold if neither side added a currency.
    EXPECT_NE(info.formatPrice(1.25, true, false, std::nullopt, false, CurrencySymbolFormat::short_), "1.25");
}

} // namespace
} // namespace quantelo
