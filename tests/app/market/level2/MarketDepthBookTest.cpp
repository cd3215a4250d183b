/*
 * Feeds hand-made quotes and own orders into a Level 2 book and checks the levels it publishes,
 * then checks the ordering rule those levels are sorted by. Merges and own-order rebuilds only
 * change the book's working state; a published result comes from a later computeBook or
 * refreshBook, given a pricing with the instrument, the aggregation flag, the depth limit and the
 * price shifts. Several cases therefore look at the book both before and after a refresh. One case
 * drives the book with random changes and compares each refresh with a simple reference computed
 * from the live quotes.
 */
#include "market/level2/MarketDepthBook.h"

#include "instruments/Instrument.h"
#include "instruments/QuoteLevel2.h"
#include "instruments/SymbolInfo.h"
#include "market/level2/MDLevelOrder.h"
#include "market/level2/MDObject.h"
#include "market/level2/MDOrderObject.h"
#include "support/DecimalLiteral.h"
#include "support/SymbolBuilder.h"
#include "trading/Order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// The first number is the route and the second the tradable instrument. Tests change one of them
// to get a quote, snapshot or order that this book must leave out.
const SymbolID kSymbol(1, 2001);

// Each call makes a separate object, even for an id used before, so a replaced quote is a
// different pointer. The shared default date makes levels of equal price tie on time, which leaves
// their sizes to decide the order.
QuoteLevel2Ptr record(Level2QuoteSide side, const std::string& id, double price, double size,
                      std::int64_t date = 1000, MDQuoteType type = MDQuoteType::none) {
    auto quote = std::make_shared<QuoteLevel2>();
    quote->symbolID = kSymbol;
    quote->side = side;
    quote->quoteID = id;
    quote->price = price;
    quote->size = size;
    quote->date = date;
    quote->quoteType = type;
    return quote;
}

QuoteLevel2Ptr bid(const std::string& id, double price, double size, std::int64_t date = 1000) {
    return record(Level2QuoteSide::bid, id, price, size, date);
}

// Works on a copy, because the book and its published results may still hold the original. The
// copy keeps the id and side, by which the book finds the level to drop.
QuoteLevel2Ptr closed(const QuoteLevel2Ptr& quote) {
    auto copy = std::make_shared<QuoteLevel2>(*quote);
    copy->isClosed = true;
    return copy;
}

std::shared_ptr<SymbolInfo> futures() {
    auto instrument = std::make_shared<Instrument>();
    instrument->type = KXInstrumentType::futures;
    instrument->exp2 = "USD";
    return test::SymbolBuilder()
        .id(kSymbol)
        .instrument(instrument)
        .tickGroup(VariableTickGroup(0, 0.25, 12.5))
        .lotSize(test::dec("1000"))
        .shared();
}

// A limit of -1 leaves the depth uncut. The shifts and the auction price keep their defaults
// unless a test sets them on the returned value.
MDBookPricing pricing(bool aggregate = false, std::int64_t limit = -1) {
    MDBookPricing given;
    given.symbol = futures();
    given.aggregate = aggregate;
    given.depthLimit = limit;
    return given;
}

// Prices and amounts are given as text and parsed as decimals, so no binary rounding enters the
// order. Amounts are in lots. The account defaults to 7, the one the tests pass to
// rebuildOwnOrders.
std::shared_ptr<const Order> order(std::int64_t id, MarketOperationType side, OrderType type,
                                   const char* price, std::optional<const char*> price2, const char* amount,
                                   const char* filled, SymbolID symbol = kSymbol, std::int64_t account = 7) {
    auto made = std::make_shared<Order>();
    made->orderID = id;
    made->operationType = side;
    made->orderType = type;
    made->symbolID = symbol;
    made->accountID = account;
    made->setPrice(test::dec(price));
    // An absent second price stays unset, while "0" is stored as a zero. The two are different
    // inputs, and the stop-limit case without a usable second price relies on the zero.
    if (price2) {
        made->setPrice2(test::dec(*price2));
    }
    made->setAmount(test::dec(amount));
    made->setFilledAmount(test::dec(filled));
    // Differs from the quotes' default of 1000, so a test can tell whether an order's time has
    // leaked into the market's earliest and latest times.
    made->createdDate = Date(std::chrono::milliseconds(5000));
    return made;
}

// The fields of a published level that the tables of expected rows compare; own tells a level made
// from an order from a market one.
struct Level {
    double price;
    double size;
    std::int64_t priceLevel;
    double totalSize;
    bool own;
};

std::vector<Level> levelsOf(const std::vector<MDObject>& side) {
    std::vector<Level> out;
    for (const MDObject& level : side) {
        out.push_back({level.price, level.size, level.priceLevel, level.totalSize, level.createdFromOrder});
    }
    return out;
}

