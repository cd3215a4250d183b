/*
 * Checks how a quote stores prices and derives directions, tick counters, changes and per-account
 * spread prices. The fixture puts one fake level source into a shared environment, and each symbol
 * it builds gets that environment plus a bar type of the test's choosing. A test then feeds prices
 * through the setters, in an order that matters because directions depend on the price before.
 * Quotes built without a symbol show which results need one and what is returned in its absence.
 */
#include "instruments/Quote.h"

#include "api/instruments/TickBands.h"
#include "foundation/numbers/NotANumber.h"
#include "instruments/SymbolEnvironment.h"
#include "instruments/SymbolInfo.h"
#include "support/FakeSpreadLevels.h"
#include "support/SymbolBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

class QuoteTest : public ::testing::Test {
protected:
    // Both members have their initializers run before this body, so the level source and the
    // environment already exist here.
    QuoteTest() { environment->setSpreadLevels(levels); }

    // A symbol of bands A/B/C, priced under the fixture's spread levels.
    std::shared_ptr<SymbolInfo> symbolWithBarType(QuoteBarType barType) const {
        // A new instrument for each call keeps one symbol's bar type from leaking into another's.
        auto instrument = std::make_shared<Instrument>();
        instrument->barType = barType;
        return testing_bands::abcSymbol().instrument(instrument).environment(environment).shared();
    }

    // The environment holds this same object, so a level a test adds later is seen by symbols and
    // quotes built earlier, and askedAccounts shows which accounts were asked for.
    std::shared_ptr<FakeSpreadLevelSource> levels = std::make_shared<FakeSpreadLevelSource>();
    std::shared_ptr<SymbolEnvironment> environment = std::make_shared<SymbolEnvironment>();
};

TEST_F(QuoteTest, NewQuoteHasNoPrices) {
    const auto symbol = symbolWithBarType(QuoteBarType::null);
    // Held in a local so that whatever the snapshot owns outlives the reference taken from it.
    const QuoteSnapshot snapshot = symbol->quote();
    const Quote& quote = *snapshot;
    EXPECT_TRUE(std::isnan(quote.currentPrice(-1)));
    for (double price : {quote.realBid(), quote.realAsk(), quote.lastPrice(), quote.openBid, quote.highAsk,
                         quote.prevCloseTrade, quote.bidSize, quote.settlementPrice}) {
        // NaN is unequal even to itself, so an equality check could not be used here.
        EXPECT_TRUE(std::isnan(price));
    }
    // Integer fields have no NaN, so -1 marks them as not set.
    EXPECT_EQ(quote.openInterest, -1);
    EXPECT_EQ(quote.bidVenue, -1);
    EXPECT_FALSE(quote.change(std::nullopt));
    EXPECT_FALSE(quote.changePercent(std::nullopt));
    EXPECT_FALSE(quote.bidDirection());
}

// The direction rule, step by step, for each of the three prices.
TEST_F(QuoteTest, DirectionRule) {
    struct Step {
        double value;
        std::optional<int> direction;
    };
    // The first price has nothing to compare with, a repeated 11 keeps the direction 1, and 10.5
    // turns it to -1. NaN clears both the direction and the price to compare with, so 9 starts
    // afresh although it is below 10.5, and 9.5 is then a rise.
    const std::vector<Step> steps = {{10, std::nullopt},   {11, 1},           {11, 1}, {10.5, -1},
                                     {kNaN, std::nullopt}, {9, std::nullopt}, {9.5, 1}};
    Quote quote;
    for (const auto& step : steps) {
        quote.setRealBid(step.value);
        quote.setRealAsk(step.value);
        quote.setLastPrice(step.value);
        EXPECT_EQ(quote.bidDirection(), step.direction) << step.value;
        EXPECT_EQ(quote.askDirection(), step.direction) << step.value;
        EXPECT_EQ(quote.lastDirection(), step.direction) << step.value;
    }
    // The last step left 9.5, so infinity is a rise. Treating it like NaN would clear the
    // direction instead.
    quote.setRealBid(std::numeric_limits<double>::infinity());
    EXPECT_EQ(quote.bidDirection(), 1) << "infinity counts as a number";
}

