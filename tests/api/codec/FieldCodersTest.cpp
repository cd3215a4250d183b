/*
 * Pins down the byte layout of the field coders in both directions: plain values, texts, lists,
 * nested groups and compressed containers. Most tests send a record through writeRecord, or
 * literal hex through decodeBody, and compare bytes, values or the exact error. A coder is always
 * looked up by field id, never by the type of the value, which is why a record can hold a value
 * its coder refuses. The compression tests build their own zlib and zstd payloads, wrap them with
 * compressedField and expect the inflated bytes, or the right kind of failure, back.
 */
#include "CodecTestHelpers.h"

#include "codec/wire/CodecLimits.h"
#include "codec/wire/FieldCoders.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/FieldIDCoders.h"
#include "codec/wire/Group.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageCoderError.h"
#include "codec/wire/MessageDecoder.h"
#include "codec/wire/ZstdError.h"

#include <gtest/gtest.h>

#include <zlib.h>
#include <zstd.h>

#include <functional>

namespace quantelo {
namespace {

using codectest::concat;
using codectest::decodeBody;
using codectest::hex;
using codectest::readBody;
using codectest::toHex;

const IFieldCoder& coderOf(FieldID id) { return FieldIDCoders::shared().coderFor(id); }

// The result holds the two-byte field id followed by the value, so it can be fed straight to
// decodeBody.
Bytes writeRecord(const IField& record) {
    Bytes out;
    coderOf(record.id()).writeField(record, out);
    return out;
}

// Answers nullopt when the whole body was read. Only MessageCoderError is caught; another
// exception type leaves the function, so the tests that expect ZstdError call readBody directly.
std::optional<MessageCoderError> readError(const Bytes& body) {
    Message message;
    try {
        readBody(body, message);
    } catch (const MessageCoderError& error) {
        return error;
    }
    return std::nullopt;
}

// Every layout: the bytes a value is written as, and the value read back.
TEST(FieldCodersTest, RoundTripOfEveryLayout) {
    // Ids, numbers and lengths are written high byte first: id 73 is 00 49. A text length counts
    // UTF-8 bytes, so two characters stored in three bytes carry 00 03. routeList joins its
    // elements with semicolons under one length, while keyboardLetters writes a four-byte count
    // and then a length before each element.
    const struct {
        IField record;
        const char* bytes;
    } cases[] = {
        {Field(FieldID::isOptions, true), "00 49 01"},
        {Field(FieldID::isOptions, false), "00 49 00"},
        {Field(FieldID::tradeMode, int8_t{-1}), "00 1B FF"},
        {Field(FieldID::messageType, int16_t{-2}), "00 00 FF FE"},
        {Field(FieldID::subID, uint16_t{65535}), "02 E6 FF FF"},
        {Field(FieldID::number, int32_t{-16909061}), "00 0E FE FD FC FB"},
        {Field(FieldID::id, int64_t{0x0102030405060708}), "00 06 01 02 03 04 05 06 07 08"},
        {DateField(FieldID::date, 1'700'000'000'000), "00 0C 00 00 01 8B CF E5 68 00"},
        {Field(FieldID::price, 1.25), "00 0D 3F F4 00 00 00 00 00 00"},
        {Field(FieldID::couponRateValue, 1.5f), "02 1C 3F C0 00 00"},
        {Field(FieldID::login, "h\xC3\xA9"), "00 03 00 03 68 C3 A9"},
        {Field(FieldID::login, ""), "00 03 00 00"},
        {PasswordField(FieldID::password, "pw"), "00 04 00 02 70 77"},
        {Field(FieldID::routeList, std::vector<std::string>{"a", "", "b"}), "00 21 00 04 61 3B 3B 62"},
        {Field(FieldID::keyboardLetters, std::vector<std::string>{"a", "bc"}),
         "02 89 00 00 00 02 00 01 61 00 02 62 63"},
        {Field(FieldID::keyboardLetters, std::vector<std::string>{}), "02 89 00 00 00 00"},
        {Field(FieldID::messageCodes, std::vector<int32_t>{1, -1}),
         "02 76 00 00 00 02 00 00 00 01 FF FF FF FF"},
        {Field(FieldID::tradableInstrumentIDs, std::vector<int64_t>{2}),
         "03 0F 00 00 00 01 00 00 00 00 00 00 00 02"},
        {Field(FieldID::publicKey, Bytes{0xDE, 0xAD}), "00 F4 00 00 00 02 DE AD"},
        {Field(FieldID::signature, Bytes{0xBE, 0xEF}), "00 EF 00 02 BE EF"},
    };
    for (const auto& c : cases) {
        const Bytes written = writeRecord(c.record);
        EXPECT_EQ(toHex(written), c.bytes) << c.record.fullDescription();
        auto message = decodeBody(written);
        ASSERT_EQ(message->fields().size(), 1u);
        const IField& read = message->fields()[0];
        EXPECT_EQ(read.id(), c.record.id());
        // The bytes carry no kind. The coder found by the id restores it, so a date comes back as
        // a date although it is stored as a plain eight-byte integer.
        EXPECT_EQ(read.kind(), c.record.kind());
        EXPECT_EQ(read.value(), c.record.value()) << c.record.fullDescription();
    }
}

TEST(FieldCodersTest, ReadingEdgeValues) {
    // A bool byte of 02 or FF reads as false, not as true. Empty joined text gives a list with one
    // empty string, whereas a count of zero gives an empty list. C3 needs a continuation byte from
    // 80 to BF and 28 is not one, so that text is dropped to an empty string without an error.
    const struct {
        const char* bytes;
        FieldValue expected;
    } cases[] = {
        {"00 49 02", FieldValue(false)},
        {"00 49 FF", FieldValue(false)},
        {"00 1B FF", FieldValue(int8_t{-1})},
        {"02 E6 FF FF", FieldValue(uint16_t{65535})},
        {"00 00 FF FF", FieldValue(int16_t{-1})},
        {"00 21 00 06 61 3B 62 3B 3B 63", FieldValue(std::vector<std::string>{"a", "b", "", "c"})},
        {"00 21 00 00", FieldValue(std::vector<std::string>{""})},
        {"00 03 00 02 C3 28", FieldValue(std::string())},    // not UTF-8
        {"00 03 00 03 ED A0 80", FieldValue(std::string())}, // a surrogate
        {"02 89 00 00 00 00", FieldValue(std::vector<std::string>{})},
    };
    for (const auto& c : cases) {
        auto message = decodeBody(hex(c.bytes));
        ASSERT_EQ(message->fields().size(), 1u) << c.bytes;
        EXPECT_EQ(message->fields()[0].value(), c.expected) << c.bytes;
    }

    // After a text that is not UTF-8 the next field is read from just after it.
    auto message = decodeBody(hex("00 03 00 02 C3 28 00 0E 00 00 00 05"));
    EXPECT_EQ(message->getValue<std::string>(FieldID::login), "");
    EXPECT_EQ(message->getValue<int32_t>(FieldID::number), 5);

    // A single element holding ";" reads back as two.
    auto joined = decodeBody(writeRecord(Field(FieldID::routeList, std::vector<std::string>{"a;b"})));
    EXPECT_EQ(joined->getValue<std::vector<std::string>>(FieldID::routeList),
              (std::vector<std::string>{"a", "b"}));
    // An empty list is written as empty text, which reads back as one empty string, so those two
    // lists look the same on the wire.
    EXPECT_EQ(toHex(writeRecord(Field(FieldID::routeList, std::vector<std::string>{}))), "00 21 00 00");
}

TEST(FieldCodersTest, TextLengthLimits) {
    // Two bytes of id, two of length, then the text. 32767 is the most a signed 16-bit length can
    // state, and one byte more is refused.
    EXPECT_EQ(writeRecord(Field(FieldID::comment, std::string(32767, 'x'))).size(), 2u + 2u + 32767u);
    EXPECT_THROW(writeRecord(Field(FieldID::comment, std::string(32768, 'x'))), MessageCoderError);
    try {
        // The limit applies to the joined text, not to one element: 20000 + 1 + 20000 is 40001
        // bytes, though each part would fit alone.
        writeRecord(Field(FieldID::routeList,
                          std::vector<std::string>{std::string(20000, 'a'), std::string(20000, 'b')}));
        ADD_FAILURE();
    } catch (const MessageCoderError& e) {
        EXPECT_EQ(e, MessageCoderError::invalidStringSize());
    }
    // Lengths of 0x8000 and above are read as unsigned.
    Bytes longText = concat({hex("00 11 80 00"), Bytes(32768, 'y')});
    // The reader accepts more than the writer produces: 80 00 is taken as 32768 bytes, not as a
    // negative length.
    auto message = decodeBody(longText);
    EXPECT_EQ(message->getValue<std::string>(FieldID::comment)->size(), 32768u);
}

TEST(FieldCodersTest, MakeFieldPicksTheRecordKind) {
    // The date and password coders keep their record kind when given a value of the wrong type and
    // fall back to 0 or an empty text.
    const IField date = coderOf(FieldID::date).makeField(FieldID::date, FieldValue(int32_t{5}));
    EXPECT_EQ(date.kind(), IField::Kind::date);
    EXPECT_EQ(date.getValue<int64_t>(), 0);
    const IField password = coderOf(FieldID::password).makeField(FieldID::password, FieldValue(int32_t{5}));
    EXPECT_EQ(password.kind(), IField::Kind::password);
    EXPECT_EQ(password.getValue<std::string>(), "");
    // The price coder keeps the int32 as it is, without turning it into a double. A type mismatch
    // shows up only on writing, as the next test does with a float price.
    const IField loose = coderOf(FieldID::price).makeField(FieldID::price, FieldValue(int32_t{5}));
    EXPECT_EQ(loose.kind(), IField::Kind::field);
    EXPECT_EQ(loose.getValue<int32_t>(), 5);
}

TEST(FieldCodersTest, WritingAValueOfAnotherTypeFailsWithTheFieldId) {
    // Numbers are not converted to fit: an int64 is refused for an int32 field, and a double for a
    // float field.
    const struct {
        IField record;
        int64_t fieldID;
    } cases[] = {
        {Field(FieldID::number, int64_t{1}), 14},    {Field(FieldID::price, 1.0f), 13},
        {Field(FieldID::couponRateValue, 1.0), 540}, {Field(FieldID::date, "x"), 12},
        {Field(FieldID::isOptions, int8_t{1}), 73},  {Field(FieldID::login, std::monostate{}), 3},
        {Field(FieldID::routeList, "a"), 33},        {Field(FieldID::publicKey, "a"), 244},
        {Field(FieldID::compressedData, "a"), 525},
    };
    for (const auto& c : cases) {
        // The buffer starts with one byte so the check below can show that a failed write leaves
        // it as it was. The type must therefore be tested before the field id is appended.
        Bytes out = hex("AA");
        try {
            coderOf(c.record.id()).writeField(c.record, out);
            ADD_FAILURE() << c.fieldID;
        } catch (const MessageCoderError& e) {
            EXPECT_EQ(e, MessageCoderError::incorrectTypeCast(c.fieldID));
        }
        EXPECT_EQ(toHex(out), "AA") << "nothing appended for " << c.fieldID;
    }
}

// Malformed input: truncated values, bad lengths and counts, unknown ids.
TEST(FieldCodersTest, ReadingFailures) {
    using E = MessageCoderError;
    // Ids are read as signed 16-bit numbers, so FF FF is -1 and 80 00 is -32768. Having an enum
    // case is not enough to be readable: -1 and 909 are refused. Having a slot is not enough
    // either: 905 and 906 map to the empty coder and are refused too.
    const struct {
        const char* bytes;
        MessageCoderError error;
    } cases[] = {
        {"00", E::incorrectParsingLenght()},                            // half an id
        {"00 49", E::incorrectParsingLenght()},                         // bool without its byte
        {"00 0E 00 00 00", E::incorrectParsingLenght()},                // int32 short by one
        {"00 06 00 00 00 00 00 00 00", E::incorrectParsingLenght()},    // int64 short by one
        {"00 03 00 05 61 62", E::incorrectParsingLenght()},             // text short
        {"00 F4 FF FF FF FF", E::incorrectParsingLenght()},             // negative data length
        {"00 F4 00 00 00 03 01 02", E::incorrectParsingLenght()},       // data short
        {"00 EF 00 03 01", E::incorrectParsingLenght()},                // signature short
        {"02 89 80 00 00 00", E::incorrectParsingLenght()},             // negative count
        {"02 76 00 00 00 02 00 00 00 01", E::incorrectParsingLenght()}, // int list short
        {"02 89 7F FF FF FF 00 00", E::incorrectParsingLenght()},       // huge count, few bytes
        {"FF FF", E::invalidField(-1)},
        {"03 8D", E::invalidField(909)},
        {"03 89", E::invalidField(905)},
        {"03 8A", E::invalidField(906)},
        {"03 8E", E::invalidField(910)},
        {"80 00", E::invalidField(-32768)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readError(hex(c.bytes)), c.error) << c.bytes;
}

TEST(FieldCodersTest, GroupsAreReadIntoHoldersInWireOrder) {
    // group(5){number=1}, isOptions, group(5){number=2, group(9){}}, group(52){}
    const Bytes body = hex("00 4A 00 00 00 05 00 06 00 0E 00 00 00 01"
                           "00 49 01"
                           "01 BE 00 00 00 05 00 00 00 0E 00 0E 00 00 00 02 00 4A 00 00 00 09 00 00"
                           "00 4A 00 00 00 34 00 00");
    // Id 00 4A is a group with a two-byte length, and 01 BE is one with a four-byte length. The
    // second group states 14 bytes: 6 for its number field and 8 for the header of the empty group
    // inside it.
    auto message = decodeBody(body);
    const auto* fives = message->groupsForType(static_cast<GroupType>(5));
    ASSERT_NE(fives, nullptr);
    // Both length forms land in the same holder, because groups are collected by type and not by
    // the field id that brought them.
    ASSERT_EQ(fives->size(), 2u);
    EXPECT_EQ((*fives)[0]->getValue<int32_t>(FieldID::number), 1);
    EXPECT_EQ((*fives)[1]->getValue<int32_t>(FieldID::number), 2);
    EXPECT_NE((*fives)[1]->holderForType(9), nullptr);
    // The nested group belongs to the group around it and is not lifted up to the message.
    EXPECT_EQ(message->holderForType(9), nullptr);
    ASSERT_NE(message->holderForType(52), nullptr); // kept under its number
    EXPECT_EQ(message->getValue<bool>(FieldID::isOptions), true);
}

// A group is attached to its owner only once its content has been read to the end. Attaching it
// earlier would leave a half-read group behind when a later field throws.
TEST(FieldCodersTest, FailedGroupAddsNothing) {
    using E = MessageCoderError;
    const struct {
        const char* group;
        MessageCoderError error;
    } cases[] = {
        {"00 4A 00 00 00 05 80 00", E::incorrectParsingLenght()}, // negative length
        {"00 4A 00 00 00 05 00 05 00 0E 00 00 00 01",
         E::incorrectParsingLenght()}, // field ends past the length
        {"01 BE 00 00 00 05 FF FF FF FF", E::incorrectParsingLenght()},
        {"00 4A 00 00 00 05 00 02 FF FF", E::invalidField(-1)},
        {"00 4A 00 00 00 05 00 02 03 8D", E::invalidField(909)},
    };
    for (const auto& c : cases) {
        Message message;
        // This field is in place before the failure, so the count of one below shows that earlier
        // content survives and nothing is added to it.
        message.addField(Field(FieldID::number, int32_t{1}));
        try {
            readBody(hex(c.group), message);
            ADD_FAILURE() << c.group;
        } catch (const MessageCoderError& e) {
            EXPECT_EQ(e, c.error) << c.group;
        }
        EXPECT_TRUE(message.groupByID().empty()) << c.group;
        EXPECT_EQ(message.fields().size(), 1u);
    }
    // An empty group is a group.
    auto empty = decodeBody(hex("00 4A 00 00 00 05 00 00"));
    ASSERT_NE(empty->holderForType(5), nullptr);
    EXPECT_EQ(empty->holderForType(5)->groups().size(), 1u);
}

// Hostile nesting is refused before it can exhaust the stack.
TEST(FieldCodersTest, GroupNestingIsBounded) {
    // depth long groups, each holding only the next one (10 header bytes each).
    auto nested = [](int depth) {
        Bytes body;
        body.reserve(static_cast<size_t>(depth) * 10);
        for (int level = 0; level < depth; ++level) {
            const Bytes header = hex("01 BE 00 00 00 01");
            body.insert(body.end(), header.begin(), header.end());
            // A level's length covers the headers that follow it: for depth 3 the lengths are 20,
            // 10 and 0. They are consistent with the data, so depth is the only reason left to
            // refuse the body.
            const uint32_t length = static_cast<uint32_t>(depth - level - 1) * 10;
            for (int shift = 24; shift >= 0; shift -= 8)
                body.push_back(static_cast<uint8_t>(length >> shift));
        }
        return body;
    };
    // The limit itself is still allowed; one level more is refused.
    EXPECT_EQ(readError(nested(kMaxGroupDepth)), std::nullopt);
    EXPECT_EQ(readError(nested(kMaxGroupDepth + 1)), MessageCoderError::incorrectParsingLenght());
    EXPECT_EQ(readError(nested(100000)), MessageCoderError::incorrectParsingLenght());
}

// ---- compressed containers

Bytes zlibCompress(const Bytes& data, int level) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    // compress2 takes the buffer size in size and replaces it with the bytes written, so the
    // resize below must come after it. EXPECT is used because ASSERT cannot return from a function
    // with a result.
    EXPECT_EQ(compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), level), Z_OK);
    out.resize(size);
    return out;
}

