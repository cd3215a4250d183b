/*
 * Drives a trading ladder with mouse and focus events and checks which requests reach its delegate
 * and where the markers end up. Tests that need orders or positions put them in the cache and then
 * call reload, and only after that do boxes and markers exist to be clicked or dragged. The
 * delegate records each request with its kind and the orders or positions it carries, so a test
 * reads both how many requests went out and what was in them. Places are given as tick rows, which
 * the same helper turns into prices on both sides of a comparison. The later tests hover a box
 * first, since its buttons can be clicked only once they are laid out.
 */
#include "LadderTradingFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace quantelo {
namespace {

using test::TradingLadder;

Decimal price(double ticks) { return test::ladderPrice(ticks); }

// A click in a column with mouse trading on places one order at the row;
// with it off it selects.
TEST(SuperDomTradingRequestsTest, AClickPlacesOneOrderAtItsRow) {
    // One click and the order it must produce. An empty price2Ticks is a demand too: the order
    // sent must then have no second price at all.
    struct Case {
        const char* name;
        bool shift;
        bool stopLimit;
        bool sell;
        OrderType type;
        double priceTicks;
        std::optional<double> price2Ticks;
    };
    // In the stop-limit cases the clicked row becomes the second price and the first price lies
    // four ticks from it: a sell clicked at 104 is sent with 100 and 104, a buy with 108 and 104.
    // The second case shows that stop-limit mode changes nothing without shift, and the last that
    // shift alone gives a plain stop at the row itself.
    const Case cases[] = {
        {"limit, sell", false, false, true, OrderType::limit, 104, std::nullopt},
        {"limit, buy", false, true, false, OrderType::limit, 104, std::nullopt},
        {"shift, stop-limit mode, sell", true, true, true, OrderType::stopLimit, 100, 104},
        {"shift, stop-limit mode, buy", true, true, false, OrderType::stopLimit, 108, 104},
        {"shift without it", true, false, true, OrderType::stop, 104, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh ladder for each case keeps the recorded calls apart, so that calls[0] below is
        // the order of this case.
        TradingLadder l;
        l.view->mouseTradingEnabled = true;
        l.stopLimit = c.stopLimit;
        l.view->shiftPressed = c.shift;
        l.click(c.sell ? l.sellCell(104) : l.buyCell(104));
        // Comparing the whole list of kinds checks the count as well as the kind. It is an ASSERT
        // because the next line indexes the first call.
        ASSERT_EQ(l.delegate->kinds(), std::vector<std::string>{"place"});
        const Order& sent = l.delegate->calls[0].orders[0];
        EXPECT_EQ(sent.orderType, c.type);
        EXPECT_EQ(sent.operationType, c.sell ? MarketOperationType::sell : MarketOperationType::buy);
        EXPECT_EQ(sent.price(), price(c.priceTicks));
        EXPECT_EQ(sent.price2().has_value(), c.price2Ticks.has_value());
        if (c.price2Ticks) {
            EXPECT_EQ(*sent.price2(), price(*c.price2Ticks));
        }
        EXPECT_EQ(sent.accountID, test::kLadderAccount);
    }

    // A double click is one gesture: one order.
    TradingLadder twice;
    twice.view->mouseTradingEnabled = true;
    twice.doubleClick(twice.sellCell(104));
    EXPECT_EQ(twice.delegate->kinds(), std::vector<std::string>{"place"});

    // Without a delegate nothing is sent, and nothing breaks.
    TradingLadder alone;
    alone.view->mouseTradingEnabled = true;
    // This drops only the view's pointer. The ladder still holds the delegate itself, which is how
    // the test can look at its calls afterwards.
    alone.view->tradingDelegate.reset();
    alone.click(alone.sellCell(104));
    EXPECT_TRUE(alone.delegate->calls.empty());
}

// Mouse trading is not touched here, so the test rests on the ladder starting with it off. The
// same cell is clicked each time: the first click selects the box, the second clears it, and
// neither may send anything.
TEST(SuperDomTradingRequestsTest, WithMouseTradingOffAClickSelectsAndASecondClears) {
    TradingLadder l;
    l.cacheOrder(l.order(1, 100));
    l.reload();
    l.click(l.buyCell(100));
    EXPECT_EQ(l.trading().selectedTradingBox, l.buyOrderBox(100));
    EXPECT_TRUE(l.delegate->calls.empty());
    l.click(l.buyCell(100));
    EXPECT_FALSE(l.trading().selectedTradingBox);
    EXPECT_TRUE(l.delegate->calls.empty());

    // Selected, its close button is laid out: a click there cancels it.
    l.click(l.buyCell(100));
    // The rectangle of the close button is filled in by painting, so it has to be read after this
    // call. The click just before selected the box again, which the second click above had
    // cleared.
    l.paint();
    const QRectF close = l.buyOrderBox(100)->closeRect;
    // An empty rectangle still has a centre, so without this check the click below could land on
    // the bare cell and the failure would point to the wrong cause.
    ASSERT_FALSE(close.isEmpty());
    l.click(close.center());
    EXPECT_EQ(l.delegate->kinds(), std::vector<std::string>{"cancel"});
}

// Drags of markers: what one drop sends.
TEST(SuperDomTradingRequestsTest, ADropSendsOneRequestOfTheNewRows) {
    // One drag, from row from to row to, within a single column. The fill function runs before the
    // reload and only prepares the cache; check runs after the drop.
    struct Case {
        const char* name;
        std::function<void(TradingLadder&)> fill;
        // Where the drag starts and ends: a column and two rows.
        bool sell;
        std::int64_t from;
        std::int64_t to;
        std::function<void(TradingLadder&)> check;
    };
    // Returns the first order of the single modify request. If nothing was sent it records a
    // failure and hands back an empty order, so that the checks after it fail one by one instead
    // of indexing an empty list. The reference points into the delegate's calls and is good only
    // while the ladder lives.
    const auto sentOrder = [](TradingLadder& l) -> const Order& {
        EXPECT_EQ(l.delegate->kinds(), std::vector<std::string>{"modify"});
        static const Order none;
        return l.delegate->calls.empty() || l.delegate->calls[0].orders.empty()
                   ? none
                   : l.delegate->calls[0].orders[0];
    };
    const Case cases[] = {
        {"an order two rows up", [](TradingLadder& l) { l.cacheOrder(l.order(1, 100)); }, false, 100, 102,
         [&](TradingLadder& l) {
             const Order& sent = sentOrder(l);
             EXPECT_EQ(sent.orderID, 1);
             EXPECT_EQ(sent.price(), price(102));
         }},
        {"an order dropped on its row", [](TradingLadder& l) { l.cacheOrder(l.order(1, 100)); }, false, 100,
         100,
         [](TradingLadder& l) {
             // A drop on the starting row is no change: no request goes out, and the marker must
             // not be left pending, since no answer would come to release it.
             EXPECT_TRUE(l.delegate->calls.empty());
             EXPECT_EQ(l.filedAt(1, TradingObjectType::order), 100);
             EXPECT_FALSE(l.marker(1, TradingObjectType::order)->pending);
         }},
        {"three orders of a row, fifo",
         [](TradingLadder& l) {
             // The ids are cached as 3, 1, 2 with creation times of 1003, 1001 and 1002
             // milliseconds. The expected 1, 2, 3 can therefore not be the order of insertion. No
             // priority is set, so the case relies on the one the ladder starts with.
             for (const std::int64_t id : {3, 1, 2}) {
                 auto made = l.order(id, 100);
                 made->createdDate = Date(std::chrono::milliseconds(1000 + id));
                 l.cacheOrder(made);
             }
         },
         false, 100, 98,
         [](TradingLadder& l) {
             ASSERT_EQ(l.delegate->kinds(), std::vector<std::string>{"modify"});
             // The three orders share one marker, so one drop moves them together in a single
             // request, not in three.
             const std::vector<Order>& sent = l.delegate->calls[0].orders;
             ASSERT_EQ(sent.size(), 3u);
             EXPECT_EQ(sent[0].orderID, 1);
             EXPECT_EQ(sent[1].orderID, 2);
             EXPECT_EQ(sent[2].orderID, 3);
             EXPECT_EQ(sent[2].price(), price(98));
         }},
        {"a stop-limit's limit marker",
         [](TradingLadder& l) {
             auto made = l.order(1, 100, OrderType::stopLimit);
             // The second price is the limit and has a marker of its own at 104. Dragging that
             // marker to 106 must change this price alone and leave the first one at 100.
             made->setPrice2(price(104));
             l.cacheOrder(made);
         },
         false, 104, 106,
         [&](TradingLadder& l) {
             const Order& sent = sentOrder(l);
             EXPECT_EQ(*sent.price2(), price(106));
             EXPECT_EQ(sent.price(), price(100));
         }},
        {"a working order's stop loss, price mode",
         [](TradingLadder& l) {
             // The stop loss of a buy lies in the sell column, which is why this case drags there.
             // The request carries the whole order, so the untouched price of 100 and the take
             // profit at 106 have to come along with the new stop loss at 94.
             auto made = l.order(1, 100);
             made->slPriceType = PriceType::price;
             made->stopLossPrice = price(96);
             made->tpPriceType = PriceType::price;
             made->takeProfitPrice = price(106);
             l.cacheOrder(made);
         },
         true, 96, 94,
         [&](TradingLadder& l) {
             const Order& sent = sentOrder(l);
             EXPECT_EQ(sent.price(), price(100));
             EXPECT_EQ(sent.slPriceType, PriceType::price);
             EXPECT_EQ(*sent.stopLossPrice, price(94));
             EXPECT_EQ(*sent.takeProfitPrice, price(106));
             EXPECT_FALSE(sent.slLimitPrice);
         }},
        {"a working order's stop loss, offset mode",
         [](TradingLadder& l) {
             // With offsets on, the levels are sent as distances from the order's price even
             // though the cached order holds them as prices. The stop loss dropped at 93 becomes
             // 100 - 93 = 7, and the take profit, which was not dragged, is converted as well: 106
             // - 100 = 6.
             l.offsets = true;
             auto made = l.order(1, 100);
             made->slPriceType = PriceType::price;
             made->stopLossPrice = price(96);
             made->tpPriceType = PriceType::price;
             made->takeProfitPrice = price(106);
             l.cacheOrder(made);
         },
         true, 96, 93,
         [&](TradingLadder& l) {
             const Order& sent = sentOrder(l);
             EXPECT_EQ(sent.slPriceType, PriceType::offset);
             EXPECT_EQ(*sent.stopLossPrice, Decimal(std::int64_t{7}));
             EXPECT_EQ(sent.tpPriceType, PriceType::offset);
             EXPECT_EQ(*sent.takeProfitPrice, Decimal(std::int64_t{6}));
         }},
        {"a stop loss on the wrong side",
         [](TradingLadder& l) {
             // The order is a buy at 100, so a stop loss at 103 would lie above its price. Such a
             // drop is refused on the spot: no request, and the marker is back at 96 without
             // waiting for an answer.
             auto made = l.order(1, 100);
             made->slPriceType = PriceType::price;
             made->stopLossPrice = price(96);
             l.cacheOrder(made);
         },
         true, 96, 103,
         [](TradingLadder& l) {
             EXPECT_TRUE(l.delegate->calls.empty());
             EXPECT_EQ(l.filedAt(1, TradingObjectType::sl), 96);
         }},
        {"a pending marker", [](TradingLadder& l) { l.cacheOrder(l.order(1, 100)); }, false, 100, 102,
         [](TradingLadder& l) {
             EXPECT_TRUE(l.delegate->calls.empty());
             EXPECT_EQ(l.filedAt(1, TradingObjectType::order), 100);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TradingLadder l;
        c.fill(l);
        l.reload();
        // The marker comes into being with the reload, so the flag cannot be set by fill and the
        // case is picked out by its name. The text must match the one in the table: with another
        // name the flag stays off, the drag sends a modify and the case fails.
        if (std::string(c.name) == "a pending marker") {
            l.marker(1, TradingObjectType::order)->pending = true;
        }
        const auto at = [&](std::int64_t ticks) { return c.sell ? l.sellCell(ticks) : l.buyCell(ticks); };
        // The drag passes through a row halfway before it reaches the last one. The division is of
        // integers, so 96 to 103 goes by way of 99; when both rows are equal, both moves stay on
        // that row.
        l.dragAlong(at(c.from), {at((c.from + c.to) / 2), at(c.to)});
        c.check(l);
        EXPECT_FALSE(l.trading().movingTradingBox);
    }
}

TEST(SuperDomTradingRequestsTest, APositionsTrailingStopLossIsSentAsItsDistance) {
    TradingLadder l;
    auto held = l.position(9, 100);
    // The fixture's order is copied so that it can be altered and stored by value in the position.
    // It is a sell because it closes a buy position, and the positionID set below ties it to
    // position 9.
    Order stop = *l.order(21, 96, OrderType::trailingStop, MarketOperationType::sell);
    stop.positionID = 9;
    stop.isOpen = false;
    held->setStopLossOrder(stop);
    l.cachePosition(held);
    l.reload();
    // The marker of an existing stop is found by the id of the stop order, 21, and not by that of
    // the position. That it is trailing has to hold first, since the rest of the test checks how a
    // trailing stop is sent.
    ASSERT_TRUE(l.marker(21, TradingObjectType::sl)->isTrailing);
    l.dragAlong(l.sellCell(96), {l.sellCell(95), l.sellCell(94)});
    ASSERT_EQ(l.delegate->kinds(), std::vector<std::string>{"position"});
    const Position& sent = l.delegate->calls[0].positions[0];
    EXPECT_EQ(sent.positionID, 9);
    EXPECT_EQ(sent.slPriceType, PriceType::trailingOffset);
    // The distance is counted from the position's price of 100 to the row of the drop: 100 - 94 =
    // 6. The price of that row goes along in a field of its own.
    EXPECT_EQ(*sent.slTrailingOffset, Decimal(std::int64_t{6}));
    EXPECT_EQ(*sent.slTrailingPrice, price(94));
}

// A drag that ends anywhere but over a row, or is cut short, sends nothing
// and puts the markers back.
TEST(SuperDomTradingRequestsTest, AnAbandonedDragPutsTheMarkersBack) {
    // The drag up to row 103 is the same for all cases; end is the part that differs, namely how
    // the drag is broken off.
    struct Case {
        const char* name;
        std::function<void(TradingLadder&)> end;
    };
    const Case cases[] = {
        {"released outside",
         [](TradingLadder& l) {
             // The point lies 40 below the lower edge of the view, so there is no row under it.
             // Before the release startPriceInTicks changes and the view is updated, so the return
             // of the markers to 100 and 96 has to survive an update in the middle of a drag.
             l.drag(QPointF(l.view->buyRect.center().x(), l.view->height() + 40.0));
             l.view->series->startPriceInTicks = 86;
             l.view->updateAll();
             l.release(QPointF(l.view->buyRect.center().x(), l.view->height() + 40.0));
         }},
        {"right press",
         [](TradingLadder& l) {
             // The left button is still held when the right one goes down, hence both in the set
             // of buttons. The press itself has to end the drag, so that the left release over row
             // 103 no longer counts as a drop.
             l.send(QEvent::MouseButtonPress, l.buyCell(103), Qt::RightButton,
                    Qt::LeftButton | Qt::RightButton);
             l.release(l.buyCell(103));
         }},
        {"button found released",
         [](TradingLadder& l) {
             // A hover takes the place of a drag move: the pointer moves while the left button is
             // no longer held, as when its release went elsewhere. The release that follows comes
             // too late to be a drop.
             l.hover(l.buyCell(103));
             l.release(l.buyCell(103));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TradingLadder l;
        auto made = l.order(1, 100);
        made->slPriceType = PriceType::price;
        made->stopLossPrice = price(96);
        l.cacheOrder(made);
        l.reload();
        l.hover(l.buyCell(100));
        l.press(l.buyCell(100));
        l.drag(l.buyCell(102));
        l.drag(l.buyCell(103));
        // Without a drag under way the checks below would pass for the wrong reason, so this one
        // stops the test. The order has moved three rows, from 100 to 103, and its stop loss must
        // have moved by as many, from 96 to 99.
        ASSERT_TRUE(l.trading().movingTradingBox);
        // The stop loss follows the order.
        EXPECT_EQ(l.filedAt(1, TradingObjectType::sl), 99);
        c.end(l);
        EXPECT_TRUE(l.delegate->calls.empty());
        EXPECT_FALSE(l.trading().movingTradingBox);
        // Both markers have to return, the one that was dragged and the one that merely followed
        // it. The flag that marks a change in progress is cleared as well.
        EXPECT_EQ(l.filedAt(1, TradingObjectType::order), 100);
        EXPECT_EQ(l.filedAt(1, TradingObjectType::sl), 96);
        EXPECT_FALSE(l.marker(1, TradingObjectType::order)->isModifyingRightNow);
    }
}

// After a drop the marker waits at its new row: a refusal puts it back, the
// server's replace takes it there for good.
TEST(SuperDomTradingRequestsTest, ADroppedMarkerWaitsPendingForTheAnswer) {
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused);
        TradingLadder l;
        l.cacheOrder(l.order(1, 100));
        l.reload();
        l.dragAlong(l.buyCell(100), {l.buyCell(101), l.buyCell(102)});
        ASSERT_EQ(l.delegate->kinds(), std::vector<std::string>{"modify"});
        // The marker is filed under its new row as soon as the request is sent, before any answer.
        // The pending flag tells this state from a confirmed one.
        EXPECT_EQ(l.filedAt(1, TradingObjectType::order), 102);
        EXPECT_TRUE(l.marker(1, TradingObjectType::order)->pending);
        // No second drag of the same change while it waits.
        l.dragAlong(l.buyCell(102), {l.buyCell(103), l.buyCell(104)});
        // Still one call: the drag from 102 to 104 just above started on a pending marker and was
        // ignored.
        EXPECT_EQ(l.delegate->calls.size(), 1u);

        if (refused) {
            // The refusal carries the order as it stood before the drag, at 100. No reload
            // follows, so the notification alone has to move the marker back and clear the pending
            // flag.
            l.centre->post(Notification(StoreNotification::orderActionInnerRefuse(),
                                        std::shared_ptr<const Order>(l.order(1, 100))));
            EXPECT_EQ(l.filedAt(1, TradingObjectType::order), 100);
        } else {
            // The replaced order goes into the cache before the change is announced, and both
            // copies give 102. The row is the same as before the answer, so what the notification
            // changes here is the pending flag.
            l.cacheOrder(l.order(1, 102));
            l.centre->post(Notification(StoreNotification::orderChange(),
                                        std::shared_ptr<const Order>(l.order(1, 102))));
            EXPECT_EQ(l.filedAt(1, TradingObjectType::order), 102);
        }
        EXPECT_FALSE(l.marker(1, TradingObjectType::order)->pending);
    }
}

} // namespace
} // namespace quantelo

namespace quantelo {
namespace {

using test::TradingLadder;

// Hovers the box at the point until its buttons are laid out.
void highlight(TradingLadder& l, const QPointF& at) {
    // Both moves go to the same point. Callers read the button rectangles only after this and
    // first check that they are not empty.
    l.hover(at);
    l.hover(at);
}

std::shared_ptr<DomTradingObjectsBox> sellOrderBox(TradingLadder& l, std::int64_t ticks) {
    // Looks the row up without creating an entry and returns null where there is no box, so that a
    // missing box shows as a failed check.
    const auto found = l.trading().sellOrderBoxesByTicks.find(ticks);
    return found == l.trading().sellOrderBoxesByTicks.end() ? nullptr : found->second;
}

// A position of 1 at 100 with a stop loss order at 96.
void positionWithStop(TradingLadder& l, OrderType stopType) {
    auto held = l.position(9, 100);
    // The stop is a sell since it closes a buy. Its own id, 21, is what its marker is found by,
    // while positionID links it to position 9.
    Order stop = *l.order(21, 96, stopType, MarketOperationType::sell);
    stop.positionID = 9;
    stop.isOpen = false;
    held->setStopLossOrder(stop);
    l.cachePosition(held);
}

// A buy order at 100 with its stop loss at 96 (limit 92) and take profit at
// 106.
void orderWithProtection(TradingLadder& l) {
    auto made = l.order(1, 100);
    made->slPriceType = PriceType::price;
    made->stopLossPrice = test::ladderPrice(96);
    made->slLimitPrice = test::ladderPrice(92);
    // The ids 31 and 32 are there so that a test can see them reset when a level is removed.
    made->stopLossOrderID = 31;
    made->tpPriceType = PriceType::price;
    made->takeProfitPrice = test::ladderPrice(106);
    made->takeProfitOrderID = 32;
    l.cacheOrder(made);
}

// Mouse trading is on in every part of this test, so a click that missed the button would place an
// order. Comparing the whole list of kinds shows that the button takes the click and that nothing
// else is sent.
TEST(SuperDomTradingButtonsTest, CloseButtonsSendOneRequestForTheirBox) {
    {
        SCOPED_TRACE("two orders, lifo");
        TradingLadder l;
        l.view->mouseTradingEnabled = true;
        // The two orders are created at 1001 and 1002 milliseconds. Last in, first out puts order
        // 2 at the front, the reverse of the order in which they were cached.
        l.view->cancelationPriority = OperationPriority::lifo;
        for (const std::int64_t id : {1, 2}) {
            auto made = l.order(id, 100);
            made->createdDate = Date(std::chrono::milliseconds(1000 + id));
            l.cacheOrder(made);
        }
        l.reload();
        highlight(l, l.buyCell(100));
        const QRectF close = l.buyOrderBox(100)->closeRect;
        ASSERT_FALSE(close.isEmpty());
        l.click(close.center());
        ASSERT_EQ(l.delegate->kinds(), std::vector<std::string>{"cancel"});
        ASSERT_EQ(l.delegate->calls[0].orders.size(), 2u);
        EXPECT_EQ(l.delegate->calls[0].orders[0].orderID, 2);
        EXPECT_EQ(l.delegate->calls[0].orders[1].orderID, 1);
    }
    {
        // The window system delivers a double click as two releases: the
        // second sends nothing more.
        SCOPED_TRACE("a double click");
        TradingLadder l;
        l.view->mouseTradingEnabled = true;
        l.cacheOrder(l.order(1, 100));
        l.reload();
        highlight(l, l.buyCell(100));
        const QRectF close = l.buyOrderBox(100)->closeRect;
        ASSERT_FALSE(close.isEmpty());
        l.doubleClick(close.center());
        EXPECT_EQ(l.delegate->kinds(), std::vector<std::string>{"cancel"});
    }
    {
        SCOPED_TRACE("a position box");
        TradingLadder l;
        l.view->mouseTradingEnabled = true;
        // Two positions at one price share a box, so its button sends one close request that holds
        // both.
        l.cachePosition(l.position(9, 100));
        l.cachePosition(l.position(10, 100));
        l.reload();
        highlight(l, l.buyCell(100));
        const auto box = l.trading().buyPositionBoxesByTicks.at(100);
        ASSERT_FALSE(box->closeRect.isEmpty());
        l.click(box->closeRect.center());
        ASSERT_EQ(l.delegate->kinds(), std::vector<std::string>{"close"});
        EXPECT_EQ(l.delegate->calls[0].positions.size(), 2u);
    }
    // A protective level of a working order is removed by changing its parent: the request is a
    // modify of order 1, not a cancel of order 31 or 32. Closing the limit at 92 takes the whole
    // stop loss away, its price at 96 included. In both runs the other level has to stay as it
    // was.
    for (const std::int64_t level : {106, 92}) {
        SCOPED_TRACE(level == 106 ? "a working order's take profit" : "its stop-loss limit");
        TradingLadder l;
        l.view->mouseTradingEnabled = true;
        orderWithProtection(l);
        l.reload();
        highlight(l, l.sellCell(level));
        const auto box = sellOrderBox(l, level);
        ASSERT_TRUE(box);
        ASSERT_FALSE(box->closeRect.isEmpty());
        l.click(box->closeRect.center());
        ASSERT_EQ(l.delegate->kinds(), std::vector<std::string>{"modify"});
        const Order& sent = l.delegate->calls[0].orders[0];
        EXPECT_EQ(sent.orderID, 1);
        EXPECT_EQ(sent.price(), test::ladderPrice(100));
        if (level == 106) {
            EXPECT_FALSE(sent.takeProfitPrice);
            EXPECT_EQ(sent.tpPriceType, PriceType::null);
            // An order without such a level has -1 as the id and null as the price type; clearing
            // the price alone would not be enough.
            EXPECT_EQ(sent.takeProfitOrderID, -1);
            EXPECT_EQ(*sent.stopLossPrice, test::ladderPrice(96));
        } else {
            EXPECT_FALSE(sent.stopLossPrice);
            EXPECT_FALSE(sent.slLimitPrice);
            EXPECT_EQ(sent.slPriceType, PriceType::null);
            EXPECT_EQ(sent.stopLossOrderID, -1);
            EXPECT_EQ(*sent.takeProfitPrice, test::ladderPrice(106));
        }
    }
}

TEST(SuperDomTradingButtonsTest, TheStopLossButtonAddsAStopLossAtItsRow) {
    for (const bool stopLimit : {false, true}) {
        SCOPED_TRACE(stopLimit);
        TradingLadder l;
        l.view->mouseTradingEnabled = true;
        l.stopLimit = stopLimit;
        l.cachePosition(l.position(9, 100));
        l.reload();
        highlight(l, l.buyCell(100));
        // The button belongs to the trading state and not to a box, and it is read only after the
        // position's box at row 100 has been hovered.
        const QRectF button = l.trading().slRect;
        ASSERT_FALSE(button.isEmpty());
        // The buy position's stop loss lies on the row below.
        EXPECT_EQ(button.top(), l.row(99)->rowRect.top());
        highlight(l, button.center());
        // The pointer is now on row 99, away from the position. The button must still remember the
        // position it was shown for, because the request is made from that object.
        EXPECT_EQ(l.trading().sltpParentObject, l.marker(9, TradingObjectType::position));
        l.press(button.center());
        l.release(button.center());
        ASSERT_EQ(l.delegate->kinds(), std::vector<std::string>{"position"});
        const Position& sent = l.delegate->calls[0].positions[0];
        EXPECT_EQ(sent.slPriceType, PriceType::price);
        EXPECT_EQ(*sent.stopLossPrice, test::ladderPrice(99));
        // In stop-limit mode the new stop also gets a limit four ticks beyond it, 99 - 4 = 95.
        // Otherwise the field must be empty.
        if (stopLimit) {
            ASSERT_TRUE(sent.slLimitPrice);
            EXPECT_EQ(*sent.slLimitPrice, test::ladderPrice(95));
        } else {
            EXPECT_FALSE(sent.slLimitPrice);
        }
        // The new level waits at its row.
        EXPECT_EQ(l.filedAt(9, TradingObjectType::sl), 99);
    }
}

TEST(SuperDomTradingButtonsTest, TheTrailingButtonSwitchesTheStopLossOnceAClick) {
    TradingLadder l;
    l.view->mouseTradingEnabled = true;
    // Stop-limit mode is what gives the stop a limit part when trailing is switched off; the stop
    // built here starts without one.
    l.stopLimit = true;
    positionWithStop(l, OrderType::trailingStop);
    l.reload();
    // The test keeps this marker across both clicks, so it also demands that the switch changes
    // the marker in place and does not put another one there.
    const auto sl = l.marker(21, TradingObjectType::sl);
    ASSERT_TRUE(sl->isTrailing);

    // Hovers and reads the button's rectangle anew for each click, since a rectangle from before
    // the first request need not fit the box after it.
    const auto clickTrailing = [&] {
        highlight(l, l.sellCell(96));
        const QRectF button = sellOrderBox(l, 96)->trailingRect;
        ASSERT_FALSE(button.isEmpty());
        l.click(button.center());
    };
    // Off: a limit part comes back at the offset, sent as a fixed stop.
    clickTrailing();
    ASSERT_EQ(l.delegate->kinds(), std::vector<std::string>{"position"});
    EXPECT_FALSE(sl->isTrailing);
    // The link is weak, so it has to be locked to see whether a limit marker is there. It stands
    // four ticks below the stop, 96 - 4 = 92.
    ASSERT_TRUE(sl->linkedSLL.lock());
    EXPECT_EQ(sl->linkedSLL.lock()->currentPriceInTicks, 92);
    const Position& off = l.delegate->calls[0].positions[0];
    EXPECT_EQ(off.slPriceType, PriceType::price);
    EXPECT_EQ(*off.stopLossPrice, test::ladderPrice(96));
    EXPECT_EQ(*off.slLimitPrice, test::ladderPrice(92));

    // On: the limit part goes.
    clickTrailing();
    // The calls add up, so the second click is at index 1. No answer was posted in between: a
    // first change still waiting does not block this button.
    ASSERT_EQ(l.delegate->kinds(), (std::vector<std::string>{"position", "position"}));
    EXPECT_TRUE(sl->isTrailing);
    EXPECT_FALSE(sl->linkedSLL.lock());
    const Position& on = l.delegate->calls[1].positions[0];
    EXPECT_EQ(on.slPriceType, PriceType::trailingOffset);
    EXPECT_FALSE(on.slLimitPrice);
}

// A click gives the ladder the focus, so that losing it (another field,
// another window) ends a drag: nothing sent, the markers back.
TEST(SuperDomTradingRequestsTest, LosingTheFocusEndsADrag) {
    TradingLadder l;
    // A child of the view, so Qt deletes it together with the view. It exists only to take the
    // focus away later on.
    auto* other = new QLineEdit(l.view.get());
    other->setGeometry(0, 0, 4, 4);
    // Focus can be held only in an active window, and the window handle used below exists only
    // once the view is shown. The events have to be processed for the activation to take effect.
    l.view->show();
    l.view->activateWindow();
    QApplication::setActiveWindow(l.view.get());
    QCoreApplication::processEvents();
    EXPECT_NE(l.view->focusPolicy(), Qt::NoFocus);
    l.cacheOrder(l.order(1, 100));
    l.reload();
    l.hover(l.buyCell(100));
    // The press as the window system delivers it, through the window.
    {
        const QPointF at = l.buyCell(100);
        QMouseEvent press(QEvent::MouseButtonPress, at, at, l.view->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // The event is sent to the window and not to the widget, because giving the focus to the
        // widget under a click is part of Qt's own dispatch. An event handed straight to the
        // widget would not prove that a click brings the focus.
        QCoreApplication::sendEvent(l.view->windowHandle(), &press);
    }
    EXPECT_TRUE(l.view->hasFocus());
    l.drag(l.buyCell(102));
    l.drag(l.buyCell(103));
    ASSERT_TRUE(l.trading().movingTradingBox);
    other->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    // No button has been released yet, so the loss of the focus alone must have ended the drag.
    // The release below then finds nothing left to drop.
    EXPECT_FALSE(l.trading().movingTradingBox);
    l.release(l.buyCell(103));
    EXPECT_TRUE(l.delegate->calls.empty());
    EXPECT_EQ(l.filedAt(1, TradingObjectType::order), 100);
}

} // namespace
} // namespace quantelo