// A copy keeps directions, flags and counters, and is independent afterwards.
TEST_F(QuoteTest, CopyIsIndependent) {
    Quote quote;
    quote.setRealBid(10);
    // The second, higher price is needed to give the quote a direction worth copying.
    quote.setRealBid(11);
    quote.correctLastPrice = true;
    quote.incrementTickCount(QuoteBarType::bid);
    Quote copy = quote;
    EXPECT_EQ(copy.bidDirection(), 1);
    EXPECT_TRUE(copy.correctLastPrice);
    EXPECT_EQ(copy.tickCount(QuoteBarType::bid), 1);
    // 5 is compared with the copied 11, so the copy turns down while the original keeps its price
    // and direction.
    copy.setRealBid(5);
    EXPECT_EQ(quote.realBid(), 11);
    EXPECT_EQ(quote.bidDirection(), 1);
    EXPECT_EQ(copy.bidDirection(), -1);
}

TEST_F(QuoteTest, TickCounters) {
    Quote quote;
    // -1 means never counted. The first increment goes to 1, not 0, because a negative counter is
    // taken as 0 before one is added.
    EXPECT_EQ(quote.tickCount(QuoteBarType::trade), -1);
    quote.incrementTickCount(QuoteBarType::trade);
    EXPECT_EQ(quote.tickCount(QuoteBarType::trade), 1);
    quote.incrementTickCount(QuoteBarType::trade);
    EXPECT_EQ(quote.tickCount(QuoteBarType::trade), 2);
    quote.setTickCount(-5, QuoteBarType::trade);
    quote.incrementTickCount(QuoteBarType::trade);
    EXPECT_EQ(quote.tickCount(QuoteBarType::trade), 1) << "a negative counter counts as 0";
    // Setting no value returns the counter to its unset state.
    quote.setTickCount(std::nullopt, QuoteBarType::trade);
    EXPECT_EQ(quote.tickCount(QuoteBarType::trade), -1);
}

// Without a level the given price comes back exactly (no rounding); with one,
// the level's price rounded to the tick. An absent account is asked as -1.
TEST_F(QuoteTest, SpreadPricesFollowTheAccountsLevel) {
    const auto symbol = symbolWithBarType(QuoteBarType::bid);
    Quote quote(symbol);
    quote.setRealAsk(1.2345);
    quote.setRealBid(1.2001);
    // 1.2345 lies between two ticks of 0.05, so getting it back unchanged proves that no rounding
    // took place.
    EXPECT_EQ(quote.spreadAsk(std::nullopt, 1.2345, 1.2001), 1.2345);
    EXPECT_EQ(levels->askedAccounts.back(), -1);

    auto level = std::make_shared<FakeSpreadLevel>();
    // The ask shift is added and the bid shift subtracted. The ask becomes 1.3345 and rounds to
    // 1.35, the bid becomes 1.1001 and rounds to 1.10, both on a tick of 0.05.
    level->askShiftValue = 0.1;
    level->bidShiftValue = 0.1;
    levels->levels[7] = level;
    EXPECT_NEAR(quote.askForAccount(7), 1.35, 1e-12);
    EXPECT_NEAR(quote.bidForAccount(7), 1.10, 1e-12);
    EXPECT_NEAR(quote.currentPrice(7), 1.10, 1e-12) << "bar type bid";
    // Account 8 has no level in the fake source, so it gets the real ask although account 7 has a
    // shift.
    EXPECT_EQ(quote.askForAccount(8), 1.2345);
    // Both at once, the level asked once, as each alone: {bid, ask}.
    for (const std::optional<std::int64_t> account :
         {std::optional<std::int64_t>(7), std::optional<std::int64_t>(8), std::optional<std::int64_t>()}) {
        const auto [bid, ask] = quote.bidAndAskForAccount(account);
        EXPECT_EQ(bid, quote.bidForAccount(account));
        EXPECT_EQ(ask, quote.askForAccount(account));
    }
    // Ticks are counted across bands: 100 ticks of 0.01 lead up to 1, then 7 ticks of 0.05 reach
    // 1.35 and 2 reach 1.10, which leaves 5 between them.
    EXPECT_EQ(quote.spreadInTicks(7), 5) << "1.35 is tick 107, 1.10 tick 102";
    EXPECT_EQ(quote.askWithLevel(nullptr), 1.2345);
    EXPECT_NEAR(quote.askWithLevel(level.get()), 1.35, 1e-12);
    quote.openAsk = 2.0;
    // The opening ask takes the same shift as the current one: 2.0 plus 0.1 is already on a tick.
    EXPECT_NEAR(quote.openAskWithLevel(level.get()), 2.1, 1e-12);

    Quote orphan;
    orphan.setRealAsk(1.2345);
    EXPECT_EQ(orphan.askWithLevel(level.get()), 1.2345) << "no symbol: the real price";
    // Tick sizes come from the symbol, so without one the distance is 0 rather than an error.
    EXPECT_EQ(orphan.ticksBetween(1, 2), 0);
    orphan.setRealBid(1.2001);
    EXPECT_EQ(orphan.bidAndAskForAccount(7), std::pair(1.2001, 1.2345)) << "no symbol: the real prices";
}