Bytes zstdCompress(const Bytes& data) {
    Bytes out(ZSTD_compressBound(data.size()));
    // One-shot compression records the content size in the frame header, which the decoder relies
    // on.
    const size_t size = ZSTD_compress(out.data(), out.size(), data.data(), data.size(), 3);
    EXPECT_FALSE(ZSTD_isError(size));
    out.resize(size);
    return out;
}

// Layout: the id 525 as 02 0D, a four-byte length, one algorithm byte, then the payload. The
// length counts the payload only, not the algorithm byte.
Bytes compressedField(const Bytes& payload, uint8_t algorithm) {
    Bytes out = hex("02 0D");
    const uint32_t n = static_cast<uint32_t>(payload.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(n >> shift));
    out.push_back(algorithm);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// Two whole frames as a container would carry them.
const Bytes kFrames = hex("00 00 00 04 00 00 00 01 00 00 00 04 00 00 00 02");

TEST(CompressedCoderTest, RealZlibAndZstdContainersInflateToTheirFrames) {
    // Algorithm byte 0 means zlib. The last row shows that 7 is handled as zstd just like 1.
    const struct {
        const char* name;
        Bytes field;
    } cases[] = {
        {"zlib level 6 (78 9C)", compressedField(zlibCompress(kFrames, 6), 0)},
        {"zlib level 9 (78 DA)", compressedField(zlibCompress(kFrames, 9), 0)},
        {"zlib level 1 (78 01)", compressedField(zlibCompress(kFrames, 1), 0)},
        {"zstd", compressedField(zstdCompress(kFrames), 1)},
        {"zstd, other algorithm byte", compressedField(zstdCompress(kFrames), 7)},
    };
    for (const auto& c : cases) {
        // 01 B0 is 432, the message type compressed, stored as the one ordinary field in front of
        // the container.
        auto message = decodeBody(concat({hex("00 00 01 B0"), c.field}));
        EXPECT_EQ(message->getValue<Bytes>(FieldID::compressedData), kFrames) << c.name;
        // Stored for lookups only: not in the ordered fields, texts or encoding.
        EXPECT_EQ(message->fields().size(), 1u) << c.name;
        // The qualified call runs the version in FieldOwner itself, whatever Message defines under
        // that name.
        EXPECT_EQ(message->FieldOwner::description(), "{0=432; }") << c.name;
    }
}

// The same containers inside a received chunk: the stream decoder puts the
// frames they carry in their place.
TEST(CompressedCoderTest, ContainersInAChunkDecodeToTheirFrames) {
    // The parameter types matter: the coders refuse a message type that is not int16 or a number
    // that is not int32.
    auto frame = [](int16_t type, int32_t number) {
        Message m;
        m.addField(Field(FieldID::messageType, type));
        m.addField(Field(FieldID::number, number));
        return m.encode(908, startingProtocolVersion());
    };
    // Builds the outer frame by hand. Its four-byte length counts the body but not itself.
    auto container = [](const Bytes& payload, uint8_t algorithm) {
        Bytes body = concat({hex("00 00 01 B0"), compressedField(payload, algorithm)});
        Bytes out;
        const uint32_t n = static_cast<uint32_t>(body.size());
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<uint8_t>(n >> shift));
        return concat({out, body});
    };
    const Bytes inner = concat({frame(1, 2), frame(3, 4)});
    const Bytes chunk =
        concat({frame(1, 1), container(zlibCompress(inner, 6), 0), container(zstdCompress(frame(2, 5)), 1)});

    MessageDecoder decoder;
    const auto result = decoder.decode(chunk);
    ASSERT_FALSE(result.error.has_value());
    // Three outer frames give four messages: the plain one, two from the zlib container and one
    // from the zstd container. The containers themselves do not appear in the result.
    ASSERT_EQ(result.messages.size(), 4u);
    const int32_t expected[][2] = {{1, 1}, {1, 2}, {3, 4}, {2, 5}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(result.messages[i]->type(), expected[i][0]);
        EXPECT_EQ(result.messages[i]->getValue<int32_t>(FieldID::number), expected[i][1]);
    }
}

