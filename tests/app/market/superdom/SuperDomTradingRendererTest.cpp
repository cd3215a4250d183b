/*
 * Checks how the trading renderer keeps its markers and their boxes in step with the data cache. A
 * test puts orders or positions in the cache, then either asks for a full rebuild or posts a
 * notice, and looks at where the markers are filed. Markers are kept twice, by id and kind in one
 * table and by price in four tables of boxes, and the checks read both. Time passes only when a
 * test moves the clock, and delayed work runs only when a test calls it.
 */
#include "market/superdom/SuperDomTradingRenderer.h"

#include "../MarketTestApplication.h"
#include "LadderFixture.h"
#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "market/superdom/DomTradingObject.h"
#include "market/superdom/DomTradingObjectsBox.h"
#include "market/superdom/SuperDOMView.h"
#include "market/superdom/SuperDomRow.h"
#include "market/superdom/SuperDomSeries.h"
#include "platform/NotificationCenter.h"
#include "session/connection/SessionNotification.h"
#include "trading/Order.h"
#include "trading/Position.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

// The account of the view and of the orders made here; an order of account 99 is used to show that
// others are left out.
constexpr std::int64_t kAccount = 5;

// Turns a row number into a price at a quarter point per tick: 100 gives 25.00.
Decimal atTicks(double ticks) { return Decimal::fromDouble(ticks * 0.25); }

// A ladder of ES for account 5 over a data cache and a notification centre
// of its own, with a clock and a delayed runner the test drives.
struct Registry {
    std::unique_ptr<SuperDOMView> view = test::makeLadderView(400, 300);
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<NotificationCenter> centre = std::make_shared<NotificationCenter>();
    double time = 1000;
    std::vector<std::pair<int, std::function<void()>>> delayed;

    Registry() {
        auto account = std::make_shared<Account>();
        account->accountID = kAccount;
        view->account = account;
        // Clock and runner both capture this, so a Registry has to stay where it was built.
        view->setClock([this] { return time; });
        // Queues the block with its delay instead of running it, so a test can count the requests
        // and choose the moment.
        view->setDelayedRunner([this](int milliseconds, std::function<void()> block) {
            delayed.emplace_back(milliseconds, block);
        });
        // The renderer reads this cache and hears this centre, so a notice posted in one test does
        // not reach another's ladder.
        LadderServices services;
        services.lookups = SessionLookups::over(cache);
        services.notifications = centre;
        view->setServices(services);
    }
    SuperDomTradingRenderer& trading() { return *view->tradingRenderer; }

    std::shared_ptr<Order> order(std::int64_t id, double ticks, OrderType type = OrderType::limit,
                                 MarketOperationType side = MarketOperationType::buy) const {
        auto made = std::make_shared<Order>();
        made->orderID = id;
        made->accountID = kAccount;
        made->account = view->account;
        made->symbolID = view->symbol->symbolID();
        // The id and the instrument are set separately, and the renderer needs the id: an order
        // without it gets no marker.
        made->setSymbol(view->symbol);
        made->operationType = side;
        made->orderType = type;
        made->setAmount(Decimal(1));
        made->setPrice(atTicks(ticks));
        return made;
    }
    std::shared_ptr<Position> position(std::int64_t id, double ticks) const {
        auto made = std::make_shared<Position>();
        made->positionID = id;
        made->accountID = kAccount;
        made->account = view->account;
        made->symbolID = view->symbol->symbolID();
        made->setSymbol(view->symbol);
        made->operationType = MarketOperationType::buy;
        made->setAmount(Decimal(1));
        made->setPrice(atTicks(ticks));
        // A price and not a row number: 30 stands against an opening price of 25 for a position at
        // 100.
        made->currentPrice = 30;
        return made;
    }
    // A second order with the same id takes the place of the first. The tests cache before they
    // post, since the renderer takes the price from the cache.
    void cacheOrder(const std::shared_ptr<const Order>& order) {
        cache->ordersDictionary.setValue(order, order->orderID);
    }
    void post(const std::string& name, const std::shared_ptr<const Order>& order) {
        centre->post(Notification(name, order));
    }
    // Where the key is filed: the price of its box, or none.
    std::optional<std::int64_t> filedAt(std::int64_t id, TradingObjectType type) {
        // Searches all four tables and returns the first match, so it would not reveal a marker
        // filed twice.
        for (auto* table : {&trading().buyOrderBoxesByTicks, &trading().sellOrderBoxesByTicks,
                            &trading().buyPositionBoxesByTicks, &trading().sellPositionBoxesByTicks}) {
            for (const auto& [price, box] : *table) {
                // The kind is part of the key because an order and its levels can share one id.
                if (box->marketOperations.count({id, type}) != 0) {
                    return price;
                }
            }
        }
        return std::nullopt;
    }
    // Reads the table by key and not the boxes, so a marker that is known but in no box counts
    // here while filedAt() finds nothing.
    std::set<TradingObjectType> kindsOf(std::int64_t id) const {
        std::set<TradingObjectType> kinds;
        for (const auto& [key, marker] : view->tradingRenderer->tradingObjectsByKey) {
            if (key.id == id) {
                kinds.insert(key.type);
            }
        }
        return kinds;
    }
};

