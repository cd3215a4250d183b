/*
 * Checks how a SpreadLevel turns a raw ask and bid into shifted prices, and how two markup plans
 * pick their value. The price test runs a table through the class's own methods and again through
 * the ISpreadLevel interface, and both must agree. The markup tests cover the lookup by currency
 * pair and the precedence of instrument, group and default entries.
 */
#include "trading/SpreadLevel.h"

#include "instruments/VariableTickGroup.h"
#include "support/SymbolBuilder.h"
#include "trading/CrossRatePlan.h"
#include "trading/FundingRateMarkupPlan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// Stands for a side without a price, both as input and as expected result.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

VariableTickGroup band(double lowLimit, double tickSize) {
    VariableTickGroup group;
    group.setLowLimit(lowLimit);
    group.setTickSize(tickSize);
    return group;
}

// NaN never equals itself, so two NaNs are accepted explicitly. If only one side is NaN the
// difference is NaN too, the comparison is false and the check fails.
bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || std::abs(a - b) < 1e-9; }

TEST(SpreadLevelTest, AskAndBidByModeAndMeasure) {
    const SymbolInfo plain = test::SymbolBuilder().tickSize(1).build();
    const SymbolInfo cents = test::SymbolBuilder().tickSize(0.01).build();
    // Ticks of 0.01 below 1 and of 0.05 from 1; the default group is 0.01.
    const SymbolInfo banded =
        test::SymbolBuilder().tickBands({band(0, 0.01), band(1, 0.05)}).tickGroup(band(0, 0.01)).build();
    // The shifts are in the unit of the measure: price units, basis points or ticks. Rows that
    // leave out the last member get round = false.
    struct Case {
        const char* name;
        const SymbolInfo* symbol;
        SpreadMode mode;
        SpreadMeasure measure;
        double spread, askShift, bidShift;
        double ask, bid;
        double expectedAsk, expectedBid;
        bool round = false;
    };
    // In limen mode 10/10 with spread 2 becomes 11/9 around the mid, but 13/10 is already wider
    // and stays. Bid mode gives 100 + 1 = 101 for the bid and adds the spread for the ask, 103.
    // Ten basis points of 200 are 0.2, and there the bid shift lowers the bid, while in currency
    // and pips it is added. Across bands, 0.99 plus two ticks goes to 1.00 by 0.01 and then to
    // 1.05 by 0.05.
    const std::vector<Case> cases = {
        {"limen widens to the spread", &plain, SpreadMode::limen, SpreadMeasure::currency, 2, 0, 0, 10, 10,
         11, 9},
        {"limen keeps a wide spread", &plain, SpreadMode::limen, SpreadMeasure::currency, 2, 0, 0, 13, 10, 13,
         10},
        {"limen needs both sides", &plain, SpreadMode::limen, SpreadMeasure::currency, 2, 0, 0, kNaN, 10,
         kNaN, kNaN},
        {"bid mode ignores the ask", &plain, SpreadMode::bid, SpreadMeasure::currency, 2, 0, 1, kNaN, 100,
         103, 101},
        {"ask mode ignores the bid", &plain, SpreadMode::ask, SpreadMeasure::currency, 2, 1, 0, 100, kNaN,
         101, 99},
        {"bidAsk centres on the mid", &plain, SpreadMode::bidAsk, SpreadMeasure::currency, 2, 0, 0, 11, 9, 11,
         9},
        {"basis points", &plain, SpreadMode::notFixed, SpreadMeasure::basisPoints, 0, 10, 10, 200, 200, 200.2,
         199.8},
        {"pips of the default tick", &cents, SpreadMode::notFixed, SpreadMeasure::pips, 0, 3, -2, 1, 1, 1.03,
         0.98},
        {"pips across tick bands", &banded, SpreadMode::notFixed, SpreadMeasure::pips, 0, 2, -2, 0.99, 1.05,
         1.05, 0.99},
        {"limen in ticks across bands", &banded, SpreadMode::limen, SpreadMeasure::pips, 2, 0, 0, 1.0, 1.0,
         1.05, 0.99},
        {"rounded to the tick", &cents, SpreadMode::notFixed, SpreadMeasure::currency, 0, 0.013, 0.004, 10,
         10, 10.01, 10.0, true},
        {"NaN stays NaN", &cents, SpreadMode::notFixed, SpreadMeasure::currency, 0, 1, 1, kNaN, kNaN, kNaN,
         kNaN, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpreadLevel level;
        level.mode = c.mode;
        level.measure = c.measure;
        level.spread = c.spread;
        level.askShiftValue = c.askShift;
        level.bidShiftValue = c.bidShift;
        // Both calls get both raw prices because, depending on the mode, one side is derived from
        // the other or from the mid.
        EXPECT_PRED2(same, level.calculateAsk(*c.symbol, c.round, c.ask, c.bid), c.expectedAsk);
        EXPECT_PRED2(same, level.calculateBid(*c.symbol, c.round, c.ask, c.bid), c.expectedBid);
        // The quotes reach the same computation through the level interface.
        const std::shared_ptr<const ISpreadLevel> shared = std::make_shared<SpreadLevel>(level);
        EXPECT_PRED2(same, shared->askPrice(*c.symbol, c.round, c.ask, c.bid), c.expectedAsk);
        EXPECT_PRED2(same, shared->bidPrice(*c.symbol, c.round, c.ask, c.bid), c.expectedBid);
    }
}

TEST(SpreadLevelTest, MarkupOfAPairInEitherKeyOrder) {
    MarkupEntry entry;
    // The dictionary holds percent, so 0.5 comes back as the fraction 0.005. The key is stored as
    // USD/EUR, and asking for EUR then USD must find it as well.
    entry.markupDictionary["USD/EUR"] = 0.5;
    EXPECT_DOUBLE_EQ(entry.markupForPair(std::string("EUR"), std::string("USD")), 0.005);
    EXPECT_DOUBLE_EQ(entry.markupForPair(std::string("USD"), std::string("EUR")), 0.005);
    // A pair of equal currencies, a missing currency and a pair with no entry each give a markup
    // of zero instead of an error.
    EXPECT_EQ(entry.markupForPair(std::string("USD"), std::string("USD")), 0.0);
    EXPECT_EQ(entry.markupForPair(std::nullopt, std::string("USD")), 0.0);
    EXPECT_EQ(entry.markupForPair(std::string("GBP"), std::string("USD")), 0.0);
}

TEST(SpreadLevelTest, FundingMarkupOfASymbolByInstrumentGroupAndDefault) {
    auto instrument = std::make_shared<Instrument>();
    instrument->instrumentID = 5;
    instrument->instrumentGroupID = 8;
    const SymbolInfo symbol = test::SymbolBuilder().instrument(instrument).build();
    // Entries are added from the least to the most specific, and each new one takes over: 3 from
    // the default, 2 from group 8, 1 from instrument 5. Adding the instrument entry first would
    // hide the other two steps.
    FundingRateMarkupPlan plan;
    FundingRateMarkupEntry entry;
    entry.markupValue = 3;
    plan.defaultEntry = entry;
    EXPECT_EQ(plan.entryForSymbol(symbol)->markupValue, 3);
    entry.markupValue = 2;
    plan.instrumentGroupIdByMarkupDictionary[8] = entry;
    EXPECT_EQ(plan.entryForSymbol(symbol)->markupValue, 2);
    entry.markupValue = 1;
    plan.instrumentIdByMarkupDictionary[5] = entry;
    EXPECT_EQ(plan.entryForSymbol(symbol)->markupValue, 1);
    EXPECT_EQ(fundingRateMarkupTypeFromRaw(1), EFundingRateMarkupType::percentFromFundingRate);
    // A raw number without a matching type gives an empty result.
    EXPECT_FALSE(fundingRateMarkupTypeFromRaw(2));
}

} // namespace
} // namespace quantelo
