/*
 * Covers the log entries for positions, both for requests the user sends and for the answers to
 * them. The tests build a position, attach protective orders or a product type where needed, and
 * pass it with an action to one of the two add methods. The action decides whether there is an
 * entry at all, which rows it has and whether a pop-up follows. Most tests let entries pile up in
 * the cache and read the newest one from the back of the list.
 */
#include "EventLogFixture.h"

#include "cache/StoreNotification.h"
#include "trading/Order.h"
#include "trading/Position.h"

namespace quantelo {
namespace {

using test::dec;

class PositionEventTest : public test::EventLogFixture {
protected:
    // 2.5 lots come out as 25 units in the quantity row, and the leverage is set so that its row
    // appears. No product type is set, so tests that need one add it.
    static Position makePosition() {
        Position position;
        position.setSymbol(makeSymbol());
        position.account = makeAccount();
        position.accountID = 3;
        position.positionID = 42;
        position.operationType = MarketOperationType::buy;
        position.setAmount(dec("2.5"));
        position.setPrice(dec("101.25"));
        position.leverageShort = 5;
        return position;
    }

    // The second price is optional and matters for stop-limit orders, where it is the stop part
    // and the first price is the limit.
    static Order protectiveOrder(OrderType type, const char* price, std::optional<const char*> price2 = {}) {
        Order order;
        order.orderType = type;
        order.isOpen = false;
        order.setPrice(dec(price));
        if (price2) {
            order.setPrice2(dec(*price2));
        }
        return order;
    }
};

TEST_F(PositionEventTest, RequestLayouts) {
    auto position = makePosition();
    // The two prices differ so that a mix-up would show: 99.75 must appear as the stop loss and
    // 99.50 as its limit.
    position.setStopLossOrder(protectiveOrder(OrderType::stopLimit, "99.5", "99.75"));
    position.setTakeProfitOrder(protectiveOrder(OrderType::limit, "110"));

    const std::vector<std::string> closeKeys = {
        "event_Account",  "event_Instrument",     "event_Instrument_Type", "common.trading.exchange",
        "event_Quantity", "event_PositionID",     "event_Operation",       "symbolInfo.Margin.Leverage",
        "event_SL_price", "event_SL_Limit_price", "event_TP_price",        "event_Date_Time",
        "Event_send_from"};
    auto withPrice = closeKeys;
    // Index 7 is the place right after event_Operation and before the leverage row. Close and
    // reverse requests have no price row; the other three actions in the table do.
    withPrice.insert(withPrice.begin() + 7, "event_Price");

    struct Case {
        PositionAction action;
        std::string title;
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases = {
        {PositionAction::close, "event_position_close_request", closeKeys},
        {PositionAction::reverse, "event_position_reverse_request", closeKeys},
        {PositionAction::modify, "event_position_modify_request", withPrice},
        {PositionAction::exercise, "event_position_exercise_request", withPrice},
        {PositionAction::cancelExercise, "event_position_cancel_exercise_request", withPrice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        cache_->eventItems.set({});
        box_->addPositionRequestEvent(position, c.action);
        const auto item = onlyEntry();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->title, c.title);
        EXPECT_EQ(item->eventType, EventType::request);
        EXPECT_EQ(keys(*item), c.keys);
        EXPECT_EQ(values(*item, "event_SL_price"), std::vector<std::string>{"99.75"}) << "the stop part";
        EXPECT_EQ(values(*item, "event_SL_Limit_price"), std::vector<std::string>{"99.50"});
        EXPECT_EQ(values(*item, "event_TP_price"), std::vector<std::string>{"110.00"});
        EXPECT_EQ(values(*item, "event_Quantity"), std::vector<std::string>{"25"});
    }
    // The names add up over the loop, so five cases must leave exactly five; a pop-up would add a
    // further name.
    EXPECT_EQ(drainNames().size(), cases.size()) << "requests are never pop-ups";
}

TEST_F(PositionEventTest, TrailingStopLoss) {
    auto position = makePosition();
    auto trailing = protectiveOrder(OrderType::trailingStop, "98.5");
    trailing.trailingOffset = dec("15");
    position.setStopLossOrder(trailing);
    // Differs from the order's own price of 98.5, so the checks below can tell which of the two
    // was shown.
    position.slTrailingPrice = dec("98.75");

    box_->addPositionRequestEvent(position, PositionAction::close);
    // A close shows the price of the trailing order, not the separate trailing price.
    EXPECT_EQ(values(*list().back(), "event_TR_SL_price"), std::vector<std::string>{"98.50"});

    box_->addPositionRequestEvent(position, PositionAction::modify);
    // On a modify the offset row takes the place of the price row as long as the rules do not
    // allow trailing by price.
    EXPECT_TRUE(values(*list().back(), "event_TR_SL_price").empty());
    EXPECT_EQ(values(*list().back(), "event_SL_trailing_offset").size(), 1u);

    rules_.allowTrailingStopByPrice = true;
    box_->addPositionRequestEvent(position, PositionAction::modify);
    // With the rule on, a modify shows the price again, this time the position's trailing price of
    // 98.75.
    EXPECT_EQ(values(*list().back(), "event_TR_SL_price"), std::vector<std::string>{"98.75"});
    EXPECT_TRUE(values(*list().back(), "event_SL_Limit_price").empty());
}

TEST_F(PositionEventTest, ProductTypeRequest) {
    auto position = makePosition();
    position.productType = ProductType::intraday;
    box_->addPositionRequestEvent(position, PositionAction::productTypeRequest);
    EXPECT_EQ(keys(*list().back()),
              (std::vector<std::string>{"event_User", "event_Account", "event_PositionID", "event_Instrument",
                                        "event_Quantity", "Event_targetProductType", "event_Date_Time"}))
        << "without a stored position there is no initial type";

    auto stored = std::make_shared<Position>(makePosition());
    stored->productType = ProductType::general;
    // Stored under 42, the id that makePosition gives, so the request can find the current state
    // of the same position.
    cache_->allPositionDictionary.setValue(stored, 42);
    box_->addPositionRequestEvent(position, PositionAction::productTypeRequest);
    // The initial type comes from the stored position and the target type from the one passed in.
    EXPECT_EQ(values(*list().back(), "Event_initialProductType"),
              std::vector<std::string>{"symbolInfo.ProductType.general"});
    EXPECT_EQ(values(*list().back(), "Event_targetProductType"),
              std::vector<std::string>{"symbolInfo.ProductType.intraday"});
}

TEST_F(PositionEventTest, ActionsWithoutEntries) {
    const auto position = makePosition();
    // These two actions are answers, so as requests they add nothing.
    for (auto action : {PositionAction::productTypeModified, PositionAction::productTypeReject}) {
        box_->addPositionRequestEvent(position, action);
    }
    // The reverse holds here: as answers these actions leave no entry. Exercise is left out of the
    // list because its answer does make one, as the Answers test shows.
    for (auto action : {PositionAction::modify, PositionAction::close, PositionAction::reverse,
                        PositionAction::cancelExercise, PositionAction::productTypeRequest}) {
        box_->addPositionAnswerEvent(position, action);
    }
    EXPECT_TRUE(list().empty());

    auto unknownSymbol = makePosition();
    unknownSymbol.setSymbol(nullptr);
    unknownSymbol.symbolID = SymbolID(8, 1);
    // A close request normally gives an entry, so the empty list comes from the symbol, which is
    // given by id alone and not found.
    box_->addPositionRequestEvent(unknownSymbol, PositionAction::close);
    EXPECT_TRUE(list().empty());
}

TEST_F(PositionEventTest, Answers) {
    auto position = makePosition();
    // The modified amount takes precedence over the position's own: the row shows 15 units for 1.5
    // lots, not 25 for 2.5.
    position.modifiedAmount = 1.5;
    position.productType = ProductType::delivery;
    box_->addPositionAnswerEvent(position, PositionAction::productTypeModified);
    auto item = list().back();
    EXPECT_EQ(item->title, "event_productType_modified");
    EXPECT_EQ(keys(*item),
              (std::vector<std::string>{"event_User", "event_Account", "event_PositionID", "event_Instrument",
                                        "event_Quantity", "Product type", "symbolInfo.Margin.Leverage"}));
    EXPECT_EQ(values(*item, "event_Quantity"), std::vector<std::string>{"15"});
    // A product type change updates the list without a pop-up, unlike the exercise answer below.
    EXPECT_EQ(drainNames(), std::vector<std::string>{StoreNotification::eventsUpdated()});

    // Drops the name from the first answer, so the next comparison sees the exercise answer alone.
    recorder_.received.clear();
    box_->addPositionAnswerEvent(position, PositionAction::exercise);
    item = list().back();
    EXPECT_EQ(item->eventType, EventType::exercise);
    // An exercise answer has no rows at all, not an empty list of them.
    EXPECT_FALSE(item->rows);
    EXPECT_EQ(drainNames(), (std::vector<std::string>{StoreNotification::eventsUpdated(),
                                                      StoreNotification::userNotification()}));
}

} // namespace
} // namespace quantelo
