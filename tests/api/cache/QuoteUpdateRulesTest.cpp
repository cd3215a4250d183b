// How market-data messages change a quote.

#include "cache/QuoteUpdateRules.h"

#include "messages/PriceMessages.h"
#include "messages/QuoteMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using Context = QuoteUpdateRules::Context;

QuoteMessage level1(std::optional<double> bid, std::optional<double> ask) {
    QuoteMessage message;
    message.symbolId = SymbolID(10, 500);
    message.bid = bid;
    message.ask = ask;
    message.bidSize = 2;
    message.askSize = 4;
    return message;
}

Level3QuoteMessage trade(std::optional<double> price, std::optional<double> size) {
    Level3QuoteMessage message;
    message.symbolId = SymbolID(10, 500);
    message.price = price;
    message.size = size;
    return message;
}

Context context(QuoteBarType barType, bool dayBarUpdateMode = false) {
    Context context;
    context.barType = barType;
    context.dayBarUpdateMode = dayBarUpdateMode;
    context.now = 1'000;
    return context;
}

// The counter of a bar type; 0 while never counted.
std::int64_t ticks(const Quote& quote, QuoteBarType type) {
    return std::max<std::int64_t>(quote.tickCount(type), 0);
}

TEST(QuoteUpdateRules, Level1QuotesKeepOpenHighLowAndTicksPerSide) {
    Quote quote;
    QuoteUpdateRules::updateQuote(quote, level1(1.1, 1.2), context(QuoteBarType::trade));
    EXPECT_DOUBLE_EQ(quote.openBid, 1.1);
    EXPECT_DOUBLE_EQ(quote.highBid, 1.1);
    EXPECT_DOUBLE_EQ(quote.lowBid, 1.1);
    EXPECT_DOUBLE_EQ(quote.openAsk, 1.2);
    EXPECT_DOUBLE_EQ(quote.highAsk, 1.2);
    EXPECT_DOUBLE_EQ(quote.lowAsk, 1.2);
    EXPECT_EQ(ticks(quote, QuoteBarType::bid), 1);
    EXPECT_EQ(ticks(quote, QuoteBarType::ask), 1);

    QuoteUpdateRules::updateQuote(quote, level1(std::nullopt, 1.25), context(QuoteBarType::trade));
    EXPECT_DOUBLE_EQ(quote.realBid(), 1.1);
    EXPECT_DOUBLE_EQ(quote.highAsk, 1.25);
    EXPECT_DOUBLE_EQ(quote.lowAsk, 1.2);
    EXPECT_DOUBLE_EQ(quote.openAsk, 1.2);
    EXPECT_EQ(ticks(quote, QuoteBarType::ask), 2);
    // Only the side the quote carried counts a tick.
    EXPECT_EQ(ticks(quote, QuoteBarType::bid), 1);
    // Trade bars: bid and ask leave the last price alone.
    EXPECT_TRUE(std::isnan(quote.lastPrice()));
    EXPECT_EQ(ticks(quote, QuoteBarType::trade), 0);
    EXPECT_EQ(quote.lastUpdate, dateFromMilliseconds(1'000));
}

TEST(QuoteUpdateRules, LastPriceDerivedFromBidAndAskUntilTheFirstTrade) {
    struct Case {
        QuoteBarType barType;
        double lastPrice;
        double lastSize;
        std::int64_t tradeTicks;
    };
    const std::vector<Case> cases = {
        {QuoteBarType::bid, 1.1, 2, 1},
        {QuoteBarType::ask, 1.2, 4, 1},
        {QuoteBarType::askBid, 1.15, 3, 1},
    };
    for (const auto& c : cases) {
        Quote quote;
        QuoteUpdateRules::updateQuote(quote, level1(1.1, 1.2), context(c.barType));
        EXPECT_DOUBLE_EQ(quote.lastPrice(), c.lastPrice) << static_cast<int>(c.barType);
        EXPECT_DOUBLE_EQ(quote.lastSize, c.lastSize) << static_cast<int>(c.barType);
        EXPECT_EQ(ticks(quote, QuoteBarType::trade), c.tradeTicks) << static_cast<int>(c.barType);
        // After a trade, quotes no longer move the last price.
        QuoteUpdateRules::updateQuote(quote, trade(1.17, 5), context(c.barType));
        QuoteUpdateRules::updateQuote(quote, level1(1.3, 1.4), context(c.barType));
        EXPECT_DOUBLE_EQ(quote.lastPrice(), 1.17) << static_cast<int>(c.barType);
        EXPECT_DOUBLE_EQ(quote.lastSize, 5) << static_cast<int>(c.barType);
    }
    // askBid with one side missing: the last price is not a number and no trade tick is counted.
    Quote oneSided;
    QuoteUpdateRules::updateQuote(oneSided, level1(1.1, std::nullopt), context(QuoteBarType::askBid));
    EXPECT_TRUE(std::isnan(oneSided.lastPrice()));
    EXPECT_EQ(ticks(oneSided, QuoteBarType::trade), 0);
}

TEST(QuoteUpdateRules, WithoutSymbolOrRouteTheQuoteIsLeftAsTheRulesSay) {
    Quote quote;
    Context noSymbol = context(QuoteBarType::bid);
    noSymbol.hasSymbol = false;
    QuoteUpdateRules::updateQuote(quote, level1(1.1, 1.2), noSymbol);
    EXPECT_TRUE(std::isnan(quote.realBid()));
    // A route the cache does not hold: the quote merges but no last price is derived.
    Context noRoute = context(QuoteBarType::bid);
    noRoute.dayBarUpdateMode.reset();
    QuoteUpdateRules::updateQuote(quote, level1(1.1, 1.2), noRoute);
    EXPECT_DOUBLE_EQ(quote.realBid(), 1.1);
    EXPECT_TRUE(std::isnan(quote.lastPrice()));
}

TEST(QuoteUpdateRules, TradesAndDayBarUpdateMode) {
    // Trades move volume, open, high, low and last only when the route does not
    // take them from day prices.
    Quote normal;
    QuoteUpdateRules::updateQuote(normal, trade(5.0, std::nullopt), context(QuoteBarType::trade));
    EXPECT_TRUE(std::isnan(normal.volumeTotal));
    QuoteUpdateRules::updateQuote(normal, trade(6.0, 5), context(QuoteBarType::trade));
    EXPECT_DOUBLE_EQ(normal.volumeTotal, 5);
    EXPECT_DOUBLE_EQ(normal.openTrade, 5.0);
    EXPECT_DOUBLE_EQ(normal.highTrade, 6.0);
    EXPECT_DOUBLE_EQ(normal.lowTrade, 5.0);
    EXPECT_DOUBLE_EQ(normal.lastPrice(), 6.0);
    EXPECT_TRUE(normal.correctLastPrice);

    Quote dayBars;
    QuoteUpdateRules::updateQuote(dayBars, trade(6.0, 5), context(QuoteBarType::trade, true));
    EXPECT_DOUBLE_EQ(dayBars.tradePrice, 6.0);
    EXPECT_DOUBLE_EQ(dayBars.tradeSize, 5);
    EXPECT_EQ(ticks(dayBars, QuoteBarType::trade), 1);
    EXPECT_TRUE(std::isnan(dayBars.volumeTotal));
    EXPECT_TRUE(std::isnan(dayBars.lastPrice()));
    EXPECT_TRUE(std::isnan(dayBars.highTrade));
    EXPECT_FALSE(dayBars.correctLastPrice);
    // There a day price message of bar type trade sets them.
    InstrumentDayPricesMessage day;
    day.symbolId = SymbolID(10, 500);
    day.instrumentBarType = QuoteBarType::trade;
    day.volume = 100;
    day.lastPrice = 6.5;
    day.high = 7;
    day.low = 4;
    day.ticks = 42;
    QuoteUpdateRules::updateQuote(dayBars, day, context(QuoteBarType::trade, true));
    EXPECT_DOUBLE_EQ(dayBars.volumeTotal, 100);
    EXPECT_DOUBLE_EQ(dayBars.lastPrice(), 6.5);
    EXPECT_DOUBLE_EQ(dayBars.highTrade, 7);
    EXPECT_DOUBLE_EQ(dayBars.lowTrade, 4);
    EXPECT_TRUE(dayBars.correctLastPrice);
    EXPECT_EQ(ticks(dayBars, QuoteBarType::trade), 42);
    // On a day-bar route, trade-built instruments do not derive a last price from quotes.
    QuoteUpdateRules::updateQuote(dayBars, level1(1.0, 2.0), context(QuoteBarType::trade, true));
    EXPECT_DOUBLE_EQ(dayBars.lastPrice(), 6.5);
}

TEST(QuoteUpdateRules, DayPricesReplaceAndSetOrRemoveTicks) {
    Quote quote;
    QuoteUpdateRules::updateQuote(quote, level1(1.1, 1.2), context(QuoteBarType::bid));
    quote.highBid = 9.0;
    InstrumentDayPricesMessage bid;
    bid.symbolId = SymbolID(10, 500);
    bid.instrumentBarType = QuoteBarType::bid;
    bid.high = 1.5;
    bid.prevSettlementPrice = 1.0;
    bid.lastTradeDate = 77;
    QuoteUpdateRules::updateQuote(quote, bid, context(QuoteBarType::bid));
    // Replaced even though the quote's own high was higher.
    EXPECT_DOUBLE_EQ(quote.highBid, 1.5);
    // Without ticks the bar type's count is removed.
    EXPECT_FALSE(quote.hasTickCount(QuoteBarType::bid));
    // The instrument's own bar type: previous settlement and last date.
    EXPECT_DOUBLE_EQ(quote.prevSettlementPrice, 1.0);
    EXPECT_EQ(quote.lastDate, dateFromMilliseconds(77));
    bid.ticks = 3;
    bid.prevSettlementPrice = 2.0;
    QuoteUpdateRules::updateQuote(quote, bid, context(QuoteBarType::ask));
    EXPECT_EQ(quote.tickCount(QuoteBarType::bid), 3);
    EXPECT_DOUBLE_EQ(quote.prevSettlementPrice, 1.0);
}

TEST(QuoteUpdateRules, ANonTradeDayPriceDerivesTheLastPriceOnce) {
    Quote quote;
    QuoteUpdateRules::updateQuote(quote, level1(1.1, 1.2), context(QuoteBarType::askBid));
    ASSERT_EQ(ticks(quote, QuoteBarType::trade), 1);
    InstrumentDayPricesMessage day;
    day.symbolId = SymbolID(10, 500);
    day.instrumentBarType = QuoteBarType::ask;
    day.lastPrice = 3.0;
    day.lastSize = 1.0;
    QuoteUpdateRules::updateQuote(quote, day, context(QuoteBarType::askBid));
    EXPECT_DOUBLE_EQ(quote.lastPrice(), 1.15);
    EXPECT_EQ(ticks(quote, QuoteBarType::trade), 2);
}

TEST(QuoteUpdateRules, InstrumentPricesReplaceOnlyWhatTheyCarry) {
    Quote quote;
    quote.markPrice = 1.0;
    quote.fundingRate = 0.1;
    InstrumentPricesMessage prices;
    prices.markPrice = 2.0;
    prices.auctionEndTime = "12:00";
    QuoteUpdateRules::updateQuote(quote, prices);
    EXPECT_EQ(quote.markPrice, 2.0);
    EXPECT_EQ(quote.fundingRate, 0.1);
    EXPECT_EQ(quote.auctionEndTime, "12:00");
}

} // namespace
} // namespace quantelo
