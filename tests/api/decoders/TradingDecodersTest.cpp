/*
 * Checks that the order, position and trade decoders put a message's typed fields into the right
 * struct members. For each decoder, a message with its fields filled goes through throughWire, is
 * decoded and compared, and an empty message then shows the defaults. The twelve fields common to
 * the three are written by fillBase and checked by expectBase, so those two must change together;
 * expectNoBase is their counterpart for the empty message. Messages with one or two fields pin the
 * edges, such as raw values without an enum case.
 */
#include "decoders/trading/MarketOperationDecoders.h"
#include "support/MessageFactory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quantelo {
namespace {

using test::MessageFactory;
using test::throughWire;

// A trading symbol has a tradable id and a route, but its instrument id reads -1. A failed ASSERT
// leaves only this helper, which protects the dereferences below it; the calling test goes on.
void expectTradingSymbol(const std::optional<SymbolID>& id, std::int64_t tradable, std::int32_t route) {
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(id->tradableID(), tradable);
    EXPECT_EQ(id->instrumentID(), -1);
    EXPECT_EQ(id->routeID(), route);
    EXPECT_FALSE(id->isContinuous());
}

// The fields every market operation has.
void fillBase(MessageFactory& m) {
    // orderId and the creation date are not set here because the decoders take them from different
    // fields: a position's order id comes from lastOrderId, and an order's creation date from
    // createdAt, where positions and trades use date.
    m.int32(FieldID::accountId, 501)
        .float64(FieldID::amount, 2.5)
        .float64(FieldID::price, 1.0815)
        .float64(FieldID::trOffset, 0.002)
        .text(FieldID::externalOrderID, "ext-9")
        .int8(FieldID::orderType, 100)
        .int8(FieldID::clientPanelID, 24)
        .int8(FieldID::operationType, 1)
        .int8(FieldID::productType, 3)
        .int64(FieldID::tradableInstrumentId, 88'000'123)
        .int32(FieldID::routeId, 7)
        .int16(FieldID::leverageShort, 50);
}

// Doubles are compared with exact equality, so a value that lost even one bit on its way into the
// struct fails.
void expectBase(const MarketOperationMessage& op) {
    EXPECT_EQ(op.accountId, 501);
    EXPECT_EQ(op.amount, 2.5);
    EXPECT_EQ(op.price, 1.0815);
    EXPECT_EQ(op.trailingOffset, 0.002);
    EXPECT_EQ(op.extOrderId, "ext-9");
    // The raw bytes from fillBase are 100, 24, 1 and 3 for these four enums. Raw numbers have
    // gaps, so a byte cannot simply be cast to a case: order type 7, for one, has none.
    EXPECT_EQ(op.orderType, OrderType::stopLimitInsteadStop);
    EXPECT_EQ(op.clientPanelID, KXPanelId::desktop_SuperDOM);
    EXPECT_EQ(op.operationType, MarketOperationType::sell);
    EXPECT_EQ(op.productType, ProductType::intradayDelivery);
    expectTradingSymbol(op.symbolId, 88'000'123, 7);
    EXPECT_EQ(op.leverageShort, 50);
}

// Pins the defaults: orderId is a plain 0, and the symbol is still built, with 0 for both of its
// ids. Code that reads a decoded operation therefore cannot take a missing symbol as the sign of
// missing fields.
void expectNoBase(const MarketOperationMessage& op) {
    EXPECT_EQ(op.orderId, 0);
    EXPECT_FALSE(op.accountId || op.amount || op.price || op.trailingOffset || op.extOrderId ||
                 op.orderType || op.clientPanelID || op.operationType || op.productType || op.leverageShort ||
                 op.createdDate);
    expectTradingSymbol(op.symbolId, 0, 0);
}

// The ids differ from one another (1001, 1000, 55, 66, 77), so two of them swapped in the decoder
// would show up.
TEST(OrderMessageDecoder, EveryFieldThroughTheWire) {
    MessageFactory m(MessageID::openOrder);
    m.int64(FieldID::orderId, 1001)
        .text(FieldID::clientOrderId, "client-1")
        .int64(FieldID::boundToOrderId, 1000)
        .float64(FieldID::filledAmount, 1.5)
        .float64(FieldID::lastAmount, 0.5)
        .float64(FieldID::stopPrice, 1.07)
        .text(FieldID::comment, "from the ladder")
        .boolean(FieldID::isByBroker, true)
        .int64(FieldID::createdAt, 1'700'000'000'000)
        .boolean(FieldID::isOpen, false)
        .date(FieldID::expireAt, 1'800'000'000'000)
        .float64(FieldID::initMarginSize, 120)
        .text(FieldID::login, "trader")
        .int64(FieldID::positionId, 55)
        .int64(FieldID::masterId, 66)
        .int64(FieldID::orderGroupId, 77)
        .date(FieldID::timestamp, 1'700'000'000'500)
        .boolean(FieldID::isAutotradeOrder, true)
        .float64(FieldID::lastPrice, 1.0812)
        .float64(FieldID::slPrice, 1.07)
        .float64(FieldID::slLimitPrice, 1.069)
        .float64(FieldID::tpPrice, 1.09)
        .boolean(FieldID::isActivated, true)
        .float64(FieldID::disclosedQuantity, 0.25)
        .float64(FieldID::lackOfMargin, 12.5)
        .int8(FieldID::slTriggerPrice, 1)
        .int8(FieldID::tpTriggerPrice, 2)
        .int8(FieldID::slTpTriggerPrice, 9)
        .int8(FieldID::executionType, 30)
        .int8(FieldID::sLPriceType, 1)
        .int8(FieldID::tPPriceType, 3)
        .int8(FieldID::optionType, 6)
        .int32(FieldID::orderStatus, 31)
        .int32(FieldID::externalOrderStatus, 12)
        .int8(FieldID::validity, 9);
    fillBase(m);

    const auto order = OrderMessageDecoder::decode(*throughWire(*m.build()));
    expectBase(*order);
    EXPECT_EQ(order->orderId, 1001);
    EXPECT_EQ(order->clientOrderId, "client-1");
    EXPECT_EQ(order->boundToOrderId, 1000);
    EXPECT_EQ(order->filledAmount, 1.5);
    EXPECT_EQ(order->lastAmount, 0.5);
    EXPECT_EQ(order->stopPrice, 1.07);
    EXPECT_EQ(order->comment, "from the ladder");
    EXPECT_EQ(order->isCreatedByBroker, true);
    EXPECT_EQ(order->createdDate, 1'700'000'000'000);
    EXPECT_EQ(order->isOpen, false);
    EXPECT_EQ(order->expireDate, 1'800'000'000'000);
    EXPECT_EQ(order->initMargin, 120);
    EXPECT_EQ(order->createdBy, "trader");
    EXPECT_EQ(order->positionID, 55);
    EXPECT_EQ(order->masterId, 66);
    EXPECT_EQ(order->orderGroupId, 77);
    EXPECT_EQ(order->timestamp, 1'700'000'000'500);
    EXPECT_EQ(order->isAutotradeOrder, true);
    EXPECT_EQ(order->lastPrice, 1.0812);
    EXPECT_EQ(order->stopLossPrice, 1.07);
    EXPECT_EQ(order->slLimitPrice, 1.069);
    EXPECT_EQ(order->takeProfitPrice, 1.09);
    EXPECT_EQ(order->isActivated, true);
    EXPECT_EQ(order->disclosedAmount, 0.25);
    EXPECT_EQ(order->lackOfMargin, 12.5);
    // Raw 1 is ask and 2 is bid. The 9 has no case, and a trigger answers that with noValue
    // instead of staying empty as the other enums of an order do.
    EXPECT_EQ(order->slTrigger, SLTPTriggerType::ask);
    EXPECT_EQ(order->tpTrigger, SLTPTriggerType::bid);
    EXPECT_EQ(order->slTpTrigger, SLTPTriggerType::noValue);
    // executionType shares the OrderStatus enum with status but travels as an int8, where status
    // is an int32. Sending 30 and 31 keeps the two apart: partFilled here, filled below.
    EXPECT_EQ(order->executionType, OrderStatus::partFilled);
    EXPECT_EQ(order->slPriceType, PriceType::offset);
    EXPECT_EQ(order->tpPriceType, PriceType::protectiveAbsolute);
    EXPECT_EQ(order->optionType, SymbolOptionType::option);
    EXPECT_EQ(order->status, OrderStatus::filled);
    EXPECT_EQ(order->extStatus, ExternalOrderStatus::suspended);
    EXPECT_EQ(order->validity, OrderValidity::gts);
    // The flag is not worked out from the status, which is filled a few lines above.
    EXPECT_FALSE(order->isFilled);
}

TEST(OrderMessageDecoder, NoFieldGivesNothingButTheInstrument) {
    const auto order = OrderMessageDecoder::decode(*MessageFactory(MessageID::openOrder).build());
    expectNoBase(*order);
    EXPECT_FALSE(order->clientOrderId || order->boundToOrderId || order->filledAmount || order->lastAmount ||
                 order->stopPrice || order->comment || order->isCreatedByBroker || order->isOpen ||
                 order->expireDate || order->initMargin || order->createdBy || order->positionID ||
                 order->masterId || order->orderGroupId || order->timestamp || order->isAutotradeOrder ||
                 order->lastPrice || order->stopLossPrice || order->slLimitPrice || order->takeProfitPrice ||
                 order->isActivated || order->disclosedAmount || order->lackOfMargin || order->leverageShort);
    // An absent trigger must test false here, whereas a byte that was sent but has no case becomes
    // noValue. The two situations stay distinguishable.
    EXPECT_FALSE(order->slTrigger || order->tpTrigger || order->slTpTrigger || order->executionType ||
                 order->slPriceType || order->tpPriceType || order->optionType || order->status ||
                 order->extStatus || order->validity || order->isFilled);
}

// Each row decodes a message that holds just the field or fields under test. -1 is not unknown
// everywhere: validity maps it to null and option type to undefined.
TEST(OrderMessageDecoder, RawValuesWithoutACase) {
    struct Row {
        const char* what;
        // Held by value, since the factory that order() returns is a temporary and is gone once
        // the table has been built.
        MessageFactory message;
        std::function<bool(const OrderMessage&)> holds;
    };
    // Gives each row a new factory, so a field set in one row cannot leak into another.
    auto order = [] { return MessageFactory(MessageID::openOrder); };
    // The type of a field counts as well as its number: orderStatus 31 sent as int32 is filled,
    // while the same 31 sent as int8 counts as absent. If an enum gains a case for a number used
    // here as unknown, such as panel 5, that row fails and needs another number.
    const std::vector<Row> rows = {
        {"trigger 0 is noValue", order().int8(FieldID::slTriggerPrice, 0),
         [](const OrderMessage& o) { return o.slTrigger == SLTPTriggerType::noValue; }},
        {"trigger -1 is noValue", order().int8(FieldID::tpTriggerPrice, -1),
         [](const OrderMessage& o) { return o.tpTrigger == SLTPTriggerType::noValue; }},
        {"order type 100", order().int8(FieldID::orderType, 100),
         [](const OrderMessage& o) { return o.orderType == OrderType::stopLimitInsteadStop; }},
        {"order type 7", order().int8(FieldID::orderType, 7),
         [](const OrderMessage& o) { return !o.orderType; }},
        {"validity 0", order().int8(FieldID::validity, 0), [](const OrderMessage& o) { return !o.validity; }},
        {"validity -1", order().int8(FieldID::validity, -1),
         [](const OrderMessage& o) { return o.validity == OrderValidity::null; }},
        {"option type 4", order().int8(FieldID::optionType, 4),
         [](const OrderMessage& o) { return !o.optionType; }},
        {"option type -1", order().int8(FieldID::optionType, -1),
         [](const OrderMessage& o) { return o.optionType == SymbolOptionType::undefined; }},
        {"status 31", order().int32(FieldID::orderStatus, 31),
         [](const OrderMessage& o) { return o.status == OrderStatus::filled; }},
        {"status 9", order().int32(FieldID::orderStatus, 9), [](const OrderMessage& o) { return !o.status; }},
        {"status as Int8 is absent", order().int8(FieldID::orderStatus, 31),
         [](const OrderMessage& o) { return !o.status; }},
        {"external status 13", order().int32(FieldID::externalOrderStatus, 13),
         [](const OrderMessage& o) { return !o.extStatus; }},
        {"execution type 9", order().int8(FieldID::executionType, 9),
         [](const OrderMessage& o) { return !o.executionType; }},
        {"price type 4", order().int8(FieldID::sLPriceType, 4),
         [](const OrderMessage& o) { return !o.slPriceType; }},
        {"panel without a case", order().int8(FieldID::clientPanelID, 5),
         [](const OrderMessage& o) { return !o.clientPanelID; }},
        {"panel -2", order().int8(FieldID::clientPanelID, -2),
         [](const OrderMessage& o) { return o.clientPanelID == KXPanelId::backOffice; }},
        {"side 2", order().int8(FieldID::operationType, 2),
         [](const OrderMessage& o) { return !o.operationType; }},
        {"product 5", order().int8(FieldID::productType, 5),
         [](const OrderMessage& o) { return !o.productType; }},
        {"master and group ids", order().int64(FieldID::masterId, 3).int64(FieldID::orderGroupId, 4),
         [](const OrderMessage& o) { return o.masterId == 3 && o.orderGroupId == 4; }},
    };
    for (const Row& row : rows) {
        // EXPECT lets the remaining rows run after a failure, and row.what tells which row it was.
        EXPECT_TRUE(row.holds(*OrderMessageDecoder::decode(*row.message.build()))) << row.what;
    }
}

TEST(PositionMessageDecoder, EveryFieldThroughTheWire) {
    MessageFactory m(MessageID::openPosition);
    // The six ids run from 9 to 14 without repeats, so mixing up the take-profit and stop-loss
    // order ids, for example, gives a visibly wrong number.
    m.int64(FieldID::superPositionID, 9)
        .int64(FieldID::positionId, 10)
        .int64(FieldID::lastOrderId, 11)
        .int64(FieldID::orderGroupId, 12)
        .date(FieldID::date, 1'700'000'000'000)
        .int64(FieldID::tpOrderId, 13)
        .int64(FieldID::slOrderId, 14)
        .float64(FieldID::openPrice, 1.05)
        .float64(FieldID::previousClosePrice, 1.04)
        .float64(FieldID::commission, 2.5)
        .float64(FieldID::swap, -0.3)
        .float64(FieldID::openCrossPrice, 1.1)
        .float64(FieldID::pnl, 15)
        .float64(FieldID::grossPnl, 17)
        .float64(FieldID::uploadedAmount, 3)
        .float64(FieldID::modifiedAmount, 4)
        .text(FieldID::comment, "hedge")
        .float64(FieldID::initMarginSize, 200)
        .int8(FieldID::caType, 4)
        .int8(FieldID::optionExerciseStatus, 1);
    fillBase(m);

    const auto position = PositionMessageDecoder::decode(*throughWire(*m.build()));
    expectBase(*position);
    EXPECT_EQ(position->superPositionID, 9);
    EXPECT_EQ(position->positionID, 10);
    EXPECT_EQ(position->orderId, 11);
    EXPECT_EQ(position->orderGroupId, 12);
    EXPECT_EQ(position->createdDate, 1'700'000'000'000);
    EXPECT_EQ(position->takeProfitOrderId, 13);
    EXPECT_EQ(position->stopLossOrderId, 14);
    EXPECT_EQ(position->openPrice, 1.05);
    EXPECT_EQ(position->closePrice, 1.04);
    EXPECT_EQ(position->commission, 2.5);
    EXPECT_EQ(position->swap, -0.3);
    EXPECT_EQ(position->openCrossPrice, 1.1);
    // pnl (15) ends up in profitUSD and grossPnl (17) in netProfitUSD. The member names do not
    // mirror the field names, so check these two lines when changing the mapping.
    EXPECT_EQ(position->profitUSD, 15);
    EXPECT_EQ(position->netProfitUSD, 17);
    EXPECT_EQ(position->uploadedAmount, 3);
    EXPECT_EQ(position->modifiedAmount, 4);
    EXPECT_EQ(position->comment, "hedge");
    EXPECT_EQ(position->initMarginSize, 200);
    EXPECT_EQ(position->caType, CorporateActionType::stockSplit);
    EXPECT_EQ(position->optionExerciseStatus, OptionExerciseStatus::exercised);
}

TEST(PositionMessageDecoder, NoFieldAndSpecialCases) {
    const auto empty = PositionMessageDecoder::decode(*MessageFactory(MessageID::openPosition).build());
    expectNoBase(*empty);
    // positionID has no empty state, so a missing id and a sent 0 look alike.
    EXPECT_EQ(empty->positionID, 0);
    EXPECT_FALSE(empty->superPositionID || empty->stopLossOrderId || empty->takeProfitOrderId ||
                 empty->openPrice || empty->closePrice || empty->commission || empty->swap ||
                 empty->profitUSD || empty->netProfitUSD || empty->openCrossPrice || empty->orderGroupId ||
                 empty->optionExerciseStatus || empty->caType || empty->uploadedAmount ||
                 empty->modifiedAmount || empty->comment || empty->initMarginSize);

    // The order id of a position is its last order; an orderId field is not read.
    const auto ids = PositionMessageDecoder::decode(
        *MessageFactory(MessageID::openPosition).int64(FieldID::orderId, 5).build());
    EXPECT_EQ(ids->orderId, 0);

    // The corporate action byte is unsigned.
    for (const auto& [raw, type] : std::vector<std::pair<std::int8_t, std::optional<CorporateActionType>>>{
             {-1, std::nullopt},
             {4, CorporateActionType::stockSplit},
             {0, CorporateActionType::none},
             {7, std::nullopt}}) {
        // The -1 is read as 255, which has no case, so it gives nullopt just as 7 does.
        const auto position = PositionMessageDecoder::decode(
            *MessageFactory(MessageID::openPosition).int8(FieldID::caType, raw).build());
        // The cast makes the number print; a std::int8_t streamed directly comes out as a
        // character.
        EXPECT_EQ(position->caType, type) << int(raw);
    }
    const auto exercise = PositionMessageDecoder::decode(
        *MessageFactory(MessageID::openPosition).int8(FieldID::optionExerciseStatus, 3).build());
    EXPECT_FALSE(exercise->optionExerciseStatus);
}

TEST(TradeMessageDecoder, EveryFieldThroughTheWire) {
    MessageFactory m(MessageID::trade);
    m.int64(FieldID::tradeId, 70)
        .int64(FieldID::orderId, 71)
        .float64(FieldID::pnl, 12.5)
        .boolean(FieldID::isBuy, true)
        .date(FieldID::date, 1'700'000'000'999)
        .text(FieldID::extId, "T-70")
        .text(FieldID::creatorName, "trader")
        .float64(FieldID::externalPrice, 1.0816)
        .text(FieldID::exchange, "LMAX")
        .float64(FieldID::crossPrice, 1.0)
        .float64(FieldID::rebates, 0.1)
        .float64(FieldID::commission, 2.5);
    fillBase(m);

    const auto trade = TradeMessageDecoder::decode(*throughWire(*m.build()));
    expectBase(*trade);
    EXPECT_EQ(trade->tradeId, 70);
    EXPECT_EQ(trade->orderId, 71);
    // The pnl field lands in grossPl for a trade, whereas a position puts it in profitUSD.
    EXPECT_EQ(trade->grossPl, 12.5);
    EXPECT_EQ(trade->isBuy, true);
    EXPECT_EQ(trade->createdDate, 1'700'000'000'999);
    EXPECT_EQ(trade->extId, "T-70");
    EXPECT_EQ(trade->login, "trader");
    EXPECT_EQ(trade->externalPrice, 1.0816);
    EXPECT_EQ(trade->exchange, "LMAX");
    EXPECT_EQ(trade->crossPrice, 1.0);
    EXPECT_EQ(trade->rebates, 0.1);
    // The sign is flipped: 2.5 was sent and -2.5 is stored. A position keeps the same 2.5 as sent,
    // so code that adds up both kinds must allow for the difference.
    EXPECT_EQ(trade->commission, -2.5);
    // Neither member is derived from the amount and price that fillBase sent; the decoder leaves
    // both empty.
    EXPECT_FALSE(trade->exposure);
    EXPECT_FALSE(trade->tradeVolume);
}

TEST(TradeMessageDecoder, NoFieldAndCommissionSign) {
    const auto empty = TradeMessageDecoder::decode(*MessageFactory(MessageID::trade).build());
    expectNoBase(*empty);
    EXPECT_EQ(empty->tradeId, 0);
    EXPECT_FALSE(empty->commission || empty->grossPl || empty->extId || empty->isBuy || empty->login ||
                 empty->externalPrice || empty->exchange || empty->exposure || empty->crossPrice ||
                 empty->rebates || empty->tradeVolume);

    // Both signs are tried because -1.25 must become 1.25; a decoder that merely forced a negative
    // result would pass the first pair only.
    for (const auto& [sent, kept] :
         std::vector<std::pair<double, double>>{{2.5, -2.5}, {-1.25, 1.25}, {0.0, 0.0}}) {
        const auto trade = TradeMessageDecoder::decode(
            *MessageFactory(MessageID::trade).float64(FieldID::commission, sent).build());
        // 0.0 and -0.0 compare equal, so the zero pair cannot tell whether zero was negated. The
        // signbit check below can.
        EXPECT_EQ(trade->commission, kept) << sent;
    }
    // Zero is kept as sent, sign included.
    const auto negativeZero = TradeMessageDecoder::decode(
        *MessageFactory(MessageID::trade).float64(FieldID::commission, -0.0).build());
    ASSERT_TRUE(negativeZero->commission);
    // Negating -0.0 would clear the sign bit, so a set bit proves that zero skips the sign change.
    EXPECT_TRUE(std::signbit(*negativeZero->commission));
}

} // namespace
} // namespace quantelo
