/*
 * Builds trading messages from orders, positions and alorts with TradingMessageBuilder and
 * compares their fields and nested groups with the expected wire values. The fixture fills the
 * test session's cache with one account and one symbol, because the builder consults both before
 * it writes trigger fields. Client order ids come from a counter shared by all builders, so tests
 * compare them with an id drawn shortly before, not with constants. Many messages are also passed
 * through expectRoundTrip at the end, and a last pair of tests uses builders made without the
 * fixture.
 */
#include "api/codec/MessageBuilderTestHelpers.h"

#include "cache/DataCache.h"
#include "foundation/numbers/NotANumber.h"
#include "session/Session.h"
#include "support/DecimalLiteral.h"
#include "support/SymbolBuilder.h"
#include "support/TestSession.h"
#include "trading/AlortModel.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/TradingMessageBuilder.h"

#include <cmath>
#include <limits>
#include <set>
#include <thread>

namespace quantelo {
namespace {

using namespace buildertest;

// The two parts come out as separate fields: routeId 2 and tradableInstrumentId 1001.
const SymbolID kSymbol(2, 1001);
// Held in 64 bits here but written as a 32-bit accountId field, so the value has to fit in 32
// bits.
constexpr int64_t kAccount = 31;

// Every switch is off except the one that turns the stop leg of an OCO order into a stop-limit
// order, so a changed result can be put down to that switch.
class StopLimitSettings final : public ICommonSettings {
public:
    bool disableRegionalFormattingNumbers() const override { return false; }
    bool showQuantityInLots() const override { return false; }
    bool futuresInsteadOfSpot() const override { return false; }
    bool showPasswordNotValidAttempt() const override { return false; }
    bool useStopLimitInsteadStop() const override { return true; }
};

using test::dec;

// The flag is the account's half of the permission to send trigger types; the instrument holds the
// other half.
std::shared_ptr<const Account> makeAccount(bool allowTriggers) {
    auto account = std::make_shared<Account>();
    account->accountID = kAccount;
    account->rules.userAllowCustomSLTPTrigerPrice = allowTriggers;
    account->spreadPlanID = 3;
    return account;
}

// Two different sides let a test tell which one a market order took: the ask for a buy, the bid
// for a sell.
Quote askBid(double ask, double bid) {
    Quote quote;
    quote.setRealAsk(ask);
    quote.setRealBid(bid);
    return quote;
}

// The flag is the instrument's half of the trigger permission. The default quote has no prices,
// which the market replace test uses as its case without a price.
std::shared_ptr<const SymbolInfo> makeSymbol(bool allowTriggers, Quote quote = {}) {
    auto instrument = std::make_shared<Instrument>();
    instrument->allowCustomSlTpTriggerPrice = allowTriggers;
    return test::SymbolBuilder().name("EURUSD").instrument(instrument).quote(quote).shared();
}

class TradingMessageBuilderTest : public ::testing::Test {
protected:
    // Runs before each test, so a test that does not touch the cache can count on triggers being
    // allowed by both the account and the instrument.
    void SetUp() override { allowTriggers(true, true); }

    static DataCache& cache() { return *test::session().dataCache(); }

    // Both entries go in under the ids that limitBuy() and position() use, so an order or position
    // from those helpers finds them. The dictionaries take the value first and the key second.
    static void allowTriggers(bool byAccount, bool byInstrument) {
        cache().accountsDictionary.setValue(makeAccount(byAccount), kAccount);
        cache().symbolsDictionary.get()->setValue(makeSymbol(byInstrument), kSymbol);
    }

    // The baseline that tests copy and then change: buy 2.5 at 1.2345, valid for the day, opening.
    // It carries only the ids of its symbol and account. Tests that need the objects themselves,
    // for a quote for example, set them on the order.
    static Order limitBuy() {
        Order order;
        order.symbolID = kSymbol;
        order.accountID = kAccount;
        order.orderType = OrderType::limit;
        order.operationType = MarketOperationType::buy;
        order.productType = ProductType::general;
        order.clientPanelID = KXPanelId::desktop_OE;
        order.validity = OrderValidity::day;
        order.setAmount(dec("2.5"));
        order.setPrice(dec("1.2345"));
        order.isOpen = true;
        return order;
    }

    // Only the id and the side vary between positions. No price is set, and the orders built from
    // a position are expected to carry NaN as their price.
    static Position position(int64_t id, MarketOperationType side) {
        Position p;
        p.positionID = id;
        p.symbolID = kSymbol;
        p.accountID = kAccount;
        p.operationType = side;
        p.productType = ProductType::intraday;
        p.setAmount(dec("3"));
        p.clientPanelID = KXPanelId::desktop_Positions_HotBtn;
        return p;
    }

    // The id travels as a string. A missing field or a text that does not start with a number
    // throws here, so the test fails at once instead of comparing a made-up number.
    static int64_t clientOrderID(const FieldOwner& group) {
        return std::stoll(getString(group, FieldID::clientOrderId).value());
    }