TEST_F(QuoteTest, BarTypePrices) {
    struct Case {
        QuoteBarType barType;
        double ask, bid, trade, expected;
    };
    // For askBid, 10 and 9 average to 9.5. A missing bid leaves the ask alone, while a missing ask
    // gives NaN. The other types pick their own price, and null picks none.
    const std::vector<Case> cases = {
        {QuoteBarType::askBid, 10, kNaN, 1, 10}, {QuoteBarType::askBid, kNaN, 9, 1, kNaN},
        {QuoteBarType::askBid, 10, 9, 1, 9.5},   {QuoteBarType::trade, 10, 9, 7, 7},
        {QuoteBarType::ask, 10, 9, 7, 10},       {QuoteBarType::bid, 10, 9, 7, 9},
        {QuoteBarType::null, 10, 9, 7, kNaN},
    };
    for (const auto& c : cases) {
        const auto symbol = symbolWithBarType(c.barType);
        const double price = Quote(symbol).barTypePrice(std::nullopt, c.ask, c.bid, c.trade);
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(price)) << static_cast<int>(c.barType);
        } else {
            EXPECT_EQ(price, c.expected) << static_cast<int>(c.barType);
        }
    }
    Quote orphan;
    orphan.setLastPrice(3);
    // This call takes the bar type from the symbol and therefore has none here, whereas the next
    // one is given the type and can read the stored last price.
    EXPECT_TRUE(std::isnan(orphan.barTypePrice(std::nullopt, 1, 1, 1)));
    EXPECT_EQ(orphan.priceForBarType(QuoteBarType::trade, std::nullopt), 3);
}

TEST_F(QuoteTest, ChangeAgainstThePreviousClose) {
    const auto symbol = symbolWithBarType(QuoteBarType::trade);
    Quote quote(symbol);
    quote.prevCloseTrade = 0;
    quote.setLastPrice(5);
    // The change is a plain difference, 5 - 0, so a zero close does no harm. Only the percentage
    // divides by the close.
    EXPECT_EQ(quote.change(std::nullopt), 5);
    EXPECT_EQ(quote.changePercent(std::nullopt), 0) << "a zero close gives 0, not infinity";
    quote.prevCloseTrade = 4;
    // (5 - 4) / 4 is a quarter, given as 25 and not as 0.25.
    EXPECT_EQ(quote.changePercent(std::nullopt), 25);
    quote.setLastPrice(4.5);
    // With bar type trade the bar direction follows the last price, which fell from 5 to 4.5.
    EXPECT_EQ(quote.barDirection(), -1);
}

} // namespace
} // namespace quantelo
