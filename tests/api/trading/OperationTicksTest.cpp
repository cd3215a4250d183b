/*
 * Checks two results of OperationTicks: the contract multiplier, as a decimal and as a double, and
 * the text of a traded volume. Each multiplier case builds its own symbol from plain fields, so a
 * case can leave out the lot size or the tick band altogether. The volume texts also depend on
 * formatting settings that are installed around the call, not passed to it.
 */
#include "trading/OperationTicks.h"

#include "foundation/numbers/FormattingSettings.h"
#include "instruments/SymbolInfo.h"
#include "support/DecimalLiteral.h"
#include "support/ScopedInstall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using test::dec;

// The multiplier is read for every order and position report: the lot size
// when the symbol has one other than 0, else its default band's kept unit
// cost, 0 without a band.
TEST(OperationTicksTest, ContractMultiplierIsTheLotSizeElseTheBandsUnitCost) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Band {
        double tickSize;
        double tickCost;
    };
    struct Case {
        const char* what;
        std::optional<const char*> lotSize;
        std::optional<Band> band;
        std::string multiplier; // "NaN" for not a number
    };
    // The band's unit cost is tick cost over tick size: 2.5 / 0.25 = 10, and 1 / 3 keeps 38
    // decimals. A tick size of 0 gives 0 instead of a division, while a NaN stays NaN: a lot size
    // that is not a number does not fall back to the band.
    const std::vector<Case> cases = {
        {"nothing", std::nullopt, std::nullopt, "0"},
        {"lot size alone", "100", std::nullopt, "100"},
        {"lot size before the band", "2.5", Band{0.01, 0.01}, "2.5"},
        {"zero lot size: the band", "0", Band{0.25, 2.5}, "10"},
        {"no lot size: the band", std::nullopt, Band{0.01, 0.01}, "1"},
        {"inexact band", std::nullopt, Band{3, 1}, "0." + std::string(38, '3')},
        {"zero tick size", std::nullopt, Band{0, 5}, "0"},
        {"zero lot size, zero tick size", "0", Band{0, 5}, "0"},
        {"NaN tick size", std::nullopt, Band{nan, 1}, "NaN"},
        {"NaN lot size", "x", Band{0.01, 0.01}, "NaN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SymbolInfo::Fields fields;
        if (c.lotSize) {
            fields.lotSize = dec(*c.lotSize);
        }
        if (c.band) {
            VariableTickGroup band;
            band.setTickSize(c.band->tickSize);
            band.setTickCost(c.band->tickCost);
            fields.defaultTickGroup = band;
        }
        const SymbolInfo symbol(std::move(fields));
        const Decimal expected = dec(c.multiplier.c_str());
        const Decimal multiplier = OperationTicks::contractMultiplier(symbol);
        // Comparing texts checks every digit the quotient keeps and lets the NaN case match. As a
        // double, NaN never equals itself, hence isnan below.
        EXPECT_EQ(multiplier.stringValue(), expected.stringValue());
        const double value = OperationTicks::contractMultiplierDouble(symbol);
        if (expected.isNaN()) {
            EXPECT_TRUE(std::isnan(value));
        } else {
            EXPECT_EQ(value, expected.doubleValue());
        }
    }
}

class VolumeInLots final : public FormattingSettings {
public:
    explicit VolumeInLots(bool inLots) : inLots_(inLots) {}
    bool disableRegionalFormattingNumbers() const override { return true; }
    bool showQuantityInLots() const override { return inLots_; }

private:
    bool inLots_;
};

// Lots when the settings show lots, units otherwise; a delta keeps its sign
// unless asked not to.
TEST(OperationTicksTest, VolumeTextsFollowTheLotSetting) {
    SymbolInfo::Fields fields;
    fields.lotSize = dec("100");
    // The lot size is held twice, as a decimal and as a double, and the two must agree. One
    // decimal in lots is enough for 2550 / 100 = 25.5.
    fields.lotSizeDoubleValue = 100;
    fields.lotStepPrecision = 1;
    fields.qtyStepPrecision = 0;
    const SymbolInfo symbol(std::move(fields));
    struct Case {
        bool inLots;
        double volume;
        bool unsignedText;
        const char* expected;
    };
    const Case cases[] = {
        {true, 2550, false, "25.5"}, {false, 2550, false, "2550"}, {true, -2550, false, "-25.5"},
        {true, -2550, true, "25.5"}, {false, 0, false, "0"},       {false, std::nan(""), false, ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.volume);
        // Must stay alive across the format call; it ends with the iteration, so the next case
        // installs its own lot setting.
        const ScopedInstall<FormattingSettings> settings(std::make_shared<VolumeInLots>(each.inLots));
        EXPECT_EQ(OperationTicks::formatVolumeText(symbol, each.volume, each.unsignedText), each.expected);
    }
}

} // namespace
} // namespace quantelo
