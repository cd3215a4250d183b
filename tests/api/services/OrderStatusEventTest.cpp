/*
 * Feeds orders in different execution states to addOrderStatusEvent and checks the log entry and
 * the store notifications that follow. The execution type, the status, the fill amounts and the
 * price together decide the title, the event type, the target of the notification and the rows.
 * Entries land in the shared cache and notification names in the recorder, so the main table
 * resets both before each case. Later tests cover the summary text, the account lookup and the
 * prices told for fills.
 */
#include "EventLogFixture.h"

#include "cache/StoreNotification.h"
#include "trading/Order.h"

#include <functional>

namespace quantelo {
namespace {

using test::dec;

class OrderStatusEventTest : public test::EventLogFixture {
protected:
    // Execution type and status are separate arguments because some entries depend on their
    // combination. The baseline is a sell of 3 lots, which is 30 units at a lot size of 10. The
    // position id and the open flag keep their defaults unless a case sets them.
    static Order makeOrder(OrderType type, OrderStatus executionType, OrderStatus status) {
        Order order;
        order.setSymbol(makeSymbol());
        order.account = makeAccount();
        order.accountID = 3;
        order.orderType = type;
        order.operationType = MarketOperationType::sell;
        order.setAmount(dec("3"));
        order.setPrice(dec("101.25"));
        order.orderID = 55;
        order.validity = OrderValidity::gtc;
        order.executionType = executionType;
        order.status = status;
        return order;
    }
};

TEST_F(OrderStatusEventTest, EntriesByExecutionType) {
    struct Case {
        const char* name;
        // Replaces the whole order instead of editing a shared one, so nothing carries over from
        // an earlier case.
        std::function<void(Order&)> adjust;
        Decimal previousAmount;
        std::string title;
        EventType type;
        // Decides which notification names are expected: with a pop-up the user notification
        // follows the update, without one the update stands alone.
        bool popUp;
        bool dealTicket;
        NotificationAction action;
        std::optional<std::string> content;
        // Lines that must be there, by key, with their values in order.
        std::vector<std::pair<std::string, std::vector<std::string>>> lines;
    };
    // In the lines column an empty value list means that the row must be absent, while an empty
    // column checks no rows at all. The first case, for example, requires that a new market order
    // has no event_Price row although its price is 101.25.
    const std::vector<Case> cases = {
        {"new market order: no price line, no pop-up",
         [](Order& o) { o = makeOrder(OrderType::market, OrderStatus::new_, OrderStatus::new_); },
         dec("0"),
         "Created [general.or_type_market]",
         EventType::create,
         false,
         true,
         NotificationAction::workingOrders,
         std::nullopt,
         {{"event_Price", {}}, {"event_Quantity", {"30"}}}},
        {"accepted limit order",
         [](Order& o) { o = makeOrder(OrderType::limit, OrderStatus::accepted, OrderStatus::accepted); },
         dec("0"),
         "Accepted [general.or_type_limit]",
         EventType::accepted,
         true,
         false,
         NotificationAction::workingOrders,
         std::nullopt,
         {{"event_Price", {"101.25"}}}},
        {"accepted order of a position",
         [](Order& o) {
             o = makeOrder(OrderType::limit, OrderStatus::accepted, OrderStatus::accepted);
             // A position id of 0 still ties the order to a position: the action changes from
             // workingOrders to positions compared with the case above. The id itself is not
             // shown, so the event_PositionID row stays absent.
             o.positionID = 0;
         },
         dec("0"),
         "Accepted [general.or_type_limit]",
         EventType::accepted,
         true,
         false,
         NotificationAction::positions,
         std::nullopt,
         {{"event_PositionID", {}}}},
        {"fill of an opening order",
         [](Order& o) {
             o = makeOrder(OrderType::stop, OrderStatus::filled, OrderStatus::filled);
             // The quantity row tells the latest fill, not the running total: the last amount of 1
             // lot gives 10 units, although 3 lots are filled in all.
             o.setLastAmount(dec("1"));
             o.setFilledAmount(dec("3"));
         },
         dec("3"),
         "Filled [general.or_type_stop]",
         EventType::filled,
         true,
         true,
         NotificationAction::positions,
         "Position opened",
         {{"event_Quantity", {"10"}}, {"event_Price", {"101.25"}}}},
        {"fill of a closing order",
         [](Order& o) {
             o = makeOrder(OrderType::market, OrderStatus::filled, OrderStatus::filled);
             // This flag turns the content from "Position opened" into "Position closed". No last
             // amount is set here, and the quantity row shows 30 units, the 3 lots filled.
             o.isOpen = false;
             o.positionID = 9;
             o.setFilledAmount(dec("3"));
         },
         dec("3"),
         "Filled [general.or_type_market]",
         EventType::filled,
         true,
         true,
         NotificationAction::positions,
         "Position closed",
         {{"event_Quantity", {"30"}}, {"event_PositionID", {"9"}}, {"event_Bound_To", {}}}},
        {"partial reject",
         [](Order& o) {
             // A filled execution type with a cancelled status is what makes a partial reject. The
             // entry then replaces the usual quantity row with two others: the filled 1 lot as 10
             // units and the refused amount as 30.
             o = makeOrder(OrderType::limit, OrderStatus::filled, OrderStatus::cancelled);
             o.setFilledAmount(dec("1"));
         },
         dec("3"),
         "Partly rejected [general.or_type_limit]",
         EventType::remove,
         true,
         true,
         NotificationAction::orderHistory_filledOrders,
         std::nullopt,
         {{"Filled quantity", {"10"}}, {"event_refused_amount", {"30"}}, {"event_Quantity", {}}}},
        {"stop order keeps its price under the stop key",
         [](Order& o) {
             o = makeOrder(OrderType::stop, OrderStatus::replaced, OrderStatus::replaced);
             // With a second price, a stop order gets two rows under the same key, the second
             // price first: 100.50, then 101.25.
             o.setPrice2(dec("100.5"));
         },
         dec("3"),
         "event_order_replaced",
         EventType::modify,
         true,
         true,
         NotificationAction::workingOrders,
         std::nullopt,
         {{"event_Stop_price", {"100.50", "101.25"}}, {"event_Price", {}}}},
        {"rejected",
         [](Order& o) { o = makeOrder(OrderType::limit, OrderStatus::refused, OrderStatus::refused); },
         dec("3"),
         "event_order_rejected",
         EventType::reject,
         true,
         false,
         NotificationAction::eventLog,
         std::nullopt,
         {}},
        {"unknown execution type names the status",
         [](Order& o) { o = makeOrder(OrderType::limit, OrderStatus::pendingNew, OrderStatus::removed); },
         dec("3"),
         "Unknown [removed]",
         EventType::event,
         true,
         false,
         NotificationAction::byDefault,
         std::nullopt,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both stores are shared by all cases. An old entry would break onlyEntry, and old names
        // would break the comparison of notification names.
        cache_->eventItems.set({});
        recorder_.received.clear();
        Order order;
        c.adjust(order);
        box_->addOrderStatusEvent(order, c.previousAmount);
        const auto item = onlyEntry();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->title, c.title);
        EXPECT_EQ(item->eventType, c.type);
        EXPECT_EQ(item->openDealTicket, c.dealTicket);
        EXPECT_EQ(item->notificationAction, c.action);
        EXPECT_EQ(item->eventContent, c.content);
        for (const auto& [key, expected] : c.lines) {
            EXPECT_EQ(values(*item, key), expected) << key;
        }
        const auto expectedNames = c.popUp ? std::vector<std::string>{StoreNotification::eventsUpdated(),
                                                                      StoreNotification::userNotification()}
                                           : std::vector<std::string>{StoreNotification::eventsUpdated()};
        // The order of the names counts too: the list is updated before the user is notified.
        EXPECT_EQ(drainNames(), expectedNames);
        // The pointer form of any_cast gives null when the stored type is not exactly this one, so
        // the next line checks the type and then the pointer inside.
        const auto* copy = std::any_cast<std::shared_ptr<const Order>>(&item->eventObject);
        ASSERT_TRUE(copy && *copy);
        EXPECT_NE(copy->get(), &order) << "the entry keeps its own copy";
        EXPECT_EQ((*copy)->orderID, 55);
    }
}

TEST_F(OrderStatusEventTest, SummaryAndLineOrder) {
    auto order = makeOrder(OrderType::market, OrderStatus::new_, OrderStatus::new_);
    // The product type and the creator are set to bring out their optional rows; both keys appear
    // in the expected list below.
    order.productType = ProductType::intraday;
    order.setCreatedBy("dealer");
    box_->addOrderStatusEvent(order, dec("0"));
    auto item = onlyEntry();
    ASSERT_TRUE(item);
    EXPECT_EQ(keys(*item), (std::vector<std::string>{
                               "event_User", "event_Account", "event_Order_Number", "event_Instrument",
                               "event_Instrument_Type", "common.trading.exchange", "event_Quantity",
                               "event_Created_by", "event_Operation", "Product type", "event_OrderType",
                               "event_TIF", "event_Date_Time", "Event_send_from"}));
    EXPECT_EQ(values(*item, "Product type"), std::vector<std::string>{"symbolInfo.ProductType.intraday"});
    const auto summary = item->informationText.value_or("");
    // A prefix test, since the summary goes on with text that this line does not pin down.
    EXPECT_EQ(summary.rfind("Account: Main; general.marketOperation.sell general.or_type_market ", 0), 0u)
        << summary;
    // 3 lots appear as 30 units, followed by the price. The match stops before the creation time,
    // which changes from run to run.
    EXPECT_NE(summary.find("ACME (NYSE) 30@101.25 \ncreated at "), std::string::npos)
        << "a new market order still shows its price in the summary: " << summary;

    cache_->eventItems.set({});
    auto refused = makeOrder(OrderType::limit, OrderStatus::refused, OrderStatus::refused);
    refused.comment = "too late";
    box_->addOrderStatusEvent(refused, dec("3"));
    item = onlyEntry();
    ASSERT_TRUE(item);
    const auto text = item->informationText.value_or("");
    // The tail is two line breaks, a space and the eight letters and space of the comment: 2 + 1 +
    // 8 = 11 characters. If the summary were shorter, the subtraction would wrap and substr would
    // throw, which also fails the test.
    EXPECT_EQ(text.substr(text.size() - 11), "\n\n too late");
}

TEST_F(OrderStatusEventTest, AccountFromTheCacheAndMissingData) {
    auto order = makeOrder(OrderType::limit, OrderStatus::accepted, OrderStatus::accepted);
    // Without the object, the id 3 is the only way to the account, and the cache does not hold it
    // until the next step.
    order.account = nullptr;
    order.accountID = 3;
    box_->addOrderStatusEvent(order, dec("0"));
    EXPECT_TRUE(list().empty()) << "no account anywhere: no entry";

    cache_->accountsDictionary.setValue(makeAccount(), 3);
    box_->addOrderStatusEvent(order, dec("0"));
    auto item = onlyEntry();
    ASSERT_TRUE(item);
    EXPECT_EQ(values(*item, "event_Account"), std::vector<std::string>{"Main"});
    EXPECT_TRUE(values(*item, "event_User").empty()) << "the login comes only from the order's own account";

    auto noType = makeOrder(OrderType::limit, OrderStatus::accepted, OrderStatus::accepted);
    // An order without an execution type adds nothing, so the count stays at the one entry from
    // before.
    noType.executionType = std::nullopt;
    box_->addOrderStatusEvent(noType, dec("0"));
    EXPECT_EQ(list().size(), 1u);

    auto forex = makeOrder(OrderType::limit, OrderStatus::accepted, OrderStatus::accepted);
    // A forex symbol made this way gives no exchange row; the entry itself is still added and is
    // the last in the list.
    forex.setSymbol(makeSymbol(KXInstrumentType::forex));
    box_->addOrderStatusEvent(forex, dec("0"));
    EXPECT_TRUE(values(*list().back(), "common.trading.exchange").empty());
}

// A fill's summary tells that fill: its own quantity at its own price, not
// the price the order was sent at; an order sent without a price (a closing
// market order's is 0) tells none, neither in the summary nor in a row.
TEST_F(OrderStatusEventTest, AFillTellsItsOwnPriceAndAnOrderWithoutOneTellsNone) {
    // The price the order was sent at and the price of the last fill are separate columns, because
    // the summary and the price row may tell different ones.
    struct Case {
        const char* name;
        OrderType type;
        OrderStatus status;
        const char* price;
        std::optional<double> lastPrice;
        const char* lastAmount;
        // In units: a lot of the symbol is 10.
        std::string told;
        std::vector<std::string> priceRow;
    };
    const Case cases[] = {
        {"a part fill",
         OrderType::market,
         OrderStatus::partFilled,
         "101.25",
         100.5,
         "1",
         " 10@100.50 \n",
         {"101.25"}},
        {"the last fill",
         OrderType::market,
         OrderStatus::filled,
         "101.25",
         100.75,
         "2",
         " 20@100.75 \n",
         {"101.25"}},
        {"a fill without its price",
         OrderType::limit,
         OrderStatus::filled,
         "101.25",
         std::nullopt,
         "3",
         " 30@101.25 \n",
         {"101.25"}},
        {"a closing market order",
         OrderType::market,
         OrderStatus::accepted,
         "0",
         std::nullopt,
         "0",
         " 30 \n",
         {}},
        {"a limit order",
         OrderType::limit,
         OrderStatus::accepted,
         "101.25",
         std::nullopt,
         "0",
         " 30@101.25 \n",
         {"101.25"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cache_->eventItems.set({});
        auto order = makeOrder(c.type, c.status, c.status);
        // A price of 0 stands for no price: the summary then has no "@" part and the row is left
        // out.
        order.setPrice(dec(c.price));
        order.lastPrice = c.lastPrice;
        order.setLastAmount(dec(c.lastAmount));
        order.setFilledAmount(dec("3"));
        box_->addOrderStatusEvent(order, dec("3"));
        const auto item = onlyEntry();
        ASSERT_TRUE(item);
        const auto summary = item->informationText.value_or("");
        // The expected piece runs from the space after the symbol to the line break, so " 30 \n"
        // cannot match a summary that still names a price.
        EXPECT_NE(summary.find("ACME (NYSE)" + c.told), std::string::npos) << summary;
        EXPECT_EQ(values(*item, "event_Price"), c.priceRow);
    }
}

} // namespace
} // namespace quantelo
