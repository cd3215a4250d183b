/*
 * Builds alort messages field by field, passes them to AlortMessageDecoder::decode and checks the
 * alert that comes back, along with the order nested inside it. The cases go from a fully
 * populated message to nearly empty ones, then to raw enumeration values with no matching case and
 * to ids placed in the wrong group. Together they pin down three different outcomes for a field:
 * decoded, not sent, and sent with an unknown value. The tests share no state, so each can run
 * alone and in any order.
 */
#include "decoders/alerts/AlortMessageDecoder.h"
#include "support/MessageFactory.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

using test::MessageFactory;
using test::throughWire;

// Expected values are parsed from text, so they are exact decimals and never pass through a binary
// double as the sent values do.
Decimal decimal(const char* text) { return Decimal::fromString(text); }

// The one test here that sends the built message through throughWire before decoding; the others
// hand the built message straight to the decoder.
TEST(AlortMessageDecoder, AlertAndOrderThroughTheWire) {
    MessageFactory m(MessageID::alort);
    m.int64(FieldID::tradableInstrumentId, 501)
        .int32(FieldID::routeId, 3)
        .int64(FieldID::alortId, 42)
        .float64(FieldID::alortValue, 1.25)
        .date(FieldID::date, 1'800'000'000'000)
        .text(FieldID::text, "EUR above 1.25")
        .int32(FieldID::accountId, 77)
        .int8(FieldID::alortType, 2)
        .int8(FieldID::alortCondition, 2)
        .int8(FieldID::alortImportance, 1)
        .int8(FieldID::alortAfterEx, 1)
        .int8(FieldID::alortAction, 0)
        .int32(FieldID::alortNotification, 6)
        .int8(FieldID::alortEvent, 4)
        .int8(FieldID::alortStatus, 1)
        .group(
            GroupType::order,
            [](MessageFactory& order) {
                // These fields belong to the nested order group, not to the alert. Two orderId
                // groups follow them, with 3003 before 4004, so the result shows which one the
                // decoder picks.
                order.int64(FieldID::tradingSignalId, 9)
                    .int8(FieldID::productType, 1)
                    .int8(FieldID::clientPanelID, 107)
                    .text(FieldID::clientOrderId, "c-1")
                    .int8(FieldID::operationType, 1)
                    .int8(FieldID::orderType, 4)
                    .int8(FieldID::validity, 4)
                    .date(FieldID::expireAt, 1'800'000'000'500)
                    .float64(FieldID::amount, 2.5)
                    .float64(FieldID::disclosedQuantity, 1)
                    .boolean(FieldID::isOpen, false)
                    .float64(FieldID::price, 1.2)
                    .float64(FieldID::stopPrice, 1.23456789012345)
                    .float64(FieldID::trOffset, 0.001)
                    .boolean(FieldID::isByBroker, true)
                    .text(FieldID::comment, "from an alert")
                    .int32(FieldID::accountId, 77)
                    .float64(FieldID::slPrice, 1.1)
                    .int8(FieldID::sLPriceType, 1)
                    .float64(FieldID::slLimitPrice, 1.09)
                    .float64(FieldID::tpPrice, 1.4)
                    .int8(FieldID::tPPriceType, 0)
                    .int64(FieldID::tradableInstrumentId, 501)
                    .int32(FieldID::routeId, 3)
                    .group(GroupType::orderId, [](MessageFactory& id) { id.int64(FieldID::orderId, 3003); })
                    .group(GroupType::orderId, [](MessageFactory& id) { id.int64(FieldID::orderId, 4004); });
            })
        .group(GroupType::order, [](MessageFactory& order) { order.float64(FieldID::amount, 99); });
    const auto alort = AlortMessageDecoder::decode(*throughWire(*m.build()));
    EXPECT_EQ(alort->tradableInstrumentId, 501);
    EXPECT_EQ(alort->routeID, 3);
    EXPECT_EQ(alort->alortID, 42);
    // Exact comparison works because 1.25 has an exact binary form.
    EXPECT_EQ(alort->value, 1.25);
    // The alert's date stays the raw millisecond number, while the order's expiry below is
    // converted to a date value. The number does not fit in 32 bits, so a narrowing anywhere on
    // the way would show here.
    EXPECT_EQ(alort->date, 1'800'000'000'000);
    EXPECT_EQ(alort->message, "EUR above 1.25");
    EXPECT_EQ(alort->accountID, 77);
    EXPECT_EQ(alort->type, AlortType::last);
    EXPECT_EQ(alort->condition, AlortCondition::equalOrMore);
    EXPECT_EQ(alort->importance, AlortImportance::high);
    EXPECT_EQ(alort->afterEx, AlortAfterEx::remove);
    EXPECT_EQ(alort->action, AlortAction::notifyWithPO);
    // Stops the test if the set is absent, since the next lines dereference it.
    ASSERT_TRUE(alort->notifyTypes);
    // The sent mask 6 is 4 + 2, so exactly two bits are set. They are the sound and email ones,
    // and popup must come out as not contained.
    EXPECT_TRUE(alort->notifyTypes->contains(AlortNotifyType::sound));
    EXPECT_TRUE(alort->notifyTypes->contains(AlortNotifyType::email));
    EXPECT_FALSE(alort->notifyTypes->contains(AlortNotifyType::popup));
    EXPECT_EQ(alort->event, AlortEvent::created);
    EXPECT_EQ(alort->status, AlortStatus::deactivate);

    // Only the first order element is read.
    ASSERT_TRUE(alort->orderParametrs);
    // Refers into the decoded alert, so alort has to stay alive while order is used.
    const OrderRecord& order = *alort->orderParametrs;
    EXPECT_EQ(order.tradingSignalID, 9);
    EXPECT_EQ(order.productType, ProductType::intraday);
    EXPECT_EQ(order.clientPanelID, KXPanelId::mac_Alort);
    EXPECT_EQ(order.clientOrderID, "c-1");
    EXPECT_EQ(order.operationType, MarketOperationType::sell);
    EXPECT_EQ(order.orderType, OrderType::stopLimit);
    EXPECT_EQ(order.validity, OrderValidity::gtd);
    EXPECT_EQ(order.expireAtDate, dateFromMilliseconds(1'800'000'000'500));
    // The second order group carries an amount of 99, so reading the last element or merging the
    // two would fail here.
    EXPECT_EQ(order.amount, decimal("2.5"));
    EXPECT_EQ(order.disclosedAmount, decimal("1"));
    // An order without this field counts as open, so getting false proves that the sent value was
    // read.
    EXPECT_FALSE(order.isOpen);
    // A double cannot hold 1.2 exactly. Equality with the parsed decimal holds because the
    // conversion rounds away the binary tail.
    EXPECT_EQ(order.price, decimal("1.2"));
    // Decimals are rounded to 10 places.
    EXPECT_EQ(order.price2, decimal("1.2345678901"));
    EXPECT_EQ(order.trailingOffset, decimal("0.001"));
    EXPECT_TRUE(order.createdByBroker);
    EXPECT_EQ(order.comment, "from an alert");
    EXPECT_EQ(order.accountID, 77);
    EXPECT_EQ(order.stopLossPrice, decimal("1.1"));
    // The stop loss and take profit kinds are sent with different raw values, 1 and 0, so swapping
    // the two fields would be noticed.
    EXPECT_EQ(order.slPriceType, PriceType::offset);
    EXPECT_EQ(order.slLimitPrice, decimal("1.09"));
    EXPECT_EQ(order.takeProfitPrice, decimal("1.4"));
    EXPECT_EQ(order.tpPriceType, PriceType::price);
    ASSERT_TRUE(order.symbolID);
    EXPECT_EQ(order.symbolID->tradableID(), 501);
    EXPECT_EQ(order.symbolID->routeID(), 3);
    // No instrument id was sent, so this part of the symbol stays at -1 while the other two are
    // filled from the order's own fields.
    EXPECT_EQ(order.symbolID->instrumentID(), -1);
    // The position is the first nested orderId element's.
    EXPECT_EQ(order.positionID, 3003);
}

