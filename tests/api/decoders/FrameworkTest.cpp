#include "decoders/ReplyDecoding.h"
#include "decoders/framework/DecoderSupport.h"
#include "decoders/framework/FieldIndex.h"
#include "decoders/framework/SymbolIDDecoder.h"
#include "decoders/session/SessionMessageDecoders.h"
#include "protocol/OrderEnums.h"
#include "support/MessageFactory.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

using test::MessageFactory;

TEST(SymbolIDDecoder, ReadsTradableAndRouteOnly) {
    const auto message = MessageFactory(MessageID::level1Quote)
                             .int64(FieldID::tradableInstrumentId, 12)
                             .int32(FieldID::routeId, 3)
                             .int32(FieldID::instrumentId, 99)
                             .build();
    const SymbolID id = SymbolIDDecoder::decode(*message);
    EXPECT_EQ(id.tradableID(), 12);
    EXPECT_EQ(id.instrumentID(), -1);
    EXPECT_EQ(id.routeID(), 3);
    EXPECT_FALSE(id.isContinuous());

    const SymbolID missing = SymbolIDDecoder::decode(*MessageFactory(MessageID::level1Quote).build());
    EXPECT_EQ(missing.tradableID(), 0);
    EXPECT_EQ(missing.routeID(), 0);
    const SymbolID missingAsMinusOne =
        SymbolIDDecoder::decode(*MessageFactory(MessageID::level1Quote).build(), -1);
    EXPECT_EQ(missingAsMinusOne.tradableID(), -1);
    EXPECT_EQ(missingAsMinusOne.routeID(), -1);

    // Fields of another width are absent: a 32-bit tradable id, a 64-bit route.
    const SymbolID narrow = SymbolIDDecoder::decode(*MessageFactory(MessageID::level1Quote)
                                                         .int32(FieldID::tradableInstrumentId, 12)
                                                         .int64(FieldID::routeId, 3)
                                                         .build());
    EXPECT_EQ(narrow.tradableID(), 0);
    EXPECT_EQ(narrow.routeID(), 0);
}

TEST(DecoderSupport, GettersReadExactWidthsOnly) {
    const auto message = MessageFactory(MessageID::YTM)
                             .int64(FieldID::instrumentId, 7)
                             .int8(FieldID::orderType, 3)
                             .float32(FieldID::yieldRateValue, 2.0f)
                             .build();
    EXPECT_FALSE(decoding::read<std::int32_t>(*message, FieldID::instrumentId));
    EXPECT_EQ(decoding::read<std::int64_t>(*message, FieldID::instrumentId), 7);
    EXPECT_FALSE(decoding::read<std::int32_t>(*message, FieldID::orderType));
    EXPECT_FALSE(decoding::read<double>(*message, FieldID::yieldRateValue));
    EXPECT_EQ(decoding::readOr<std::int32_t>(*message, FieldID::instrumentId, -1), -1);
}

// Reads by index agree with the lookups one id at a time: exact widths only,
// the record added last counts, records stored beside the list are found, and
// ids outside the index are not looked at.
TEST(FieldIndex, ReadsAsTheLookupsDo) {
    auto message = MessageFactory(MessageID::openOrder)
                       .int64(FieldID::instrumentId, 7)
                       .int8(FieldID::orderType, 3)
                       .float32(FieldID::yieldRateValue, 2.0f)
                       .text(FieldID::comment, "first")
                       .text(FieldID::comment, "last")
                       .int32(FieldID::accountId, 5)
                       .build();
    message->setFieldByID(Field(FieldID::routeId, std::int32_t{9}));
    using Index = decoding::FieldIndex<FieldID::instrumentId, FieldID::orderType, FieldID::yieldRateValue,
                                       FieldID::comment, FieldID::routeId, FieldID::validity>;
    const auto fields = Index::of(*message);
    EXPECT_FALSE((fields.read<FieldID::instrumentId, std::int32_t>()));
    EXPECT_EQ((fields.read<FieldID::instrumentId, std::int64_t>()), 7);
    EXPECT_FALSE((fields.read<FieldID::yieldRateValue, double>()));
    EXPECT_EQ((fields.read<FieldID::comment, std::string>()), "last");
    EXPECT_EQ((fields.read<FieldID::comment, std::string>()),
              decoding::read<std::string>(*message, FieldID::comment));
    EXPECT_EQ((fields.readOr<FieldID::routeId, std::int32_t>(-1)), 9);
    EXPECT_EQ((fields.readOr<FieldID::validity, std::int8_t>(-1)), -1);
    EXPECT_EQ((fields.readEnum<FieldID::orderType, OrderType, std::int8_t>()),
              (decoding::readEnum<OrderType, std::int8_t>(*message, FieldID::orderType)));
    std::optional<OrderType> kept = OrderType::limit;
    fields.readEnumIfPresent<FieldID::validity, OrderType, std::int8_t>(kept);
    EXPECT_EQ(kept, OrderType::limit);
}

