/*
 * Checks the typed setters and getters for message fields, both in memory and against the bytes
 * the encoder produces. A setter appends a record whose kind depends on the field id, a getter
 * answers only for the exact type stored, and a mismatch between id and type surfaces at encoding.
 * The two helpers below expose the encoded body and the error thrown by a failed encoding.
 */
#include "codec/wire/TypedFieldAccess.h"

#include "WireFrames.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageCoderError.h"
#include "codec/wire/MessageDecoder.h"
#include "foundation/numbers/Decimal.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

using test::frameOf;
using test::makeMessage;

// Drops the four length bytes at the front of the frame, so that expected values list only the
// records, each one a two-byte id followed by its value.
Bytes bodyOf(const Message& m) {
    const Bytes frame = m.encode(909, startingProtocolVersion());
    return Bytes(frame.begin() + 4, frame.end());
}

MessageCoderError encodeError(const Message& m) {
    try {
        (void)m.encode(909, startingProtocolVersion());
    } catch (const MessageCoderError& e) {
        return e;
    }
    // ADD_FAILURE marks the test as failed but does not leave the function, so a value must still
    // be returned; the caller's comparison then runs against this placeholder error.
    ADD_FAILURE() << "encoding did not fail";
    return MessageCoderError::invalidTail();
}

TEST(TypedFieldAccessTest, EveryGetterOnAnEmptyOwnerIsAbsent) {
    Message m;
    const FieldID id = FieldID::orderId;
    EXPECT_FALSE(getInt8(m, id));
    EXPECT_FALSE(getInt16(m, id));
    EXPECT_FALSE(getUInt16(m, id));
    EXPECT_FALSE(getInt32(m, id));
    EXPECT_FALSE(getInt64(m, id));
    EXPECT_FALSE(getFloat(m, id));
    EXPECT_FALSE(getDouble(m, id));
    EXPECT_FALSE(getBool(m, id));
    EXPECT_FALSE(getString(m, id));
    EXPECT_FALSE(getData(m, id));
    EXPECT_FALSE(getStringArray(m, id));
    EXPECT_FALSE(getInt32Array(m, id));
    EXPECT_FALSE(getInt64Array(m, id));
}

TEST(TypedFieldAccessTest, GettersNeverConvert) {
    Message m;
    setInt64(m, FieldID::orderId, 7);
    EXPECT_EQ(getInt64(m, FieldID::orderId), 7);
    EXPECT_FALSE(getInt32(m, FieldID::orderId));
    EXPECT_FALSE(getDouble(m, FieldID::orderId));

    // A date is written and read through the Int64 accessors, yet its record is of kind date, not
    // a plain 64-bit integer.
    setInt64(m, FieldID::date, 1'700'000'000'000);
    EXPECT_EQ(getInt64(m, FieldID::date), 1'700'000'000'000);
    EXPECT_FALSE(getDouble(m, FieldID::date));
    ASSERT_NE(m.fieldByID(FieldID::date), nullptr);
    EXPECT_EQ(m.fieldByID(FieldID::date)->kind(), IField::Kind::date);
}

TEST(TypedFieldAccessTest, SettingTwiceKeepsBothRecordsInOrder) {
    Message m;
    setInt32(m, FieldID::instrumentId, 1);
    setInt32(m, FieldID::instrumentId, 2);
    // The getter answers with the last record of the id, while the first one stays in the list at
    // index 0.
    EXPECT_EQ(getInt32(m, FieldID::instrumentId), 2);
    ASSERT_EQ(m.fields().size(), 2u);
    EXPECT_EQ(m.fields()[0].getValue<int32_t>(), 1);
    // Both are on the wire: id 25 with 1, then id 25 with 2.
    EXPECT_EQ(bodyOf(m), (Bytes{0, 25, 0, 0, 0, 1, 0, 25, 0, 0, 0, 2}));
}

