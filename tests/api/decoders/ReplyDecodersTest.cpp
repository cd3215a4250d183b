/*
 * Checks the decoders for rejects, branding rules and file replies, each with a message that has
 * its fields set and with one that has none. The two cases together show which members have a
 * fixed fallback, such as 0 for a request id, and which have no value at all. Rejects also cover
 * error codes that are unknown or have the wrong width, and branding rules cover repeated keys and
 * rows with a missing half, built by the rules helper.
 */
#include "decoders/general/ReplyMessageDecoders.h"
#include "support/MessageFactory.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

using test::MessageFactory;
using test::throughWire;

TEST(RejectMessageDecoder, EveryFieldThroughTheWire) {
    const auto reject =
        RejectMessageDecoder::decode(*throughWire(*MessageFactory(MessageID::businessReject)
                                                       .int64(FieldID::id, 77)
                                                       .int16(FieldID::errorCode, 371)
                                                       .text(FieldID::comment, "token expired")
                                                       .int64(FieldID::sequenceId, 12)
                                                       .int32(FieldID::requestId, 4)
                                                       .build()));
    EXPECT_EQ(reject->messageId, 77);
    // The raw code 371 maps to this named code; the width check in the next test uses the same
    // number again.
    EXPECT_EQ(reject->errorCode, KXEBusinessReject::REFRESH_TOKEN_INVALIDATE);
    EXPECT_EQ(reject->comment, "token expired");
    EXPECT_EQ(reject->sequenceId, 12);
    EXPECT_EQ(reject->requestId, 4);
}

// A reject always has an error code: anything that cannot be mapped becomes ZANDOR_UNKNOWN_ERROR.
// The ids fall back to 0, so a missing id looks the same as a sent 0.
TEST(RejectMessageDecoder, MissingOrUnknownCodeGivesTheFirstCode) {
    const auto empty = RejectMessageDecoder::decode(*MessageFactory(MessageID::businessReject).build());
    EXPECT_EQ(empty->messageId, 0);
    EXPECT_EQ(empty->sequenceId, 0);
    EXPECT_EQ(empty->requestId, 0);
    EXPECT_EQ(empty->comment, "");
    EXPECT_EQ(empty->errorCode, KXEBusinessReject::ZANDOR_UNKNOWN_ERROR);

    // Covers a gap among the codes, a negative value and the largest signed 16-bit value.
    for (std::int16_t code : {std::int16_t{10}, std::int16_t{-1}, std::int16_t{32767}}) {
        const auto unknown = RejectMessageDecoder::decode(
            *MessageFactory(MessageID::businessReject).int16(FieldID::errorCode, code).build());
        EXPECT_EQ(unknown->errorCode, KXEBusinessReject::ZANDOR_UNKNOWN_ERROR) << code;
    }
    // A code of another width is no code.
    const auto wide = RejectMessageDecoder::decode(
        *MessageFactory(MessageID::businessReject).int32(FieldID::errorCode, 371).build());
    // The number 371 is a known code when sent as int16, so the width alone causes the fallback.
    EXPECT_EQ(wide->errorCode, KXEBusinessReject::ZANDOR_UNKNOWN_ERROR);
}

// A branding-rules message with one keyValueBean element per (key, value).
std::shared_ptr<Message>
rules(std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> rows) {
    MessageFactory factory(MessageID::brandingRulesResp);
    for (const auto& [key, value] : rows) {
        // The init captures give the lambda its own key and value. Structured bindings cannot be
        // captured directly in C++17, so a plain [&] would not be portable.
        factory.group(GroupType::keyValueBean, [&, key = key, value = value](MessageFactory& element) {
            // A missing key or value leaves its field out of the element, which differs from
            // sending an empty text.
            if (key)
                element.text(FieldID::key, *key);
            if (value)
                element.text(FieldID::value, *value);
        });
    }
    return factory.build();
}