// Missing ids become -1, while the other missing fields are reported as absent rather than as a
// default value.
TEST(AlortMessageDecoder, OnlyTheIdSent) {
    const auto alort =
        AlortMessageDecoder::decode(*MessageFactory(MessageID::alort).int64(FieldID::alortId, 5).build());
    EXPECT_EQ(alort->alortID, 5);
    EXPECT_EQ(alort->tradableInstrumentId, -1);
    EXPECT_EQ(alort->routeID, -1);
    EXPECT_EQ(alort->accountID, -1);
    // A single expectation covers all the optional fields: if any one of them were present, the
    // whole condition would be true and the test would fail.
    EXPECT_FALSE(alort->type || alort->condition || alort->importance || alort->afterEx || alort->action ||
                 alort->event || alort->status || alort->notifyTypes || alort->value || alort->date ||
                 alort->message || alort->orderParametrs);
}

// An unknown raw value leaves the field absent and does not make decoding fail.
TEST(AlortMessageDecoder, EnumerationsWithoutACaseAreAbsent) {
    struct Case {
        FieldID field;
        std::int8_t raw;
        bool known;
    };
    for (const Case& c : {
             // The valid importance values are not contiguous: 1, 5 and 10 are known while 0 and 2
             // are not, so a range check could not replace the mapping. Zero has no general
             // meaning either: it is a valid alortAction but an unknown alortEvent.
             Case{FieldID::alortImportance, 10, true},
             Case{FieldID::alortImportance, 5, true},
             Case{FieldID::alortImportance, 0, false},
             Case{FieldID::alortImportance, 2, false},
             Case{FieldID::alortImportance, -1, false},
             Case{FieldID::alortEvent, 0, false},
             Case{FieldID::alortEvent, 6, true},
             Case{FieldID::alortType, -1, false},
             Case{FieldID::alortType, 5, false},
             Case{FieldID::alortCondition, 4, false},
             Case{FieldID::alortAfterEx, 2, false},
             Case{FieldID::alortAction, 2, false},
             Case{FieldID::alortStatus, 2, false},
         }) {
        // Each message carries just one field, so if any enumeration is present below, it must
        // come from that field.
        const auto alort =
            AlortMessageDecoder::decode(*MessageFactory(MessageID::alort).int8(c.field, c.raw).build());
        const bool present = alort->type || alort->condition || alort->importance || alort->afterEx ||
                             alort->action || alort->event || alort->status;
        // The raw value is widened to int so that a failure prints a number instead of a
        // character.
        EXPECT_EQ(present, c.known) << toString(c.field) << " " << int{c.raw};
    }
    const auto importance = AlortMessageDecoder::decode(
        *MessageFactory(MessageID::alort).int8(FieldID::alortImportance, 5).build());
    EXPECT_EQ(importance->importance, AlortImportance::medium);
}

