/*
 * Checks the level 2 order book and the spread applied to its records. A book works in one of two
 * ways, chosen when it is built: keyed, where a quote id finds the record, or positional, where
 * messages give indexes into a side. Messages go in through applyLevel() and removeLevel(), which
 * return the record concerned or null when nothing was done. Readers hold shared records and
 * snapshots, so the book puts new records in place instead of changing published ones. The spread
 * tests work on single records with a fake level that supplies mode, measure and shifts.
 */
#include "instruments/QuoteLeve2Group.h"

#include "api/instruments/TickBands.h"
#include "instruments/SourceInfo.h"
#include "messages/QuoteMessages.h"
#include "support/FakeInstrumentDirectory.h"
#include "support/FakeSpreadLevels.h"
#include "support/ScopedInstall.h"
#include "support/SymbolBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// The route part, 3, is what the source name test uses to find its route in the directory.
const SymbolID kSymbol(3, 500);

// Leaves price and size optional so that a test can send a partial update. The date is set to 1,
// so a test of a missing date has to reset it.
Level2QuoteMessage level(std::optional<Level2QuoteSide> side, std::string quoteId,
                         std::optional<double> price, std::optional<double> size = std::nullopt) {
    Level2QuoteMessage message;
    message.side = side;
    message.quoteId = std::move(quoteId);
    message.price = price;
    message.size = size;
    message.date = 1;
    return message;
}

// Builds a positional message with an empty quote id. A previous position of -1 means the record
// is new to the side; any other value names the place it moves from.
Level2QuoteMessage at(Level2QuoteSide side, std::int64_t position, std::int64_t previous, double price) {
    auto message = level(side, "", price, 1);
    message.mdOrderId = position;
    message.prevMDOrderID = previous;
    return message;
}

std::vector<double> prices(const std::vector<QuoteLevel2Ptr>& records) {
    std::vector<double> values;
    for (const auto& record : records) {
        values.push_back(record->price);
    }
    return values;
}

TEST(QuoteLevel2Test, PlainRecordIsAnEmptyAsk) {
    const QuoteLevel2 record;
    EXPECT_EQ(record.side, Level2QuoteSide::ask);
    EXPECT_TRUE(std::isnan(record.price));
    EXPECT_EQ(record.size, 0);
    EXPECT_EQ(record.mdOrderId, -1);

    QuoteLevel2 positioned;
    positioned.mdOrderId = 4;
    positioned.numberOfOrders = 3;
    positioned.price = 2;
    // The copy keeps the price but drops what belongs to a place in the book: position 4 goes back
    // to -1 and the order count 3 to 0.
    const auto copy = QuoteLevel2::copyWithoutPosition(positioned);
    EXPECT_EQ(copy.price, 2);
    EXPECT_EQ(copy.mdOrderId, -1);
    EXPECT_EQ(copy.numberOfOrders, 0);
}

// Two messages of one quote id make one record; fields the second leaves out
// keep the first one's values. A record a reader took earlier does not change.
TEST(QuoteLevel2Test, KeyedBookUpdatesByQuoteID) {
    // The last argument chooses the kind of book: false looks records up by quote id, true by
    // position.
    QuoteLeve2Group group(false, kSymbol, false);
    const auto first = group.applyLevel(level(Level2QuoteSide::bid, "q1", 10, 5), kSymbol);
    const auto before = group.snapshot();
    auto second = level(Level2QuoteSide::bid, "q1", std::nullopt, 7);
    // Price and date are now both absent, so the updated record must take 10 and 1 from the first
    // message, and just the size is new.
    second.date.reset();
    const auto updated = group.applyLevel(second, kSymbol);
    ASSERT_EQ(group.bids().size(), 1u);
    EXPECT_EQ(updated->price, 10);
    EXPECT_EQ(updated->size, 7);
    EXPECT_EQ(updated->date, 1);
    EXPECT_EQ(first->size, 5) << "published records are never changed";
    EXPECT_EQ(before->bids.front()->size, 5);

    EXPECT_EQ(group.removeLevel(level(Level2QuoteSide::bid, "unknown", 1)), nullptr);
    EXPECT_EQ(group.bids().size(), 1u);
    // The removal message has no size. The 7 comes from the stored record, which is what
    // removeLevel() hands back.
    EXPECT_EQ(group.removeLevel(level(Level2QuoteSide::bid, "q1", 1))->size, 7);
    EXPECT_TRUE(group.bids().empty());
}