TEST(CompressedCoderTest, ZlibHeaderAndChecksumRules) {
    Bytes stream = zlibCompress(kFrames, 6);
    // Hides zlib's function of the same name inside this test.
    auto inflate = [](const Bytes& payload) { return decodeBody(compressedField(payload, 0)); };

    Bytes header5E = stream;
    // The two header bytes, read as one number, must be a multiple of 31. 78 5E is 30814, or 31 *
    // 994, so this header is as valid as 78 9C.
    header5E[1] = 0x5E;
    EXPECT_EQ(inflate(header5E)->getValue<Bytes>(FieldID::compressedData), kFrames);

    Bytes wrongChecksum = stream;
    // The last four bytes are the checksum of the content. A mismatch there does not stop the
    // content from being returned.
    wrongChecksum.back() ^= 0xFF;
    EXPECT_EQ(inflate(wrongChecksum)->getValue<Bytes>(FieldID::compressedData), kFrames);

    Bytes header5F = stream;
    // 78 5F is 30815, one more than a multiple of 31.
    header5F[1] = 0x5F;
    Bytes notDeflate = stream;
    notDeflate[0] = 0x79; // method 9
    // Cuts the four checksum bytes and four bytes of the deflate data before them, so the
    // compressed stream never reaches its end.
    Bytes truncated(stream.begin(), stream.begin() + static_cast<long>(stream.size()) - 8);
    // The header is valid, but FF opens a block of type 3, which deflate reserves, so the failure
    // comes from the data.
    Bytes garbage = hex("78 9C FF FF FF FF FF FF FF 00 00 00 00");
    for (const Bytes& bad : {header5F, notDeflate, hex("78 9C 03 00 00 00"), truncated, garbage})
        EXPECT_EQ(readError(compressedField(bad, 0)), MessageCoderError::incorrectDecompression())
            << toHex(bad);
    // A negative length is a parsing error, not a decompression error, because nothing can be
    // inflated yet.
    EXPECT_EQ(readError(hex("02 0D FF FF FF FF 00")), MessageCoderError::incorrectParsingLenght());
}