TEST(MarketDepthBookTest, MergesKeepPlacesAndDropClosedLevelsAtTheRefresh) {
    MarketDepthBook book;
    const auto first = bid("a", 10.00, 5);
    ASSERT_TRUE(book.mergeLevel2Quote(first, kSymbol));
    ASSERT_TRUE(book.mergeLevel2Quote(bid("b", 10.01, 1), kSymbol));
    // A known id takes the new record in the same place of the list.
    const auto replaced = bid("a", 10.02, 9);
    book.mergeLevel2Quote(replaced, kSymbol);
    ASSERT_EQ(book.arraySize(true), 2u);
    // Compares pointers, not contents: the list must now hold the new record itself, at index 0,
    // where the first record of this id was.
    EXPECT_EQ(book.arrayLevel(true, 0).quote, replaced);
    // A closed record leaves the dictionary now, the list at the refresh.
    book.mergeLevel2Quote(closed(replaced), kSymbol);
    EXPECT_FALSE(book.inDictionary(true, "a"));
    EXPECT_EQ(book.arraySize(true), 2u);
    // The refresh is what removes the closed level from the list. Until then the list still counts
    // two entries although the dictionary knows only "b".
    const auto result = book.computeBook(pricing());
    ASSERT_EQ(result->bids.size(), 1u);
    EXPECT_EQ(result->bids[0].quote->quoteID, "b");
    EXPECT_EQ(book.arraySize(true), 1u);
    // Another tradable instrument, or none selected, is ignored.
    auto other = std::make_shared<QuoteLevel2>(*bid("c", 10, 1));
    other->symbolID = SymbolID(1, 9999);
    EXPECT_FALSE(book.mergeLevel2Quote(other, kSymbol));
    // With no instrument selected there is nothing to match the quote against, so the merge is
    // refused and reports false.
    EXPECT_FALSE(book.mergeLevel2Quote(bid("c", 10, 1), std::nullopt));
}

TEST(MarketDepthBookTest, ARefreshReadsEachReplacedRecordAnew) {
    MarketDepthBook book;
    book.mergeLevel2Quote(bid("a", 10.00, 5), kSymbol);
    book.mergeLevel2Quote(bid("b", 9.99, 1), kSymbol);
    // This first refresh makes the book read the original record of "a", so that anything it
    // wrongly remembers of it would show in the second refresh.
    ASSERT_DOUBLE_EQ(book.computeBook(pricing())->bids[0].size, 5);
    // Records held by nothing else: the freed one's memory is likely the
    // next record's, which the refresh must not take for the old one.
    book.mergeLevel2Quote(bid("a", 10.00, 6), kSymbol);
    book.mergeLevel2Quote(bid("a", 9.98, 7), kSymbol);
    const auto result = book.computeBook(pricing());
    ASSERT_EQ(result->bids.size(), 2u);
    EXPECT_EQ(result->bids[0].quote->quoteID, "b");
    // At 9.98 "a" now falls behind "b" at 9.99, so its total is 1 + 7 = 8. The size of 6 that came
    // between the two refreshes is never published.
    EXPECT_DOUBLE_EQ(result->bids[1].price, 9.98);
    EXPECT_DOUBLE_EQ(result->bids[1].size, 7);
    EXPECT_DOUBLE_EQ(result->bids[1].totalSize, 8);
}