// The side of a message is the side of its record: without a side a record is
// an ask, and it is filed with the asks.
TEST(QuoteLevel2Test, MessageWithoutSideGoesToTheAskSide) {
    QuoteLeve2Group group(false, kSymbol, false);
    const auto record = group.applyLevel(level(std::nullopt, "q", 10), kSymbol);
    EXPECT_EQ(record->side, Level2QuoteSide::ask);
    EXPECT_EQ(group.asks().size(), 1u);
    EXPECT_TRUE(group.bids().empty());
    // An explicit null side is not the same as an absent one: absent files the record with the
    // asks, null with the bids.
    group.applyLevel(level(Level2QuoteSide::null, "n", 10), kSymbol);
    EXPECT_EQ(group.bids().size(), 1u);
}

// A removal that names a side looks on that side only, so a bid and an ask of
// one quote id stay apart; a removal without a side finds the record on
// either side.
TEST(QuoteLevel2Test, KeyedRemovalSearchesTheSideItNames) {
    QuoteLeve2Group group(false, kSymbol, false);
    group.applyLevel(level(Level2QuoteSide::bid, "same", 9), kSymbol);
    group.applyLevel(level(Level2QuoteSide::ask, "same", 11), kSymbol);
    group.applyLevel(level(Level2QuoteSide::bid, "bidOnly", 8), kSymbol);

    // The id exists, but on the bid side, so a removal naming the ask side finds nothing.
    EXPECT_EQ(group.removeLevel(level(Level2QuoteSide::ask, "bidOnly", {})), nullptr);
    EXPECT_EQ(group.bids().size(), 2u);
    EXPECT_EQ(group.removeLevel(level(Level2QuoteSide::ask, "same", {}))->price, 11);
    EXPECT_EQ(group.bids().size(), 2u) << "the bid of the same quote id stays";

    struct Case {
        std::optional<Level2QuoteSide> side;
        const char* name;
    };
    // For removals, absent and null do behave alike: both search the two sides. The book is built
    // anew for each case because the checks empty it.
    for (const Case& c : {Case{std::nullopt, "absent"}, Case{Level2QuoteSide::null, "null"}}) {
        QuoteLeve2Group book(false, kSymbol, false);
        book.applyLevel(level(Level2QuoteSide::bid, "b", 9), kSymbol);
        book.applyLevel(level(Level2QuoteSide::ask, "a", 11), kSymbol);
        const auto bid = book.removeLevel(level(c.side, "b", {}));
        ASSERT_NE(bid, nullptr) << c.name;
        EXPECT_EQ(bid->price, 9) << c.name;
        const auto ask = book.removeLevel(level(c.side, "a", {}));
        ASSERT_NE(ask, nullptr) << c.name;
        EXPECT_EQ(ask->price, 11) << c.name;
        EXPECT_EQ(book.removeLevel(level(c.side, "a", {})), nullptr) << c.name;
    }
}

