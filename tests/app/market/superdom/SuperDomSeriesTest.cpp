/*
 * Tests how the ladder turns quote, book, markers and start price into rows. A fixture holds the
 * view, a clock that stands still and the book that the view asks for; a test sets quote, orders
 * and switches first, then builds or centres, and reads the rows that result. Rows run from the
 * foot of the table upwards, so the first one has the lowest price, and the start price is a
 * fractional count of ticks. Depth updates change sizes on rows that are already built, which is
 * why those tests build once and then only swap the book.
 */
#include "market/superdom/SuperDomSeries.h"

#include "../MarketTestApplication.h"
#include "LadderFixture.h"
#include "instruments/Quote.h"
#include "instruments/QuoteLeve2Group.h"
#include "market/superdom/DomTradingObject.h"
#include "market/superdom/DomTradingObjectsBox.h"
#include "market/superdom/SuperDOMView.h"
#include "market/superdom/SuperDomRow.h"
#include "market/superdom/SuperDomTableRenderer.h"
#include "market/superdom/SuperDomTradingRenderer.h"
#include "trading/Order.h"
#include "trading/Position.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

// A 400 × 300 ladder of ES (tick 0.25) with rows 20 points high, its clock
// standing still and the centring gate shut (the pointer over it) unless a
// test opens it.
struct Ladder {
    // The view is made by this initializer, before the constructor body runs and uses it.
    std::unique_ptr<SuperDOMView> view = test::makeLadderView(400, 300);
    std::shared_ptr<const QuoteLevel2Book> book;
    double time = 1000;

    Ladder() {
        // The clock and the book service capture this, so a Ladder must stay where it was
        // constructed for as long as its view is used.
        view->setClock([this] { return time; });
        // Both stamps lie 10 behind the clock, far enough that they don't hold the gate shut: with
        // autocentring on, clearing pointerOver is enough to open it.
        view->mouseMovingTime = time - 10;
        view->lastScrollEventTime = time - 10;
        LadderServices services;
        // The service reads the member at each call, so a test changes the book by assigning a new
        // one, with no need to set the services again.
        services.level2Book = [this](const SymbolID&) { return book; };
        view->setServices(services);
        view->rowHeight = 20;
        view->autocentring = false;
        view->pointerOver = true;
    }
    SuperDomSeries& series() { return *view->series; }
    const QRectF& table() const { return view->superDomTableRenderer->rectangle; }
    std::vector<std::int64_t> prices() const {
        std::vector<std::int64_t> shown;
        for (const auto& row : view->series->superDomRows) {
            shown.push_back(row->priceInTicks);
        }
        return shown;
    }
    // Returns null when no shown row has the price. The ladder's rows own the result, so look it
    // up again after a build or scroll.
    const SuperDomRow* row(std::int64_t price) const {
        for (const auto& row : view->series->superDomRows) {
            if (row->priceInTicks == price) {
                return row.get();
            }
        }
        return nullptr;
    }
    // The row under a point just above the table's middle.
    std::int64_t middlePrice() const {
        // One point up keeps the sample off an edge that two rows may share at the exact middle;
        // the test below is half open, so a shared edge belongs to one row only.
        const double y = table().center().y() - 1;
        for (const auto& row : view->series->superDomRows) {
            if (row->rowRect.top() <= y && y < row->rowRect.bottom()) {
                return row->priceInTicks;
            }
        }
        return SuperDomSeries::noPrice;
    }
    void build(double start) {
        series().startPriceInTicks = start;
        // A fatal assertion in a helper leaves only the helper, so the calling test goes on with
        // whatever rows there are.
        ASSERT_TRUE(series().buildRows(true));
    }
    // A buy limit working order at the price in ticks, on the ladder.
    void addOrder(std::int64_t ticks, std::int64_t id = 1) {
        auto order = std::make_shared<Order>();
        order->orderID = id;
        order->setSymbol(view->symbol);
        order->operationType = MarketOperationType::buy;
        order->orderType = OrderType::limit;
        // Ticks become a price through the tick size of 0.25: 103 ticks is 25.75.
        order->setPrice(Decimal::fromDouble(static_cast<double>(ticks) * 0.25));
        view->tradingRenderer->addObject(DomTradingObject::makeOrder(order, TradingObjectType::order));
    }
};