// Four quotes, three of them at 10.00, show how merging, the limit and running totals combine.
// Merged, 7 + 5 + 1 gives one row of 13, and the 2 at 9.99 brings the total to 15. With a limit of
// 2 only the 7 and the 5 are taken, so the row holds 12 and the price 9.99 is not reached.
TEST(MarketDepthBookTest, AggregationLimitAndTotals) {
    struct Case {
        const char* name;
        bool aggregate;
        std::int64_t limit;
        std::vector<Level> bids;
    };
    const Case cases[] = {
        {"aggregated", true, -1, {{10.00, 13, 0, 13, false}, {9.99, 2, 1, 15, false}}},
        {"separate",
         false,
         -1,
         {{10.00, 7, 0, 7, false},
          {10.00, 5, 0, 12, false},
          {10.00, 1, 0, 13, false},
          {9.99, 2, 1, 15, false}}},
        {"limit counts merged quotes", true, 2, {{10.00, 12, 0, 12, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarketDepthBook book;
        // Equal times: the larger size first among equal prices.
        book.mergeLevel2Quote(bid("b", 10.00, 7), kSymbol);
        book.mergeLevel2Quote(bid("a", 10.00, 5), kSymbol);
        book.mergeLevel2Quote(bid("d", 9.99, 2), kSymbol);
        book.mergeLevel2Quote(bid("c", 10.00, 1), kSymbol);
        const auto result = book.computeBook(pricing(c.aggregate, c.limit));
        const std::vector<Level> got = levelsOf(result->bids);
        ASSERT_EQ(got.size(), c.bids.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_DOUBLE_EQ(got[i].price, c.bids[i].price) << i;
            EXPECT_DOUBLE_EQ(got[i].totalSize, c.bids[i].totalSize) << i;
            EXPECT_EQ(got[i].priceLevel, c.bids[i].priceLevel) << i;
            // Sizes are compared for merged rows only; in the separate case the order within the
            // price 10.00 is checked through the quote ids below.
            if (c.aggregate) {
                EXPECT_DOUBLE_EQ(got[i].size, c.bids[i].size) << i;
            }
        }
        if (!c.aggregate) {
            EXPECT_EQ(result->bids[0].quote->quoteID, "b");
            EXPECT_EQ(result->bids[2].quote->quoteID, "c");
        }
    }
}

// Own orders are shown beside the market without becoming part of it: they sort after a market
// level of the same price, do not use up the depth limit and add nothing to the totals. They do
// count for the largest size, which is checked separately.
TEST(MarketDepthBookTest, OwnLevelsFollowTheMarketAndAreNeverCutOrTotalled) {
    MarketDepthBook book;
    book.mergeLevel2Quote(bid("a", 10.00, 5), kSymbol);
    book.mergeLevel2Quote(bid("b", 9.99, 2), kSymbol);
    // A buy of 50 lots of 1000 at the best bid: larger than any market level.
    book.rebuildOwnOrders(
        {order(42, MarketOperationType::buy, OrderType::limit, "10.00", std::nullopt, "50", "0")}, futures(),
        7, true);
    // The limit of 1 cuts the market level at 9.99, yet two levels come out, because the own one
    // is not counted against it.
    const auto result = book.computeBook(pricing(true, 1));
    const std::vector<Level> got = levelsOf(result->bids);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_FALSE(got[0].own);
    EXPECT_TRUE(got[1].own);
    EXPECT_DOUBLE_EQ(got[1].price, 10.00);
    EXPECT_EQ(got[1].priceLevel, 0);
    EXPECT_DOUBLE_EQ(got[1].totalSize, 0);
    EXPECT_DOUBLE_EQ(result->bids[1].counterCcyValue, 0);
    // The own level sets this maximum: 50 lots of 1000 are 50000, against 5 for the remaining
    // market level.
    EXPECT_DOUBLE_EQ(result->maxSizeBid, 50000);
    // Counter values of a futures: size x price x tick cost / tick size.
    EXPECT_DOUBLE_EQ(result->bids[0].counterCcyValue, 5 * 10.00 * 50);
    // The earliest and latest times are those of market levels only.
    EXPECT_EQ(result->minTimeBid, 1000);
    EXPECT_EQ(result->maxTimeBid, 1000);

    // A snapshot replaces the market book and keeps the own level; of a
    // quote id it repeats, the later record stands.
    QuoteLevel2Book snapshot;
    snapshot.symbolId = kSymbol;
    // Two records share the id "x". The later one wins, so the side ends with a single "x" at 9.50
    // and the price 9.60 never appears.
    snapshot.bids = {bid("x", 9.60, 1), bid("x", 9.50, 3)};
    ASSERT_TRUE(book.mergeLevel2Group(snapshot, kSymbol));
    const auto after = book.computeBook(pricing());
    ASSERT_EQ(after->bids.size(), 2u);
    // The own level at 10.00 outlives the snapshot and leads, since the only market level left is
    // at 9.50.
    EXPECT_TRUE(after->bids[0].createdFromOrder);
    EXPECT_EQ(after->bids[1].quote->quoteID, "x");
    EXPECT_DOUBLE_EQ(after->bids[1].price, 9.50);
    // A snapshot of another route is not this book's.
    snapshot.symbolId = SymbolID(2, 2001);
    EXPECT_FALSE(book.mergeLevel2Group(snapshot, kSymbol));
}

// Covers three kinds of level that price alone would misplace. The auction level arrives without a
// price of its own, "no" has none at all, and the forbidden one carries 11.0, the highest on the
// side, but still comes last.
TEST(MarketDepthBookTest, AuctionLevelIsPricedFromLevelOneAndComesFirst) {
    MarketDepthBook book;
    book.mergeLevel2Quote(bid("a", 10.00, 5), kSymbol);
    book.mergeLevel2Quote(
        record(Level2QuoteSide::bid, "auc", std::nan(""), 4, 1000, MDQuoteType::indicativeAuctionPrice),
        kSymbol);
    book.mergeLevel2Quote(record(Level2QuoteSide::bid, "no", std::nan(""), 4), kSymbol);
    book.mergeLevel2Quote(
        record(Level2QuoteSide::bid, "forbidden", 11.0, 4, 1000, MDQuoteType::forbiddenPrice), kSymbol);
    MDBookPricing given = pricing();
    // The auction level takes this price as it stands: it is published at 9.5, without the bid
    // shift of 0.01, and leads the side although 10.00 is the better bid.
    given.auctionPrice = 9.5;
    given.bidShift = 0.01;
    const auto result = book.computeBook(given);
    ASSERT_EQ(result->bids.size(), 4u);
    EXPECT_EQ(result->bids[0].quote->quoteID, "auc");
    EXPECT_DOUBLE_EQ(result->bids[0].price, 9.5);
    EXPECT_DOUBLE_EQ(result->bids[0].totalSize, 0);
    // The spread moves the shown price, not the totals' price.
    EXPECT_DOUBLE_EQ(result->bids[1].price, 9.99);
    EXPECT_DOUBLE_EQ(result->bids[1].vwap, 10.00);
    EXPECT_EQ(result->bids[2].quote->quoteID, "no");
    EXPECT_EQ(result->bids[3].quote->quoteID, "forbidden");
}

// An order becomes a level only if its route, instrument and account all match. Its size is the
// unfilled part times the lot size: 3 lots less 1 filled, times 1000, is 2000. A stop-limit takes
// its second price, or its first when the second is zero.
TEST(MarketDepthBookTest, OwnOrdersOfTheInstrumentAndAccount) {
    struct Case {
        const char* name;
        std::shared_ptr<const Order> order;
        bool bidSide;
        double price;
        double size;
    };
    const Case cases[] = {
        {"stop-limit at its second price",
         order(1, MarketOperationType::buy, OrderType::stopLimit, "10.10", "10.05", "1", "0"), true, 10.05,
         1000},
        {"stop-limit without a second price",
         order(2, MarketOperationType::buy, OrderType::stopLimit, "10.10", "0", "1", "0"), true, 10.10, 1000},
        {"sell, partly filled",
         order(3, MarketOperationType::sell, OrderType::limit, "10.20", std::nullopt, "3", "1"), false, 10.20,
         2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarketDepthBook book;
        book.rebuildOwnOrders({c.order}, futures(), 7, true);
        const auto result = book.computeBook(pricing());
        const auto& side = c.bidSide ? result->bids : result->asks;
        ASSERT_EQ(side.size(), 1u);
        // The other side must stay empty, so an order placed on both sides would fail here too.
        EXPECT_TRUE((c.bidSide ? result->asks : result->bids).empty());
        EXPECT_DOUBLE_EQ(side[0].price, c.price);
        EXPECT_DOUBLE_EQ(side[0].size, c.size);
        EXPECT_EQ(side[0].quote->quoteID, "OrderID_" + std::to_string(c.order->orderID));
        EXPECT_EQ(side[0].quote->date, 5000);
        EXPECT_EQ(side[0].orderType, c.order->orderType);
    }
    MarketDepthBook book;
    // Each order here fails on one point only: the first is on route 2, the second belongs to
    // account 8.
    book.rebuildOwnOrders(
        {order(4, MarketOperationType::buy, OrderType::limit, "10", std::nullopt, "1", "0",
               SymbolID(2, 2001)),
         order(5, MarketOperationType::buy, OrderType::limit, "10", std::nullopt, "1", "0", kSymbol, 8)},
        futures(), 7, true);
    EXPECT_TRUE(book.computeBook(pricing())->bids.empty());
    // Turned off: the levels go at the next refresh, nothing new is made.
    book.rebuildOwnOrders({cases[0].order}, futures(), 7, true);
    // Cleared by hand so that the check below shows whether turning own orders off asks for a
    // refresh by itself. It does not, and the level stays in the list until some refresh runs.
    book.needUpdate = false;
    book.rebuildOwnOrders({cases[0].order}, futures(), 7, false);
    EXPECT_FALSE(book.needUpdate);
    EXPECT_EQ(book.ownOrderCount(), 0u);
    EXPECT_EQ(book.arraySize(true), 1u);
    EXPECT_TRUE(book.computeBook(pricing())->bids.empty());
}

// Closed levels give their places in the side's storage up at a refresh;
// levels made after take them. A level in a reused place must never be
// mistaken for the one that was there, and a published book must never
// change with the book's later merges.
TEST(MarketDepthBookTest, PlacesOfClosedLevelsServeNewOnesAndPublishedBooksStayAsMade) {
    // The three market prices are 10.02, 10.01 and 10.00, and the own order at 10.005 sits between
    // the last two. Closing "a" and "b" therefore frees the two best places while an own and a
    // market level live on behind them.
    MarketDepthBook book;
    for (const char* id : {"a", "b", "c"}) {
        book.mergeLevel2Quote(bid(id, id[0] == 'a' ? 10.02 : (id[0] == 'b' ? 10.01 : 10.00), 1), kSymbol);
    }
    book.rebuildOwnOrders(
        {order(9, MarketOperationType::buy, OrderType::limit, "10.005", std::nullopt, "2", "0")}, futures(),
        7, true);
    const auto first = book.computeBook(pricing());
    ASSERT_EQ(first->bids.size(), 4u);
    book.mergeLevel2Quote(closed(bid("a", 10.02, 1)), kSymbol);
    book.mergeLevel2Quote(closed(bid("b", 10.01, 1)), kSymbol);
    const auto second = book.computeBook(pricing());
    // Two new levels take the freed places; a change of one touches no other.
    book.mergeLevel2Quote(bid("d", 9.99, 4), kSymbol);
    book.mergeLevel2Quote(bid("e", 10.03, 5), kSymbol);
    book.mergeLevel2Quote(bid("c", 10.00, 7), kSymbol);
    // Opens "a" again, at a new price and size, after its old level was closed and removed. It
    // must come back as a new level at 9.98, behind "d", and not at its former place.
    book.mergeLevel2Quote(bid("a", 9.98, 8), kSymbol);
    const auto third = book.computeBook(pricing());
    const auto ids = [](const std::vector<MDObject>& side) {
        std::vector<std::string> out;
        for (const MDObject& level : side) {
            out.push_back(level.quote->quoteID + "/" + std::to_string(static_cast<int>(level.size)));
        }
        return out;
    };
    // The first two books are checked only now, after all later merges, so a published level that
    // still shared state with the book would show a changed size here.
    EXPECT_EQ(ids(first->bids), (std::vector<std::string>{"a/1", "b/1", "OrderID_9/2000", "c/1"}));
    EXPECT_EQ(ids(second->bids), (std::vector<std::string>{"OrderID_9/2000", "c/1"}));
    EXPECT_EQ(ids(third->bids), (std::vector<std::string>{"e/5", "OrderID_9/2000", "c/7", "d/4", "a/8"}));
    // The own level is found again in its place: turned off, it goes.
    book.rebuildOwnOrders({}, futures(), 7, false);
    EXPECT_EQ(ids(book.computeBook(pricing())->bids), (std::vector<std::string>{"e/5", "c/7", "d/4", "a/8"}));
    EXPECT_EQ(book.ownOrderCount(), 0u);
    EXPECT_TRUE(book.inDictionary(true, "a"));
    EXPECT_FALSE(book.inDictionary(true, "b"));
}

// A refresh needs both a pending change and enough time since the last one. The pricing is asked
// for through a callback, and the counter shows that a call which does not run never asks for it.
TEST(MarketDepthBookTest, RefreshRunsOnlyWhenDueAndChanged) {
    MarketDepthBook book;
    int asked = 0;
    const auto given = [&]() -> std::optional<MDBookPricing> {
        ++asked;
        return pricing();
    };
    // Nothing has been merged yet, so there is nothing to publish.
    EXPECT_FALSE(book.refreshBook(10.0, given));
    book.mergeLevel2Quote(bid("a", 10, 1), kSymbol);
    EXPECT_TRUE(book.refreshBook(10.0, given));
    book.mergeLevel2Quote(bid("a", 10, 2), kSymbol);
    // Within the timeout of the last refresh: waits.
    EXPECT_FALSE(book.refreshBook(10.05, given));
    // The change merged before the refused call is still pending and is published now that the
    // time has passed.
    EXPECT_TRUE(book.refreshBook(10.2, given));
    // Four calls were made with this callback, but only the two that ran asked for a pricing.
    EXPECT_EQ(asked, 2);
    // No pricing (no instrument or route): no result, the change is spent.
    book.requestRebuild();
    EXPECT_FALSE(book.refreshBook(11.0, [] { return std::optional<MDBookPricing>(); }));
    EXPECT_FALSE(book.needUpdate);
}

// The book keeps each side in the last refresh's order and sorts only when
// a change breaks it, reusing the places of closed levels: over random
// rounds of changes (new levels, sizes, times and prices changed, levels
// closed and opened again, auction and unpriced ones among them) every
// refresh must equal a plain one made from scratch: the live records sorted
// by the level order, then merged and totalled in one pass.
TEST(MarketDepthBookTest, RefreshesEqualAPlainSortOfTheLiveRecords) {
    struct Case {
        const char* name;
        bool aggregate;
        std::int64_t limit;
        double shift;
    };
    const Case cases[] = {
        {"plain", false, -1, 0},
        {"aggregated", true, -1, 0},
        {"aggregated, limited", true, 5, 0},
        {"spread shift", false, -1, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MDBookPricing given = pricing(c.aggregate, c.limit);
        given.bidShift = given.askShift = c.shift;
        given.auctionPrice = 10.5;
        MarketDepthBook book;
        // A fixed seed replays the same changes on each run of a given build, so a failing round
        // can be reproduced.
        std::mt19937 random(11);
        // Only 60 ids per side, so changes soon hit levels that already exist and replace or close
        // them rather than just adding new ones.
        std::uniform_int_distribution<int> pick(0, 59);
        std::uniform_int_distribution<int> ticks(0, 12);
        std::uniform_int_distribution<int> sizes(1, 9);
        std::uniform_int_distribution<int> what(0, 19);
        // The live record of each id, per side; a unique time for each
        // record keeps the order total, so the reference needs no memory of
        // places.
        std::map<std::string, QuoteLevel2Ptr> live[2];
        std::int64_t clock = 1000;
        // Makes one change to the book and to the reference's map together; the two must stay in
        // step or the comparison means nothing. Kinds 0 to 3 close a live level, 4 to 7 make the
        // special quotes below, and the rest give the id a new price, size and time. Where the id
        // is not live, the kinds that need a live one make an ordinary quote.
        const auto change = [&](bool onBid) {
            const std::string id = (onBid ? "b" : "a") + std::to_string(pick(random));
            auto& side = live[onBid ? 1 : 0];
            const int kind = what(random);
            if (kind < 4 && side.contains(id)) {
                book.mergeLevel2Quote(closed(side[id]), kSymbol);
                side.erase(id);
                return;
            }
            // Bids run from 10.00 down to 7.00 and asks from 10.25 up to 13.25. Just 13 prices for
            // up to 60 ids give plenty of equal prices to merge and to order by time.
            double price = onBid ? 10.0 - ticks(random) * 0.25 : 10.25 + ticks(random) * 0.25;
            if (kind == 4 && side.contains(id)) {
                // Only the size and time: the price stays.
                price = side[id]->price;
            } else if (kind == 5) {
                price += 4e-10; // one grid step with the plain price
            } else if (kind == 6) {
                price = std::nan("");
            }
            const MDQuoteType type = kind == 7 ? MDQuoteType::indicativeAuctionPrice : MDQuoteType::none;
            auto quote = record(onBid ? Level2QuoteSide::bid : Level2QuoteSide::ask, id, price, sizes(random),
                                ++clock, type);
            book.mergeLevel2Quote(quote, kSymbol);
            side[id] = quote;
        };
        // Recomputes a whole side from the live quotes, with no memory of earlier rounds. It
        // shares only the level order and its price grid with the book, so it cannot confirm
        // those; the comparator has tests of its own further down.
        const auto reference = [&](bool onBid) {
            std::vector<MDObject> levels;
            for (const auto& [id, quote] : live[onBid ? 1 : 0]) {
                MDObject level(quote);
                // The spread lowers bids and raises asks: with a shift of 0.5 a bid of 10.00 is
                // shown at 9.50 and an ask of 10.25 at 10.75. An auction level takes the given
                // price unshifted.
                level.price = quote->quoteType == MDQuoteType::indicativeAuctionPrice
                                  ? given.auctionPrice
                                  : (onBid ? quote->price - c.shift : quote->price + c.shift);
                levels.push_back(level);
            }
            const MDLevelOrder order(onBid ? MDLevelOrder::Side::bid : MDLevelOrder::Side::ask, false, 0);
            std::sort(levels.begin(), levels.end(), order);
            std::vector<MDObject> rows;
            std::int64_t kept = 0;
            std::int64_t priceLevel = -1;
            double size = 0;
            double notional = 0;
            const MDObject* previous = nullptr;
            for (const MDObject& level : levels) {
                // The limit counts quotes before merging, so five quotes at two prices give two
                // rows when aggregated, not five.
                if (c.limit != -1 && kept == c.limit) {
                    break;
                }
                ++kept;
                const bool auction = level.isIndicativeAuctionPrice();
                // Prices are compared on the grid, since quotes 4e-10 apart belong to one price. A
                // level without a price equals nothing, not even another such level, so each one
                // starts a new row and a new price level.
                const bool samePrice =
                    previous && !std::isnan(level.price) && !std::isnan(previous->price) &&
                    MDLevelOrder::gridPrice(level.price) == MDLevelOrder::gridPrice(previous->price);
                // Reading previous is valid here because samePrice is already false when there is
                // none. An auction level never merges with an ordinary one, even at an equal
                // price.
                if (c.aggregate && samePrice && auction == previous->isIndicativeAuctionPrice()) {
                    rows.back().size += level.quote->size;
                    rows.back().date = std::max(rows.back().date, level.quote->date);
                } else {
                    // Unmerged quotes of one price share a number: prices 10, 10 and 9 are
                    // numbered 0, 0 and 1.
                    priceLevel += samePrice ? 0 : 1;
                    rows.push_back(level);
                    rows.back().size = level.quote->size;
                    rows.back().date = level.quote->date;
                    rows.back().priceLevel = priceLevel;
                }
                // Points into levels, which does not change during the loop. A pointer into rows
                // could dangle after the next push_back.
                previous = &level;
                // Auction and unpriced levels stay out of the totals. The weighted price uses the
                // quotes' unshifted prices: 5 at 10 and 2 at 9 give 68 / 7, about 9.71. A merged
                // row is overwritten by each quote it takes in, so it ends with the totals up to
                // its last one.
                if (!auction && !std::isnan(level.price)) {
                    size += level.quote->size;
                    notional += level.quote->size * level.quote->price;
                    rows.back().totalSize = size;
                    rows.back().vwap = notional / size;
                }
            }
            return rows;
        };
        for (int round = 0; round < 60; ++round) {
            SCOPED_TRACE(round);
            // The first round fills the book with 80 changes. Later rounds make 1 to 9, few enough
            // that most of the previous order still holds, which is where a skipped or partial
            // sort would go wrong.
            const int changes = round == 0 ? 80 : 1 + round % 9;
            for (int i = 0; i < changes; ++i) {
                // Alternates sides starting with the bid, so a round of one change leaves the asks
                // untouched and they must come out as before.
                change(i % 2 == 0);
            }
            const auto result = book.computeBook(given);
            for (const bool onBid : {true, false}) {
                const std::vector<MDObject>& got = onBid ? result->bids : result->asks;
                const std::vector<MDObject> want = reference(onBid);
                ASSERT_EQ(got.size(), want.size()) << (onBid ? "bids" : "asks");
                for (std::size_t i = 0; i < got.size(); ++i) {
                    SCOPED_TRACE(i);
                    EXPECT_EQ(got[i].quote->quoteID, want[i].quote->quoteID);
                    // A missing price is compared as a fact of its own, because NaN does not equal
                    // NaN and the value check would fail on two matching levels.
                    EXPECT_EQ(std::isnan(got[i].price), std::isnan(want[i].price));
                    if (!std::isnan(want[i].price)) {
                        EXPECT_DOUBLE_EQ(got[i].price, want[i].price);
                    }
                    EXPECT_DOUBLE_EQ(got[i].size, want[i].size);
                    EXPECT_EQ(got[i].date, want[i].date);
                    EXPECT_EQ(got[i].priceLevel, want[i].priceLevel);
                    EXPECT_DOUBLE_EQ(got[i].totalSize, want[i].totalSize);
                    EXPECT_DOUBLE_EQ(got[i].vwap, want[i].vwap);
                }
            }
        }
    }
}

// Checks the comparator first on chosen pairs and then on a large mixed book, where it has to
// behave as a strict weak ordering; std::sort has undefined behaviour without one.
TEST(MDLevelOrderTest, PairsAndARandomBookSortConsistently) {
    // The size is fixed and the date defaults to 0, so the pairs below differ only in what they
    // name: price, date or id.
    const auto level = [](double price, const std::string& id, std::int64_t date = 0) {
        auto made = std::make_shared<MDObject>(bid(id, price, 1, date));
        made->price = price;
        return made;
    };
    const MDLevelOrder bids(MDLevelOrder::Side::bid, false, 0);
    const MDLevelOrder asks(MDLevelOrder::Side::ask, false, 0);
    // Closer than the grid: a tie, decided by the newer date.
    EXPECT_FALSE(bids(level(100.0, "a"), level(100.0000000005, "b")));
    // Together with the check above, neither level precedes the other, which is how a comparator
    // expresses a tie. The differing ids do not break it in this mode.
    EXPECT_FALSE(bids(level(100.0000000005, "b"), level(100.0, "a")));
    EXPECT_TRUE(bids(level(100.0, "a", 2), level(100.0000000005, "b", 1)));
    // Not a number: last on both sides.
    EXPECT_TRUE(bids(level(1.0, "a"), level(std::nan(""), "b")));
    EXPECT_TRUE(asks(level(1.0, "a"), level(std::nan(""), "b")));
    EXPECT_FALSE(asks(level(std::nan(""), "b"), level(1.0, "a")));
    // By quote id when the route shows quotes by id.
    EXPECT_TRUE(MDLevelOrder(MDLevelOrder::Side::bid, false, 1)(level(5, "a", 1), level(5, "b", 2)));

    std::mt19937 random(7);
    std::uniform_int_distribution<int> ticks(0, 40);
    std::uniform_int_distribution<int> kinds(0, 9);
    std::vector<std::shared_ptr<MDObject>> book;
    // 2000 levels over 41 prices give many near and exact ties, and about one in ten falls into
    // each special kind.
    for (int i = 0; i < 2000; ++i) {
        const int kind = kinds(random);
        // Prices a hair apart, NaNs, auction and forbidden levels, own ones.
        double price = 100 + ticks(random) * 0.25 + (kind == 1 ? 4e-10 : 0);
        if (kind == 2) {
            price = std::nan("");
        }
        auto made = std::make_shared<MDObject>(record(
            Level2QuoteSide::bid, std::to_string(i), price, static_cast<double>(ticks(random)), ticks(random),
            kind == 3 ? MDQuoteType::indicativeAuctionPrice
                      : (kind == 4 ? MDQuoteType::forbiddenPrice : MDQuoteType::none)));
        made->price = price;
        // Marks a level as own without any order behind it; the flag is set directly on the level.
        made->createdFromOrder = kind == 5;
        book.push_back(made);
    }
    std::shuffle(book.begin(), book.end(), random);
    auto once = book;
    std::sort(once.begin(), once.end(), bids);
    auto twice = once;
    // Sorts the same levels again from another starting order. A comparator that contradicts
    // itself, for instance around prices a hair apart or NaN, would tend to give a different
    // sequence.
    std::shuffle(twice.begin(), twice.end(), random);
    std::sort(twice.begin(), twice.end(), bids);
    for (std::size_t i = 0; i < once.size(); ++i) {
        // Levels equal under the order may swap; nothing else.
        EXPECT_FALSE(bids(once[i], twice[i]) || bids(twice[i], once[i])) << i;
    }
    EXPECT_TRUE(std::is_sorted(once.begin(), once.end(), bids));
}

// Each case states the answer for both argument orders, since a comparator that says yes both ways
// would pass a check of one. In several cases a lesser rule points the other way: the higher bid
// is also the older one, so time cannot be what puts it first.
TEST(MDLevelOrderTest, WhichOfTwoLevelsComesFirst) {
    struct Level {
        double price;
        std::string id = "q";
        std::int64_t date = 1000;
        double size = 1;
        MDQuoteType type = MDQuoteType::none;
        bool own = false;
        std::int64_t mdOrderId = 0;
    };
    struct Case {
        const char* name;
        MDLevelOrder::Side side;
        bool isSortedMd;
        std::int32_t showMode;
        Level a;
        Level b;
        bool aFirst;
        bool bFirst;
    };
    const auto bidSide = MDLevelOrder::Side::bid;
    const auto askSide = MDLevelOrder::Side::ask;
    // At 90 this level is worse than the bid of 101 and the ask of 89 it meets below, so only its
    // type can put it first.
    const Level auction{90.0, "x", 1000, 1, MDQuoteType::indicativeAuctionPrice};
    // At 100 this level would beat both a bid of 1 and an ask of 500 on price; its type alone
    // sends it to the end.
    const Level forbidden{100.0, "y", 1000, 1, MDQuoteType::forbiddenPrice};
    const Case cases[] = {
        {"a hair apart: the newer",
         bidSide,
         false,
         0,
         {100.0, "a", 1000},
         {100.0000000005, "b", 2000},
         false,
         true},
        {"1e-5 apart: the higher bid",
         bidSide,
         false,
         0,
         {100.0, "a", 2000},
         {100.00001, "b", 1000},
         false,
         true},
        {"1e-5 apart: the lower ask",
         askSide,
         false,
         0,
         {100.0, "a", 1000},
         {100.00001, "b", 2000},
         true,
         false},
        {"auction before a better bid", bidSide, false, 0, auction, {101.0}, true, false},
        {"auction before a better ask", askSide, false, 0, auction, {89.0}, true, false},
        {"forbidden after a worse bid", bidSide, false, 0, {1.0}, forbidden, true, false},
        {"forbidden after a worse ask", askSide, false, 0, {500.0}, forbidden, true, false},
        {"sorted route: by position",
         bidSide,
         true,
         0,
         {100, "a", 2000, 1, MDQuoteType::none, false, 7},
         {100, "b", 1000, 1, MDQuoteType::none, false, 3},
         false,
         true},
        {"sorted route: own after market",
         bidSide,
         true,
         0,
         {100, "o", 9000, 1, MDQuoteType::none, true, 0},
         {100, "b", 1000, 1, MDQuoteType::none, false, 3},
         false,
         true},
        {"quote ids as text: 10 before 9", askSide, false, 1, {100, "9"}, {100, "10"}, false, true},
        {"equal price and time: the larger bid",
         bidSide,
         false,
         0,
         {100, "a", 1000, 2},
         {100, "b", 1000, 5},
         false,
         true},
        {"equal price and time: the smaller ask",
         askSide,
         false,
         0,
         {100, "a", 1000, 2},
         {100, "b", 1000, 5},
         true,
         false},
    };
    const auto make = [](const Level& level, MDLevelOrder::Side side) {
        auto quote = record(side == MDLevelOrder::Side::bid ? Level2QuoteSide::bid : Level2QuoteSide::ask,
                            level.id, level.price, level.size, level.date, level.type);
        // The helper returns a pointer to const, so the constness is cast away to set the
        // position. That is allowed because the quote itself was created non-const and nothing
        // else holds it yet.
        std::const_pointer_cast<QuoteLevel2>(quote)->mdOrderId = level.mdOrderId;
        auto made = std::make_shared<MDObject>(quote);
        // The level's own fields are set beside those of the quote, so both carry the values of
        // the case whichever one the comparator reads.
        made->price = level.price;
        made->size = level.size;
        made->date = level.date;
        made->createdFromOrder = level.own;
        return made;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MDLevelOrder order(c.side, c.isSortedMd, c.showMode);
        const auto a = make(c.a, c.side);
        const auto b = make(c.b, c.side);
        EXPECT_EQ(order(a, b), c.aFirst);
        EXPECT_EQ(order(b, a), c.bFirst);
    }
}

} // namespace
} // namespace quantelo