TEST(QuoteLevel2Test, PositionalBookInsertsMovesAndRemoves) {
    QuoteLeve2Group group(false, kSymbol, true);
    // Each insert at 0 pushes the earlier records down, so sending 3, 2, 1 leaves 1, 2, 3.
    group.applyLevel(at(Level2QuoteSide::ask, 0, -1, 3), kSymbol);
    group.applyLevel(at(Level2QuoteSide::ask, 0, -1, 2), kSymbol);
    group.applyLevel(at(Level2QuoteSide::ask, 0, -1, 1), kSymbol);
    EXPECT_EQ(prices(group.asks()), (std::vector<double>{1, 2, 3})) << "position 0 inserts at the top";

    const auto before = group.snapshot();
    // A move takes the record out first and then inserts. Without the record at 0 the side is {2,
    // 3}, and index 2 is then its end, which gives {2, 3, 1.5}.
    const auto moved = group.applyLevel(at(Level2QuoteSide::ask, 2, 0, 1.5), kSymbol);
    EXPECT_EQ(prices(group.asks()), (std::vector<double>{2, 3, 1.5})) << "the top record moves to the bottom";
    EXPECT_EQ(moved->mdOrderId, 2);
    EXPECT_EQ(prices(before->asks), (std::vector<double>{1, 2, 3})) << "an older snapshot keeps its order";

    // Positions outside the side leave the book as it is.
    EXPECT_EQ(group.applyLevel(at(Level2QuoteSide::ask, 5, -1, 9), kSymbol), nullptr);
    EXPECT_EQ(group.applyLevel(at(Level2QuoteSide::ask, 0, 3, 9), kSymbol), nullptr);
    EXPECT_EQ(group.removeLevel(at(Level2QuoteSide::ask, 3, -1, 0)), nullptr)
        << "position equal to the count";
    EXPECT_EQ(group.asks().size(), 3u);

    // Brings the position stored in each record back in line with its index in the side after
    // inserts and moves.
    group.renumberLevels();
    const auto asks = group.asks();
    for (std::size_t i = 0; i < asks.size(); ++i) {
        EXPECT_EQ(asks[i]->mdOrderId, static_cast<std::int64_t>(i));
    }
    // A positional removal goes by index alone: the message's price of 0 is ignored, and the
    // record at the top, with price 2, is returned.
    EXPECT_EQ(group.removeLevel(at(Level2QuoteSide::ask, 0, -1, 0))->price, 2);
    EXPECT_EQ(prices(group.asks()), (std::vector<double>{3, 1.5}));
}

TEST(QuoteLevel2Test, PackageFillsBothSides) {
    Level2QuotePackageMessage package;
    package.bids = {level(std::nullopt, "b1", 9), level(Level2QuoteSide::bid, "b2", 8)};
    package.asks = {level(Level2QuoteSide::ask, "a1", 10), level(Level2QuoteSide::ask, "a1", 11)};
    const QuoteLeve2Group keyed(package, kSymbol, false);
    EXPECT_FALSE(keyed.isFromQuote1());
    EXPECT_EQ(keyed.bids().size(), 2u) << "a package bid without a side stays a bid";
    ASSERT_EQ(keyed.asks().size(), 1u);
    EXPECT_EQ(keyed.asks().front()->price, 11);
    const QuoteLeve2Group positional(package, kSymbol, true);
    EXPECT_EQ(prices(positional.bids()), (std::vector<double>{9, 8}));
    EXPECT_EQ(prices(positional.asks()), (std::vector<double>{10, 11}));
}

// The name is found in two steps: route 3 of the symbol leads to quote route 4, and that together
// with source id 2 gives the key {4, 2}. The symbol's own route id would not match the source
// entry.
TEST(QuoteLevel2Test, SourceNameComesFromTheQuoteRouteOfTheDirectoryHanded) {
    test::FakeDirectory directory;
    Route route;
    route.routeID = 3;
    route.quoteRouteID = 4;
    directory->routes[3] = std::make_shared<Route>(route);
    directory->sources[{4, 2}] = std::make_shared<SourceInfo>(2, "X", "Venue X");
    auto message = level(Level2QuoteSide::bid, "q", 1);
    message.source = "raw";
    message.sourceID = 2;
    EXPECT_EQ(QuoteLevel2(message, kSymbol, *directory.directory).source, "Venue X");
    EXPECT_EQ(QuoteLevel2(message, kSymbol).source, "raw") << "no directory: no source known";
    // A book names the sources of the records it makes and updates.
    QuoteLeve2Group book(false, kSymbol, false, directory.directory);
    EXPECT_EQ(book.applyLevel(message, kSymbol)->source, "Venue X");
    auto update = message;
    update.source = "raw again";
    EXPECT_EQ(book.applyLevel(update, kSymbol)->source, "Venue X");
    // No source is filed under id 9, so the text sent with the message is used.
    message.sourceID = 9;
    EXPECT_EQ(QuoteLevel2(message, kSymbol, *directory.directory).source, "raw");
}

class DepthSpreadTest : public ::testing::Test {
protected:
    SymbolInfo symbol = testing_bands::abcSymbol().build();

