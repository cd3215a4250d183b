#include "trading/OperationTicks.h"

#include "instruments/SymbolInfo.h"
#include "support/DecimalLiteral.h"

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
        EXPECT_EQ(multiplier.stringValue(), expected.stringValue());
        const double value = OperationTicks::contractMultiplierDouble(symbol);
        if (expected.isNaN()) {
            EXPECT_TRUE(std::isnan(value));
        } else {
            EXPECT_EQ(value, expected.doubleValue());
        }
    }
}

} // namespace
} // namespace quantelo
