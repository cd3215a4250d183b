#include "instruments/VariableTickGroup.h"
#include "support/DecimalLiteral.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace quantelo {
namespace {

using test::dec;

TEST(VariableTickGroupTest, NewGroupHasPrecisionTwoAndZeroSizes) {
    const VariableTickGroup group;
    EXPECT_EQ(group.precision(), 2);
    EXPECT_EQ(group.tickSize(), 0);
    EXPECT_TRUE(group.tickSizeDN().isZero());
    EXPECT_TRUE(group.lowLimitDN().isZero());
    EXPECT_TRUE(group.tickCostDN().isZero());
}

TEST(VariableTickGroupTest, DoubleSettersKeepTheDecimalsAndPrecision) {
    VariableTickGroup group;
    group.setTickSize(0.00001);
    EXPECT_EQ(group.precision(), 5);
    EXPECT_EQ(group.tickSizeDN(), dec("0.00001"));

    group.setLowLimit(0.1 + 0.2);
    EXPECT_EQ(group.lowLimitDN(), dec("0.3")) << "rounded to 10 places";
    group.setTickCost(2.5);
    EXPECT_EQ(group.tickCostDN(), dec("2.5"));

    group.setTickSize(0.25);
    EXPECT_EQ(group.precision(), 2);
    group.setTickSize(5);
    EXPECT_EQ(group.precision(), 0);
}

TEST(VariableTickGroupTest, ConstructorMatchesTheDoubleSetters) {
    const double cases[][3] = {
        {0, 0.00001, 1},
        {0.1 + 0.2, 0.25, 2.5},
        {1.00000000005, 5, 0},
        {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -0.0}};
    for (const auto& [lowLimit, tickSize, tickCost] : cases) {
        VariableTickGroup set;
        set.setLowLimit(lowLimit);
        set.setTickSize(tickSize);
        set.setTickCost(tickCost);
        const VariableTickGroup made(lowLimit, tickSize, tickCost);
        SCOPED_TRACE(set.tickSizeDN().stringValue());
        EXPECT_EQ(made.precision(), set.precision());
        EXPECT_EQ(made.lowLimitDN().stringValue(), set.lowLimitDN().stringValue());
        EXPECT_EQ(made.tickSizeDN().stringValue(), set.tickSizeDN().stringValue());
        EXPECT_EQ(made.tickCostDN().stringValue(), set.tickCostDN().stringValue());
    }
    // A zero low limit reads as a new band's.
    EXPECT_EQ(VariableTickGroup(0, 0.01, 1).lowLimitDN().stringValue(),
              VariableTickGroup().lowLimitDN().stringValue());
}

TEST(VariableTickGroupTest, DecimalSettersStoreAlone) {
    VariableTickGroup group;
    group.setTickSize(0.01);
    group.setTickSizeDN(dec("0.5"));
    group.setPrecision(7);
    EXPECT_EQ(group.tickSize(), 0.01);
    EXPECT_EQ(group.tickSizeDN(), dec("0.5"));
    EXPECT_EQ(group.precision(), 7);
}

TEST(VariableTickGroupTest, UnusableDoublesGiveNaNWithoutThrowing) {
    VariableTickGroup group;
    EXPECT_NO_THROW(group.setTickSize(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(group.tickSizeDN().isNaN());
    EXPECT_EQ(group.precision(), 0);
    EXPECT_NO_THROW(group.setTickCost(std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(group.tickCostDN().isNaN());
    // Inexact beyond 10 places: rounded, not refused.
    group.setLowLimit(1.00000000005);
    EXPECT_EQ(group.lowLimitDN(), dec("1.0000000001"));
}

TEST(VariableTickGroupTest, CopiesAreValuesOfTheirOwn) {
    VariableTickGroup original;
    original.setTickSize(0.01);
    original.setTickCost(1);
    VariableTickGroup copy = original;
    copy.setTickSize(0.5);
    copy.setTickCostDN(dec("3"));
    copy.setPrecision(4);
    EXPECT_EQ(original.tickSize(), 0.01);
    EXPECT_EQ(original.tickSizeDN(), dec("0.01"));
    EXPECT_EQ(original.tickCostDN(), dec("1"));
    EXPECT_EQ(original.precision(), 2);

    original.setLowLimit(7);
    EXPECT_EQ(copy.lowLimit(), 0);
    EXPECT_EQ(copy.tickSizeDN(), dec("0.5"));
    EXPECT_EQ(copy.tickCostDN(), dec("3"));

    VariableTickGroup assigned;
    assigned = original;
    const VariableTickGroup moved = std::move(original);
    EXPECT_EQ(assigned.lowLimitDN(), dec("7"));
    EXPECT_EQ(moved.lowLimitDN(), dec("7"));
    EXPECT_EQ(moved.precision(), 2);
}

// The unit cost is kept, not worked out when read: every setter of the size
// or cost must leave it right, in decimals and as a double.
TEST(VariableTickGroupTest, UnitCostFollowsEverySetter) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Step {
        const char* what;
        std::function<void(VariableTickGroup&)> apply;
        const char* unitCost; // "NaN" for not a number
    };
    const std::vector<Step> steps = {
        {"new band", [](VariableTickGroup&) {}, "0"},
        {"size without a cost", [](VariableTickGroup& g) { g.setTickSize(0.01); }, "0"},
        {"cost", [](VariableTickGroup& g) { g.setTickCost(2.5); }, "250"},
        {"decimal size", [](VariableTickGroup& g) { g.setTickSizeDN(dec("0.5")); }, "5"},
        {"decimal cost", [](VariableTickGroup& g) { g.setTickCostDN(dec("3")); }, "6"},
        {"low limit leaves it", [](VariableTickGroup& g) { g.setLowLimit(7); }, "6"},
        {"decimal low limit leaves it", [](VariableTickGroup& g) { g.setLowLimitDN(dec("8")); }, "6"},
        {"precision leaves it", [](VariableTickGroup& g) { g.setPrecision(5); }, "6"},
        {"inexact quotient", [](VariableTickGroup& g) { g.setTickCost(1), g.setTickSize(3); },
         "0.33333333333333333333333333333333333333"},
        {"zero size", [](VariableTickGroup& g) { g.setTickSize(0); }, "0"},
        {"zero decimal size", [](VariableTickGroup& g) { g.setTickSizeDN(dec("0")); }, "0"},
        {"negative cost", [](VariableTickGroup& g) { g.setTickSize(0.25), g.setTickCost(-1); }, "-4"},
        {"NaN size", [](VariableTickGroup& g) { g.setTickSize(nan); }, "NaN"},
        {"NaN cost", [](VariableTickGroup& g) { g.setTickSize(0.5), g.setTickCostDN(Decimal::notANumber()); },
         "NaN"},
        {"back to numbers", [](VariableTickGroup& g) { g.setTickCost(0.01), g.setTickSize(0.01); }, "1"},
    };
    VariableTickGroup group;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_NO_THROW(step.apply(group));
        const Decimal expected = dec(step.unitCost);
        EXPECT_EQ(group.unitCostDN().stringValue(), expected.stringValue());
        if (expected.isNaN()) {
            EXPECT_TRUE(std::isnan(group.unitCost()));
        } else {
            EXPECT_EQ(group.unitCost(), expected.doubleValue());
        }
    }

    // The constructor as the setters; a copy changed keeps the original's.
    const VariableTickGroup made(0, 0.25, 2.5);
    EXPECT_EQ(made.unitCostDN(), dec("10"));
    EXPECT_EQ(made.unitCost(), 10.0);
    EXPECT_TRUE(VariableTickGroup(1, 0, 2.5).unitCostDN().isZero());
    VariableTickGroup copy = made;
    copy.setTickCost(5);
    EXPECT_EQ(copy.unitCostDN(), dec("20"));
    EXPECT_EQ(made.unitCostDN(), dec("10"));
}

} // namespace
} // namespace quantelo
