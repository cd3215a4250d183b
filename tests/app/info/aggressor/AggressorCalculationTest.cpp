/*
 * Feeds hand-made trades to an AggressorCalculation and checks the money sum, the figures per
 * broker, the chart points, the percentages and the colours it hands out. The fixture prepares a
 * symbol on a known route and a fixed session start, since both must be in place before trades are
 * counted. A load announces a request ID and then delivers a history under it, and the results are
 * read back as a copy taken under the calculation's lock. Later cases in a table reuse the
 * calculation of earlier ones, so they also rely on a new load starting from empty figures.
 */
#include "info/aggressor/AggressorCalculation.h"

#include "history/bars/BarRecords.h"
#include "history/bars/BaseInterval.h"
#include "history/bars/LoadedHistory.h"
#include "info/aggressor/SimpleQtyTimeStore.h"
#include "instruments/Quote.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "messages/QuoteMessages.h"
#include "support/SymbolBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quantelo {
namespace {

constexpr std::int32_t kQuoteRoute = 5;
constexpr std::int64_t kDayMs = 86'400'000;
// The start of today's trading day in the tests.
constexpr std::int64_t kToday = 1'000 * kDayMs;

// Route 5 names three venues.
AggressorSources threeVenues() {
    // Static because the two lookups below capture nothing and are called long after this function
    // has returned.
    static const std::map<std::int16_t, SourceInfo> byID = {{1, SourceInfo(1, "ALP", "ALPHA")},
                                                            {2, SourceInfo(2, "BRV", "BRAVO")},
                                                            {3, SourceInfo(3, "DLT", "DELTA")}};
    AggressorSources sources;
    sources.byID = [](std::int32_t route, std::int16_t id) -> std::optional<SourceInfo> {
        const auto found = byID.find(id);
        // The end check comes before the dereference, so an unknown ID or another route gives no
        // value. The calculation then has to name the broker itself.
        return route != kQuoteRoute || found == byID.end() ? std::nullopt : std::optional(found->second);
    };
    sources.byExtID = [](std::int32_t route, const std::string& extID) -> std::optional<SourceInfo> {
        for (const auto& [id, source] : byID) {
            if (route == kQuoteRoute && source.extID() == extID) {
                return source;
            }
        }
        return std::nullopt;
    };
    return sources;
}

// The route number must match the one the lookups answer to. With any other, brokers 1 to 3 would
// come back unknown and the expected names would not appear.
std::shared_ptr<const SymbolInfo> routedSymbol() {
    auto route = std::make_shared<Route>();
    route->quoteRouteID = kQuoteRoute;
    return test::SymbolBuilder().id(SymbolID(1, 2001)).name("ES").route(route).shared();
}

// Turns each trade into a bar of no duration: both times are the trade's, and all four prices are
// equal, so it does not matter which of them the counting reads. List order is kept, which the
// running chart values depend on.
LoadedHistory historyOf(const std::vector<AggressorTrade>& trades) {
    BarRecords records(0, QuoteBarType::trade);
    for (const AggressorTrade& trade : trades) {
        BaseInterval bar(0);
        bar.leftTimeTicks = trade.time;
        bar.rightTimeTicks = trade.time;
        bar.open = bar.close = bar.high = bar.low = trade.price;
        bar.volume = trade.size;
        bar.buyerID = trade.buyer;
        bar.sellerID = trade.seller;
        bar.tradeOperationtype = trade.type;
        records.append(bar);
    }
    return LoadedHistory::oneSide(std::move(records), false);
}

// Plain values, detached from the calculation, so a test can compare them after the lock is
// released.
struct Figures {
    double volumeSum = 0;
    std::map<std::int16_t, AggressorObject> objects;
    std::map<std::int16_t, std::vector<double>> chart;
};

struct AggressorCalculationTest : ::testing::Test {
    std::shared_ptr<AggressorCalculation> calculation = std::make_shared<AggressorCalculation>(threeVenues());

    AggressorCalculationTest() {
        calculation->setSymbol(routedSymbol());
        calculation->setSessionStart(kToday);
    }