TEST(BrandingRulesResponseDecoder, LaterKeysWinAndMissingTextsAreEmpty) {
    using Map = std::unordered_map<std::string, std::string>;
    // Rows apply in message order: a is first 1, then 3, and the 3 stays. The map comparison does
    // not depend on the order of its entries.
    EXPECT_EQ(BrandingRulesResponseDecoder::decode(*rules({{"a", "1"}, {"b", "2"}, {"a", "3"}}))->rulesMap,
              (Map{{"a", "3"}, {"b", "2"}}));
    // A row without a key is not skipped but stored under the empty key, so several such rows
    // would share one entry.
    EXPECT_EQ(BrandingRulesResponseDecoder::decode(*rules({{std::nullopt, "v"}}))->rulesMap,
              (Map{{"", "v"}}));
    EXPECT_EQ(BrandingRulesResponseDecoder::decode(*rules({{"k", std::nullopt}}))->rulesMap,
              (Map{{"k", ""}}));
}

TEST(BrandingRulesResponseDecoder, EveryFieldThroughTheWireAndNoField) {
    const auto message =
        MessageFactory(MessageID::brandingRulesResp)
            .int32(FieldID::brandingID, 9)
            .text(FieldID::name, "Broker")
            .text(FieldID::description, "the broker's look")
            .group(GroupType::keyValueBean,
                   [](MessageFactory& e) { e.text(FieldID::key, "showNews").text(FieldID::value, "true"); })
            .build();
    const auto decoded = BrandingRulesResponseDecoder::decode(*throughWire(*message));
    EXPECT_EQ(decoded->brandingID, 9);
    EXPECT_EQ(decoded->name, "Broker");
    EXPECT_EQ(decoded->overview, "the broker's look");
    // at throws if the key is missing, which fails the test instead of adding an entry as
    // operator[] would.
    EXPECT_EQ(decoded->rulesMap.at("showNews"), "true");

    const auto empty =
        BrandingRulesResponseDecoder::decode(*MessageFactory(MessageID::brandingRulesResp).build());
    // The top-level texts have no value when missing, unlike the keys and values of the rows,
    // which become empty texts.
    EXPECT_FALSE(empty->brandingID || empty->name || empty->overview);
    EXPECT_TRUE(empty->rulesMap.empty());
}

TEST(FileMessageDecoder, EveryFieldThroughTheWireAndNoField) {
    // The zero byte comes first, so code that treated the content as a C string would lose all of
    // it.
    const Bytes content{0x00, 0xFF, 0x10};
    const auto file = FileMessageDecoder::decode(*throughWire(*MessageFactory(MessageID::fileResponse)
                                                                   .int32(FieldID::requestId, 31)
                                                                   .int32(FieldID::mode, 1)
                                                                   .int64(FieldID::size, 3)
                                                                   .int64(FieldID::pointer, 0)
                                                                   .text(FieldID::comment, "ok")
                                                                   .text(FieldID::name, "brand.bin")
                                                                   .data(FieldID::rawBytes, content)
                                                                   .build()));
    EXPECT_EQ(file->requestID, 31);
    EXPECT_EQ(file->mode, 1);
    EXPECT_EQ(file->size, 3);
    EXPECT_EQ(file->pointer, 0);
    EXPECT_EQ(file->comment, "ok");
    EXPECT_EQ(file->name, "brand.bin");
    EXPECT_EQ(file->data, content);

    // No bytes is no data, not empty data.
    const auto empty = FileMessageDecoder::decode(*MessageFactory(MessageID::fileResponse).build());
    // requestID falls back to 0, while the other members have no value when their field is
    // missing.
    EXPECT_EQ(empty->requestID, 0);
    EXPECT_FALSE(empty->mode || empty->size || empty->pointer || empty->comment || empty->name);
    EXPECT_FALSE(empty->data.has_value());
}

} // namespace
} // namespace quantelo