// A mask of 0 that was sent gives a present but empty set, unlike a mask that was not sent, which
// gives no set at all.
TEST(AlortMessageDecoder, NotificationMaskIsKeptWhole) {
    const auto none = AlortMessageDecoder::decode(
        *MessageFactory(MessageID::alort).int32(FieldID::alortNotification, 0).build());
    ASSERT_TRUE(none->notifyTypes);
    EXPECT_TRUE(none->notifyTypes->isEmpty());
    const auto wide = AlortMessageDecoder::decode(
        *MessageFactory(MessageID::alort).int32(FieldID::alortNotification, 0x31).build());
    // 0x31 is 32 + 16 + 1, and all three bits must survive, whether or not they have a named
    // notify type.
    EXPECT_EQ(wide->notifyTypes->rawValue(), 0x31u);
}

// An empty order group is enough to create an order. Its amount and price are then zero and its
// comment is an empty string, not absent.
TEST(AlortMessageDecoder, AnOrderWithoutFieldsHasTheOrderDefaults) {
    const auto alort = AlortMessageDecoder::decode(
        *MessageFactory(MessageID::alort).group(GroupType::order, [](MessageFactory&) {}).build());
    ASSERT_TRUE(alort->orderParametrs);
    const OrderRecord& order = *alort->orderParametrs;
    EXPECT_TRUE(order.amount.isZero());
    EXPECT_TRUE(order.price.isZero());
    EXPECT_TRUE(order.isOpen);
    EXPECT_EQ(order.comment, "");
    EXPECT_EQ(order.positionID, -1);
    EXPECT_EQ(order.accountID, -1);
    // The symbol exists even when neither of its ids was sent, and holds -1 for both.
    EXPECT_EQ(order.symbolID->tradableID(), -1);
    EXPECT_EQ(order.symbolID->routeID(), -1);
    // Kinds not sent keep a new order's values.
    EXPECT_EQ(order.productType, ProductType::general);
    EXPECT_EQ(order.clientPanelID, KXPanelId::desktop_Other);
    EXPECT_EQ(order.orderType, OrderType::null);
    EXPECT_EQ(order.validity, OrderValidity::day);
    // Unlike amount and price, these fields stay absent, so not sent can be told apart from zero.
    EXPECT_FALSE(order.price2 || order.disclosedAmount || order.stopLossPrice || order.expireAtDate ||
                 order.tradingSignalID);
}