    Figures figures() const {
        Figures out;
        RecursiveMutexLock lock(calculation->lockObject);
        out.volumeSum = calculation->volumeSum;
        // The calculation holds its objects by pointer, so each is copied by value here. Copying
        // the pointers would let later counting change figures already taken.
        for (const auto& [id, object] : calculation->aggressorObjects) {
            out.objects[id] = *object;
        }
        for (const auto& [id, line] : calculation->chart().dataStore) {
            for (const SimpleQtyTimeDataItem& point : line->lineData) {
                // The entry is created by its first point. A broker whose line is empty is
                // therefore missing from the copied chart, not present with an empty list.
                out.chart[id].push_back(point.data);
            }
        }
        return out;
    }
    // The ID has to be announced before the history is counted under it. Returns what countHistory
    // returns: false means the result was not taken.
    bool load(const std::vector<AggressorTrade>& trades, std::int64_t requestID = 7) {
        calculation->beginLoad(requestID);
        return calculation->countHistory(requestID, historyOf(trades));
    }
};

// The default time is one second into today's session, so a trade made without a time also gets a
// chart point.
AggressorTrade trade(std::int16_t buyer, std::int16_t seller, double price, double size,
                     TradeOperation type = TradeOperation::buy, std::int64_t time = kToday + 1000) {
    return AggressorTrade{buyer, seller, time, type, price, size};
}

TEST_F(AggressorCalculationTest, TradesBecomeFiguresPerBroker) {
    struct Case {
        const char* name;
        std::vector<AggressorTrade> trades;
        double volumeSum;
        // broker: bought, sold, bought money, sold money
        std::map<std::int16_t, std::vector<double>> objects;
        std::map<std::int16_t, std::string> names;
        std::map<std::int16_t, std::vector<double>> chart;
    };
    // Chart values are a running bought minus sold. For buyer and seller, broker 1 buys 2 at 10
    // and then sells 1 at 11: the points are 2 and 2 - 1 = 1, and broker 2 mirrors them with -2
    // and -1. The money sum is 2 * 10 + 1 * 11 = 31, counted once per trade and not once per side.
    const Case cases[] = {
        {"no broker on either side: only the money sum", {trade(-1, -1, 10, 2)}, 20, {}, {}, {}},
        {"one broker on both sides: one object, the money once, a point of 0",
         {trade(1, 1, 10, 2)},
         20,
         {{1, {2, 2, 20, 20}}},
         {{1, "ALPHA"}},
         {{1, {0}}}},
        {"buyer and seller",
         {trade(1, 2, 10, 2), trade(2, 1, 11, 1)},
         31,
         {{1, {2, 1, 20, 11}}, {2, {1, 2, 11, 20}}},
         {{1, "ALPHA"}, {2, "BRAVO"}},
         {{1, {2, 1}}, {2, {-2, -1}}}},
        {"a type of no kind never counts", {trade(1, 2, 10, 2, TradeOperation::null)}, 0, {}, {}, {}},
        {"unknown ids: each its own object named other",
         {trade(40, 41, 10, 1)},
         10,
         {{40, {1, 0, 10, 0}}, {41, {0, 1, 0, 10}}},
         {{40, "other"}, {41, "other"}},
         {{40, {1}}, {41, {-1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(load(c.trades));
        const Figures shown = figures();
        EXPECT_DOUBLE_EQ(shown.volumeSum, c.volumeSum);
        ASSERT_EQ(shown.objects.size(), c.objects.size());
        for (const auto& [id, sums] : c.objects) {
            const AggressorObject& object = shown.objects.at(id);
            EXPECT_EQ(object.brokerID, id);
            EXPECT_EQ(object.brokerName, c.names.at(id));
            // An external ID comes with a known source, so it must be empty exactly for the
            // brokers named other.
            EXPECT_EQ(object.extBrokerID.empty(), c.names.at(id) == "other");
            EXPECT_EQ((std::vector<double>{object.buyerQty, object.sellerQty, object.buyerPriceToSizeSum,
                                           object.sellerPriceToSizeSum}),
                      sums);
        }
        // Comparing whole maps also catches a line for a broker that should have none.
        EXPECT_EQ(shown.chart, c.chart);
    }
}

TEST_F(AggressorCalculationTest, TheStandardFilterLeavesOutBuysAndSellsOnly) {
    {
        RecursiveMutexLock lock(calculation->lockObject);
        calculation->allowStandard = false;
    }
    // The sizes are powers of two, so the sum tells which trades were counted: 4 + 8 + 16 = 28
    // means that the buy of 1 and the sell of 2 were left out and the other three types stayed.
    ASSERT_TRUE(
        load({trade(1, 2, 1, 1, TradeOperation::buy), trade(1, 2, 1, 2, TradeOperation::sell),
              trade(1, 2, 1, 4, TradeOperation::auction), trade(1, 2, 1, 8, TradeOperation::crossTrade),
              trade(1, 2, 1, 16, TradeOperation::RLP)}));
    EXPECT_DOUBLE_EQ(figures().objects.at(1).buyerQty, 28);
}

TEST_F(AggressorCalculationTest, SharesAddUpToAHundred) {
    ASSERT_TRUE(load({trade(1, 2, 10, 3), trade(2, 3, 12, 1), trade(3, 1, 9, 5), trade(1, 3, 11, 2)}));
    // Percentages are worked out on request from the figures counted so far, so this must follow
    // the load and precede the reading.
    calculation->recalculatePercents();
    double buyers = 0, sellers = 0, totals = 0;
    for (const auto& [id, object] : figures().objects) {
        (void)id;
        buyers += object.buyerPercents;
        sellers += object.sellerPercents;
        totals += object.totalPercents;
    }
    // Eleven lots are split between the brokers, and elevenths have no exact binary form, hence
    // the tolerance.
    EXPECT_NEAR(buyers, 100, 1e-9);
    EXPECT_NEAR(sellers, 100, 1e-9);
    EXPECT_NEAR(totals, 100, 1e-9);
}

TEST_F(AggressorCalculationTest, SharesOfNothingCountedAreNoValue) {
    // Checking ALP gives broker 1 an object although no trade names it. Without that, the lookup
    // by ID below would throw.
    calculation->updateSelectedBroker(true, "ALP");
    ASSERT_TRUE(load({}));
    calculation->recalculatePercents();
    const AggressorObject alpha = figures().objects.at(1);
    EXPECT_TRUE(std::isnan(alpha.buyerPercents));
    EXPECT_TRUE(std::isnan(alpha.totalPercents));
}

TEST_F(AggressorCalculationTest, CheckedBrokersAreMadeBeforeTheTradesAndUnknownOnesKept) {
    // The pool must be filled before a broker is checked: BRV is first to ask and so gets red, the
    // first colour.
    calculation->buildDefaultColors({Qt::red, Qt::green});
    calculation->updateSelectedBroker(true, "BRV");
    calculation->updateSelectedBroker(true, "GONE");
    ASSERT_TRUE(load({trade(1, 3, 10, 1)}));
    const Figures shown = figures();
    // Brokers 1 and 3 come from the trade and 2 from the checked BRV. GONE has no source and so no
    // object, yet its name must stay in the selection.
    ASSERT_EQ(shown.objects.size(), 3u);
    const AggressorObject& bravo = shown.objects.at(2);
    EXPECT_TRUE(bravo.isChecked);
    EXPECT_EQ(bravo.color, QColor(Qt::red));
    EXPECT_DOUBLE_EQ(bravo.buyerQty + bravo.sellerQty, 0);
    EXPECT_FALSE(shown.objects.at(1).isChecked);
    RecursiveMutexLock lock(calculation->lockObject);
    EXPECT_EQ(calculation->selectedObjects, (std::set<std::string>{"BRV", "GONE"}));
}

TEST_F(AggressorCalculationTest, ASupersededResultChangesNothing) {
    ASSERT_TRUE(load({trade(1, 2, 10, 1)}, 7));
    // Announcing request 8 both empties the figures of the first load and makes 7 outdated, so the
    // late answer is refused and leaves the objects empty.
    calculation->beginLoad(8);
    EXPECT_FALSE(calculation->countHistory(7, historyOf({trade(1, 2, 10, 5)})));
    EXPECT_TRUE(figures().objects.empty());
    EXPECT_TRUE(calculation->countHistory(8, historyOf({trade(1, 2, 10, 5)})));
    // 5 and not 6: nothing of the first load's size 1 is carried over.
    EXPECT_DOUBLE_EQ(figures().objects.at(1).buyerQty, 5);
}

TEST_F(AggressorCalculationTest, WithoutAnInstrumentNothingIsCounted) {
    // Takes away the symbol set by the fixture. Both ways in, history and live, must then leave
    // the sums alone.
    calculation->setSymbol(nullptr);
    EXPECT_FALSE(load({trade(1, 2, 10, 1)}));
    calculation->countLiveTrade(trade(1, 2, 10, 1));
    EXPECT_DOUBLE_EQ(figures().volumeSum, 0);
}

TEST_F(AggressorCalculationTest, TheChartFollowsTheTradingDays) {
    int daySwitches = 0;
    calculation->onDaySwitch = [&] { ++daySwitches; };
    // Five milliseconds inside the day, so the trades lie clearly past its boundary.
    const std::int64_t twoDaysAgo = kToday - 2 * kDayMs + 5;
    const std::int64_t yesterday = kToday - kDayMs + 5;
    struct Case {
        const char* name;
        std::vector<AggressorTrade> trades;
        std::vector<double> line;
        double bought;
        int switches;
    };
    // The table and the chart part ways in the second case. The table adds up both days, 1 + 2 + 4
    // + 8 = 15, while the chart drops yesterday's points at the first trade of today and starts
    // again: 4, then 4 + 8 = 12. That restart is the one day switch expected.
    const Case cases[] = {
        {"before yesterday: no point, the table counts",
         {trade(1, -1, 1, 1, TradeOperation::buy, twoDaysAgo),
          trade(1, -1, 1, 2, TradeOperation::buy, twoDaysAgo)},
         {},
         3,
         0},
        {"yesterday, then today: the chart restarts at today's first trade",
         {trade(1, -1, 1, 1, TradeOperation::buy, yesterday),
          trade(1, -1, 1, 2, TradeOperation::buy, yesterday),
          trade(1, -1, 1, 4, TradeOperation::buy, kToday + 5),
          trade(1, -1, 1, 8, TradeOperation::buy, kToday + 6)},
         {4, 12},
         15,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        daySwitches = 0;
        {
            RecursiveMutexLock lock(calculation->lockObject);
            // Set back by hand so that each case begins as if no trade of today had been seen,
            // whatever the case before it left behind.
            calculation->containCurrentDayData = false;
        }
        ASSERT_TRUE(load(c.trades));
        const Figures shown = figures();
        // A broker without points has no entry in the copy, so a missing entry is read as an empty
        // line.
        EXPECT_EQ(shown.chart.count(1) ? shown.chart.at(1) : std::vector<double>{}, c.line);
        EXPECT_DOUBLE_EQ(shown.objects.at(1).buyerQty, c.bought);
        EXPECT_EQ(daySwitches, c.switches);
    }
}

TEST_F(AggressorCalculationTest, LiveTradesFallBackOnTheLastTrade) {
    Quote quote{std::weak_ptr<const SymbolInfo>()};
    quote.tradePrice = 12;
    quote.tradeSize = 3;
    quote.tradeDate = 77;
    Level3QuoteMessage bare;
    // With nothing set in the message, price, size and time come from the quote's last trade, the
    // type becomes buy, and both brokers stay at -1, which means none.
    const AggressorTrade fallen = AggressorCalculation::liveTrade(quote, bare);
    EXPECT_EQ(fallen.buyer, -1);
    EXPECT_EQ(fallen.seller, -1);
    EXPECT_DOUBLE_EQ(fallen.price, 12);
    EXPECT_DOUBLE_EQ(fallen.size, 3);
    EXPECT_EQ(fallen.time, 77);
    EXPECT_EQ(fallen.type, TradeOperation::buy);
    Level3QuoteMessage full;
    full.buyerID = 2;
    full.sellerID = 3;
    full.price = 10;
    full.size = 1;
    full.date = 5;
    full.side = TradeOperation::auction;
    // Values the message does carry win over the quote: the price is 10, not 12.
    const AggressorTrade given = AggressorCalculation::liveTrade(quote, full);
    EXPECT_EQ(given.buyer, 2);
    EXPECT_EQ(given.seller, 3);
    EXPECT_DOUBLE_EQ(given.price, 10);
    EXPECT_EQ(given.type, TradeOperation::auction);
    calculation->countLiveTrade(given);
    // A live trade raises the flag that tells the views there is something new to show.
    EXPECT_TRUE(calculation->needUpdate.load());
    EXPECT_DOUBLE_EQ(figures().objects.at(2).buyerQty, 1);
}

TEST_F(AggressorCalculationTest, ThePoolHandsOutTheLeastUsedColourFirst) {
    std::vector<QColor> pool;
    // The red channel holds the position in the pool, so a colour handed out can be read back as
    // its index.
    for (int index = 0; index < 30; ++index) {
        pool.push_back(QColor::fromRgb(index, 0, 0));
    }
    calculation->buildDefaultColors(pool);
    const auto colourIndex = [&](const std::string& extID) {
        return calculation->colorForBroker(extID).red();
    };
    EXPECT_EQ(colourIndex("A"), 0);
    EXPECT_EQ(colourIndex("B"), 1);
    EXPECT_EQ(colourIndex("C"), 2);
    // Frees colour 1 while 0 and 2 stay in use, so D gets 1 and not the untouched colour 3.
    calculation->releaseColorForBroker("B");
    EXPECT_EQ(colourIndex("D"), 1);
    // Checked again: the colour that still lists it.
    EXPECT_EQ(colourIndex("A"), 0);
    // Names X3 to X29 take the remaining 27 colours. All 30 then have one user each, and the tie
    // goes to the lowest index.
    for (int index = 3; index < 30; ++index) {
        colourIndex("X" + std::to_string(index));
    }
    // The 31st shares the first colour: the pool never grows.
    EXPECT_EQ(colourIndex("LAST"), 0);

    // No pool was ever built here, so the answer is the white fallback.
    AggressorCalculation empty;
    EXPECT_EQ(empty.colorForBroker("A"), QColor(Qt::white));
}

} // namespace
} // namespace quantelo