TEST(CompressedCoderTest, ZstdFrameWithoutStatedSizeFailsWithZstdError) {
    // A frame without the content size in its header.
    ZSTD_CCtx* context = ZSTD_createCCtx();
    // With this flag off the frame does not state how large its content is.
    ASSERT_FALSE(ZSTD_isError(ZSTD_CCtx_setParameter(context, ZSTD_c_contentSizeFlag, 0)));
    Bytes out(ZSTD_compressBound(kFrames.size()) + 64);
    ZSTD_inBuffer in{kFrames.data(), kFrames.size(), 0};
    ZSTD_outBuffer outBuffer{out.data(), out.size(), 0};
    // A result of 0 means the frame is finished and fully flushed into the buffer.
    ASSERT_EQ(ZSTD_compressStream2(context, &outBuffer, &in, ZSTD_e_end), 0u);
    ZSTD_freeCCtx(context);
    out.resize(outBuffer.pos);
    Message message;
    EXPECT_THROW(readBody(compressedField(out, 1), message), ZstdError);
    EXPECT_THROW(readBody(compressedField(hex("01 02 03 04"), 1), message), ZstdError);
    Bytes corrupt = zstdCompress(Bytes(1000, 7));
    // Damage near the end leaves the magic number and the stated size intact, so the decoder gets
    // as far as the data.
    corrupt[corrupt.size() - 2] ^= 0xFF;
    EXPECT_THROW(readBody(compressedField(corrupt, 1), message), ZstdError);
}