    // Over the test's session: its settings, rules and cache.
    TradingMessageBuilder builder{test::session().tradingRequestContext()};
};

TEST_F(TradingMessageBuilderTest, LimitBuyOrder) {
    auto message = builder.newOrder(limitBuy());
    expectFields(*message, {{FieldID::messageType, int16_t{73}}});
    const auto orders = groups(*message, GroupType::order);
    ASSERT_EQ(orders.size(), 1u);
    // The enums appear as their wire numbers: buy is 0, limit is 3, day is 1 and the desktop_OE
    // panel is 4. The client order id and the date differ from run to run, so here any value will
    // do.
    expectFields(*orders[0], {{FieldID::productType, int8_t{0}},
                              {FieldID::clientPanelID, int8_t{4}},
                              anyValue(FieldID::clientOrderId),
                              {FieldID::operationType, int8_t{0}},
                              {FieldID::orderType, int8_t{3}},
                              {FieldID::validity, int8_t{1}},
                              {FieldID::amount, 2.5},
                              {FieldID::isOpen, true},
                              {FieldID::price, 1.2345},
                              {FieldID::isByBroker, false},
                              {FieldID::comment, std::string()},
                              {FieldID::accountId, int32_t{31}},
                              anyValue(FieldID::date),
                              {FieldID::routeId, int32_t{2}},
                              {FieldID::tradableInstrumentId, int64_t{1001}}});
    // A nested group would name the position to close, and an opening order has none.
    EXPECT_TRUE(orders[0]->groupByID().empty());
    // The date is the time of building in milliseconds since 1970. A minute of tolerance keeps a
    // slow run from failing.
    const auto sent = getInt64(*orders[0], FieldID::date).value();
    EXPECT_LE(std::abs(sent - millisecondsSince1970(dateNow())), 60'000);
    expectRoundTrip(*message);
}

TEST_F(TradingMessageBuilderTest, ClosingStopLimitOrderWithEveryOptionalField) {
    // With this rule on, the trailing stop price 1.3 is expected as a second price field, next to
    // the limit price 1.2345.
    test::session().setSettingsRules(SettingsRules{.allowTrailingStopByPrice = true});
    Order order = limitBuy();
    // For a stop-limit order the first price is the limit and price2 is the stop, so 1.2345 goes
    // out as price and 1.25 as stopPrice.
    order.orderType = OrderType::stopLimit;
    order.operationType = MarketOperationType::sell;
    order.productType = ProductType::delivery;
    // A closing order with a position id gets a nested orderId group that holds the id, here 9000.
    order.isOpen = false;
    order.positionID = 9000;
    order.tradingSignalID = 55;
    // This validity needs an expiry date: it is written as validity 4 followed by expireAt in
    // milliseconds, and without the date the builder refuses the order.
    order.validity = OrderValidity::gtd;
    order.expireAtDate = dateFromMilliseconds(1'800'000'000'000);
    order.setCashAmount(dec("1000"));
    order.setDisclosedAmount(dec("1"));
    order.setPrice2(dec("1.25"));
    order.trailingOffset = dec("0.002");
    order.setTrailingStopPrice(dec("1.3"));
    // The stop loss is given as an offset and the take profit as a price, so both price types show
    // up, as 1 and 0. Their triggers differ as well: bid is written as 2 and ask as 1.
    order.stopLossPrice = dec("1.1");
    order.slPriceType = PriceType::offset;
    order.slLimitPrice = dec("1.09");
    order.slTrigger = SLTPTriggerType::bid;
    order.takeProfitPrice = dec("1.5");
    order.tpPriceType = PriceType::price;
    order.tpTrigger = SLTPTriggerType::ask;
    // The trigger for the order as a whole goes out because this order closes a position. An
    // opening order leaves the field out.
    order.slTpTrigger = SLTPTriggerType::ask;
    order.leverageShort = 20;

    auto message = builder.newOrder(order);
    const auto group = groups(*message, GroupType::order).at(0);
    expectFields(*group, {{FieldID::tradingSignalId, int64_t{55}},
                          {FieldID::productType, int8_t{2}},
                          {FieldID::clientPanelID, int8_t{4}},
                          anyValue(FieldID::clientOrderId),
                          {FieldID::operationType, int8_t{1}},
                          {FieldID::orderType, int8_t{4}},
                          {FieldID::validity, int8_t{4}},
                          {FieldID::expireAt, int64_t{1'800'000'000'000}},
                          {FieldID::cashOrderQuantity, 1000.0},
                          {FieldID::disclosedQuantity, 1.0},
                          {FieldID::isOpen, false},
                          {FieldID::price, 1.2345},
                          {FieldID::stopPrice, 1.25},
                          {FieldID::trOffset, 0.002},
                          {FieldID::price, 1.3},
                          {FieldID::isByBroker, false},
                          {FieldID::comment, std::string()},
                          {FieldID::accountId, int32_t{31}},
                          {FieldID::slPrice, 1.1},
                          {FieldID::sLPriceType, int8_t{1}},
                          {FieldID::slLimitPrice, 1.09},
                          {FieldID::slTriggerPrice, int8_t{2}},
                          {FieldID::tpPrice, 1.5},
                          {FieldID::tPPriceType, int8_t{0}},
                          {FieldID::tpTriggerPrice, int8_t{1}},
                          {FieldID::slTpTriggerPrice, int8_t{1}},
                          {FieldID::leverageShort, int16_t{20}},
                          anyValue(FieldID::date),
                          {FieldID::routeId, int32_t{2}},
                          {FieldID::tradableInstrumentId, int64_t{1001}}});
    const auto closed = groups(*group, GroupType::orderId);
    ASSERT_EQ(closed.size(), 1u);
    expectFields(*closed[0], {{FieldID::orderId, int64_t{9000}}});
    expectRoundTrip(*message);
}

TEST_F(TradingMessageBuilderTest, TriggersNeedTheAccountAndTheInstrumentToAllowThem) {
    // The members account and symbol say whether the cache holds the entry at all. The matching
    // Allows flag has an effect only when it does.
    struct Case {
        const char* name;
        bool account, accountAllows, symbol, symbolAllows;
        SLTPTriggerType trigger;
        bool written;
    };
    // Only the first row writes triggers. Each later row breaks one condition and keeps the
    // others, so a failure points to the rule that was missed.
    const Case cases[] = {
        {"both allow", true, true, true, true, SLTPTriggerType::bid, true},
        {"no trigger chosen", true, true, true, true, SLTPTriggerType::noValue, false},
        {"account refuses", true, false, true, true, SLTPTriggerType::bid, false},
        {"instrument refuses", true, true, true, false, SLTPTriggerType::bid, false},
        {"unknown account", false, true, true, true, SLTPTriggerType::bid, false},
        {"unknown instrument", true, true, false, true, SLTPTriggerType::bid, false},
    };
    for (const Case& c : cases) {
        // Both dictionaries are emptied for each row, otherwise the entries from SetUp or from the
        // row before would still be found in the unknown account and unknown instrument rows.
        cache().accountsDictionary.removeAll();
        cache().symbolsDictionary.get()->removeAll();
        if (c.account)
            cache().accountsDictionary.setValue(makeAccount(c.accountAllows), kAccount);
        if (c.symbol)
            cache().symbolsDictionary.get()->setValue(makeSymbol(c.symbolAllows), kSymbol);
        // Both prices are set in every row, so only the permission and the chosen trigger decide
        // whether the trigger fields appear.
        Order order = limitBuy();
        order.stopLossPrice = dec("1.1");
        order.slTrigger = c.trigger;
        order.takeProfitPrice = dec("1.4");
        order.tpTrigger = c.trigger;
        const auto group = groups(*builder.newOrder(order), GroupType::order).at(0);
        EXPECT_EQ(group->fieldByID(FieldID::slTriggerPrice) != nullptr, c.written) << c.name;
        EXPECT_EQ(group->fieldByID(FieldID::tpTriggerPrice) != nullptr, c.written) << c.name;
        // An opening order never carries the closing trigger.
        EXPECT_EQ(group->fieldByID(FieldID::slTpTriggerPrice), nullptr) << c.name;
    }
}

TEST_F(TradingMessageBuilderTest, ClientOrderIDsAreConsecutiveAndOCOLegsAreCrossLinked) {
    // The first id is only a base to count from, since other tests in the same process may already
    // have drawn ids.
    const int64_t first = clientOrderID(*groups(*builder.newOrder(limitBuy()), GroupType::order).at(0));
    const int64_t second = clientOrderID(*groups(*builder.newOrder(limitBuy()), GroupType::order).at(0));
    EXPECT_EQ(second, first + 1);

    Order oco = limitBuy();
    oco.orderType = OrderType::OCO;
    oco.setPrice2(dec("1.3"));
    oco.setOCOStopLimitPrice(dec("1.31"));
    auto message = builder.newOrder(oco);
    const auto legs = groups(*message, GroupType::order);
    ASSERT_EQ(legs.size(), 2u);
    // The two legs draw one id each. If the second order had id 11, the legs get 12 and 13, leg 12
    // links to 13 and leg 13 links to 12. The first leg therefore already names the id of the leg
    // that follows it.
    EXPECT_EQ(clientOrderID(*legs[0]), second + 1);
    EXPECT_EQ(clientOrderID(*legs[1]), second + 2);
    EXPECT_EQ(getString(*legs[0], FieldID::clientOrderIdToLink), std::to_string(second + 2));
    EXPECT_EQ(getString(*legs[1], FieldID::clientOrderIdToLink), std::to_string(second + 1));
    for (const auto& leg : legs) {
        const auto ids = fieldIDs(*leg);
        // Guards the index below: with fewer than two fields, size() - 2 would wrap around,
        // because the size is unsigned.
        ASSERT_GE(ids.size(), 2u);
        // The link type is expected right before the last field, not at the end, and is 0 for OCO
        // legs. The linked orders that modify a position use 1.
        EXPECT_EQ(ids[ids.size() - 2], FieldID::orderLinkType);
        EXPECT_EQ(getInt32(*leg, FieldID::orderLinkType), 0);
    }
    // Stop leg: the stop price as its price; limit leg: the order's price.
    EXPECT_EQ(getInt8(*legs[0], FieldID::orderType), 2);
    EXPECT_EQ(getDouble(*legs[0], FieldID::price), 1.3);
    // The stop leg is sent as a plain stop order with one price, so there is no separate
    // stopPrice. The stop-limit price 1.31 has no effect under these settings.
    EXPECT_EQ(legs[0]->fieldByID(FieldID::stopPrice), nullptr);
    EXPECT_EQ(getInt8(*legs[1], FieldID::orderType), 3);
    EXPECT_EQ(getDouble(*legs[1], FieldID::price), 1.2345);
    expectRoundTrip(*message);

    // With stop-limit stop legs the second price is the stop and the stop-limit price the price.
    test::session().setSettings(std::make_shared<StopLimitSettings>());
    // The fixture's builder existed before the setting changed and still follows it, so settings
    // are looked up when an order is built and not copied when the builder is made.
    const auto stopLimitLeg = groups(*builder.newOrder(oco), GroupType::order).at(0);
    EXPECT_EQ(getInt8(*stopLimitLeg, FieldID::orderType), 4);
    EXPECT_EQ(getDouble(*stopLimitLeg, FieldID::stopPrice), 1.3);
    EXPECT_EQ(getDouble(*stopLimitLeg, FieldID::price), 1.31);
}

TEST_F(TradingMessageBuilderTest, OrderTypeNumbersOfTheWriterAndOfReplaceAndMarginCheck) {
    // The writer number is what newOrder sends. The replace number is what both replaceOrder and
    // checkMargin send.
    struct Case {
        OrderType type;
        int8_t writer;
        int8_t replace;
    };
    // The two numberings agree except in the last row: stopLimitInsteadStop goes out as an
    // ordinary stop-limit, 4, in a new order, but as 100 in a replace or a margin check.
    const Case cases[] = {{OrderType::manual, 0, 0},
                          {OrderType::market, 1, 1},
                          {OrderType::stop, 2, 2},
                          {OrderType::limit, 3, 3},
                          {OrderType::stopLimit, 4, 4},
                          {OrderType::trailingStop, 5, 5},
                          {OrderType::stopLimitInsteadStop, 4, 100}};
    for (const Case& c : cases) {
        Order order = limitBuy();
        order.orderType = c.type;
        EXPECT_EQ(getInt8(*groups(*builder.newOrder(order), GroupType::order).at(0), FieldID::orderType),
                  c.writer)
            << caseName(c.type);
        EXPECT_EQ(getInt8(*groups(*builder.checkMargin(order), GroupType::margin).at(0), FieldID::orderType),
                  c.replace)
            << caseName(c.type);
        Order stored = limitBuy();
        // A replace sends the order type only when it differs from the stored one. A null type
        // makes every row count as a change, including limit, which limitBuy() would otherwise
        // share with the stored order.
        stored.orderType = OrderType::null;
        stored.account = makeAccount(true);
        // The market row takes its price from the symbol's quote, and a market replace without a
        // symbol throws.
        stored.setSymbol(makeSymbol(true, askBid(1.5, 1.4)));
        EXPECT_EQ(getInt8(*builder.replaceOrder(stored, order), FieldID::orderType), c.replace)
            << caseName(c.type);
    }
}

TEST_F(TradingMessageBuilderTest, OrdersTheWriterCannotSendAreRefused) {
    // Without a symbol id there is no route and no instrument to write.
    Order noSymbol = limitBuy();
    noSymbol.symbolID.reset();
    Order gtdWithoutDate = limitBuy();
    gtdWithoutDate.validity = OrderValidity::gtd;
    // 2 to the power of 33 does not fit the 32-bit account field. The builder has to throw, since
    // cutting the value down to 32 bits would address account 0.
    Order wideAccount = limitBuy();
    wideAccount.accountID = int64_t{1} << 33;
    for (const Order* order : {&noSymbol, &gtdWithoutDate, &wideAccount})
        EXPECT_THROW(builder.newOrder(*order), MessageBuilderError);
    EXPECT_THROW(builder.checkMargin(noSymbol), MessageBuilderError);
    // A mutual close takes its symbol, account and amount from a position in the list, so an empty
    // list is refused. closePositions, by contrast, accepts one.
    EXPECT_THROW(builder.mutualClosePositions({}), MessageBuilderError);
    Position unplaced = position(1, MarketOperationType::buy);
    unplaced.symbolID.reset();
    // The first position is complete, yet the whole message is refused. One position without a
    // symbol must not lead to a message that closes only some of them.
    EXPECT_THROW(builder.closePositions({position(2, MarketOperationType::buy), unplaced}),
                 MessageBuilderError);
    EXPECT_THROW(builder.modifyPositionByOrders(unplaced), MessageBuilderError);
}

TEST_F(TradingMessageBuilderTest, ReplaceWithNothingChanged) {
    Order stored = limitBuy();
    stored.orderID = 777;
    Order modified = stored;
    // Price, amount, side and order type are left out because they are unchanged. An opening order
    // still states its stop loss and take profit, and with none set it sends NaN with price type
    // -1.
    auto opening = builder.replaceOrder(stored, modified);
    expectFields(*opening, {{FieldID::messageType, int16_t{47}},
                            {FieldID::orderId, int64_t{777}},
                            {FieldID::validity, int8_t{1}},
                            {FieldID::slPrice, kNaN},
                            {FieldID::sLPriceType, int8_t{-1}},
                            {FieldID::tpPrice, kNaN},
                            {FieldID::tPPriceType, int8_t{-1}},
                            {FieldID::clientPanelID, int8_t{4}}});
    expectRoundTrip(*opening);

    // A closing order leaves the stop loss and take profit fields out altogether; they are not
    // even sent as NaN.
    stored.isOpen = false;
    // Copied again after the change, so that isOpen does not become a difference between the two
    // orders.
    modified = stored;
    expectFields(*builder.replaceOrder(stored, modified), {{FieldID::messageType, int16_t{47}},
                                                           {FieldID::orderId, int64_t{777}},
                                                           {FieldID::validity, int8_t{1}},
                                                           {FieldID::clientPanelID, int8_t{4}}});
}

TEST_F(TradingMessageBuilderTest, ReplaceSendsWhatChangedInOrder) {
    Order stored = limitBuy();
    stored.orderID = 778;
    stored.orderType = OrderType::stopLimit;
    stored.setPrice2(dec("1.2"));
    stored.account = makeAccount(true);
    stored.setSymbol(makeSymbol(true));
    // Copied once the stored order is complete, so the assignments below are exactly the
    // differences that the replace has to find.
    Order modified = stored;
    modified.setPrice2(dec("1.21"));
    modified.setPrice(dec("1.25"));
    modified.setAmount(dec("4"));
    modified.setDisclosedAmount(dec("2"));
    modified.validity = OrderValidity::gtd;
    modified.expireAtDate = dateFromMilliseconds(1'900'000'000'000);
    modified.operationType = MarketOperationType::sell;
    modified.stopLossPrice = dec("1.3");
    modified.slPriceType = PriceType::price;
    modified.slTrigger = SLTPTriggerType::ask;
    modified.slLimitPrice = dec("1.31");
    modified.clientPanelID = KXPanelId::desktop_Chart_OE;

    auto message = builder.replaceOrder(stored, modified);
    // The order type stays stop-limit and is not sent. The new stop 1.21 and limit 1.25 go out as
    // stopPrice and price, and gtd brings its expiry along. The untouched take profit still
    // appears, as NaN with type -1, because this is an opening order.
    expectFields(*message, {{FieldID::messageType, int16_t{47}},
                            {FieldID::orderId, int64_t{778}},
                            {FieldID::stopPrice, 1.21},
                            {FieldID::price, 1.25},
                            {FieldID::amount, 4.0},
                            {FieldID::disclosedQuantity, 2.0},
                            {FieldID::validity, int8_t{4}},
                            {FieldID::expireAt, int64_t{1'900'000'000'000}},
                            {FieldID::operationType, int8_t{1}},
                            {FieldID::slPrice, 1.3},
                            {FieldID::sLPriceType, int8_t{0}},
                            {FieldID::slTriggerPrice, int8_t{1}},
                            {FieldID::slLimitPrice, 1.31},
                            {FieldID::tpPrice, kNaN},
                            {FieldID::tPPriceType, int8_t{-1}},
                            {FieldID::clientPanelID, int8_t{8}}});
    expectRoundTrip(*message);
}

TEST_F(TradingMessageBuilderTest, ReplaceAtMarketTakesTheSidePrice) {
    Order stored = limitBuy();
    stored.account = makeAccount(true);
    stored.setSymbol(makeSymbol(true, askBid(1.5, 1.4)));
    Order modified = stored;
    modified.orderType = OrderType::market;
    // A replace that becomes a market order gets its price from the quote of the stored order's
    // symbol: the ask 1.5 for this buy.
    auto buy = builder.replaceOrder(stored, modified);
    EXPECT_EQ(getDouble(*buy, FieldID::price), 1.5);
    // replaceOrder also writes the price it took back into the modified order, so the caller's
    // object changes during the call.
    EXPECT_TRUE(modified.price().isEqualTo(dec("1.5")));

    // The price is now 1.5 from the call before, and the bid 1.4 has to replace it once the side
    // is sell.
    modified.operationType = MarketOperationType::sell;
    EXPECT_EQ(getDouble(*builder.replaceOrder(stored, modified), FieldID::price), 1.4);

    // Without a price on that side the order keeps its own, and still sends it.
    stored.setSymbol(makeSymbol(true));
    // Set by hand because the calls above have overwritten the price of this order. The symbol has
    // an empty quote now, so 1.33 must come through as it is.
    modified.setPrice(dec("1.33"));
    EXPECT_EQ(getDouble(*builder.replaceOrder(stored, modified), FieldID::price), 1.33);

    // A market replace without a symbol to take a price from is refused. Replacing an order that
    // stays a limit order works without one, as the orders from limitBuy() show.
    stored.setSymbol(nullptr);
    EXPECT_THROW(builder.replaceOrder(stored, modified), MessageBuilderError);
}

TEST_F(TradingMessageBuilderTest, ReplaceOfATrailingStop) {
    // This rule lets a trailing stop price be sent at all, so it has to be on before the replace
    // is built.
    test::session().setSettingsRules(SettingsRules{.allowTrailingStopByPrice = true});
    Order stored = limitBuy();
    stored.orderType = OrderType::trailingStop;
    Order modified = stored;
    modified.trailingOffset = dec("0.01");
    modified.setTrailingStopPrice(dec("1.4"));
    // The plain price changes too, yet a single price field is expected between the trailing
    // offset and the validity.
    modified.setPrice(dec("9"));
    const auto ids = fieldIDs(*builder.replaceOrder(stored, modified));
    const std::vector<FieldID> head(ids.begin(), ids.begin() + 4);
    EXPECT_EQ(head,
              (std::vector<FieldID>{FieldID::orderId, FieldID::trOffset, FieldID::price, FieldID::validity}));
}

TEST_F(TradingMessageBuilderTest, CloseThreePositions) {
    // Each position becomes a market order group of its own in one message, in the order of the
    // list.
    auto message =
        builder.closePositions({position(1, MarketOperationType::buy), position(2, MarketOperationType::sell),
                                position(3, MarketOperationType::buy)});
    const auto orders = groups(*message, GroupType::order);
    ASSERT_EQ(orders.size(), 3u);
    for (size_t i = 0; i < orders.size(); ++i) {
        // The position id i + 1 appears twice, as boundToOrderId and in the nested orderId group
        // checked below. The operation type is -1 for buy and sell positions alike, so these
        // orders name no side.
        expectFields(*orders[i], {{FieldID::routeId, int32_t{2}},
                                  {FieldID::tradableInstrumentId, int64_t{1001}},
                                  {FieldID::productType, int8_t{1}},
                                  {FieldID::orderType, int8_t{1}},
                                  {FieldID::validity, int8_t{1}},
                                  {FieldID::accountId, int32_t{31}},
                                  {FieldID::boundToOrderId, int64_t(i + 1)},
                                  {FieldID::amount, 3.0},
                                  {FieldID::price, kNaN},
                                  anyValue(FieldID::date),
                                  {FieldID::operationType, int8_t{-1}},
                                  {FieldID::isOpen, false},
                                  {FieldID::comment, std::string("Close position")},
                                  {FieldID::isByBroker, false},
                                  {FieldID::clientPanelID, int8_t{11}}});
        const auto closed = groups(*orders[i], GroupType::orderId);
        ASSERT_EQ(closed.size(), 1u);
        EXPECT_EQ(getInt64(*closed[0], FieldID::orderId), int64_t(i + 1));
    }
    expectRoundTrip(*message);
}

TEST_F(TradingMessageBuilderTest, MutualCloseOfThreePositions) {
    auto message = builder.mutualClosePositions({position(41, MarketOperationType::sell),
                                                 position(42, MarketOperationType::buy),
                                                 position(43, MarketOperationType::buy)});
    const auto orders = groups(*message, GroupType::order);
    ASSERT_EQ(orders.size(), 1u);
    // All positions share one order. Its leading values come from the first position: id 41, its
    // own side sell as 1, and its amount 3.0 rather than the sum of 9.
    expectFields(*orders[0], {{FieldID::routeId, int32_t{2}},
                              {FieldID::tradableInstrumentId, int64_t{1001}},
                              {FieldID::productType, int8_t{1}},
                              {FieldID::orderType, int8_t{1}},
                              {FieldID::validity, int8_t{1}},
                              {FieldID::accountId, int32_t{31}},
                              {FieldID::boundToOrderId, int64_t{41}},
                              {FieldID::amount, 3.0},
                              {FieldID::price, kNaN},
                              anyValue(FieldID::date),
                              {FieldID::operationType, int8_t{1}},
                              {FieldID::isOpen, false},
                              {FieldID::comment, std::string("Mutual close positions")},
                              {FieldID::isByBroker, false},
                              {FieldID::clientPanelID, int8_t{11}}});
    // The nested groups list every position in the order given, including the first one, which the
    // order is already bound to.
    const auto closed = groups(*orders[0], GroupType::orderId);
    ASSERT_EQ(closed.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(getInt64(*closed[i], FieldID::orderId), int64_t(41 + i));
    expectRoundTrip(*message);
}

TEST_F(TradingMessageBuilderTest, ModifyingAPositionByTwoLinkedOrders) {
    // Asking for the next id uses one up, so the message starts at before + 1. With 20 drawn here,
    // the two orders carry 21 and 22.
    const int64_t before = MessageBuilder::nextClientOrderID();
    auto message = builder.modifyPositionByOrders(position(60, MarketOperationType::buy));
    const std::string a = std::to_string(before + 1);
    const std::string b = std::to_string(before + 2);
    const auto orders = groups(*message, GroupType::order);
    ASSERT_EQ(orders.size(), 2u);
    // The first order closes the position: its side is the opposite one, sell for a buy position,
    // isOpen is false, and the nested group names position 60. Its link points forward to the
    // second order.
    expectFields(*orders[0], {{FieldID::routeId, int32_t{2}},
                              {FieldID::tradableInstrumentId, int64_t{1001}},
                              {FieldID::clientOrderId, a},
                              {FieldID::clientOrderIdToLink, b},
                              {FieldID::productType, int8_t{1}},
                              {FieldID::orderType, int8_t{1}},
                              {FieldID::validity, int8_t{1}},
                              {FieldID::accountId, int32_t{31}},
                              {FieldID::amount, 3.0},
                              {FieldID::price, kNaN},
                              anyValue(FieldID::date),
                              {FieldID::operationType, int8_t{1}},
                              {FieldID::isOpen, false},
                              {FieldID::comment, std::string("Modify position")},
                              {FieldID::isByBroker, false},
                              {FieldID::clientPanelID, int8_t{11}}});
    ASSERT_EQ(groups(*orders[0], GroupType::orderId).size(), 1u);
    EXPECT_EQ(getInt64(*groups(*orders[0], GroupType::orderId)[0], FieldID::orderId), 60);
    // The second order opens the same amount again on the position's own side and links back to
    // the first. Only this one carries the link type, here 1.
    expectFields(*orders[1], {{FieldID::routeId, int32_t{2}},
                              {FieldID::tradableInstrumentId, int64_t{1001}},
                              {FieldID::clientOrderId, b},
                              {FieldID::clientOrderIdToLink, a},
                              {FieldID::productType, int8_t{1}},
                              {FieldID::orderType, int8_t{1}},
                              {FieldID::validity, int8_t{1}},
                              {FieldID::accountId, int32_t{31}},
                              {FieldID::amount, 3.0},
                              {FieldID::price, kNaN},
                              anyValue(FieldID::date),
                              {FieldID::operationType, int8_t{0}},
                              {FieldID::isOpen, true},
                              {FieldID::comment, std::string("Modify position")},
                              {FieldID::isByBroker, false},
                              {FieldID::clientPanelID, int8_t{11}},
                              {FieldID::orderLinkType, int32_t{1}}});
    // The new position has no id yet, so no nested group names one.
    EXPECT_TRUE(orders[1]->groupByID().empty());
    expectRoundTrip(*message);

    // A sell position closes with a buy.
    const auto sell =
        groups(*builder.modifyPositionByOrders(position(61, MarketOperationType::sell)), GroupType::order);
    EXPECT_EQ(getInt8(*sell.at(0), FieldID::operationType), 0);
    EXPECT_EQ(getInt8(*sell.at(1), FieldID::operationType), 1);
}

TEST_F(TradingMessageBuilderTest, CancelModifyAndMarginCheck) {
    Order order = limitBuy();
    order.orderID = 5150;
    auto cancel = builder.cancelOrder(order);
    // A cancel needs only the order id, the account and the panel; price, amount and symbol are
    // not repeated.
    expectFields(*cancel, {{FieldID::messageType, int16_t{46}},
                           {FieldID::orderId, int64_t{5150}},
                           {FieldID::accountId, int32_t{31}},
                           {FieldID::clientPanelID, int8_t{4}}});

    auto modify = builder.modifyPosition(position(70, MarketOperationType::buy));
    // The position has no stop loss or take profit, so only its id, product type and amount are
    // sent.
    expectFields(*modify, {{FieldID::messageType, int16_t{121}},
                           {FieldID::positionId, int64_t{70}},
                           {FieldID::productType, int8_t{1}},
                           {FieldID::amount, 3.0}});

    Order oco = limitBuy();
    oco.orderType = OrderType::OCO;
    oco.setPrice2(dec("1.5"));
    oco.setDisclosedAmount(dec("1"));
    oco.trailingOffset = dec("0.5");
    oco.leverageShort = 10;
    auto margin = builder.checkMargin(oco);
    expectFields(*margin, {{FieldID::messageType, int16_t{410}}});
    const auto sides = groups(*margin, GroupType::margin);
    // Margin is asked for both directions although the order is a buy, with one group per side.
    ASSERT_EQ(sides.size(), 2u);
    // Side 0 is buy with operation mode 1, side 1 is sell with mode 2; the rest is the same in
    // both groups. The price of an OCO check is price2, 1.5, and not the order's own 1.2345.
    for (int side = 0; side < 2; ++side)
        expectFields(*sides[size_t(side)], {{FieldID::amount, 2.5},
                                            {FieldID::disclosedQuantity, 1.0},
                                            {FieldID::operationMode, int8_t(side + 1)},
                                            {FieldID::orderType, int8_t{6}},
                                            {FieldID::marginMode, int8_t{7}},
                                            {FieldID::price, 1.5},
                                            {FieldID::trOffset, 0.5},
                                            {FieldID::operationType, int8_t(side)},
                                            {FieldID::routeId, int32_t{2}},
                                            {FieldID::tradableInstrumentId, int64_t{1001}},
                                            {FieldID::accountId, int32_t{31}},
                                            {FieldID::clientPanelID, int8_t{4}},
                                            {FieldID::productType, int8_t{0}},
                                            {FieldID::leverageShort, int16_t{10}}});
    // Here price2 goes out as stopPrice while the order's own price stays in price, unlike the OCO
    // check above, where price2 took the place of price.
    Order stopLimit = limitBuy();
    stopLimit.orderType = OrderType::stopLimit;
    stopLimit.setPrice2(dec("1.1"));
    stopLimit.setCashAmount(dec("50"));
    const auto first = groups(*builder.checkMargin(stopLimit), GroupType::margin).at(0);
    EXPECT_EQ(getDouble(*first, FieldID::cashOrderQuantity), 50.0);
    EXPECT_EQ(getDouble(*first, FieldID::price), 1.2345);
    EXPECT_EQ(getDouble(*first, FieldID::stopPrice), 1.1);
    for (const auto& message : {cancel, modify, margin})
        expectRoundTrip(*message);
}

TEST_F(TradingMessageBuilderTest, PriceAlerts) {
    // Each field gets a value of its own, so that one written under the wrong id shows up in the
    // comparison.
    AlortModel alort;
    alort.symbolID = kSymbol;
    alort.alortID = 300;
    alort.accountID = kAccount;
    alort.type = AlortType::change;
    alort.condition = AlortCondition::equalOrLess;
    alort.value = dec("1.75");
    alort.importance = AlortImportance::high;
    alort.date = 1'700'000'000'000;
    alort.afterEx = AlortAfterEx::remove;
    alort.action = AlortAction::notifyWithPO;
    // The flags are combined into one number, so popup and push together are written as 9.
    alort.notifyTypes = AlortNotifyType::popup | AlortNotifyType::push;
    alort.message = "EUR above";
    alort.clientPanelID = KXPanelId::desktop_TableAlert;
    // An attached order is written as a nested order group, the same kind of group that newOrder
    // fills.
    alort.orderParametrs = limitBuy();

    // The part that create and replace have in common. The route and the instrument come first so
    // that the replace case can skip them.
    const std::vector<Expect> body = {{FieldID::routeId, int32_t{2}},
                                      {FieldID::tradableInstrumentId, int64_t{1001}},
                                      {FieldID::alortType, int8_t{3}},
                                      {FieldID::alortCondition, int8_t{3}},
                                      {FieldID::alortValue, 1.75},
                                      {FieldID::alortImportance, int8_t{1}},
                                      {FieldID::date, int64_t{1'700'000'000'000}},
                                      {FieldID::alortAfterEx, int8_t{1}},
                                      {FieldID::alortAction, int8_t{0}},
                                      {FieldID::alortNotification, int32_t{9}},
                                      {FieldID::text, std::string("EUR above")}};
    auto create = builder.createAlort(alort);
    // Create puts the message type in front of the shared part and the panel and account behind
    // it.
    std::vector<Expect> created = {{FieldID::messageType, int16_t{484}}};
    created.insert(created.end(), body.begin(), body.end());
    created.push_back({FieldID::clientPanelID, int8_t{1}});
    created.push_back({FieldID::accountId, int32_t{31}});
    expectFields(*create, created);
    const auto order = groups(*create, GroupType::order);
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(getInt8(*order[0], FieldID::orderType), 3);
    expectRoundTrip(*create);

    // Without the attached order and the symbol, the replace message must have no nested group and
    // no route or instrument fields.
    alort.orderParametrs.reset();
    alort.symbolID.reset();
    alort.importance = AlortImportance::low;
    auto replace = builder.replaceAlort(alort);
    std::vector<Expect> replaced = {{FieldID::messageType, int16_t{485}}, {FieldID::alortId, int64_t{300}}};
    // Starts two entries in, past the route and the instrument, since the symbol was removed.
    replaced.insert(replaced.end(), body.begin() + 2, body.end());
    // Two fields stand in front of the copied part, so type, condition and value are at 2, 3 and 4
    // and importance is at 5. High was 1 and low is 10.
    replaced[5].value = int8_t{10}; // alortImportance of a low alert
    // Only the account follows here. The panel is still set in the model but is not part of a
    // replace.
    replaced.push_back({FieldID::accountId, int32_t{31}});
    expectFields(*replace, replaced);
    EXPECT_EQ(groupTypeCount(*replace), 0u);
    expectRoundTrip(*replace);

    // A command needs just the alort id and the action, so a plain MessageBuilder without any
    // session will do. Delete is written as 2.
    auto command = MessageBuilder().commandAlort(300, AlortCommand::delete_);
    expectFields(*command, {{FieldID::messageType, int16_t{486}},
                            {FieldID::alortId, int64_t{300}},
                            {FieldID::alortCommand, int8_t{2}}});
    expectRoundTrip(*command);
}

// Every trading request, each in its barest form, survives the encoder and the
// stream decoder unchanged.
TEST(TradingMessageBuilderRoundTripTest, EveryRequestDecodesToTheSameFields) {
    // Made without a session context, so these requests also have to be built when no settings,
    // rules or cache were handed in.
    const TradingMessageBuilder b;
    const SymbolID symbol(1, 2);
    // Only the fields that a new order cannot do without are set; there is no amount, price or
    // panel.
    Order order;
    order.symbolID = symbol;
    order.accountID = 1;
    order.orderType = OrderType::market;
    order.operationType = MarketOperationType::sell;
    Position position;
    position.symbolID = symbol;
    position.accountID = 1;
    position.positionID = 3;
    // Left entirely at its defaults. Creating and replacing must both work without a symbol, an
    // account or an attached order.
    AlortModel alort;

    // Empty input is covered as well: closing an empty list of positions still gives a message,
    // only without orders.
    const std::vector<std::shared_ptr<Message>> requests = {
        b.newOrder(order),
        b.closePositions({}),
        b.mutualClosePositions({position}),
        b.modifyPositionByOrders(position),
        b.cancelOrder(order),
        b.modifyPosition(position),
        b.checkMargin(order),
        b.createAlort(alort),
        b.replaceAlort(alort),
    };
    for (const auto& request : requests) {
        SCOPED_TRACE(request->fullDescription());
        // Has to be an ASSERT, because front() on an empty list in the next check would be
        // undefined.
        ASSERT_FALSE(request->fields().empty());
        // The message type is the first field and must agree with the type the message object
        // reports. The sequence id is still 0, as building a message does not assign one.
        EXPECT_EQ(request->fields().front().id(), FieldID::messageType);
        EXPECT_EQ(getInt16(*request, FieldID::messageType), request->_type());
        EXPECT_EQ(request->sequenceID(), 0);
        expectRoundTrip(*request);
    }
}

TEST(TradingMessageBuilderRoundTripTest, ClientOrderIDsStayDistinctAcrossThreads) {
    constexpr int kThreads = 4;
    constexpr int kOrders = 50;
    // One list per thread, all created before the threads start. Each thread appends only to its
    // own list and the outer vector never grows, so no lock is needed.
    std::vector<std::vector<std::string>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The index is captured by value, since the loop goes on changing t while the threads run.
        // The lists are captured by reference and outlive the threads, which are joined below.
        threads.emplace_back([&seen, t] {
            // Each thread has its own builder, so distinct ids can come only from the counter that
            // all builders share.
            TradingMessageBuilder builder;
            Order order;
            order.symbolID = SymbolID(1, 2);
            order.accountID = 1;
            order.orderType = OrderType::limit;
            for (int i = 0; i < kOrders; ++i) {
                auto message = builder.newOrder(order);
                seen[size_t(t)].push_back(
                    getString(*groups(*message, GroupType::order).at(0), FieldID::clientOrderId).value());
            }
        });
    }
    // The lists may be read only after every thread has finished. A std::thread destroyed without
    // being joined would also end the program.
    for (auto& thread : threads)
        thread.join();
    // A set drops duplicates, so 4 threads with 50 orders each must leave exactly 200 entries. One
    // repeated id would leave 199.
    std::set<std::string> distinct;
    for (const auto& ids : seen)
        distinct.insert(ids.begin(), ids.end());
    EXPECT_EQ(distinct.size(), size_t(kThreads * kOrders));
}

} // namespace
} // namespace quantelo
