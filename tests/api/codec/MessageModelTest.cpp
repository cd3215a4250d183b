/*
 * Checks the in-memory message model: adding and looking up fields and groups, writing them as
 * bytes, and turning them into short and full texts. Most tests build a Message, then compare its
 * encoding with a hex string or its description with an exact text; a few decode the bytes again
 * to close the circle. Calls qualified with FieldOwner:: give the bare content, while Message adds
 * the 4-byte frame length to the bytes and the type to the texts. The protocol version passed to
 * encode() decides how groups are framed.
 */
#include "CodecTestHelpers.h"

#include "codec/wire/FieldCoders.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/FieldIDCoders.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageCoderError.h"
#include "codec/wire/MessageDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <string_view>
#include <vector>

namespace quantelo {
namespace {

using codectest::concat;
using codectest::decodeBody;
using codectest::hex;
using codectest::toHex;

// The highest field id that encode() may write, itself included. The marker notSupportedIndex
// (909) lies just above it.
constexpr int64_t kAllFields = 908;
// These two versions sit on either side of the change in group framing: 1.14 is the last with the
// long form, 1.15 the first with the short one.
const FixedProtocolVersion kVersion114(1, 14);
const FixedProtocolVersion kVersion115(1, 15);

// Returns the error so that a test can compare it whole, including the field id it carries. Other
// exception types are not caught here and fail the test by themselves.
MessageCoderError encodeError(const FieldOwner& owner, const ProtocolVersionSource& version = kVersion114) {
    try {
        owner.encode(kAllFields, version);
    } catch (const MessageCoderError& error) {
        return error;
    }
    ADD_FAILURE() << "encoding did not fail";
    // Reached only after the failure has been recorded. The value merely satisfies the return
    // type, and no caller expects this kind, so the comparison fails as well.
    return MessageCoderError(MessageCoderError::Kind::invalidTail);
}

TEST(MessageModelTest, EmptyMessageEncodesToZeroLengthFrame) {
    Message message;
    EXPECT_EQ(toHex(message.encode(kAllFields, kVersion114)), "00 00 00 00");
    // The content alone is empty; the four zero bytes above are the length that Message puts in
    // front of it.
    EXPECT_TRUE(message.FieldOwner::encode(kAllFields, kVersion114).empty());
    EXPECT_EQ(message.FieldOwner::description(), "{; }");
    EXPECT_EQ(message.description(), "-1={; }");
    EXPECT_EQ(message.fullDescription(), "none[-1]={; }");
}

// The example of a logon with a session group, in both texts.
TEST(MessageModelTest, TextsOfMessageWithGroup) {
    Message message(42);
    // The constructor argument sets the type but adds no field. Without this line the short text
    // would start with 42= and yet contain no 0=42, and the type would be missing from the encoded
    // content.
    message.addField(Field(FieldID::messageType, int16_t{42}));
    message.addField(Field(FieldID::login, "abc"));
    message.addGroup(20)->addField(Field(FieldID::price, 1.5));
    EXPECT_EQ(message.description(), "42={0=42; 3=abc; 20={13=1.5; }}");
    EXPECT_EQ(message.fullDescription(),
              "logon[42]={messageType[0]=42; login[3]=abc; session[20])={price[13]=1.5; }}");
}

TEST(MessageModelTest, DuplicateFieldIsKeptTwiceAndLookupSeesTheLast) {
    Message message;
    message.addField(Field(FieldID::number, int32_t{1}));
    message.addField(Field(FieldID::number, int32_t{2}));
    EXPECT_EQ(message.fields().size(), 2u);
    EXPECT_EQ(message.getValue<int32_t>(FieldID::number), 2);
    // The frame length 0x0C is 12, two fields of 2 id bytes and 4 value bytes each. Both copies
    // travel, in the order they were added, although lookup returns only the second.
    EXPECT_EQ(toHex(message.encode(kAllFields, kVersion114)),
              "00 00 00 0C 00 0E 00 00 00 01 00 0E 00 00 00 02");
    EXPECT_EQ(message.FieldOwner::description(), "{14=1; 14=2; }");
}

TEST(MessageModelTest, LookupIsExactInTypeAndIgnoresMissingIds) {
    Message message;
    message.addField(Field(FieldID::expYear, int16_t{2024}));
    message.addField(DateField(FieldID::date, 7));
    EXPECT_EQ(message.getValue<int16_t>(FieldID::expYear), 2024);
    // The value is stored as int16_t, and lookup does not widen it: asking for another integer
    // type gives nullopt, just as a missing id does.
    EXPECT_EQ(message.getValue<int32_t>(FieldID::expYear), std::nullopt);
    // A date is stored as its int64_t millisecond count, so that is the type to ask for.
    EXPECT_EQ(message.getValue<int64_t>(FieldID::date), 7);
    EXPECT_EQ(message.getValue<double>(FieldID::date), std::nullopt);
    EXPECT_EQ(message.getValue<int32_t>(FieldID::number), std::nullopt);
    EXPECT_EQ(message.groupsForType(GroupType::session), nullptr);
}

TEST(MessageModelTest, MaxFieldIDDropsHigherIdsAtEveryLevel) {
    Message message;
    message.addField(Field(FieldID::initiatorPrice, 0.0));      // 500
    message.addField(Field(FieldID::initiatorQty, int64_t{1})); // 501
    auto group = message.addGroup(7);
    // The field to be dropped comes first here, so the one that is kept must close up behind the
    // group header.
    group->addField(Field(FieldID::initiatorQty, int64_t{1}));
    group->addField(Field(FieldID::initiatorPrice, 0.0));
    const Bytes price500 = hex("01 F4 00 00 00 00 00 00 00 00");
    // The limit includes 500 itself. The group length is 0x000A, 10 bytes for the one remaining
    // field, so it has to be computed after the filtering and not from the group's full field
    // list.
    EXPECT_EQ(toHex(message.FieldOwner::encode(500, kVersion115)),
              toHex(concat({price500, hex("00 4A 00 00 00 07 00 0A"), price500})));
    // Dropped fields still show in the texts.
    EXPECT_EQ(message.FieldOwner::description(), "{500=0.0; 501=1; 7={501=1; 500=0.0; }}");
}

TEST(MessageModelTest, MarkerIdsWriteNothingButShowInTexts) {
    Message message;
    message.addField(Field(FieldID::undefined, "x"));
    message.addField(Field(FieldID::notSupportedIndex, int32_t{3}));
    message.addField(Field(FieldID::group, int32_t{3}));
    // The limit of 1000 is above all three ids, so it cannot be what removes them. Field id 74
    // also introduces a short group on the wire, so writing it as a plain field would be read back
    // as group framing.
    EXPECT_EQ(toHex(message.encode(1000, kVersion114)), "00 00 00 00");
    EXPECT_EQ(message.FieldOwner::description(), "{-1=x; 909=3; 74=3; }");
    EXPECT_EQ(message.getValue<std::string>(FieldID::undefined), "x");
}

// The group framing follows the session's protocol version: field 446 with a
// 4-byte length up to 1.14, field 74 with a 2-byte length from 1.15.
TEST(MessageModelTest, GroupLayoutFollowsProtocolVersion) {
    const Bytes price = hex("00 0D 3F F8 00 00 00 00 00 00");
    // The major number has to be compared first: 2.0 has a minor below 14 but must still use the
    // newer layout.
    const struct {
        int32_t major, minor;
        Bytes withPrice, empty;
    } cases[] = {
        {1, 14, concat({hex("01 BE 00 00 00 14 00 00 00 0A"), price}), hex("01 BE 00 00 00 14 00 00 00 00")},
        {0, 9, concat({hex("01 BE 00 00 00 14 00 00 00 0A"), price}), hex("01 BE 00 00 00 14 00 00 00 00")},
        {1, 15, concat({hex("00 4A 00 00 00 14 00 0A"), price}), hex("00 4A 00 00 00 14 00 00")},
        {2, 0, concat({hex("00 4A 00 00 00 14 00 0A"), price}), hex("00 4A 00 00 00 14 00 00")},
    };
    for (const auto& c : cases) {
        const FixedProtocolVersion version(c.major, c.minor);
        Message withPrice;
        withPrice.addGroup(20)->addField(Field(FieldID::price, 1.5));
        EXPECT_EQ(toHex(withPrice.FieldOwner::encode(kAllFields, version)), toHex(c.withPrice))
            << c.major << "." << c.minor;
        // A group without fields is still written, with length zero, so the receiver learns that
        // it exists.
        Message empty;
        empty.addGroup(20);
        EXPECT_EQ(toHex(empty.FieldOwner::encode(kAllFields, version)), toHex(c.empty))
            << c.major << "." << c.minor;
    }
}

TEST(MessageModelTest, StartingVersionIsOnePointFourteen) {
    Message message;
    message.addGroup(20);
    // 01 BE is 446, the long form, so a session that has not settled on a version starts with the
    // older framing.
    EXPECT_EQ(toHex(message.FieldOwner::encode(kAllFields, startingProtocolVersion())),
              "01 BE 00 00 00 14 00 00 00 00");
}

// The layout is chosen afresh for every group, at every level.
TEST(MessageModelTest, VersionIsAskedForEveryGroup) {
    struct Alternating : ProtocolVersionSource {
        mutable int calls = 0;
        // Answers true on the first call, false on the second, and so on. The outer group asks
        // first and gets the long form, the inner one then gets the short form. Asking once per
        // message, or twice per group, would change the bytes expected below.
        bool isAtMost(int32_t, int32_t) const override { return calls++ % 2 == 0; }
    } source;
    Message message;
    auto outer = message.addGroup(1);
    outer->addGroup(2);
    const Bytes body = message.FieldOwner::encode(kAllFields, source);
    // Outer as longGroup (length 8), inner as group (length 0).
    EXPECT_EQ(toHex(body), "01 BE 00 00 00 01 00 00 00 08 00 4A 00 00 00 02 00 00");
}

TEST(MessageModelTest, GroupsKeepOrderAndNestedGroupsStayInside) {
    Message message;
    message.addGroup(5)->addField(Field(FieldID::number, int32_t{1}));
    message.addGroup(3);
    auto second = message.addGroup(5);
    second->addField(Field(FieldID::number, int32_t{2}));
    second->addGroup(9)->addField(Field(FieldID::isOptions, true));

    const auto* fives = message.groupsForType(static_cast<GroupType>(5));
    ASSERT_NE(fives, nullptr);
    ASSERT_EQ(fives->size(), 2u);
    EXPECT_EQ((*fives)[0]->getValue<int32_t>(FieldID::number), 1);
    // Lookup covers only the owner's direct groups; a nested group is found through the group that
    // contains it.
    EXPECT_EQ(message.holderForType(9), nullptr);
    EXPECT_NE((*fives)[1]->holderForType(9), nullptr);
    // Groups are listed by ascending type, so 3 precedes 5 although it was added between the two
    // fives. Within one type the order of adding is kept.
    EXPECT_EQ(message.FieldOwner::description(), "{; 3={; };5={14=1; }; 5={14=2; 9={73=true; }}}");

    // Round trip through the coders gives the same structure.
    auto decoded = decodeBody(message.FieldOwner::encode(kAllFields, kVersion115));
    EXPECT_EQ(decoded->FieldOwner::description(), message.FieldOwner::description());
}

TEST(MessageModelTest, UnknownGroupTypeShowsAsNone) {
    Message message;
    // 52 is not among the known group types. The group is kept under its number, and the full text
    // shows none as its name.
    message.addGroup(52)->addField(Field(FieldID::number, int32_t{1}));
    EXPECT_EQ(message.FieldOwner::fullDescription(), "{; none[52])={number[14]=1; }}");
    for (GroupType t : allGroupTypes())
        EXPECT_EQ(message.groupsForType(t), nullptr);
}

TEST(MessageModelTest, PasswordAndSecretFieldsAreMaskedOnlyInTexts) {
    Message message;
    message.addField(PasswordField(FieldID::password, "hunter2"));
    // A plain Field is masked as well, so the masking depends on the id and not only on using
    // PasswordField.
    message.addField(Field(FieldID::phonePwd, "1234"));
    // The mask has a fixed ten characters. A 7-character and a 4-character secret look alike, so
    // the text does not reveal the length either.
    EXPECT_EQ(message.FieldOwner::description(), "{4='**********'; 227='**********'; }");
    EXPECT_EQ(message.FieldOwner::fullDescription(),
              "{password[4]='**********'; phonePwd[227]='**********'; }");
    EXPECT_EQ(message.getValue<std::string>(FieldID::password), "hunter2");
    const IField* record = message.fieldByID(FieldID::password);
    ASSERT_NE(record, nullptr);
    // A plain Field answers typeDescription() with the text of its value, so a password record has
    // to give a fixed word here or this call would print the secret.
    EXPECT_EQ(record->typeDescription(), "String");
    EXPECT_EQ(record->valueDescription(), "'**********'");
    // On the wire both travel in clear.
    EXPECT_EQ(toHex(message.FieldOwner::encode(kAllFields, kVersion114)),
              "00 04 00 07 68 75 6E 74 65 72 32 00 E3 00 04 31 32 33 34");
}

// Every field whose coder is the password coder, or whose name says it holds a
// secret and whose coder carries text, is masked in both texts of a message,
// whether the message was built here or received.
TEST(MessageModelTest, EverySecretFieldIsMaskedInBothTexts) {
    const auto namesASecret = [](std::string_view name) {
        std::string lower(name);
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const char* word : {"password", "pwd", "token", "secret"})
            if (lower.find(word) != std::string::npos)
                return true;
        // A named key such as brandingKey; the bare "key" of key-value pairs is not one.
        return name.size() > 3 && name.ends_with("Key");
    };
    const FieldIDCoders& coders = FieldIDCoders::shared();
    std::vector<std::string> checked;
    for (FieldID id : allFieldIDs()) {
        const IFieldCoder& coder = coders.coderFor(id);
        const bool passwordCoder = dynamic_cast<const PasswordCoder*>(&coder) != nullptr;
        const bool textCoder = passwordCoder || dynamic_cast<const StringCoder*>(&coder) != nullptr;
        // A password coder counts whatever the field is called; any other coder counts only if it
        // carries text and the name matches. A numeric field with token in its name is therefore
        // skipped.
        if (!passwordCoder && !(textCoder && namesASecret(toString(id))))
            continue;
        checked.emplace_back(toString(id));
        // The id makes each value distinct, for example s3cr3t-227 for phonePwd, and keeps it from
        // matching ordinary parts of a text by chance.
        const std::string secret = "s3cr3t-" + std::to_string(rawValue(id));
        Message built;
        // The decoder refuses a message without a messageType, so the round trip needs one.
        built.addField(Field(FieldID::messageType, int16_t{1}));
        built.addField(coder.makeField(id, std::string(secret)));
        MessageDecoder decoder;
        // The secret is encoded in clear and the decoder creates the field anew, so the received
        // copy shows whether masking survives without the original field object.
        const auto received = decoder.decode(built.encode(kAllFields, kVersion114));
        ASSERT_FALSE(received.error.has_value()) << toString(id);
        ASSERT_EQ(received.messages.size(), 1u) << toString(id);
        for (const Message* message : {&built, received.messages[0].get()}) {
            EXPECT_EQ(message->getValue<std::string>(id), secret) << toString(id);
            for (const std::string& text : {message->description(), message->fullDescription()}) {
                EXPECT_EQ(text.find(secret), std::string::npos) << text;
                // The mask must be present too, since a text that simply left the field out would
                // pass the check above.
                EXPECT_NE(text.find(kMaskedValueText), std::string::npos) << text;
            }
        }
    }
    // Guards the loop against passing on nothing: if one of these fields changed its coder or
    // name, it would be skipped silently there.
    for (const char* name : {"password", "verificationPassword", "newPassword", "phonePwd", "brandingKey",
                             "tokenId", "accessToken", "refreshToken", "pushNotificationToken"})
        EXPECT_NE(std::find(checked.begin(), checked.end(), name), checked.end()) << name;
}

TEST(MessageModelTest, DateFieldShowsMillisecondsShortAndInstantLong) {
    // 1,700,000,000,000 milliseconds are 1,700,000,000 seconds after the epoch. The short text
    // keeps the raw number, the full one shows the instant in UTC.
    const DateField date(FieldID::date, 1'700'000'000'000);
    EXPECT_EQ(date.description(), "12=1700000000000");
    EXPECT_EQ(date.fullDescription(), "date[12]=2023-11-14 22:13:20 +0000");
    EXPECT_EQ(date.typeDescription(), "Date");
    const Field plain(FieldID::number, int32_t{5});
    EXPECT_EQ(plain.typeDescription(), "5");
}

TEST(MessageModelTest, MessageTypeIsReadOnceFromTheField) {
    Message received;
    EXPECT_EQ(received.type(), -1);
    received.addField(Field(FieldID::messageType, int16_t{73}));
    EXPECT_EQ(received.type(), 73);
    EXPECT_EQ(received._type(), 73);
    // getValue() would now return 1, the last field added, but the type found first stays. The
    // earlier -1 was not kept in the same way, so asking too soon does no harm.
    received.addField(Field(FieldID::messageType, int16_t{1}));
    EXPECT_EQ(received.type(), 73);

    Message wrongType;
    // The exact type rule applies here too: an int32_t value is not accepted as a type, and the
    // message counts as having none.
    wrongType.addField(Field(FieldID::messageType, int32_t{73}));
    EXPECT_EQ(wrongType.type(), -1);
    EXPECT_EQ(wrongType.description().rfind("-1={", 0), 0u);

    Message built(42);
    EXPECT_EQ(built.type(), 42);
    EXPECT_EQ(built.sequenceID(), 0);
}

TEST(MessageModelTest, EncodingFailuresStopTheWholeMessage) {
    Message inGroup;
    inGroup.addField(Field(FieldID::number, int32_t{1}));
    // Price needs a double. The error names id 13 although the field sits inside a group, and the
    // valid field before it does not lead to a partial result.
    inGroup.addGroup(20)->addField(Field(FieldID::price, int32_t{1}));
    EXPECT_EQ(encodeError(inGroup), MessageCoderError::incorrectTypeCast(13));

    Message absentOptional;
    // An empty value is not treated as an absent field and left out; to omit a field, do not add
    // it.
    absentOptional.addField(Field(FieldID::externalAccount, std::monostate{}));
    EXPECT_EQ(encodeError(absentOptional), MessageCoderError::incorrectTypeCast(793));
}

// A group body that does not fit the 2-byte length is refused under 1.15
// rather than written with a wrong length; 1.14 writes it with 4 bytes.
TEST(MessageModelTest, OversizedShortGroupBodyFails) {
    Message message;
    // The group body is 2 id bytes, 4 length bytes and 40,000 data bytes: 40,006, or 0x9C46. That
    // would fit an unsigned 16-bit number but exceeds 32,767, so the short length is limited as a
    // signed one.
    message.addGroup(1)->addField(Field(FieldID::rawBytes, Bytes(40000, 0xAB)));
    EXPECT_EQ(encodeError(message, kVersion115), MessageCoderError::incorrectParsingLenght());
    const Bytes body = message.FieldOwner::encode(kAllFields, kVersion114);
    EXPECT_EQ(toHex(Bytes(body.begin(), body.begin() + 10)), "01 BE 00 00 00 01 00 00 9C 46");
}

TEST(FieldTextTest, ValueTexts) {
    const struct {
        double value;
        const char* text;
    } doubles[] = {
        {1.5, "1.5"},    {100.0, "100.0"},           {-2.0, "-2.0"},
        {0.1, "0.1"},    {0.0001, "0.0001"},         {1e-05, "1e-05"},
        {1e16, "1e+16"}, {123456.789, "123456.789"}, {1234567890123456.0, "1234567890123456.0"},
        {0.0, "0.0"},
    };
    // Whole numbers keep a trailing .0, which tells them apart from integers. Exponents begin
    // below 0.0001 and at 1e16; values between those bounds are written out.
    for (const auto& d : doubles)
        EXPECT_EQ(fieldtext::formatDouble(d.value), d.text);
    // A float needs its own formatting: widened to double first, 0.1f would show as
    // 0.10000000149011612.
    EXPECT_EQ(fieldtext::formatFloat(0.1f), "0.1");
    EXPECT_EQ(fieldtext::formatDouble(std::numeric_limits<double>::quiet_NaN()), "nan");

    EXPECT_EQ(fieldtext::formatValue(FieldValue(std::vector<std::string>{"a", "b"})), "[\"a\", \"b\"]");
    EXPECT_EQ(fieldtext::formatValue(FieldValue(std::vector<int64_t>{1, -2})), "[1, -2]");
    EXPECT_EQ(fieldtext::formatValue(FieldValue(Bytes{1, 2, 3})), "3 bytes");
    // An int8_t is a character type to C++ streams, so it has to be printed as a number
    // explicitly.
    EXPECT_EQ(fieldtext::formatValue(FieldValue(int8_t{-1})), "-1");
    EXPECT_EQ(fieldtext::formatValue(FieldValue(true)), "true");
    EXPECT_EQ(fieldtext::formatValue(FieldValue(std::monostate{})), "nil");

    EXPECT_EQ(fieldtext::formatInstant(0), "1970-01-01 00:00:00 +0000");
    // Times before the epoch round down to the earlier second; cutting towards zero would show
    // 1970-01-01 00:00:00 instead.
    EXPECT_EQ(fieldtext::formatInstant(-1), "1969-12-31 23:59:59 +0000");
    // The remaining 999 milliseconds are dropped and not rounded up. The date also covers the leap
    // day of a century year divisible by 400.
    EXPECT_EQ(fieldtext::formatInstant(951782400999), "2000-02-29 00:00:00 +0000");
}

} // namespace
} // namespace quantelo