// Content over the frame limit is refused, whether stated (zstd) or found
// while inflating (zlib), without allocating all of it.
TEST(CompressedCoderTest, ContentOverTheFrameLimitFails) {
    const size_t over = static_cast<size_t>(kMaxFrameBytes) + 1;
    // The same 1 MiB of zeros is fed again and again, so the oversized input never has to exist in
    // memory as a whole.
    const Bytes zeros(1 << 20, 0);

    z_stream z{};
    ASSERT_EQ(deflateInit(&z, 9), Z_OK);
    // Deflate shrinks zeros by about 1000 to 1, so a five-hundredth of the input plus 64 KiB
    // leaves ample room.
    Bytes zlibBomb(64 * 1024 + over / 500);
    z.next_out = zlibBomb.data();
    z.avail_out = static_cast<uInt>(zlibBomb.size());
    size_t left = over;
    while (left > 0) {
        const size_t n = std::min(left, zeros.size());
        z.next_in = const_cast<Bytef*>(zeros.data());
        z.avail_in = static_cast<uInt>(n);
        // Must be lowered before the deflate call: reaching zero is what turns the last piece into
        // Z_FINISH.
        left -= n;
        ASSERT_NE(deflate(&z, left ? Z_NO_FLUSH : Z_FINISH), Z_STREAM_ERROR);
    }
    zlibBomb.resize(zlibBomb.size() - z.avail_out);
    deflateEnd(&z);
    EXPECT_EQ(readError(compressedField(zlibBomb, 0)), MessageCoderError::incorrectDecompression());

    ZSTD_CCtx* context = ZSTD_createCCtx();
    // A streamed frame states its content size only if it is announced up front. The pledge must
    // match the bytes fed in later, or compression fails.
    ASSERT_FALSE(ZSTD_isError(ZSTD_CCtx_setPledgedSrcSize(context, over)));
    Bytes zstdBomb(ZSTD_compressBound(over));
    ZSTD_outBuffer out{zstdBomb.data(), zstdBomb.size(), 0};
    left = over;
    while (left > 0) {
        const size_t n = std::min(left, zeros.size());
        ZSTD_inBuffer in{zeros.data(), n, 0};
        left -= n;
        size_t status;
        do {
            status = ZSTD_compressStream2(context, &out, &in, left ? ZSTD_e_continue : ZSTD_e_end);
            ASSERT_FALSE(ZSTD_isError(status));
        } while (in.pos < in.size || (!left && status != 0));
    }
    ZSTD_freeCCtx(context);
    zstdBomb.resize(out.pos);
    // The size limit reports incorrectDecompression even for zstd, unlike the ZstdError that a
    // damaged frame raises.
    EXPECT_EQ(readError(compressedField(zstdBomb, 1)), MessageCoderError::incorrectDecompression());
}

TEST(CompressedCoderTest, WritingDeflatesWithHeader785E) {
    const Bytes written = writeRecord(Field(FieldID::compressedData, kFrames));
    // The checks below reach byte 8: two bytes of id, four of length, one of algorithm, then the
    // two-byte zlib header.
    ASSERT_GT(written.size(), 9u);
    EXPECT_EQ(toHex(Bytes(written.begin(), written.begin() + 2)), "02 0D");
    EXPECT_EQ(written[6], 0x00); // algorithm zlib
    EXPECT_EQ(toHex(Bytes(written.begin() + 7, written.begin() + 9)), "78 5E");
    auto message = decodeBody(written);
    EXPECT_EQ(message->getValue<Bytes>(FieldID::compressedData), kFrames);
}

} // namespace
} // namespace quantelo
