/*
 * Builds orders, passes them with an action to addOrderRequestEvent, and checks the event-log
 * entry that comes out. The tests start from makeOrder, change the fields they are about, and read
 * entries back from the shared cache through the fixture's helpers. Layout tests compare the
 * complete ordered list of row keys, while value tests look rows up by key, where a repeated key
 * gives several values. Entries pile up in the cache within a test, so a test that wants a single
 * entry must clear the list between calls.
 */
#include "EventLogFixture.h"

#include "trading/Order.h"

namespace quantelo {
namespace {

using test::dec;

class OrderRequestEventTest : public test::EventLogFixture {
protected:
    // The baseline is a buy of 2.5 lots at 101.25. The account is set both as an object and as an
    // id, so a test can remove the object and still leave the id for a cache lookup.
    Order makeOrder(OrderType type) const {
        Order order;
        order.setSymbol(makeSymbol());
        order.account = makeAccount();
        order.accountID = 3;
        order.orderType = type;
        order.operationType = MarketOperationType::buy;
        order.setAmount(dec("2.5"));
        order.setPrice(dec("101.25"));
        order.orderID = 55;
        order.validity = OrderValidity::day;
        order.clientPanelID = KXPanelId::desktop_Other;
        return order;
    }
};

// These rows open the layout of each order type in the table below. They assume an instrument with
// an exchange and an order number other than 0; OptionalLines spells out its whole list because it
// has neither.
const std::vector<std::string> kHead = {"event_Account",         "event_Instrument",
                                        "event_Instrument_Type", "common.trading.exchange",
                                        "event_Quantity",        "event_Order_Number"};

// Takes a copy of the shared head, so one case cannot change the keys another case expects.
std::vector<std::string> withHead(std::vector<std::string> tail) {
    auto all = kHead;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
}

TEST_F(OrderRequestEventTest, LayoutsByOrderType) {
    struct Case {
        const char* name;
        OrderType type;
        OrderAction action;
        std::vector<std::string> keys;
    };
    // The price rows are what sets the layouts apart. A stop order puts its single price under
    // event_Stop_price, a stop-limit order has a stop and a price row, and a market order has
    // neither although makeOrder gives it a price.
    const std::vector<Case> cases = {
        {"limit", OrderType::limit, OrderAction::entry,
         withHead({"event_Operation", "event_OrderType", "event_Price", "event_TIF", "event_Date_Time",
                   "Event_send_from"})},
        {"market has no price", OrderType::market, OrderAction::entry,
         withHead({"event_Operation", "event_OrderType", "event_TIF", "event_Date_Time", "Event_send_from"})},
        {"stop price under the stop key", OrderType::stop, OrderAction::modify,
         withHead({"event_Operation", "event_OrderType", "event_Stop_price", "event_TIF", "event_Date_Time",
                   "Event_send_from"})},
        {"stop-limit shows both prices", OrderType::stopLimit, OrderAction::entry,
         withHead({"event_Operation", "event_OrderType", "event_Stop_price", "event_Price", "event_TIF",
                   "event_Date_Time", "Event_send_from"})},
        {"trailing stop", OrderType::trailingStop, OrderAction::cancel,
         withHead({"event_Operation", "event_OrderType", "event_Stop_price", "event_TIF", "event_Date_Time",
                   "Event_send_from"})},
        {"one cancels other", OrderType::OCO, OrderAction::entry,
         withHead({"event_OrderType", "event_Price", "Side 1", "event_Stop_price", "event_Limit_price",
                   "Side 2", "event_Stop_price", "event_TIF", "event_Date_Time", "Event_send_from"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // onlyEntry needs exactly one entry, so the one from the previous case has to go first.
        cache_->eventItems.set({});
        auto order = makeOrder(c.type);
        order.setPrice2(dec("100.5"));
        order.setOCOStopLimitPrice(dec("100.25"));
        // For the OCO case the offset adds a second event_Stop_price row.
        // OneCancelsOtherShowsBothLegs sets no offset and finds just one.
        if (c.type == OrderType::trailingStop || c.type == OrderType::OCO) {
            order.trailingOffset = dec("12");
        }
        // The second price stays on the two types that use it. The others are left with the plain
        // price, so their single price row can't come from the second one.
        if (c.type != OrderType::stopLimit && c.type != OrderType::OCO) {
            order.setPrice2(std::nullopt);
        }
        box_->addOrderRequestEvent(order, c.action);
        const auto item = onlyEntry();
        ASSERT_TRUE(item);
        EXPECT_EQ(keys(*item), c.keys);
        EXPECT_EQ(item->eventType, EventType::request);
        // A request has no separate summary text; the title serves for both.
        EXPECT_EQ(item->informationText, item->title);
    }
    // The names are not cleared inside the loop, so six cases must leave six names in total. A
    // pop-up in any case would add one more and break the count.
    EXPECT_EQ(drainNames().size(), cases.size()) << "only EVENTS_UPDATED, never a pop-up";
}

TEST_F(OrderRequestEventTest, TitlesAndValues) {
    auto order = makeOrder(OrderType::stopLimit);
    order.setPrice2(dec("100.5"));
    box_->addOrderRequestEvent(order, OrderAction::modify);
    const auto item = onlyEntry();
    ASSERT_TRUE(item);
    // The verb comes from the action, here modify, and the bracketed part from the order type.
    EXPECT_EQ(item->title, "Replacing [general.or_type_stoplimit]");
    // For a stop-limit order the second price (100.5) is the stop and the main price (101.25) is
    // the limit. Both are shown with two decimals.
    EXPECT_EQ(values(*item, "event_Stop_price"), std::vector<std::string>{"100.50"});
    EXPECT_EQ(values(*item, "event_Price"), std::vector<std::string>{"101.25"});
    // 2.5 lots with a lot size of 10 make 25 units.
    EXPECT_EQ(values(*item, "event_Quantity"), std::vector<std::string>{"25"}) << "units: lots x lot size";
    EXPECT_EQ(values(*item, "event_Order_Number"), std::vector<std::string>{"55"});
    EXPECT_EQ(values(*item, "common.trading.exchange"), std::vector<std::string>{"NYSE"});
}

// The same stop row has three possible sources: the order's price on a cancel, the offset on a
// modify, and the trailing stop price on a modify once the rules allow trailing by price.
TEST_F(OrderRequestEventTest, TrailingStopCancelShowsThePriceModifyTheOffset) {
    auto order = makeOrder(OrderType::trailingStop);
    order.trailingOffset = dec("12");
    box_->addOrderRequestEvent(order, OrderAction::cancel);
    box_->addOrderRequestEvent(order, OrderAction::modify);
    const auto items = list();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(values(*items[0], "event_Stop_price"), std::vector<std::string>{"101.25"});
    const auto modified = values(*items[1], "event_Stop_price");
    ASSERT_EQ(modified.size(), 1u);
    // rfind with position 0 is a prefix test. The row must start with the offset and carry the
    // offset label, while the text between them is left open.
    EXPECT_EQ(modified[0].rfind("12", 0), 0u) << modified[0];
    EXPECT_NE(modified[0].find(" (event_offset)"), std::string::npos) << modified[0];

    // The order still has its offset of 12 here, so the result shows that the rule makes the price
    // win over the offset.
    rules_.allowTrailingStopByPrice = true;
    order.setTrailingStopPrice(dec("99.75"));
    box_->addOrderRequestEvent(order, OrderAction::modify);
    EXPECT_EQ(values(*list().back(), "event_Stop_price"), std::vector<std::string>{"99.75"});
}

TEST_F(OrderRequestEventTest, OneCancelsOtherShowsBothLegs) {
    auto order = makeOrder(OrderType::OCO);
    order.setPrice2(dec("100.5"));
    order.setOCOStopLimitPrice(dec("100.25"));
    box_->addOrderRequestEvent(order, OrderAction::entry);
    const auto item = onlyEntry();
    ASSERT_TRUE(item);
    const auto& rows = *item->rows;
    std::vector<std::optional<std::string>> legs;
    for (const auto& row : rows) {
        // In this entry the accessibility key marks the two side rows. Their visible value is the
        // same for both legs, so the key is what tells the first from the second.
        if (row.accesibilityKey) {
            legs.push_back(row.accesibilityKey);
            EXPECT_EQ(row.value, "general.marketOperation.buy");
        }
    }
    EXPECT_EQ(legs, (std::vector<std::optional<std::string>>{"event_Operation_1", "event_Operation_2"}));
    // The second price is the stop of the stop leg, and the separate OCO price is its limit.
    EXPECT_EQ(values(*item, "event_Stop_price"), std::vector<std::string>{"100.50"});
    EXPECT_EQ(values(*item, "event_Limit_price"), std::vector<std::string>{"100.25"});
}

TEST_F(OrderRequestEventTest, OptionalLines) {
    auto order = makeOrder(OrderType::limit);
    // With this symbol the entry has an event_Route row where the baseline symbol has its exchange
    // row.
    order.setSymbol(makeSymbol(KXInstrumentType::forex, true));
    order.productType = ProductType::intraday;
    order.leverageShort = 20;
    order.validity = OrderValidity::gtd;
    order.expireAtDate = Date(std::chrono::milliseconds(1'700'000'000'000));
    // An order number of 0 counts as none, so the event_Order_Number row is missing from the
    // expected keys.
    order.orderID = 0;
    order.stopLossPrice = dec("99.5");
    order.slPriceType = PriceType::price;
    order.takeProfitPrice = dec("110");
    order.tpPriceType = PriceType::price;
    box_->addOrderRequestEvent(order, OrderAction::entry);
    const auto item = onlyEntry();
    ASSERT_TRUE(item);
    // The full list also fixes where the optional rows go: product type and leverage after the
    // validity, then stop loss and take profit, all before the date.
    EXPECT_EQ(keys(*item), (std::vector<std::string>{
                               "event_Account", "event_Instrument", "event_Instrument_Type", "event_Route",
                               "event_Quantity", "event_Operation", "event_OrderType", "event_Price",
                               "event_TIF", "Product type", "symbolInfo.Margin.Leverage", "event_SL_price",
                               "event_TP_price", "event_Date_Time", "Event_send_from"}));
    const auto validity = values(*item, "event_TIF");
    ASSERT_EQ(validity.size(), 1u);
    EXPECT_EQ(validity[0].rfind("general.tif_gtd ", 0), 0u) << "validity, a space, the expiry date";
    // Checking for a longer text proves that a date follows without tying the test to its format.
    EXPECT_GT(validity[0].size(), std::string("general.tif_gtd ").size());
    EXPECT_EQ(values(*item, "event_Route"), std::vector<std::string>{"SMART"});
}

TEST_F(OrderRequestEventTest, NoEntryWithoutSymbolInstrumentOrAccount) {
    auto noSymbol = makeOrder(OrderType::limit);
    noSymbol.setSymbol(nullptr);
    // The order still names its symbol by id, but an id that leads to no symbol is not enough for
    // an entry.
    noSymbol.symbolID = SymbolID(7, 1001);
    box_->addOrderRequestEvent(noSymbol, OrderAction::cancel);

    auto noAccount = makeOrder(OrderType::limit);
    noAccount.account = nullptr;
    // Account 99 is not in the cache yet, so the order has neither an account object nor an id
    // that can be resolved.
    noAccount.accountID = 99;
    box_->addOrderRequestEvent(noAccount, OrderAction::cancel);
    EXPECT_TRUE(list().empty());

    // The account and the symbol are found in the cache by their ids.
    cache_->accountsDictionary.setValue(makeAccount(), 99);
    // The order is the same one that gave nothing above; the cached account is the sole
    // difference.
    box_->addOrderRequestEvent(noAccount, OrderAction::cancel);
    EXPECT_EQ(list().size(), 1u);
}

} // namespace
} // namespace quantelo
