/*
 * Exercises an order as a value: its defaults, the double kept beside each decimal, what copies
 * carry, what counts as a change, and the tick arithmetic around trailing, stop-loss and
 * take-profit prices. The copy and comparison cases start from workingOrder(), a filled-in
 * stop-limit buy, change a copy and ask isModified or isSimilar about the result. The price cases
 * instead build a symbol from a tick size and a quote, ask first and bid second, so the expected
 * figures can be worked out by hand. Each test builds its own orders, so the tests can run in any
 * order.
 */
#include "trading/Order.h"
#include "trading/Position.h"

#include "TradingFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quantelo {
namespace {

using testing_trading::dec;
using testing_trading::makeSymbol;
using testing_trading::quoteOf;

TEST(OrderTest, NewOrderHasItsInitialValues) {
    const Order order;
    EXPECT_TRUE(order.isOpen);
    EXPECT_FALSE(order.isActivated);
    // -1 means no link. linkedIDText() names ids from 1 up, so neither default produces a text.
    EXPECT_EQ(order.positionID, -1);
    EXPECT_EQ(order.boundToOrderID, -1);
    EXPECT_EQ(order.status, OrderStatus::none);
    EXPECT_EQ(order.extStatus, ExternalOrderStatus::none);
    EXPECT_EQ(order.validity, OrderValidity::null);
    EXPECT_TRUE(order.lastAmount().isZero());
    EXPECT_TRUE(order.filledAmount().isZero());
    EXPECT_EQ(order.filledAmountDouble(), 0);
    EXPECT_TRUE(order.clientOrderID.empty());
    EXPECT_TRUE(order.comment.empty());
    // The answer is an empty optional here, while a Position without a stop-loss order answers
    // zero.
    EXPECT_FALSE(order.stopLossOffsetTicks()) << "an order without stop-loss has no distance";
}

TEST(OrderTest, SettersKeepTheTwinsInStep) {
    Order order;
    order.setPrice2(dec("1.5"));
    EXPECT_EQ(order.price2Double(), 1.5);
    // Clearing works differently for the two optional decimals: price2Double() keeps the old 1.5,
    // so whether there is a second price has to be asked of price2(), while
    // disclosedAmountDouble() empties together with its decimal.
    order.setPrice2(std::nullopt);
    EXPECT_FALSE(order.price2());
    EXPECT_EQ(order.price2Double(), 1.5) << "clearing the second price leaves its double";

    order.setDisclosedAmount(dec("4"));
    EXPECT_EQ(order.disclosedAmountDouble(), 4.0);
    order.setDisclosedAmount(std::nullopt);
    EXPECT_FALSE(order.disclosedAmountDouble());

    // Quarters have an exact binary form, so the doubles can be compared with EXPECT_EQ.
    order.setFilledAmount(dec("2.25"));
    order.setLastAmount(dec("0.75"));
    EXPECT_EQ(order.filledAmountDouble(), 2.25);
    EXPECT_EQ(order.lastAmountDouble(), 0.75);
}

// An accepted stop-limit buy of 3 at 100.5, second price 100.25, with 1 filled and a stop-loss at
// 99 limited to 98.9. The tests below repeat these figures in their expectations, so a change here
// has to be carried over to them.
Order workingOrder() {
    Order order;
    order.setSymbol(makeSymbol());
    order.accountID = 31;
    order.orderID = 4400;
    order.orderType = OrderType::stopLimit;
    order.operationType = MarketOperationType::buy;
    order.validity = OrderValidity::gtc;
    order.status = OrderStatus::accepted;
    order.clientOrderID = "c-17";
    // Set away from its default, like the master id below, so that the copy test can tell a value
    // left behind from one that was never set.
    order.isActivated = true;
    order.setMasterID(12);
    order.setAmount(dec("3"));
    order.setPrice(dec("100.5"));
    order.setPrice2(dec("100.25"));
    order.setFilledAmount(dec("1"));
    order.setLastAmount(dec("0.5"));
    order.setDisclosedAmount(dec("2"));
    order.stopLossPrice = dec("99");
    order.slPriceType = PriceType::price;
    order.slLimitPrice = dec("98.9");
    order.comment = "note";
    return order;
}

TEST(OrderTest, CopyCarriesFieldsAndTwinsButNotServerState) {
    const Order original = workingOrder();
    // initCopy differs from plain copying: it leaves activation and the master id behind, whereas
    // a plain copy keeps the master id, as `published` shows further down.
    const Order copy = Order::initCopy(original);
    EXPECT_EQ(copy.status, OrderStatus::accepted);
    EXPECT_EQ(copy.clientOrderID, "c-17");
    EXPECT_EQ(copy.orderID, 4400);
    EXPECT_EQ(copy.symbol(), original.symbol());
    EXPECT_EQ(copy.slLimitPrice, dec("98.9"));
    EXPECT_FALSE(copy.isActivated) << "activation is not copied";
    EXPECT_FALSE(copy.masterID());
    // The double twins travel with the decimals.
    EXPECT_EQ(copy.amountDouble(), 3.0);
    EXPECT_EQ(copy.priceDouble(), 100.5);
    EXPECT_EQ(copy.filledAmountDouble(), 1.0);
    EXPECT_EQ(copy.lastAmountDouble(), 0.5);
    EXPECT_EQ(copy.price2Double(), 100.25);
    EXPECT_EQ(copy.disclosedAmountDouble(), 2.0);
    // The copy already differs in activation and master id, so this also shows that neither counts
    // as a modification.
    EXPECT_FALSE(copy.isModified(&original));
}

TEST(OrderTest, EditingACopyLeavesTheOriginalUnchanged) {
    const Order original = workingOrder();
    Order copy = Order::initCopy(original);
    copy.setPrice(dec("101"));
    copy.setAmount(dec("5"));
    copy.stopLossPrice = dec("98");
    copy.comment = "edited";
    EXPECT_EQ(original.price(), dec("100.5"));
    EXPECT_EQ(original.priceDouble(), 100.5);
    EXPECT_EQ(original.amount(), dec("3"));
    EXPECT_EQ(original.stopLossPrice, dec("99"));
    EXPECT_EQ(original.comment, "note");
    // The changed comment would not be enough for this; the price, the amount and the stop-loss
    // each are.
    EXPECT_TRUE(copy.isModified(&original));
}

// Plain copies share what few orders set until one of them changes it: the
// change is the changer's own, whichever field of the shared values it is.
TEST(OrderTest, PlainCopiesKeepTheirRarelySetValuesApart) {
    Order original = workingOrder();
    original.setCreatedBy("dealer");
    original.setTrailingStopPrice(dec("97"));
    original.setExtOrderID("X-9");
    original.setBoughtSoldTexts("3 ACME", "301.5 USD");
    const Order published = original;

    // At this point `copy` still shares its rarely set values with `published`. Each setter below
    // has to detach the copy before it writes, or `published` would read "trader" and a disclosed
    // amount of 1.
    Order copy = published;
    copy.setCreatedBy("trader");
    copy.setDisclosedAmount(dec("1"));
    // Clearing is a write too: without detaching first, it would take "X-9" away from `published`.
    copy.setExtOrderID(std::nullopt);
    copy.setBoughtSoldTexts("1 ACME", "100 USD");
    EXPECT_EQ(published.createdBy(), "dealer");
    EXPECT_EQ(published.disclosedAmount(), dec("2"));
    EXPECT_EQ(published.disclosedAmountDouble(), 2.0);
    EXPECT_EQ(published.masterID(), 12);
    EXPECT_EQ(published.extOrderID(), "X-9");
    EXPECT_EQ(published.bought(), "3 ACME");
    EXPECT_EQ(copy.createdBy(), "trader");
    EXPECT_EQ(copy.trailingStopPrice(), dec("97")) << "what the copy left alone it still shares";
    EXPECT_EQ(copy.disclosedAmountDouble(), 1.0);
    EXPECT_FALSE(copy.extOrderID());
    EXPECT_EQ(copy.sold(), "100 USD");

    // Created after the writes above, so a value that had leaked into common defaults would show
    // up here.
    const Order fresh;
    EXPECT_FALSE(fresh.createdBy());
    EXPECT_FALSE(fresh.lackOfMargin());
    EXPECT_FALSE(fresh.cashAmount());
    EXPECT_EQ(fresh.bought(), "");
}

TEST(OrderTest, IsModifiedLooksAtTheFieldsOfAModifyRequest) {
    const Order original = workingOrder();
    struct Case {
        const char* name;
        std::function<void(Order&)> change;
        bool modified;
    };
    // The first four rows are not modifications: comment, status and side are left out of the
    // comparison, and 3.000 equals 3 by value whatever its scale. In the others, clearing a value
    // counts as much as setting one. Clearing the second price leaves its double at 100.25, so
    // that row passes only if the decimals are compared.
    const Case cases[] = {
        {"comment only", [](Order& o) { o.comment = "other"; }, false},
        {"status only", [](Order& o) { o.status = OrderStatus::partFilled; }, false},
        {"side only", [](Order& o) { o.operationType = MarketOperationType::sell; }, false},
        {"same amount, other scale", [](Order& o) { o.setAmount(dec("3.000")); }, false},
        {"amount", [](Order& o) { o.setAmount(dec("4")); }, true},
        {"price", [](Order& o) { o.setPrice(dec("100.75")); }, true},
        {"second price cleared", [](Order& o) { o.setPrice2(std::nullopt); }, true},
        {"trailing offset", [](Order& o) { o.trailingOffset = dec("5"); }, true},
        {"type", [](Order& o) { o.orderType = OrderType::limit; }, true},
        {"validity", [](Order& o) { o.validity = OrderValidity::day; }, true},
        {"expiry from none to a date",
         [](Order& o) { o.expireAtDate = dateFromMilliseconds(1'800'000'000'000); }, true},
        {"stop-loss", [](Order& o) { o.stopLossPrice = dec("98.5"); }, true},
        {"stop-loss limit", [](Order& o) { o.slLimitPrice.reset(); }, true},
        {"take-profit", [](Order& o) { o.takeProfitPrice = dec("102"); }, true},
        {"stop-loss price type", [](Order& o) { o.slPriceType = PriceType::offset; }, true},
        {"pair stop-limit price", [](Order& o) { o.setOCOStopLimitPrice(dec("1")); }, true},
    };
    for (const auto& c : cases) {
        // A new copy for each case keeps the changes from adding up, so each result belongs to one
        // field.
        Order changed = Order::initCopy(original);
        c.change(changed);
        EXPECT_EQ(changed.isModified(&original), c.modified) << c.name;
    }
    EXPECT_TRUE(original.isModified(nullptr)) << "nothing to compare with";
    Position position;
    EXPECT_TRUE(original.isModified(&position)) << "a position is not an order";
}

TEST(OrderTest, IsSimilarIgnoresThePriceButNotTheSide) {
    const Order original = workingOrder();
    Order other = Order::initCopy(original);
    other.setPrice(dec("50"));
    other.comment = "x";
    EXPECT_TRUE(other.isSimilar(original));
    // The side matters here although isModified ignores it; the price is the other way round.
    other.operationType = MarketOperationType::sell;
    EXPECT_FALSE(other.isSimilar(original));
    // Starting again from the original restores the side, so the missing symbol id is the one
    // difference left.
    other = Order::initCopy(original);
    other.symbolID.reset();
    EXPECT_FALSE(other.isSimilar(original)) << "one symbol id missing";
    other.tpPriceType = PriceType::offset;
    // Here the roles are swapped: the complete order is asked about the one that lacks a symbol
    // id.
    EXPECT_FALSE(Order::initCopy(original).isSimilar(other));
}

TEST(OrderTest, LinkedIDTextNamesThePositionOrTheBoundOrder) {
    Order order;
    order.positionID = 7;
    order.boundToOrderID = 9;
    // With both ids set, isOpen decides: a closing order names its position, 7, and an opening one
    // its bound order, 9.
    order.isOpen = false;
    EXPECT_EQ(order.linkedIDText(), "7");
    order.isOpen = true;
    EXPECT_EQ(order.linkedIDText(), "9");
    order.positionID = -1;
    order.boundToOrderID = -1;
    EXPECT_FALSE(order.linkedIDText());

    // Ids from 1 name; 0 names nothing, and a closing order without a position
    // falls back on its bound order.
    struct Case {
        std::int64_t positionID;
        std::int64_t boundToOrderID;
        std::optional<std::string> text;
    };
    // The pairs sit on the boundary between 0 and 1. {1, 5} stops at the position, {0, 5} passes
    // over it to the bound order, and {0, 0} gives no text rather than "0".
    const Case cases[] = {
        {1, 5, "1"}, {0, 5, "5"}, {0, 1, "1"}, {0, 0, std::nullopt}, {-1, 0, std::nullopt},
    };
    order.isOpen = false;
    for (const Case& c : cases) {
        order.positionID = c.positionID;
        order.boundToOrderID = c.boundToOrderID;
        EXPECT_EQ(order.linkedIDText(), c.text) << c.positionID << " / " << c.boundToOrderID;
    }
}

TEST(OrderTest, TrailingStopPriceStartsFromTheMarketSide) {
    // Ask and bid are both 100.00 and a tick is 0.01, so 20 ticks are 0.20 and the sides differ
    // just in the sign: 100.20 for the buy, 99.80 for the sell.
    const auto symbol = makeSymbol(0.01, quoteOf(100.00, 100.00));
    // Has an ask but no bid. A sell that fell back on the ask would give 99.80 instead of no
    // value.
    const auto noBid = makeSymbol(0.01, quoteOf(100.00, std::nullopt));
    struct Case {
        const char* name;
        // Borrowed from the two symbols above, which outlive the table; null is the case without a
        // symbol.
        const SymbolInfo* symbol;
        std::optional<Decimal> offset;
        OrderType type;
        MarketOperationType side;
        std::optional<Decimal> expected;
    };
    // Zero is a valid offset and gives the market price itself, while a negative one gives no
    // value.
    const Case cases[] = {
        {"buy: ask + 20 ticks", symbol.get(), dec("20"), OrderType::trailingStop, MarketOperationType::buy,
         dec("100.20")},
        {"sell: bid - 20 ticks", symbol.get(), dec("20"), OrderType::trailingStop, MarketOperationType::sell,
         dec("99.80")},
        {"no side counts as a sell", symbol.get(), dec("5"), OrderType::trailingStop,
         MarketOperationType::null, dec("99.95")},
        {"zero offset", symbol.get(), dec("0"), OrderType::trailingStop, MarketOperationType::buy,
         dec("100")},
        {"a limit order", symbol.get(), dec("20"), OrderType::limit, MarketOperationType::buy, std::nullopt},
        {"negative offset", symbol.get(), dec("-1"), OrderType::trailingStop, MarketOperationType::buy,
         std::nullopt},
        {"no offset", symbol.get(), std::nullopt, OrderType::trailingStop, MarketOperationType::buy,
         std::nullopt},
        {"no symbol", nullptr, dec("20"), OrderType::trailingStop, MarketOperationType::buy, std::nullopt},
        {"no bid", noBid.get(), dec("20"), OrderType::trailingStop, MarketOperationType::sell, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Order::trailingStopPrice(std::nullopt, c.symbol, c.offset, c.type, c.side), c.expected)
            << c.name;
    }
}

TEST(OrderTest, CurrentTrailingValuesNeedTheMarket) {
    Order order;
    order.setSymbol(makeSymbol(0.01, quoteOf(100.00, 99.90)));
    order.orderType = OrderType::trailingStop;
    order.operationType = MarketOperationType::sell;
    order.trailingOffset = dec("15");
    EXPECT_FALSE(order.currentTrailingStopPrice()) << "no account";
    // An empty account is enough: the stop is then the bid less 15 ticks, 99.90 - 0.15 = 99.75.
    auto account = std::make_shared<Account>();
    order.account = account;
    EXPECT_EQ(order.currentTrailingStopPrice(), dec("99.75"));

    // A price takes precedence over the offset as set: (99.90 - 99.60) / 0.01 = 30 ticks, not 15.
    order.setPrice(dec("99.60"));
    EXPECT_EQ(order.currentTrailingOffset(), dec("30")) << "bid 99.90 to 99.60";
    order.setPrice(Decimal::notANumber());
    EXPECT_EQ(order.currentTrailingOffset(), dec("15")) << "no price: the offset as set";
}

TEST(OrderTest, StopLossAndTakeProfitInTicks) {
    Order order;
    order.setSymbol(makeSymbol(0.01));
    order.operationType = MarketOperationType::buy;
    order.setPrice(dec("100.00"));
    order.slPriceType = PriceType::price;
    order.stopLossPrice = dec("99.50");
    // 0.50 between price and stop, divided by the tick of 0.01.
    EXPECT_EQ(order.stopLossOffsetTicks(), dec("50"));
    order.stopLossPrice = dec("100.30");
    EXPECT_EQ(order.stopLossOffsetTicks(), dec("30")) << "above the price: still positive";
    order.tpPriceType = PriceType::offset;
    order.takeProfitPrice = dec("12");
    EXPECT_EQ(order.takeProfitOffsetTicks(), dec("12")) << "an offset is already in ticks";
    // The stop-loss is still given as a price, and without a symbol there is no tick size to
    // divide by.
    order.setSymbol(nullptr);
    EXPECT_FALSE(order.stopLossOffsetTicks()) << "a price without symbol has no tick distance";
}

TEST(OrderTest, FilledAmountTextShowsTheLastFillOrTheFilledQuantity) {
    Order order;
    order.setFilledAmount(dec("3"));
    // The last amount of a new order is zero, which counts as no last fill, so the text falls back
    // on the filled 3.
    EXPECT_EQ(order.filledAmountText(true, std::nullopt), "3");
    order.setLastAmount(dec("1.5"));
    EXPECT_EQ(order.filledAmountText(true, std::nullopt), "1.5");
    EXPECT_FALSE(order.disclosedAmountText(true)) << "no symbol";
}

} // namespace
} // namespace quantelo