// Follows one order through a change, a drag and a refused drag. The steps build on each other, so
// their order has to stay.
TEST(SuperDomTradingRendererTest, TheServersChangesMoveMarkersUnlessTheyAreBeingDragged) {
    Registry r;
    r.cacheOrder(r.order(1, 100));
    r.trading().reloadTradingObjects();
    ASSERT_EQ(r.filedAt(1, TradingObjectType::order), 100);

    // The notice's copy says 120, the cache's 104: the cache wins.
    r.cacheOrder(r.order(1, 104));
    r.post(StoreNotification::orderChange(), r.order(1, 120));
    EXPECT_EQ(r.filedAt(1, TradingObjectType::order), 104);

    // While this flag is set a notice must not move the marker: the cache says 108, yet it stays
    // at 104, under the user's pointer.
    r.trading().object(1, TradingObjectType::order)->isModifyingRightNow = true;
    r.cacheOrder(r.order(1, 108));
    r.post(StoreNotification::orderChange(), r.order(1, 108));
    EXPECT_EQ(r.filedAt(1, TradingObjectType::order), 104);

    // After a discarded drag the marker is filed again once, its price the
    // same.
    const auto marker = r.trading().object(1, TradingObjectType::order);
    marker->isModifyingRightNow = false;
    // Takes the marker out of its box, as a drag does; the local pointer keeps it alive while its
    // price is changed.
    r.trading().removeObject(1, TradingObjectType::order, false);
    marker->currentPriceInTicks = 108;
    ASSERT_FALSE(r.filedAt(1, TradingObjectType::order));
    // The refusal files the marker again because this flag is set, and clears the flag so that it
    // happens once.
    r.trading().discardModify = true;
    r.post(StoreNotification::orderActionInnerRefuse(), r.order(1, 108));
    EXPECT_EQ(r.filedAt(1, TradingObjectType::order), 108);
    EXPECT_FALSE(r.trading().discardModify);

    // Another account's order is no marker.
    auto other = r.order(2, 100);
    other->accountID = 99;
    r.cacheOrder(other);
    r.post(StoreNotification::orderChange(), other);
    EXPECT_TRUE(r.kindsOf(2).empty());
    // Nor is one without an instrument id.
    auto bare = r.order(3, 100);
    bare->symbolID.reset();
    r.cacheOrder(bare);
    r.trading().reloadTradingObjects();
    EXPECT_TRUE(r.kindsOf(3).empty());
}