    static QuoteLevel2 record(Level2QuoteSide side, double price) {
        QuoteLevel2 value;
        value.side = side;
        value.price = price;
        return value;
    }
};

TEST_F(DepthSpreadTest, FixedModesShiftEachRecord) {
    // Without a spread level the record's own price comes back, even though 1.234 lies between two
    // ticks.
    EXPECT_EQ(record(Level2QuoteSide::bid, 1.234).spreadPrice(symbol, 1, 2, nullptr), 1.234) << "no rounding";

    FakeSpreadLevel level;
    level.mode = SpreadMode::notFixed;
    level.measure = SpreadMeasure::basisPoints;
    level.bidShiftValue = 50;
    level.askShiftValue = 50;
    // 50 basis points of 100 are 0.5. The same positive shift lowers the bid and raises the ask.
    EXPECT_NEAR(record(Level2QuoteSide::bid, 100).spreadPrice(symbol, {}, {}, &level), 99.5, 1e-9);
    EXPECT_NEAR(record(Level2QuoteSide::ask, 100).spreadPrice(symbol, {}, {}, &level), 100.5, 1e-9);

    level.measure = SpreadMeasure::pips;
    level.bidShiftValue = 2;
    // Pips and plain shifts are added as signed values on both sides.
    EXPECT_NEAR(record(Level2QuoteSide::bid, 1.05).spreadPrice(symbol, {}, {}, &level), 1.15, 1e-9);
    level.askShiftValue = 2;
    // From 0.99 the two ticks add 0.06, not 0.10: the tick size changes on the way as the price
    // enters band B.
    EXPECT_NEAR(record(Level2QuoteSide::ask, 0.99).spreadPrice(symbol, {}, {}, &level), 1.05, 1e-9);

    level.measure = SpreadMeasure::currency;
    level.askShiftValue = 0.013;
    EXPECT_NEAR(record(Level2QuoteSide::ask, 2).spreadPrice(symbol, {}, {}, &level), 2.0, 1e-9)
        << "2.013 rounds to the 0.05 tick of band B";
}

TEST_F(DepthSpreadTest, ModesOfTheBestPrice) {
    FakeSpreadLevel level;
    level.mode = SpreadMode::bidAsk;
    level.measure = SpreadMeasure::currency;
    level.bidShiftValue = 0.1;
    level.askShiftValue = 0.1;
    // This mode starts from the best price of the record's side. With no best bid, or with a
    // record whose side is null, there is nothing to start from and the result is 0.
    EXPECT_EQ(
        record(Level2QuoteSide::bid, 1.5).spreadPriceByBestPrice(symbol, false, std::nullopt, 2, &level), 0);
    EXPECT_EQ(record(Level2QuoteSide::null, 1.5).spreadPriceByBestPrice(symbol, false, 1, 2, &level), 0);
    // The bid goes down by 0.1, from 1.5 to 1.4, and the ask below goes up by 0.1, from 2.5 to
    // 2.6. The sums are binary doubles, hence the tolerance.
    EXPECT_NEAR(record(Level2QuoteSide::bid, 1.5).spreadPriceByBestPrice(symbol, false, 1.6, 2, &level), 1.4,
                1e-9);
    EXPECT_NEAR(record(Level2QuoteSide::ask, 2.5).spreadPrice(symbol, 1.6, 2, &level), 2.6, 1e-9);

    level.measure = SpreadMeasure::pips;
    level.askShiftValue = 0.1;
    // The best ask 2 becomes 2.1 under the level: two ticks of band B.
    EXPECT_EQ(record(Level2QuoteSide::ask, 2.5).spreadShiftInTicks(symbol, 1.6, 2, &level, 2), 2);
    // The two ticks found for the best ask are applied to the record's own price: 2.5 + 2 * 0.05 =
    // 2.6.
    EXPECT_NEAR(record(Level2QuoteSide::ask, 2.5).spreadPrice(symbol, 1.6, 2, &level), 2.6, 1e-9);
    // Without a level there is no shift, so the count is 0 ticks.
    EXPECT_EQ(record(Level2QuoteSide::ask, 2.5).spreadShiftInTicks(symbol, 1.6, 2, nullptr, 2), 0);
}

} // namespace
} // namespace quantelo
