/*
 * Wraps decoded and hand-made messages in records and checks what these report: endpoint, session,
 * direction, type, creation time and two texts. The record holds the same message object as the
 * caller, so the first test changes fields after wrapping and sees which changes still reach the
 * texts. The other tests cover types that have no MessageID and the masking of secrets, the latter
 * for a locally built message and for one that went through encode and decode.
 */
#include "codec/wire/KXMessageWrapper.h"

#include "WireFrames.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageDecoder.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quantelo {
namespace {

using test::frameOf;
using test::makeMessage;

TEST(KXMessageWrapperTest, RecordOfAReceivedMessage) {
    MessageDecoder decoder;
    auto r = decoder.decode(frameOf(42, {Field(FieldID::orderId, int64_t{5})}));
    ASSERT_EQ(r.messages.size(), 1u);
    KXMessageWrapper record("node.example", 443, r.messages[0], KXMessageWrapperDirection::input, "S-1");
    EXPECT_EQ(record.messageDirection(), KXMessageWrapperDirection::input);
    EXPECT_EQ(record.messageID(), messageIDFromRaw(42));
    EXPECT_EQ(record.host(), "node.example");
    EXPECT_EQ(record.port(), 443);
    EXPECT_EQ(record.sessionId(), "S-1");
    EXPECT_EQ(record.message(), r.messages[0]);

    // Seconds since 2001-01-01 UTC: now.
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() -
        978307200.0;
    EXPECT_NEAR(record.creationTime(), now, 5.0);

    // The texts are those of the first request.
    const std::string shortText = r.messages[0]->description();
    EXPECT_EQ(record.description(), shortText);
    // description() was asked for above, so its text no longer changes. fullDescription() is first
    // asked for after this line and therefore shows 99, but not the 12345 set after that call.
    setInt64(*r.messages[0], FieldID::sequenceId, 99);
    EXPECT_EQ(record.description(), shortText);
    EXPECT_NE(record.fullDescription().find("99"), std::string::npos);
    setInt64(*r.messages[0], FieldID::requestId, 12345);
    EXPECT_EQ(record.fullDescription().find("12345"), std::string::npos);
}

TEST(KXMessageWrapperTest, UnknownOrMissingTypesAreNone) {
    auto untyped = std::make_shared<Message>();
    KXMessageWrapper a("h", 1, untyped, KXMessageWrapperDirection::output, "");
    EXPECT_EQ(a.messageID(), MessageID::none);
    EXPECT_EQ(untyped->type(), -1);

    // Find a raw type without a case.
    int16_t unknown = -1;
    for (int16_t t = 1; t < 1500; ++t) {
        // The lookup gives an empty optional for a raw type without a case; the wrapper reports
        // such a type as MessageID::none.
        if (!messageIDFromRaw(static_cast<uint16_t>(t))) {
            unknown = t;
            break;
        }
    }
    // Had the search found nothing, unknown would still be -1, the type of the untyped message
    // already checked above.
    ASSERT_GT(unknown, 0);
    KXMessageWrapper b("h", 1, makeMessage(unknown), KXMessageWrapperDirection::input, "");
    EXPECT_EQ(b.messageID(), MessageID::none);

    EXPECT_EQ(kxMessageWrapperDirectionFromRaw(0), KXMessageWrapperDirection::input);
    EXPECT_EQ(kxMessageWrapperDirectionFromRaw(1), KXMessageWrapperDirection::output);
    EXPECT_FALSE(kxMessageWrapperDirectionFromRaw(2));
    EXPECT_FALSE(kxMessageWrapperDirectionFromRaw(-1));
}

TEST(KXMessageWrapperTest, SecretsNeverShowInTheRecord) {
    auto m = makeMessage(1);
    setString(*m, FieldID::login, "trader");
    setString(*m, FieldID::password, "pw-secret-1");
    setString(*m, FieldID::newPassword, "pw-secret-2");
    setString(*m, FieldID::verificationPassword, "493817");
    setString(*m, FieldID::accessToken, "tok-secret-3");
    m->addField(PasswordField(FieldID::key, "recovery-4"));
    setString(*m, FieldID::tokenId, "tok-secret-7");

    // A received token reply is masked just the same.
    auto reply = makeMessage(2);
    setString(*reply, FieldID::refreshToken, "tok-secret-5");
    setString(*reply, FieldID::accessToken, "tok-secret-6");
    MessageDecoder decoder;
    auto received = decoder.decode(reply->encode(909, startingProtocolVersion()));
    ASSERT_EQ(received.messages.size(), 1u);

    for (const auto& message : {m, received.messages[0]}) {
        KXMessageWrapper record("h", 1, message, KXMessageWrapperDirection::output, "");
        for (const std::string& text : {record.description(), record.fullDescription()}) {
            // The shared beginnings cover several values at once: "pw-secret" both passwords,
            // "tok-secret" all four tokens.
            for (const char* secret : {"pw-secret", "493817", "tok-secret", "recovery-4"}) {
                EXPECT_EQ(text.find(secret), std::string::npos) << text;
            }
            // The mask itself must appear, or a text that simply left these fields out would pass.
            EXPECT_NE(text.find("'**********'"), std::string::npos) << text;
        }
    }
    // The login is no secret and stays readable beside the masked fields.
    EXPECT_NE(KXMessageWrapper("h", 1, m, KXMessageWrapperDirection::output, "").description().find("trader"),
              std::string::npos);
}

} // namespace
} // namespace quantelo