// An unknown value is not treated like a missing one. Validity 0 gives null where a missing
// validity gives day, and panel 5 gives server_Other where a missing panel gives desktop_Other.
TEST(AlortMessageDecoder, OrderKindsWithoutACaseTakeTheirFallbacks) {
    const auto alort = AlortMessageDecoder::decode(*MessageFactory(MessageID::alort)
                                                        .group(GroupType::order,
                                                               [](MessageFactory& order) {
                                                                   order.int8(FieldID::orderType, 7)
                                                                       .int8(FieldID::validity, 0)
                                                                       .int8(FieldID::productType, 9)
                                                                       .int8(FieldID::clientPanelID, 5)
                                                                       .int8(FieldID::operationType, 3)
                                                                       .int8(FieldID::sLPriceType, 4);
                                                               })
                                                        .build());
    const OrderRecord& order = *alort->orderParametrs;
    EXPECT_EQ(order.orderType, OrderType::null);
    EXPECT_EQ(order.validity, OrderValidity::null);
    EXPECT_EQ(order.productType, ProductType::general);
    EXPECT_EQ(order.clientPanelID, KXPanelId::server_Other);
    EXPECT_EQ(order.operationType, MarketOperationType::null);
    EXPECT_EQ(order.slPriceType, PriceType::null);

    // Order type 100 is known although 7 is not, so large raw values must not be rejected by a
    // simple upper bound.
    const auto insteadStop = AlortMessageDecoder::decode(
        *MessageFactory(MessageID::alort)
             .group(GroupType::order, [](MessageFactory& order) { order.int8(FieldID::orderType, 100); })
             .build());
    EXPECT_EQ(insteadStop->orderParametrs->orderType, OrderType::stopLimitInsteadStop);
}

// The position is looked up only inside the order group. The id 77 sits beside that group, even
// ahead of it, and must not leak into the order.
TEST(AlortMessageDecoder, AnOrderIdOutsideTheOrderGroupIsIgnored) {
    const auto alort = AlortMessageDecoder::decode(
        *MessageFactory(MessageID::alort)
             .group(GroupType::orderId, [](MessageFactory& id) { id.int64(FieldID::orderId, 77); })
             .group(GroupType::order, [](MessageFactory&) {})
             .build());
    EXPECT_EQ(alort->orderParametrs->positionID, -1);

    // An orderId group that is present but holds no id gives the same -1 as a missing group.
    const auto noId = AlortMessageDecoder::decode(
        *MessageFactory(MessageID::alort)
             .group(GroupType::order,
                    [](MessageFactory& order) { order.group(GroupType::orderId, [](MessageFactory&) {}); })
             .build());
    EXPECT_EQ(noId->orderParametrs->positionID, -1);
}

} // namespace
} // namespace quantelo
