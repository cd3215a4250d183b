/*
 * Exercises a position together with its protective orders. Setting a stop-loss order writes its
 * prices, type, trigger and id into the position's fields, and rebuildSlTpOrders goes the other
 * way, making orders from the fields and writing the results back. Many cases start from
 * buyPosition(), a buy of 2 at 100.00 with a tick of 0.01, so a distance of 1.00 reads as 100
 * ticks. The rest covers defaults, super positions, copies, the price a position closes at and the
 * distances to its stop.
 */
#include "trading/Position.h"

#include "TradingFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace quantelo {
namespace {

using testing_trading::acmeSymbol;
using testing_trading::dec;
using testing_trading::makeSymbol;
using testing_trading::pricedForRisk;
using testing_trading::quoteOf;
using testing_trading::routeAllowing;

TEST(PositionTest, FreshPositionHasItsInitialValues) {
    const Position position;
    EXPECT_EQ(position.currentPrice, -1);
    // netPnL is an optional that starts out holding not-a-number, so its presence does not tell
    // whether a figure has arrived. The check needs isnan, since NaN compares unequal even to
    // itself.
    ASSERT_TRUE(position.netPnL);
    EXPECT_TRUE(std::isnan(*position.netPnL));
    EXPECT_TRUE(std::isnan(position.commission));
    EXPECT_TRUE(std::isnan(position.swap));
    EXPECT_EQ(position.positionID, 0);
    EXPECT_TRUE(position.subPositions.empty());
    EXPECT_EQ(position.stopLossOffsetTicks(), Decimal::zero()) << "a position without stop-loss order: zero";
    EXPECT_EQ(position.takeProfitOffsetTicks(), Decimal::zero());
}

TEST(PositionTest, IsSuperPositionWithoutOrWithItsOwnSuperID) {
    Position position;
    position.positionID = 5;
    EXPECT_TRUE(position.isSuperPosition());
    // A position may name itself as its super position and still count as one; it takes another
    // position's id, 6 against 5, to change the answer.
    position.superPositionID = 5;
    EXPECT_TRUE(position.isSuperPosition());
    position.superPositionID = 6;
    EXPECT_FALSE(position.isSuperPosition());
}

TEST(PositionTest, SettingTheStopLossOrderWritesTheStopLossFields) {
    Position position;
    Order stopLimit;
    stopLimit.orderType = OrderType::stopLimit;
    stopLimit.orderID = 71;
    stopLimit.slTpTrigger = SLTPTriggerType::bid;
    // In a stop-limit order the first price is the limit and the second the trigger, so they cross
    // over on the way into the fields: price2 99.50 becomes stopLossPrice and price 99.40 becomes
    // slLimitPrice.
    stopLimit.setPrice(dec("99.40"));
    stopLimit.setPrice2(dec("99.50"));
    position.setStopLossOrder(stopLimit);
    EXPECT_EQ(position.stopLossPrice, dec("99.50")) << "the trigger";
    EXPECT_EQ(position.slLimitPrice, dec("99.40"));
    EXPECT_EQ(position.slPriceDouble, 99.5);
    EXPECT_EQ(position.slLimitPriceDouble, 99.4);
    EXPECT_EQ(position.slPriceType, PriceType::price);
    EXPECT_EQ(position.stopLossOrderID, 71);
    EXPECT_EQ(position.slTrigger, SLTPTriggerType::bid);

    // Replaces the stop-limit on the same position, so what the new order lacks must be cleared: a
    // limit price of 99.40 left over from before would describe an order that is gone.
    Order trailing;
    trailing.orderType = OrderType::trailingStop;
    trailing.orderID = 72;
    trailing.trailingOffset = dec("20");
    trailing.setPrice(dec("98"));
    position.setStopLossOrder(trailing);
    EXPECT_EQ(position.slPriceType, PriceType::trailingOffset);
    EXPECT_EQ(position.slTrailingOffset, dec("20"));
    EXPECT_FALSE(position.slLimitPrice);
    EXPECT_EQ(position.stopLossPriceValue(), dec("98")) << "the trailing stop-loss is the order's price";

    // Removing the order resets the fields as well, each to its own mark for nothing: -1 for the
    // id, null for the price type, noValue for the trigger and an empty optional for the price.
    position.setStopLossOrder(std::nullopt);
    EXPECT_EQ(position.stopLossOrderID, -1);
    EXPECT_FALSE(position.stopLossPrice);
    EXPECT_EQ(position.slPriceType, PriceType::null);
    EXPECT_EQ(position.slTrigger, SLTPTriggerType::noValue);
    EXPECT_FALSE(position.stopLossPriceValue());
}

// A buy of 2 at 100.00 on a route that allows stop orders for day or gtc. It has the ids of its
// protective orders but not yet the orders themselves, which each test makes or rebuilds as it
// needs.
Position buyPosition() {
    Position position;
    position.setSymbol(acmeSymbol()
                           .route(routeAllowing(OrderType::stop, {OrderValidity::day, OrderValidity::gtc}))
                           .shared());
    position.positionID = 808;
    position.accountID = 31;
    position.operationType = MarketOperationType::buy;
    position.productType = ProductType::intraday;
    position.setAmount(dec("2"));
    position.setPrice(dec("100.00"));
    position.stopLossOrderID = 91;
    position.takeProfitOrderID = 92;
    return position;
}

TEST(PositionTest, ProtectiveOrderClosesThePosition) {
    // The order made takes quantity, account, product and symbol from the position but the
    // opposite side, and is marked as closing by isOpen being false together with the position's
    // id.
    const Position position = buyPosition();
    const Order stop = position.makeSlTpOrder(OrderType::stop, dec("99"), std::nullopt, SLTPTriggerType::ask);
    EXPECT_EQ(stop.operationType, MarketOperationType::sell);
    EXPECT_FALSE(stop.isOpen);
    EXPECT_EQ(stop.positionID, 808);
    EXPECT_EQ(stop.accountID, 31);
    EXPECT_EQ(stop.productType, ProductType::intraday);
    EXPECT_EQ(stop.amount(), dec("2"));
    EXPECT_EQ(stop.symbolID, position.symbolID);
    EXPECT_EQ(stop.price(), dec("99"));
    EXPECT_EQ(stop.orderID, 91);
    EXPECT_EQ(stop.slTpTrigger, SLTPTriggerType::ask);

    // The order type selects the id to reuse: a limit is the take-profit, 92, while the stop above
    // and the trailing stop below carry the stop-loss id, 91.
    const Order limit =
        position.makeSlTpOrder(OrderType::limit, dec("103"), std::nullopt, SLTPTriggerType::bid);
    EXPECT_EQ(limit.orderID, 92);
    // For a stop-limit the price argument is the trigger and lands in price2; the limit is the
    // next argument, absent here.
    const Order stopLimit = position.makeSlTpOrder(OrderType::stopLimit, dec("99"), std::nullopt, {});
    EXPECT_EQ(stopLimit.price(), Decimal::zero()) << "no limit price: zero";
    EXPECT_EQ(stopLimit.price2(), dec("99"));
    // For a trailing stop the same argument is the offset in ticks, 15, and the stop price comes
    // separately as the last argument.
    const Order trailing =
        position.makeSlTpOrder(OrderType::trailingStop, dec("15"), std::nullopt, {}, dec("98.5"));
    EXPECT_EQ(trailing.trailingOffset, dec("15"));
    EXPECT_EQ(trailing.trailingStopPrice(), dec("98.5"));
    EXPECT_EQ(trailing.orderID, 91);

    Position sell = buyPosition();
    sell.operationType = MarketOperationType::sell;
    EXPECT_EQ(sell.makeSlTpOrder(OrderType::stop, dec("101"), std::nullopt, {}).operationType,
              MarketOperationType::buy);
}

TEST(PositionTest, ProtectiveOrderValidityFollowsTheRoute) {
    using V = OrderValidity;
    struct Case {
        std::vector<V> allowed;
        V expected;
    };
    // The rows together fix one order of preference: gtc, then gtd, then day, then whatever the
    // route lists first. An empty list gives day.
    const Case cases[] = {
        {{V::day, V::gtc}, V::gtc},         // gtc over day
        {{V::gtd}, V::gtd},                 // the only one
        {{}, V::day},                       // none allowed
        {{V::ioc}, V::ioc},                 // the only one, whatever it is
        {{V::day, V::gtd}, V::gtd},         // gtd over day
        {{V::ioc, V::fok}, V::ioc},         // none preferred: the first
        {{V::fok, V::day, V::ioc}, V::day}, //
        {{V::gtd, V::gtc, V::day}, V::gtc}, // preference, not route order
    };
    for (const auto& c : cases) {
        Position position = buyPosition();
        position.setSymbol(acmeSymbol().route(routeAllowing(OrderType::stop, c.allowed)).shared());
        // Taken before the call, so the expiry cannot be less than 365 days (31,536,000 seconds)
        // after it; the 60 seconds allowed on top absorb a slow run.
        const auto before = dateNow();
        const Order order = position.makeSlTpOrder(OrderType::stop, dec("99"), std::nullopt, {});
        EXPECT_EQ(order.validity, c.expected);
        if (c.expected == V::gtd) {
            ASSERT_TRUE(order.expireAtDate);
            const auto lifetime = *order.expireAtDate - before;
            EXPECT_GE(lifetime, std::chrono::seconds(31'536'000));
            EXPECT_LT(lifetime, std::chrono::seconds(31'536'000 + 60)) << "365 days from now";
        } else {
            // An expiry date goes with gtd alone; with the other validities it stays empty.
            EXPECT_FALSE(order.expireAtDate);
        }
    }
    // Without a symbol there is no route to ask, and the validity is null, unlike the day that a
    // route allowing nothing gives.
    Position noSymbol = buyPosition();
    noSymbol.setSymbol(nullptr);
    EXPECT_EQ(noSymbol.makeSlTpOrder(OrderType::stop, dec("99"), std::nullopt, {}).validity, V::null);
}

TEST(PositionTest, RebuildMakesOrdersFromTheFields) {
    Position position = buyPosition();
    position.slPriceType = PriceType::price;
    position.stopLossPrice = dec("99");
    // The limit price turns the rebuilt stop-loss into a stop-limit, with 99 as its trigger.
    position.slLimitPrice = dec("98.9");
    position.takeProfitPrice = dec("103");
    position.tpTrigger = SLTPTriggerType::ask;
    position.rebuildSlTpOrders();
    ASSERT_TRUE(position.stopLossOrder());
    EXPECT_EQ(position.stopLossOrder()->orderType, OrderType::stopLimit);
    EXPECT_EQ(position.stopLossOrder()->price2(), dec("99"));
    EXPECT_EQ(position.stopLossPrice, dec("99")) << "written back from the order";
    EXPECT_EQ(position.slLimitPrice, dec("98.9"));
    ASSERT_TRUE(position.takeProfitOrder());
    EXPECT_EQ(position.takeProfitOrder()->orderType, OrderType::limit);
    EXPECT_EQ(position.takeProfitOrder()->price(), dec("103"));
    EXPECT_EQ(position.takeProfitOrderID, 92);
    // The rebuild writes the order's values back over the fields, so the trigger has to pass
    // through the order to survive.
    EXPECT_EQ(position.tpTrigger, SLTPTriggerType::ask);
    // Measured to the limit at 98.9, (100.00 - 98.90) / 0.01 = 110, not to the trigger at 99,
    // which would be 100. stopLossDistanceTicks below takes the trigger instead.
    EXPECT_EQ(position.stopLossOffsetTicks(), dec("110")) << "from the open price to the order's limit price";

    // An empty price field removes the order on the next rebuild, and its id 92 goes with it.
    position.takeProfitPrice.reset();
    position.rebuildSlTpOrders();
    EXPECT_FALSE(position.takeProfitOrder());
    EXPECT_EQ(position.takeProfitOrderID, -1);

    Position trailing = buyPosition();
    trailing.slPriceType = PriceType::trailingOffset;
    trailing.slTrailingOffset = dec("25");
    trailing.rebuildSlTpOrders();
    ASSERT_TRUE(trailing.stopLossOrder());
    EXPECT_EQ(trailing.stopLossOrder()->orderType, OrderType::trailingStop);
    EXPECT_EQ(trailing.stopLossOrder()->trailingOffset, dec("25"));

    Position noOffset = buyPosition();
    noOffset.setTakeProfitOrder(noOffset.makeSlTpOrder(OrderType::limit, dec("105"), std::nullopt, {}));
    noOffset.slPriceType = PriceType::trailingOffset;
    noOffset.stopLossPrice = dec("97");
    // With this field empty, a rebuild would drop the take-profit order, as above. It stays
    // because a trailing type without slTrailingOffset stops the rebuild for both orders; the
    // stopLossPrice of 97 does not stand in for the offset.
    noOffset.takeProfitPrice.reset();
    noOffset.rebuildSlTpOrders();
    EXPECT_TRUE(noOffset.takeProfitOrder()) << "a trailing stop without offset changes neither order";
}

TEST(PositionTest, CopyKeepsFiguresAndOwnsItsOrders) {
    Position original = buyPosition();
    original.commission = -1.5;
    original.openPrice = 100;
    original.currentPrice = 101;
    original.superPositionID = 800;
    original.setStopLossOrder(original.makeSlTpOrder(OrderType::stop, dec("99"), std::nullopt, {}));
    original.setTakeProfitOrder(original.makeSlTpOrder(OrderType::limit, dec("103"), std::nullopt, {}));

    Position copy = Position::initCopy(original);
    EXPECT_EQ(copy.positionID, 808);
    EXPECT_EQ(copy.commission, -1.5);
    EXPECT_EQ(copy.superPositionID, 800);
    EXPECT_EQ(copy.openPrice, 0) << "the open price starts anew";
    EXPECT_EQ(copy.currentPrice, -1);
    EXPECT_EQ(copy.amountDouble(), 2.0) << "the twins come with the copy";
    ASSERT_TRUE(copy.stopLossOrder());
    EXPECT_EQ(copy.stopLossOrder()->price(), dec("99"));

    // Editing the copy's protective orders leaves the original's alone.
    Order movedStop = Order::initCopy(*copy.stopLossOrder());
    movedStop.setPrice(dec("98"));
    copy.setStopLossOrder(movedStop);
    copy.setTakeProfitOrder(std::nullopt);
    EXPECT_EQ(original.stopLossOrder()->price(), dec("99"));
    EXPECT_EQ(original.stopLossPrice, dec("99"));
    ASSERT_TRUE(original.takeProfitOrder());
    EXPECT_EQ(original.takeProfitOrderID, 92);
    // 100.00 to 98 is 200 ticks although the copy's openPrice is 0: the distance starts from the
    // price given to setPrice, which the copy keeps.
    EXPECT_EQ(copy.stopLossOffsetTicks(), dec("200"));
    EXPECT_EQ(original.stopLossOffsetTicks(), dec("100"));
}

TEST(PositionTest, ClosePriceTakesTheSideTheInstrumentIsPricedBy) {
    struct Case {
        const char* name;
        std::optional<PriceForRiskType> priceType;
        MarketOperationType side;
        std::optional<double> bid;
        double expected;
    };
    const Case cases[] = {
        {"a buy closes at the bid", PriceForRiskType::latestBidAsk, MarketOperationType::buy, 99.5, 99.5},
        {"a sell closes at the ask", PriceForRiskType::latestBidAsk, MarketOperationType::sell, 99.5, 100.5},
        {"no bid: the last price", PriceForRiskType::latestBidAsk, MarketOperationType::buy, std::nullopt,
         100.1},
        {"priced by trades", PriceForRiskType::latestTrade, MarketOperationType::buy, 99.5, 100.1},
        {"by bid, ask and trade outside the main period", PriceForRiskType::latestBidAskTrade,
         MarketOperationType::buy, 99.5, 100.1},
        {"no price type", std::nullopt, MarketOperationType::buy, 99.5, 100.1},
    };
    for (const auto& c : cases) {
        // Ask 100.5, bid 99.5 and last 100.1 all differ, so each result shows which of them was
        // taken. The row without a bid gives the last price and not the ask.
        const auto symbol = acmeSymbol()
                                .quote(quoteOf(100.5, c.bid, 100.1))
                                .with([&](SymbolInfo::Fields& fields) { pricedForRisk(fields, c.priceType); })
                                .shared();
        EXPECT_EQ(Position::closePriceInfo(*symbol, nullptr, c.side).price, c.expected) << c.name;
    }
    // Not-a-number marks a missing close price, so callers have to test it with isnan before
    // calculating with it.
    EXPECT_TRUE(std::isnan(Position().currentClosePrice().price)) << "no symbol";
}

TEST(PositionTest, StopDistancesInTicks) {
    Position position = buyPosition();
    position.setSymbol(makeSymbol(0.01, quoteOf(100.60, 100.50)));
    position.account = std::make_shared<Account>();
    EXPECT_EQ(position.stopLossDistanceTicks(true), Decimal::zero()) << "no stop-loss order";
    Order stop = position.makeSlTpOrder(OrderType::stop, dec("99.80"), std::nullopt, {});
    // Has no effect on the distances while there is a price to measure from; it is there for the
    // check without a market at the end.
    stop.trailingOffset = dec("33");
    position.setStopLossOrder(stop);
    // True measures from the open price, 100.00 - 99.80 = 20 ticks, and false from the side a buy
    // closes at, 100.50 - 99.80 = 70.
    EXPECT_EQ(position.stopLossDistanceTicks(true), dec("20")) << "from the open price 100.00";
    EXPECT_EQ(position.stopLossDistanceTicks(false), dec("70")) << "from the bid 100.50";
    EXPECT_EQ(position.ticksFromOpenPrice(dec("100.25")), dec("25"));

    Order stopLimit = position.makeSlTpOrder(OrderType::stopLimit, dec("99.70"), dec("99.60"), {});
    position.setStopLossOrder(stopLimit);
    // 100.00 to the trigger at 99.70 is 30 ticks; the limit at 99.60 would give 40.
    EXPECT_EQ(position.stopLossDistanceTicks(true), dec("30")) << "a pending stop-limit: its trigger";

    // Neither ask nor bid is quoted now. The 33 matches neither of the earlier distances, 20 and
    // 70, so it can be told apart as the offset.
    position.setSymbol(makeSymbol(0.01, quoteOf(std::nullopt, std::nullopt)));
    position.setStopLossOrder(stop);
    EXPECT_EQ(position.stopLossDistanceTicks(false), dec("33")) << "no market: the trailing offset";
}

} // namespace
} // namespace quantelo
