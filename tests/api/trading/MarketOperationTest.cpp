/*
 * Pins the shared behaviour of trades, orders and positions: initial values, updates from wire
 * messages, protective prices and display texts. Amounts and prices exist twice, as an exact
 * decimal and as a double, and the setters and updates must keep the two in step. Messages
 * overwrite the fields they carry, with decimals rounded to ten places; stop-loss and take-profit
 * values are then derived from price, side and tick size. The bought and sold texts are a snapshot
 * made by an explicit fill, so later changes need another one.
 */
#include "messages/MarketOperationMessages.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/Trade.h"

#include "TradingFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quantelo {
namespace {

using testing_trading::acmeSymbol;
using testing_trading::dec;
using testing_trading::makeSymbol;

TEST(MarketOperationTest, FreshOperationHasItsInitialValues) {
    const Trade trade;
    // An unset amount is NaN while an unset price is zero, so the decimals alone do not mark
    // "unset" in the same way. The doubles do: both are empty optionals until a value is set.
    EXPECT_TRUE(trade.amount().isNaN());
    EXPECT_FALSE(trade.amountDouble());
    EXPECT_TRUE(trade.price().isZero());
    EXPECT_FALSE(trade.priceDouble());
    EXPECT_EQ(trade.orderGroupID, -1);
    EXPECT_EQ(trade.stopLossOrderID, -1);
    EXPECT_EQ(trade.takeProfitOrderID, -1);
    EXPECT_EQ(trade.accountID, 0);
    EXPECT_EQ(trade.orderID, 0);
    EXPECT_EQ(trade.orderType, OrderType::market);
    EXPECT_EQ(trade.operationType, MarketOperationType::null);
    EXPECT_EQ(trade.productType, ProductType::general);
    EXPECT_EQ(trade.clientPanelID, KXPanelId::mob_Other);
    EXPECT_TRUE(trade.tradeVolume.isZero());
    EXPECT_FALSE(trade.grossPnL || trade.netPnL || trade.execVenue);
    EXPECT_TRUE(trade.extID.empty() && trade.login.empty() && trade.exchange.empty());
    EXPECT_FALSE(trade.stopLossOffsetTicks()) << "a trade has no stop-loss distance of its own";
    EXPECT_FALSE(trade.takeProfitOffsetTicks());
}

TEST(MarketOperationTest, SettersKeepTheTwinsInStep) {
    Trade trade;
    trade.setAmount(dec("2.5"));
    trade.setPrice(dec("101.25"));
    EXPECT_EQ(trade.amountDouble(), 2.5);
    EXPECT_EQ(trade.priceDouble(), 101.25);
    trade.setAmount(Decimal::notANumber());
    // Setting NaN is still setting: the double holds NaN and is not empty, unlike in a fresh
    // trade.
    ASSERT_TRUE(trade.amountDouble());
    EXPECT_TRUE(std::isnan(*trade.amountDouble()));

    trade.setSymbol(makeSymbol());
    EXPECT_EQ(trade.symbolID, SymbolID(7, 1001));
    trade.setSymbol(nullptr);
    EXPECT_FALSE(trade.symbolID) << "no symbol, no symbol id";
}

TEST(MarketOperationTest, UpdateFromMessageCopiesWhatTheMessageCarries) {
    Order order;
    // These four values are set beforehand so that the update can show which survive. The symbol
    // ID is the exception that gets cleared; the other fields absent from the message are kept.
    order.symbolID = SymbolID(1, 2);
    order.accountID = 55;
    order.orderType = OrderType::limit;
    order.setPrice(dec("9"));

    OrderMessage message;
    message.orderId = 900;
    message.amount = 0.1;
    message.createdDate = 1'700'000'000'123;
    message.extOrderId = "X-1";
    order.updateFromMessage(message);

    EXPECT_FALSE(order.symbolID) << "a message without a symbol id clears it";
    EXPECT_EQ(order.accountID, 55) << "no account id: kept";
    EXPECT_EQ(order.orderID, 900);
    EXPECT_EQ(order.orderType, OrderType::limit) << "no order type: kept";
    // The double 0.1 is not exactly one tenth in binary. The decimal made from the message must
    // still equal the one parsed from the text "0.1".
    EXPECT_EQ(order.amount(), dec("0.1")) << "exactly one tenth";
    EXPECT_EQ(order.amount().description(), "0.1");
    EXPECT_EQ(order.amountDouble(), 0.1);
    EXPECT_EQ(order.price(), dec("9")) << "no price: kept";
    EXPECT_EQ(millisecondsSince1970(order.createdDate), 1'700'000'000'123);
    EXPECT_EQ(order.extOrderID(), "X-1");
}

TEST(MarketOperationTest, MessageDoublesBecomeDecimalsOfTenPlaces) {
    struct Case {
        double wire;
        const char* expected;
    };
    // Ten places are kept and a half goes away from zero in either sign. In 1.23456789015 the
    // eleventh digit is the 5, so the tenth goes from 1 to 2.
    const Case cases[] = {
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333"},
        {0.00000000005, "0.0000000001"}, // half of the last place rounds away from zero
        {-0.00000000005, "-0.0000000001"},
        {1.23456789015, "1.2345678902"},
        {100.07, "100.07"},
    };
    for (const auto& c : cases) {
        OrderMessage message;
        message.amount = c.wire;
        message.price = c.wire;
        Order order;
        order.updateFromMessage(message);
        EXPECT_EQ(order.amount().description(), c.expected) << c.wire;
        EXPECT_EQ(order.price().description(), c.expected) << c.wire;
    }

    // Each double twin is its decimal's double, also where the wire's own
    // double is not: rounded places, signed zero, NaN, infinities, values
    // beyond the decimal's exponents.
    const double edges[] = {0.1,
                            1.0 / 3.0,
                            0.1 + 0.2,
                            99.5,
                            -2.25,
                            1e20,
                            1.5e-10,
                            1e-11,
                            0.0,
                            -0.0,
                            1e300,
                            -1e300,
                            5e-324,
                            NAN,
                            INFINITY,
                            -INFINITY,
                            123456789.123456789,
                            9007199254740993.0};
    // The doubles must come from the rounded decimals and not from the wire. For 1e-11 the decimal
    // rounds to 0 at ten places, so the double has to read 0 as well.
    for (const double wire : edges) {
        OrderMessage message;
        message.amount = wire;
        message.price = wire;
        message.filledAmount = wire;
        message.lastAmount = wire;
        Order order;
        order.update(message, nullptr);
        // NaN counts as equal to NaN here, which == denies. On the other hand == treats 0.0 and
        // -0.0 as equal, so the sign is compared separately below.
        const auto same = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
        EXPECT_TRUE(same(*order.amountDouble(), order.amount().doubleValue())) << wire;
        EXPECT_TRUE(same(*order.priceDouble(), order.price().doubleValue())) << wire;
        EXPECT_TRUE(same(order.filledAmountDouble(), order.filledAmount().doubleValue())) << wire;
        EXPECT_TRUE(same(order.lastAmountDouble(), order.lastAmount().doubleValue())) << wire;
        EXPECT_EQ(std::signbit(*order.amountDouble()), std::signbit(order.amount().doubleValue())) << wire;
        const Decimal expected = Decimal::fromDouble(wire).rounded(10, Decimal::RoundingMode::plain);
        EXPECT_EQ(order.amount(), expected) << wire;
        EXPECT_EQ(order.filledAmount(), expected) << wire;
    }
}

// Stop-loss and take-profit given as tick offsets from a price of 100.00 on a
// tick of 0.01.
TEST(MarketOperationTest, TickOffsetsBecomePricesOnTheSidesOfThePrice) {
    struct Case {
        MarketOperationType side;
        const char *stopLoss, *takeProfit, *stopLimit;
    };
    // With a tick of 0.01 the 25 ticks are 0.25 and the 10 ticks are 0.10. For a buy the stop-loss
    // is 100.00 - 0.25 = 99.75, and the stop limit goes on from there: 99.75 - 0.10 = 99.65. A
    // sell mirrors this: 100.25, then 100.35.
    const Case cases[] = {
        {MarketOperationType::buy, "99.75", "100.25", "99.65"},
        {MarketOperationType::sell, "100.25", "99.75", "100.35"},
        {MarketOperationType::null, "100.25", "99.75", "100.35"}, // no side counts as a sell
    };
    for (const auto& c : cases) {
        Order order;
        // The offset conversion needs the symbol for its tick size, so it must be set before the
        // values are read.
        order.setSymbol(makeSymbol(0.01));
        order.operationType = c.side;
        order.setPrice(dec("100.00"));
        order.slPriceType = PriceType::offset;
        order.stopLossPrice = dec("25");
        order.slLimitPrice = dec("10");
        order.tpPriceType = PriceType::offset;
        order.takeProfitPrice = dec("25");
        EXPECT_EQ(order.stopLossPriceValue(), dec(c.stopLoss));
        EXPECT_EQ(order.takeProfitPriceValue(), dec(c.takeProfit));
        EXPECT_EQ(order.stopLimitPriceValue(), dec(c.stopLimit));
    }
}

TEST(MarketOperationTest, AbsolutePricesPassThroughAndMissingInputsGiveNone) {
    Order order;
    order.operationType = MarketOperationType::buy;
    order.slPriceType = PriceType::price;
    order.stopLossPrice = dec("98.5");
    order.slLimitPrice = dec("98.4");
    // protectiveAbsolute is passed through like price; the two kinds share the path that needs
    // neither symbol nor side.
    order.tpPriceType = PriceType::protectiveAbsolute;
    order.takeProfitPrice = dec("103");
    EXPECT_EQ(order.stopLossPriceValue(), dec("98.5")) << "no symbol needed for a price";
    EXPECT_EQ(order.stopLimitPriceValue(), dec("98.4"));
    EXPECT_EQ(order.takeProfitPriceValue(), dec("103"));

    // The stored numbers stay as they are and change meaning: 98.5 is now a count of ticks. The
    // stop limit follows slPriceType, having no type of its own here.
    order.slPriceType = PriceType::offset;
    order.tpPriceType = PriceType::offset;
    EXPECT_FALSE(order.stopLossPriceValue()) << "an offset needs the symbol";
    EXPECT_FALSE(order.takeProfitPriceValue());
    EXPECT_FALSE(order.stopLimitPriceValue());

    order.setSymbol(makeSymbol());
    order.setPrice(Decimal::notANumber());
    // A NaN price gives a result that holds NaN, while a missing symbol gives no result. Callers
    // have to tell the two apart.
    ASSERT_TRUE(order.stopLossPriceValue());
    EXPECT_TRUE(order.stopLossPriceValue()->isNaN()) << "NaN flows through";

    Position position;
    position.setSymbol(makeSymbol());
    // The position has a symbol and a distance, so the empty result comes from the trailing type
    // alone.
    position.slPriceType = PriceType::trailingOffset;
    position.stopLossPrice = dec("20");
    EXPECT_FALSE(position.stopLossPriceValue()) << "a position's trailing stop is its stop-loss order";
}

TEST(MarketOperationTest, AmountTextUsesTheSymbolOrTheDecimal) {
    Trade trade;
    // Without a symbol the text is the decimal's own, and the unset amount therefore reads NaN.
    EXPECT_EQ(trade.amountText(false, std::nullopt, false), "NaN");
    trade.setAmount(dec("2.5"));
    EXPECT_EQ(trade.amountText(false, "de_DE", false), "2.5")
        << "the decimal's own text keeps its point where the locale groups with one";

    // A lot step precision of 1 gives one decimal place. From here on the symbol formats the
    // amount, so the locale takes effect and de_DE writes a comma.
    trade.setSymbol(acmeSymbol().lotStepPrecision(1).shared());
    trade.setAmount(dec("1000.5"));
    EXPECT_EQ(trade.amountText(false, "de_DE", false), "1000,5");
    EXPECT_EQ(trade.amountText(false, "en_US", true), "1000.5");
    trade.operationType = MarketOperationType::sell;
    // A sell shows its amount with a minus sign. Passing true as the first argument drops the
    // sign, as the next line shows.
    EXPECT_EQ(trade.amountText(false, "en_US", false), "-1000.5");
    EXPECT_EQ(trade.amountText(true, "en_US", false), "1000.5");
}

TEST(MarketOperationTest, FillBoughtSoldWritesBothSidesOfATrade) {
    // The instrument is copied before it is turned into a currency pair, so the one inside the
    // fixture's symbol is left as it was.
    auto instrument = std::make_shared<Instrument>(*acmeSymbol().fields().instrument);
    instrument->type = KXInstrumentType::forex;
    instrument->exp1 = "EUR";
    instrument->exp2 = "USD";
    instrument->baseAssetPrecision = 0;
    instrument->quoteAssetPrecision = 2;
    auto symbol = acmeSymbol().instrument(instrument).lotSize(dec("1")).shared();
    Trade trade;
    trade.setSymbol(symbol);
    // The amount is still NaN, and the fill has to leave the text empty in that case.
    trade.fillBoughtSold();
    EXPECT_TRUE(trade.bought().empty()) << "no quantity yet";

    trade.setAmount(dec("1000"));
    trade.setPrice(dec("1.25"));
    trade.operationType = MarketOperationType::buy;
    trade.fillBoughtSold();
    // A buy receives the base currency and pays the quote currency: 1000 at a lot size of 1 is
    // 1000 EUR bought, and 1000 * 1.25 = 1250 USD sold.
    EXPECT_EQ(trade.boughtRealValue, 1000);
    EXPECT_EQ(trade.soldRealValue, 1250);
    // The text is searched for the currency alone, so the number format is not tied down here.
    EXPECT_NE(trade.bought().find("EUR"), std::string::npos) << trade.bought();
    EXPECT_NE(trade.sold().find("USD"), std::string::npos) << trade.sold();

    // The texts are made from the numbers of the last fill: a later change
    // of the quantity alone does not show until the next fill.
    const std::string boughtAtFill = trade.bought();
    trade.setAmount(dec("2000"));
    EXPECT_EQ(trade.bought(), boughtAtFill);
    trade.operationType = MarketOperationType::sell;
    // The side changed to sell as well, so the fill swaps the currencies: USD is now received and
    // EUR given.
    trade.fillBoughtSold();
    EXPECT_NE(trade.bought().find("USD"), std::string::npos) << trade.bought();
    EXPECT_NE(trade.sold().find("EUR"), std::string::npos) << trade.sold();

    // A report's texts win until the next fill.
    trade.setBoughtSoldTexts("7 EUR", "8.75 USD");
    EXPECT_EQ(trade.bought(), "7 EUR");
    EXPECT_EQ(trade.sold(), "8.75 USD");
    trade.fillBoughtSold();
    // The fill recomputes the text from 2000 at 1.25, so the text set by hand does not survive it.
    EXPECT_NE(trade.sold(), "8.75 USD");

    Trade sideless;
    sideless.setSymbol(symbol);
    sideless.setAmount(dec("1000"));
    sideless.setPrice(dec("1.25"));
    sideless.fillBoughtSold();
    // Without a side the bought value is computed as for a sell, 1000 * 1.25 = 1250 in the quote
    // currency, while the sold value keeps its initial 0.
    EXPECT_EQ(sideless.boughtRealValue, 1250);
    EXPECT_TRUE(sideless.sold().empty()) << "without a side only the bought text is written";
    EXPECT_EQ(sideless.soldRealValue, 0);
}

} // namespace
} // namespace quantelo