TEST(SuperDomTradingRendererTest, TheRebuildFilesWhatTheCacheHolds) {
    struct Case {
        const char* name;
        std::function<void(Registry&)> fill;
        std::size_t markers;
    };
    // The count is of markers and not of orders: a market order at 0 has no price to stand at and
    // gives none, at 100 it gives one, and a position with a stop and a limit gives 1 + 2 = 3.
    const Case cases[] = {
        {"market order at price 0", [](Registry& r) { r.cacheOrder(r.order(1, 0, OrderType::market)); }, 0},
        {"market order at a price", [](Registry& r) { r.cacheOrder(r.order(1, 100, OrderType::market)); }, 1},
        {"corporate action",
         [](Registry& r) {
             auto held = r.position(9, 100);
             held->productType = ProductType::corporateAction;
             r.cache->positionsDictionary.setValue(held, 9);
         },
         0},
        {"position with a stop and a limit",
         [](Registry& r) {
             auto held = r.position(9, 100);
             Order stop = *r.order(21, 90, OrderType::stop, MarketOperationType::sell);
             stop.positionID = 9;
             stop.isOpen = false;
             Order limit = *r.order(22, 110, OrderType::limit, MarketOperationType::sell);
             limit.positionID = 9;
             limit.isOpen = false;
             held->setStopLossOrder(stop);
             held->setTakeProfitOrder(limit);
             r.cache->positionsDictionary.setValue(held, 9);
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Registry r;
        c.fill(r);
        r.trading().reloadTradingObjects();
        EXPECT_EQ(r.trading().tradingObjectsByKey.size(), c.markers);
    }
    // A long position's protective orders are sell-side order boxes, linked.
    Registry r;
    // Picks the position with both protective orders by its place in the table, so a case inserted
    // before it would change what is checked here.
    cases[3].fill(r);
    r.trading().reloadTradingObjects();
    EXPECT_EQ(r.trading().sellOrderBoxesByTicks.count(90), 1u);
    EXPECT_EQ(r.trading().sellOrderBoxesByTicks.count(110), 1u);
    EXPECT_EQ(r.trading().buyPositionBoxesByTicks.count(100), 1u);
    const auto held = r.trading().object(9, TradingObjectType::position);
    // The links are weak pointers, locked for the comparison. Protective orders of a position are
    // keyed by their own ids, 21 and 22, and not by the position's 9.
    EXPECT_EQ(held->linkedSL.lock(), r.trading().object(21, TradingObjectType::sl));
    EXPECT_EQ(held->linkedTP.lock(), r.trading().object(22, TradingObjectType::tp));
}

TEST(SuperDomTradingRendererTest, AStopLimitOrdersMarkersFollowItUntilItIsFilled) {
    Registry r;
    auto working = r.order(1, 100, OrderType::stopLimit);
    working->setPrice2(atTicks(102));
    working->slPriceType = PriceType::price;
    working->stopLossPrice = atTicks(96);
    working->slLimitPrice = atTicks(95);
    working->tpPriceType = PriceType::price;
    working->takeProfitPrice = atTicks(110);
    r.cacheOrder(working);
    r.post(StoreNotification::orderChange(), working);
    // Five markers share the id 1 and differ only in kind.
    EXPECT_EQ(r.kindsOf(1), (std::set<TradingObjectType>{TradingObjectType::order,
                                                         TradingObjectType::stopLimit, TradingObjectType::sl,
                                                         TradingObjectType::sll, TradingObjectType::tp}));
    EXPECT_EQ(r.filedAt(1, TradingObjectType::stopLimit), 102);
    // The limit of the stop loss is filed on the sell side, opposite the buy order it protects.
    EXPECT_EQ(r.trading().sellOrderBoxesByTicks.count(95), 1u);

    // A new object and not a change to the first one, which the cache still shares; the cache then
    // holds the activated order under the same id.
    auto activated = r.order(1, 100, OrderType::stopLimit);
    activated->setPrice2(atTicks(102));
    activated->isActivated = true;
    activated->slPriceType = PriceType::price;
    activated->stopLossPrice = atTicks(96);
    activated->slLimitPrice = atTicks(95);
    activated->tpPriceType = PriceType::price;
    activated->takeProfitPrice = atTicks(110);
    r.cacheOrder(activated);
    r.post(StoreNotification::orderChange(), activated);
    EXPECT_EQ(r.kindsOf(1).count(TradingObjectType::stopLimit), 0u);
    // Only the stop-limit marker goes: 5 - 1 = 4.
    EXPECT_EQ(r.kindsOf(1).size(), 4u);

    // The notice alone clears the order and its levels, although the cache still holds the order.
    r.post(StoreNotification::orderFilled(), activated);
    EXPECT_TRUE(r.kindsOf(1).empty());
    for (auto* table : {&r.trading().buyOrderBoxesByTicks, &r.trading().sellOrderBoxesByTicks}) {
        // A box that loses its last marker is taken out of the table and not left behind empty.
        EXPECT_TRUE(table->empty());
    }
}

TEST(SuperDomTradingRendererTest, RemovingTheOpenListsMembersClosesIt) {
    Registry r;
    r.cacheOrder(r.order(1, 100));
    r.cacheOrder(r.order(2, 100));
    r.trading().reloadTradingObjects();
    // Stands in for opening the list with the pointer.
    r.trading().infoTradingBox = r.trading().buyOrderBoxesByTicks.at(100);
    r.post(StoreNotification::orderRemoved(), r.order(2, 100));
    // Removing one of two members is enough to close the list, even though order 1 remains in the
    // box.
    EXPECT_FALSE(r.trading().infoTradingBox);
    r.post(StoreNotification::orderRemoved(), r.order(1, 100));
    EXPECT_TRUE(r.trading().buyOrderBoxesByTicks.empty());
}

TEST(SuperDomTradingRendererTest, ARejectPutsPendingMarkersBackAtTheCachedPrices) {
    Registry r;
    r.cacheOrder(r.order(1, 100));
    r.trading().reloadTradingObjects();
    const auto marker = r.trading().object(1, TradingObjectType::order);
    // The boxes are keyed by price, so the marker is taken out before its price changes and added
    // again afterwards. Changed in place, it would stay filed at 100.
    r.trading().removeObject(1, TradingObjectType::order, false);
    marker->currentPriceInTicks = 112;
    marker->pending = true;
    r.trading().addObject(marker);
    // This notice names no order, so the renderer has to find the pending markers itself and read
    // their prices from the cache.
    r.centre->post(Notification(StoreNotification::businessMessageReject()));
    // Looked up again, because the marker put back need not be the object held above.
    const auto back = r.trading().object(1, TradingObjectType::order);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->currentPriceInTicks, 100);
    EXPECT_FALSE(back->pending);
    EXPECT_EQ(r.filedAt(1, TradingObjectType::order), 100);
    EXPECT_EQ(r.trading().buyOrderBoxesByTicks.count(112), 0u);
}

TEST(SuperDomTradingRendererTest, ProfitNoticesRedrawAtMostTwiceASecond) {
    Registry r;
    const auto held = r.position(9, 20000);
    r.cache->positionsDictionary.setValue(held, 9);
    r.trading().reloadTradingObjects();
    // Starts the rows just below the position's 20000, so that it is on screen; a redraw depends
    // on that.
    r.view->series->startPriceInTicks = 19995;
    ASSERT_TRUE(r.view->series->buildRows(true));
    // The last redraw is a full second ago, so the first notice may redraw at once and moves
    // lastUpdate to 1000.
    r.trading().lastUpdate = r.time - 1;

    r.centre->post(Notification(SessionNotification::profitsUpdated()));
    EXPECT_DOUBLE_EQ(r.trading().lastUpdate, r.time);
    r.time += 0.1;
    r.centre->post(Notification(SessionNotification::profitsUpdated()));
    r.time += 0.1;
    r.centre->post(Notification(SessionNotification::profitsUpdated()));
    // The notices at 1000.1 and 1000.2 come too soon. The first of them schedules one block for
    // 500 milliseconds, the second finds it scheduled and adds nothing, and lastUpdate stays at
    // 1000.
    ASSERT_EQ(r.delayed.size(), 1u);
    EXPECT_EQ(r.delayed.front().first, 500);
    EXPECT_DOUBLE_EQ(r.trading().lastUpdate, 1000);
    r.time += 0.3;
    // Run by hand at 1000.5: the block redraws, sets lastUpdate to that time and clears the flag
    // so that a later notice can schedule again.
    r.delayed.front().second();
    EXPECT_DOUBLE_EQ(r.trading().lastUpdate, r.time);
    EXPECT_FALSE(r.trading().timerScheduled);

    // Nothing of a position on screen: no redraw.
    r.view->series->startPriceInTicks = 100;
    ASSERT_TRUE(r.view->series->buildRows(true));
    // Five seconds are far beyond the half-second limit, so only the position being off screen can
    // hold the redraw back.
    r.time += 5;
    const double before = r.trading().lastUpdate;
    r.centre->post(Notification(SessionNotification::profitsUpdated()));
    EXPECT_DOUBLE_EQ(r.trading().lastUpdate, before);
}

} // namespace
} // namespace quantelo