TEST(DecoderSupport, EnumerationsStoredOnlyWhenPresent) {
    const auto message = MessageFactory(MessageID::openOrder).int8(FieldID::orderType, 7).build();
    std::optional<OrderType> kept = OrderType::limit;
    decoding::readEnumIfPresent<OrderType, std::int8_t>(*message, FieldID::validity, kept);
    EXPECT_EQ(kept, OrderType::limit);
    decoding::readEnumIfPresent<OrderType, std::int8_t>(*message, FieldID::orderType, kept);
    EXPECT_FALSE(kept);
}

TEST(DecoderSupport, GroupsAreFoundUnderTheirWireNumberInArrivalOrder) {
    // reportParam is wire 56, the group after source (55): a look-up by case
    // position would find the source groups instead.
    const auto message =
        MessageFactory(MessageID::report)
            .group(GroupType::source, [](MessageFactory& e) { e.text(FieldID::name, "not me"); })
            .group(GroupType::reportParam, [](MessageFactory& e) { e.text(FieldID::name, "first"); })
            .group(GroupType::reportParam, [](MessageFactory& e) { e.text(FieldID::name, "second"); })
            .group(GroupType::reportParam, [](MessageFactory& e) { e.text(FieldID::name, "third"); })
            .build();
    const auto names =
        decoding::decodeGroups(*test::throughWire(*message), GroupType::reportParam, [](const FieldOwner& e) {
            return decoding::readOr<std::string>(e, FieldID::name, {});
        });
    EXPECT_EQ(names, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_TRUE(
        decoding::decodeGroups(*message, GroupType::news, [](const FieldOwner&) { return 0; }).empty());
}

TEST(ReplyDecoding, ARejectIsTheFailureOfTheRequest) {
    const auto reject = MessageFactory(MessageID::businessReject)
                            .int32(FieldID::requestId, 8)
                            .text(FieldID::comment, "no strikes")
                            .build();
    // Decoding "any reply" must not turn the reject into an empty reply.
    const auto anyReply = decodeReply(*reject, &UserGroupDecoder::decode);
    EXPECT_FALSE(anyReply.reply);
    ASSERT_TRUE(anyReply.reject);
    EXPECT_EQ(anyReply.reject->requestId, 8);
    EXPECT_EQ(anyReply.reject->comment, "no strikes");

    const auto expected = decodeReply(*reject, &UserGroupDecoder::decode, MessageID::userGroup);
    EXPECT_FALSE(expected.reply);
    EXPECT_TRUE(expected.reject);
}

TEST(ReplyDecoding, RepliesOfTheExpectedOrAnyType) {
    const auto group = MessageFactory(MessageID::userGroup).text(FieldID::name, "desk").build();
    const auto anyReply = decodeReply(*group, &UserGroupDecoder::decode);
    ASSERT_TRUE(anyReply.reply);
    EXPECT_EQ(anyReply.reply->groupName, "desk");
    EXPECT_FALSE(anyReply.reject);

    const auto other = MessageFactory(MessageID::YTM).build();
    const auto mismatch = decodeReply(*other, &UserGroupDecoder::decode, MessageID::userGroup);
    EXPECT_FALSE(mismatch.reply || mismatch.reject);
    // Without an expected type any reply that is no reject is decoded.
    EXPECT_TRUE(decodeReply(*other, &UserGroupDecoder::decode).reply);
}

} // namespace
} // namespace quantelo