TEST(TypedFieldAccessTest, InstantsAndSecretsTakeTheirCodersRecords) {
    Message m;
    setInt32(m, FieldID::date, 5); // not milliseconds: the instant is 0
    EXPECT_EQ(getInt64(m, FieldID::date), 0);
    // The body is id 12 in two bytes and then eight zero bytes: the 32-bit 5 was not widened into
    // the instant.
    EXPECT_EQ(bodyOf(m), (Bytes{0, 12, 0, 0, 0, 0, 0, 0, 0, 0}));

    Message login;
    setString(login, FieldID::password, "s3cret");
    EXPECT_EQ(getString(login, FieldID::password), "s3cret");
    // Both descriptions must mask the text, although the getter just above still returns it in
    // full.
    EXPECT_EQ(login.description().find("s3cret"), std::string::npos);
    EXPECT_NE(login.description().find("'**********'"), std::string::npos);
    EXPECT_EQ(login.fullDescription().find("s3cret"), std::string::npos);

    Message wrong;
    // A value of the wrong type on a password id still creates a text record, but an empty one;
    // the bool itself is not stored.
    setBool(wrong, FieldID::password, true);
    EXPECT_EQ(getString(wrong, FieldID::password), "");
    EXPECT_FALSE(getBool(wrong, FieldID::password));
}

TEST(TypedFieldAccessTest, DecimalsAndTypeMismatchesAtEncoding) {
    Message price;
    setDecimal(price, FieldID::price, Decimal::fromString("1.25"));
    // Id 13 is 0x000D, and 1.25 as a big-endian IEEE 754 double is 0x3FF4000000000000. The decimal
    // therefore travels as a double, which is why getDouble can read it back.
    EXPECT_EQ(bodyOf(price), (Bytes{0x00, 0x0D, 0x3F, 0xF4, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(getDouble(price, FieldID::price), 1.25);

    Message intPrice;
    setInt32(intPrice, FieldID::price, 1); // accepted now, refused when encoded
    EXPECT_EQ(encodeError(intPrice), MessageCoderError::incorrectTypeCast(13));

    Message noAccount;
    // An absent optional is not skipped: it leaves a record that makes the whole message fail to
    // encode, with the field id 793 in the error.
    setOptionalString(noAccount, FieldID::externalAccount, std::nullopt);
    EXPECT_EQ(encodeError(noAccount), MessageCoderError::incorrectTypeCast(793));
    Message account;
    setOptionalString(account, FieldID::externalAccount, "A-1");
    EXPECT_EQ(getString(account, FieldID::externalAccount), "A-1");
    EXPECT_NO_THROW((void)account.encode(909, startingProtocolVersion()));

    Message marker;
    // A record with the undefined id can be read back in memory but contributes no bytes to the
    // body.
    setString(marker, FieldID::undefined, "x");
    EXPECT_EQ(getString(marker, FieldID::undefined), "x");
    EXPECT_TRUE(bodyOf(marker).empty());
}

TEST(TypedFieldAccessTest, ReceivedFieldsReadWithTheirCodersType) {
    MessageDecoder decoder;
    auto r = decoder.decode(frameOf(42, {Field(FieldID::orderId, int64_t{123456789012})}));
    ASSERT_EQ(r.messages.size(), 1u);
    const Message& m = *r.messages[0];
    // The message type is itself a 16-bit record, so the ordinary getter finds it; a message built
    // by hand has none until addMessageType is called.
    EXPECT_EQ(getInt16(m, FieldID::messageType), 42);
    EXPECT_EQ(getInt64(m, FieldID::orderId), 123456789012);
    EXPECT_FALSE(getInt32(m, FieldID::orderId));

    Message bare;
    EXPECT_FALSE(getInt16(bare, FieldID::messageType));
    addMessageType(bare, 7);
    EXPECT_EQ(getInt16(bare, FieldID::messageType), 7);
}

} // namespace
} // namespace quantelo