std::vector<std::int64_t> following(const std::vector<std::int64_t>& prices, std::int64_t from,
                                    std::size_t count) {
    const auto at = std::find(prices.begin(), prices.end(), from);
    // A price that isn't shown gives an empty list, so the caller's comparison fails with a
    // readable message. The count is cut to what is left, so the end never passes the last price.
    if (at == prices.end()) {
        return {};
    }
    return {at, at + static_cast<std::ptrdiff_t>(std::min<std::size_t>(count, prices.end() - at))};
}

TEST(SuperDomSeriesTest, TheSpreadIsShownOrCompressedAroundTheMarkers) {
    struct Case {
        const char* name;
        bool compress;
        std::vector<std::int64_t> orders;
        std::vector<std::int64_t> shown;
    };
    // With the bid at 100 and the ask at 105, the prices 101 to 104 are the spread. Compressing
    // drops their rows, except one that holds an order, so 103 stays between the two sides.
    const Case cases[] = {
        {"compress off", false, {}, {100, 101, 102, 103, 104, 105, 106}},
        {"compress on", true, {}, {100, 105, 106}},
        {"compress on, an order in the spread", true, {103}, {100, 103, 105}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ladder ladder;
        test::setLadderBidAsk(*ladder.view, 100, 105);
        ladder.view->compressSpread = c.compress;
        for (const std::int64_t price : c.orders) {
            // Orders must be on the ladder before the build, because the build decides which
            // spread rows to keep.
            ladder.addOrder(price);
        }
        ladder.build(95);
        EXPECT_EQ(following(ladder.prices(), 100, c.shown.size()), c.shown);
        for (std::int64_t price = 101; price <= 104; ++price) {
            // Compressed prices have no row, so only those present are checked. The row kept for
            // the order at 103 still counts as spread but carries no spread text.
            if (const SuperDomRow* row = ladder.row(price)) {
                EXPECT_TRUE(row->isSpread);
                EXPECT_EQ(row->attributedSpread.has_value(), !c.compress);
            }
        }
        EXPECT_EQ(ladder.row(100)->rowType, SuperDomRowType::bid);
        EXPECT_EQ(ladder.row(105)->rowType, SuperDomRowType::ask);
        // Prices rise upwards on screen.
        EXPECT_LT(ladder.row(105)->rowRect.top(), ladder.row(100)->rowRect.top());
    }
}

TEST(SuperDomSeriesTest, CentringFindsTheMarketOrBuildsInPlace) {
    struct Case {
        const char* name;
        double bid;
        double ask;
        double last;
        std::int64_t middle;
    };
    // Bid and ask win over the last price: (100 + 110) / 2 = 105, although a last of 5000 would be
    // tick 20000. A side of -1 is absent, so the ask alone gives 110. With neither side the last
    // price decides, and 25.5 / 0.25 = 102.
    const Case cases[] = {
        {"bid and ask", 100, 110, 5000, 105},
        {"the ask alone", -1, 110, 5000, 110},
        {"the last alone", -1, -1, 25.5, 102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ladder ladder;
        // The middle price 105 lies inside the spread of 100 to 110, so with compression on it
        // would have no row to find.
        ladder.view->compressSpread = false;
        test::setLadderBidAsk(*ladder.view, c.bid, c.ask);
        test::editLadderQuote(*ladder.view, [&](Quote& quote) { quote.setLastPrice(c.last); });
        ladder.series().autocenter(true);
        EXPECT_EQ(ladder.middlePrice(), c.middle);
    }
    Ladder nothing;
    test::setLadderBidAsk(*nothing.view, -1, -1);
    // With no bid, ask or last there is nothing to centre on: the start must stay at 40, yet the
    // rows must still be built from it.
    test::editLadderQuote(*nothing.view, [](Quote& quote) { quote.setLastPrice(Quote::kNaN); });
    nothing.series().startPriceInTicks = 40;
    nothing.series().autocenter(true);
    EXPECT_DOUBLE_EQ(nothing.series().startPriceInTicks, 40);
    EXPECT_EQ(nothing.prices().front(), 40);
}

TEST(SuperDomSeriesTest, AFractionalStartShiftsEveryRow) {
    Ladder ladder;
    // The whole part of the start picks the lowest price, 99, and the fraction moves all rows
    // down: 0.25 of a 20 point row is 5 points.
    ladder.build(99.25);
    ASSERT_FALSE(ladder.prices().empty());
    EXPECT_EQ(ladder.prices().front(), 99);
    // A quarter of the row below the table's lower edge.
    EXPECT_DOUBLE_EQ(ladder.view->series->superDomRows.front()->rowRect.bottom(),
                     ladder.table().bottom() + 5);
    // Rows fill the table and stop past its top.
    EXPECT_LT(ladder.view->series->superDomRows.back()->rowRect.top(), ladder.table().top());
}

TEST(SuperDomSeriesTest, ScrollingIntoACompressedSpreadJumpsOverIt) {
    struct Case {
        double start;
        double delta;
        double landed;
    };
    // Going up from 100.5 would reach 101.5, inside the hidden spread, so the start goes on to
    // 106, just above the ask. Going down from 104.5 would reach 103.5 and lands on the bid at
    // 100. A move that stays clear of the spread, 96 to 97, is left as it is.
    const Case cases[] = {{100.5, 1, 106}, {104.5, -1, 100}, {96, 1, 97}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        Ladder ladder;
        test::setLadderBidAsk(*ladder.view, 100, 105);
        ladder.build(90);
        // The start is set by hand after the build, so that scroll begins at exactly this value
        // with rows already in place.
        ladder.series().startPriceInTicks = c.start;
        ladder.series().scroll(c.delta);
        EXPECT_DOUBLE_EQ(ladder.series().startPriceInTicks, c.landed);
    }
}

TEST(SuperDomSeriesTest, BookSizesAddUpByPriceAndChangeOnlyWhenTheirRoundedValueDoes) {
    Ladder ladder;
    test::setLadderBidAsk(*ladder.view, 100, 105);
    ladder.view->compressSpread = false;
    ladder.view->bidSizeBackground = KXColor(QColor(1, 2, 3));
    ladder.view->askSizeBackground = KXColor(QColor(4, 5, 6));
    ladder.book = test::ladderBook({{100, 3}, {103, 4}}, {{103, 6}, {106, 10.2}});
    ladder.build(95);
    // Price 103 stands on both sides of the book, and its sizes add up: 4 + 6 = 10.
    EXPECT_DOUBLE_EQ(ladder.row(103)->size, 10);
    EXPECT_DOUBLE_EQ(ladder.series().maxSize, 10.2);
    EXPECT_FALSE(ladder.row(101)->attributedSize);
    EXPECT_EQ(ladder.row(100)->sizeAlignment, Qt::AlignLeft);
    EXPECT_EQ(ladder.row(100)->sizeBarColor, QColor(1, 2, 3));
    EXPECT_EQ(ladder.row(106)->sizeAlignment, Qt::AlignRight);
    EXPECT_EQ(ladder.row(106)->sizeBarColor, QColor(4, 5, 6));

    const struct {
        double size;
        double shown;
    } steps[] = {{10.4, 10.2}, {10.6, 10.6}};
    // The row shows 10.2, which rounds to 10. A size of 10.4 rounds to 10 too, so the old value
    // stays; 10.6 rounds to 11 and replaces it.
    for (const auto& step : steps) {
        ladder.book = test::ladderBook({}, {{106, step.size}});
        ladder.series().updateDepthAsync();
        EXPECT_DOUBLE_EQ(ladder.row(106)->size, step.shown);
    }
    // The newer books no longer have 103, so its text must be gone and not left over from the
    // build.
    EXPECT_FALSE(ladder.row(103)->attributedSize);

    // Without an ask every size is an ask size.
    test::setLadderBidAsk(*ladder.view, 100, -1);
    // Both levels are given as bids, yet without an ask they must take the alignment and bar
    // colour of the ask side.
    ladder.book = test::ladderBook({{100, 3}, {98, 2}}, {});
    ladder.build(95);
    for (const std::int64_t price : {98, 100}) {
        EXPECT_EQ(ladder.row(price)->sizeAlignment, Qt::AlignRight);
        EXPECT_EQ(ladder.row(price)->sizeBarColor, QColor(4, 5, 6));
    }
}

// The sizes follow a book that moves between applies: within the ticks of
// the one before, far outside them, spread so wide that its totals go by
// price, and back; a level of size 0 still shows, and the levels of one
// price add up wherever they stand in the book.
TEST(SuperDomSeriesTest, BookSizesFollowABookThatMovesOrSpreadsBetweenApplies) {
    struct Step {
        const char* name;
        std::vector<std::pair<double, double>> bids;
        std::vector<std::pair<double, double>> asks;
        std::vector<std::pair<std::int64_t, double>> sizes; // rows with a size
        double maxSize;
    };
    // The steps share one ladder, so their order matters: each starts from the totals the one
    // before left. The largest size also counts levels without a row, such as the 9 at -300 and
    // the 4 at 180. In the fifth step 103 gets 1 + 4 + 8 = 13 from three levels.
    const Step steps[] = {
        {"first book", {{100, 3}, {98, 1}}, {{106, 2}}, {{98, 1}, {100, 3}, {106, 2}}, 3},
        {"inside the last range", {{99, 4}, {99, 1}}, {{104, 0}}, {{99, 5}, {104, 0}}, 5},
        {"a level far below", {{100, 5}, {-300, 9}}, {}, {{100, 5}}, 9},
        {"flat again", {{103, 7}}, {}, {{103, 7}}, 7},
        {"one price's levels apart, inside the range",
         {{103, 1}, {101, 2}, {103, 4}},
         {{103, 8}},
         {{101, 2}, {103, 13}},
         13},
        {"just past the range", {{103, 2}}, {{107, 1}, {180, 4}}, {{103, 2}, {107, 1}}, 4},
    };
    Ladder ladder;
    test::setLadderBidAsk(*ladder.view, 100, 105);
    ladder.view->compressSpread = false;
    // The rows are built once, before there is a book; from here on only updateDepthAsync may
    // change their sizes.
    ladder.build(95);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ladder.book = test::ladderBook(step.bids, step.asks);
        ladder.series().updateDepthAsync();
        EXPECT_DOUBLE_EQ(ladder.series().maxSize, step.maxSize);
        // All shown rows are checked, not just those in the book, so a size left from an earlier
        // step is caught. A level of size 0 has a text, while a price without a level has none.
        for (const auto& row : ladder.series().superDomRows) {
            const auto expected = std::find_if(step.sizes.begin(), step.sizes.end(), [&](const auto& size) {
                return size.first == row->priceInTicks;
            });
            SCOPED_TRACE(row->priceInTicks);
            if (expected == step.sizes.end()) {
                EXPECT_FALSE(row->attributedSize);
                EXPECT_DOUBLE_EQ(row->size, 0);
            } else {
                EXPECT_TRUE(row->attributedSize);
                EXPECT_DOUBLE_EQ(row->size, expected->second);
            }
        }
    }
}

TEST(SuperDomSeriesTest, TheLastPriceShowsItsSizeAndDirection) {
    struct Case {
        int direction;
        QString arrow;
    };
    // Direction 1 goes with the downwards arrow, U+2193, and -1 with the upwards one, U+2191; 0
    // has no arrow.
    const Case cases[] = {{1, QString(QChar(0x2193))}, {-1, QString(QChar(0x2191))}, {0, QString()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        Ladder ladder;
        test::editLadderQuote(*ladder.view, [&](Quote& quote) {
            // At a tick of 0.25 this is tick 100, the value expected in lastInTicks below.
            quote.setLastPrice(25.0);
            quote.setLastDirection(c.direction);
            quote.lastSize = 3;
        });
        ladder.build(95);
        ASSERT_EQ(ladder.series().lastInTicks, 100);
        ASSERT_TRUE(ladder.series().lastAttributedString);
        const QString text = ladder.series().lastAttributedString->text();
        EXPECT_TRUE(text.startsWith(QLatin1Char('3'))) << text.toStdString();
        if (c.arrow.isEmpty()) {
            EXPECT_FALSE(text.contains(QChar(0x2191)) || text.contains(QChar(0x2193))) << text.toStdString();
        } else {
            EXPECT_TRUE(text.endsWith(QLatin1Char(' ') + c.arrow)) << text.toStdString();
        }
        // The little text is the arrow alone, so it is present but empty for direction 0.
        EXPECT_EQ(ladder.series().lastAttributedStringLittle->text(), c.arrow);
    }
}

TEST(SuperDomSeriesTest, TheLadderRecentresOnlyThroughTheGateOrTheOneShot) {
    struct Case {
        const char* name;
        bool gateOpen;
        bool oneShot;
        bool recentred;
    };
    const Case cases[] = {
        {"gate shut", false, false, false},
        {"gate open", true, false, true},
        {"one-shot", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ladder ladder;
        ladder.view->autocentring = true;
        test::setLadderBidAsk(*ladder.view, 100, 102);
        if (c.gateOpen) {
            ladder.view->pointerOver = false;
        }
        ladder.series().autocenterAction = c.oneShot;
        // The start is some 300 ticks above the market, so a row at 100 can appear only if the
        // build has centred the ladder.
        ladder.series().startPriceInTicks = 400;
        ASSERT_TRUE(ladder.series().buildRows(false));
        EXPECT_EQ(ladder.series().startPriceInTicks != 400, c.recentred);
        // A build uses up the one-shot, which works even while the gate is shut; a later build
        // must not centre again because of it.
        EXPECT_FALSE(ladder.series().autocenterAction);
        const auto shown = ladder.prices();
        EXPECT_EQ(std::find(shown.begin(), shown.end(), 100) != shown.end(), c.recentred);
    }
}

// Auto-centring keeps the market in the middle third of the rows: a market
// that drifts towards an edge, still on screen, brings the ladder after it
// (not only once it has left the rows), unless the pointer is on the ladder.
TEST(SuperDomSeriesTest, AMarketDriftingToAnEdgeIsCentredAgain) {
    for (const bool pointerOver : {false, true}) {
        SCOPED_TRACE(pointerOver);
        Ladder ladder;
        ladder.view->autocentring = true;
        ladder.view->pointerOver = false;
        test::setLadderBidAsk(*ladder.view, 100, 101);
        ladder.series().autocenter(true);
        // The centred start may be fractional, so it is floored below to get the price of the
        // lowest row.
        const double centred = ladder.series().startPriceInTicks;
        ladder.view->pointerOver = pointerOver;
        // Down to two rows above the table's foot: shown, but off the middle.
        test::setLadderBidAsk(*ladder.view, static_cast<double>(std::floor(centred)) + 2,
                              static_cast<double>(std::floor(centred)) + 3);
        ASSERT_TRUE(ladder.series().buildRows(false));
        const auto shown = ladder.prices();
        ASSERT_FALSE(shown.empty());
        const auto mid = static_cast<std::int64_t>(std::floor(centred)) + 2;
        if (pointerOver) {
            // Exact equality is meant: with the pointer over the ladder the start must not be
            // touched at all.
            EXPECT_EQ(ladder.series().startPriceInTicks, centred) << "the rows stay under the pointer";
        } else {
            const auto at = std::find(shown.begin(), shown.end(), mid);
            ASSERT_NE(at, shown.end());
            const auto index = static_cast<std::size_t>(at - shown.begin());
            // The bid's place among the rows must fall in the middle third: with 12 rows, for
            // instance, that is index 4 to 7.
            EXPECT_GE(index, shown.size() / 3);
            EXPECT_LT(index, shown.size() - shown.size() / 3);
        }
    }
}

TEST(SuperDomSeriesTest, RowsFarOffScreenAreDroppedUnlessTheyHoldAMarker) {
    Ladder ladder;
    ladder.addOrder(100);
    ladder.build(95);
    const std::size_t screen = ladder.prices().size();
    // The start travels from 95 to 2085, ten ticks a step, so about 2000 prices pass through the
    // rows.
    for (int step = 0; step < 200; ++step) {
        ladder.build(95 + step * 10.0);
    }
    // The limit depends only on how many rows fit on screen, so the cache must not grow with the
    // distance scrolled.
    EXPECT_LE(ladder.series().superDomCache.size(),
              screen * (2 * SuperDomSeries::keptScreens + 1) + 16 + screen);
    // The start left 100 long ago, but the order there keeps its row in the cache; dropping the
    // row would lose the marker's place.
    EXPECT_EQ(ladder.series().superDomCache.count(100), 1u);
    // A row made again for a price has its texts.
    ladder.build(300);
    EXPECT_TRUE(ladder.row(300)->attributedPrice);
}

TEST(SuperDomRowTest, BoxesAreListedBuyOrdersFirstAndEmptyOnesCountAsNoMarker) {
    SuperDomRow row(10);
    // The sell box goes in first, so the order checked at the end can't come from the order of
    // assignment. While it is empty it is listed as a box but doesn't count as a marker.
    row.sellPositionBox = std::make_shared<DomTradingObjectsBox>(false);
    EXPECT_FALSE(row.hasTradingObjects());
    EXPECT_EQ(row.tradingBoxes().size(), 1u);
    row.buyOrderBox = std::make_shared<DomTradingObjectsBox>(true);
    const auto marker = std::make_shared<DomTradingObject>();
    row.buyOrderBox->marketOperations[marker->key] = marker;
    EXPECT_TRUE(row.hasTradingObjects());
    ASSERT_EQ(row.tradingBoxes().size(), 2u);
    EXPECT_EQ(row.tradingBoxes().front(), row.buyOrderBox);
}

} // namespace
} // namespace quantelo
