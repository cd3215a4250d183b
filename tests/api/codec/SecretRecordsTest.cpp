// A secret's record lets no copy of its text go free: a password record, a
// text field of a secret's id and a secret text field wipe what they held
// when destroyed, moved from or assigned over; a request holding a secret
// is encoded into room it never outgrows, and built, encoded and dropped it
// leaves the secret in no freed block, however long the secret is. And the
// watch those checks read sees a block however the program gives it back.

#include "CodecTestHelpers.h"

#include "codec/requests/MessageBuilder.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/IField.h"
#include "codec/wire/Message.h"
#include "protocol/UserParams.h"
#include "session/Session.h"
#include "support/TestSession.h"
#include "support/freedblocks/FreedBlocks.h"
#include "support/freedblocks/RecordWipeChecks.h"

#include <gtest/gtest.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace quantelo {
namespace {

std::string_view textOf(const IField& record) {
    const std::string* text = record.getIf<std::string>();
    return text != nullptr ? std::string_view(*text) : std::string_view();
}

// The watch sees a block holding the secret however it goes: free (as Qt
// gives its buffers back), the block a realloc leaves, reallocarray's, and
// operator delete plain, sized, of an array and aligned. A block still in
// use is not seen.
TEST(SecretRecordsTest, TheWatchSeesEveryWayABlockIsGivenBack) {
    static constexpr std::string_view kSecret = "Vq8#Lw3!Rz6@Kp1$Hs5%";
    // What the compiler cannot see through: the block is written and freed.
    const auto filled = [](void* block) {
        std::memcpy(block, kSecret.data(), kSecret.size());
        asm volatile("" : : "r"(block) : "memory");
        return block;
    };
    struct Case {
        const char* road;
        std::function<void()> giveBack;
    };
    const Case cases[] = {
        {"free", [&] { std::free(filled(std::malloc(64))); }},
        {"realloc's former block",
         [&] {
             void* const grown = std::realloc(filled(std::malloc(32)), 4096);
             // The grown block moved the secret along: wiped, it is not seen.
             std::memset(grown, 0, 4096);
             std::free(grown);
         }},
        {"reallocarray's former block",
         [&] {
             void* const grown = ::reallocarray(filled(std::malloc(32)), 512, 8);
             std::memset(grown, 0, 4096);
             std::free(grown);
         }},
        {"operator delete", [&] { ::operator delete(filled(::operator new(64))); }},
        {"sized operator delete", [&] { ::operator delete(filled(::operator new(64)), 64); }},
        {"operator delete[]", [&] { ::operator delete[](filled(::operator new[](64))); }},
        {"aligned operator delete",
         [&] {
             ::operator delete (filled(::operator new (64, std::align_val_t{64})), std::align_val_t{64});
         }},
        {"aligned_alloc and free", [&] { std::free(filled(std::aligned_alloc(64, 64))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        const test::FreedBlocksWatch watch({kSecret});
        c.giveBack();
        if (watch.freed() == 0) {
            GTEST_SKIP() << "this build's allocation shows the watch no block";
        }
        EXPECT_EQ(watch.holding(), 1u) << "of " << watch.freed() << " blocks freed";
    }
}

TEST(SecretRecordsTest, ASecretsRecordLeavesNoneOfItDestroyedMovedFromOrAssignedOver) {
    struct Case {
        const char* what;
        std::function<IField(const std::string&)> make;
    };
    const Case cases[] = {
        {"a password record",
         [](const std::string& text) { return IField(PasswordField(FieldID::key, text)); }},
        {"a text of the password's id",
         [](const std::string& text) { return IField(Field(FieldID::password, text)); }},
        {"the new password",
         [](const std::string& text) { return IField(Field(FieldID::newPassword, text)); }},
        {"the verification code",
         [](const std::string& text) { return IField(Field(FieldID::verificationPassword, text)); }},
        {"the branding key",
         [](const std::string& text) { return IField(Field(FieldID::brandingKey, text)); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        test::RecordWipeChecks<IField>{test.make, textOf}.run();
    }
}

// The mirror: a record of no secret keeps its text as it was when moved from
// (the wipe is for secrets only).
TEST(SecretRecordsTest, ARecordOfNoSecretIsNotWiped) {
    IField source(Field(FieldID::login, std::string("trader-of-the-day")));
    IField copy(source);
    EXPECT_EQ(textOf(copy), "trader-of-the-day");
    EXPECT_FALSE(isSecretField(FieldID::login));
    EXPECT_TRUE(isSecretField(FieldID::password));
    EXPECT_TRUE(isSecretField(FieldID::accessToken));
    EXPECT_TRUE(isSecretField(FieldID::tokenId));
}

class SecretRequestsTest : public ::testing::Test {
protected:
    MessageBuilder builder{test::session().requestContext()};

    // Built, encoded, its frame wiped as the connection wipes a sent frame,
    // and dropped, all while the watch looks.
    static void sendAndDrop(const std::function<std::shared_ptr<Message>()>& build,
                            const std::string& secret) {
        const test::FreedBlocksWatch watch({secret});
        {
            std::shared_ptr<Message> message = build();
            ASSERT_NE(message, nullptr);
            Bytes frame = message->encode(MessageBuilder::kMaxFieldIndex, startingProtocolVersion());
            const auto* begin = reinterpret_cast<const char*>(frame.data());
            EXPECT_TRUE(test::holdsPartOf(std::string_view(begin, frame.size()), secret))
                << "the frame has it";
            OPENSSL_cleanse(frame.data(), frame.size());
        }
        EXPECT_EQ(watch.holding(), 0u) << "a freed block held the secret";
        // Never encoded: dropped as built.
        const test::FreedBlocksWatch unsent({secret});
        build().reset();
        EXPECT_EQ(unsent.holding(), 0u) << "a request never sent left it";
    }
};

TEST_F(SecretRequestsTest, ARequestsSecretIsInNoBlockItFreesShortOrLong) {
    test::session().setUnsecureConnect(true);
    for (const std::size_t length : {12u, 500u}) {
        SCOPED_TRACE(length);
        // Of runs no other text of the request holds.
        const std::string_view pattern = "q7#Zx!9K/Jm4%vR^8/";
        // Built in its room: a growth would free a part of it itself.
        std::string typed;
        typed.reserve(length);
        while (typed.size() < length) {
            typed += pattern.substr(0, std::min(pattern.size(), length - typed.size()));
        }
        UserParams user;
        user.login = "trader";
        user.brandingKey = "brand";
        user.password = typed;
        // Protection mode 3 sends the password as typed.
        SCOPED_TRACE("the logon");
        sendAndDrop(
            [&] {
                return builder.logonWithPassword(user, std::nullopt, 3, 3, "key", std::nullopt, std::nullopt,
                                                 std::nullopt, std::nullopt, ChannelSecurity::tls);
            },
            typed);
        SCOPED_TRACE("the trading password's change");
        sendAndDrop([&] { return builder.changeTradingPassword(typed, "former-one", ChannelSecurity::tls); },
                    typed);
        SCOPED_TRACE("the password's change");
        sendAndDrop(
            [&] {
                return builder.changePassword(typed, "former-one", std::nullopt, 7, std::nullopt,
                                              ChannelSecurity::tls);
            },
            typed);
    }
}

} // namespace
} // namespace quantelo
