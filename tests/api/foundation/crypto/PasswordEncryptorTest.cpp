#include "foundation/crypto/PasswordEncryptor.h"
#include "foundation/crypto/CryptoSettings.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

// Known answers computed outside this code: type 0 by hand from the mixing
// rule, type 1 with "openssl enc -aes-128-cbc / -aes-192-cbc", type 2 with
// an independent AES-GCM implementation; fixed bytes a0 a1 … af.
class PasswordEncryptorTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = CryptoSettings::passwordFixedBytes();
        CryptoSettings::setPasswordFixedBytes(
            CryptoSettings::parseFixedBytes("a0a1a2a3a4a5a6a7a8a9aaabacadaeaf"));
    }
    void TearDown() override { CryptoSettings::setPasswordFixedBytes(saved_); }

    std::optional<CryptoSettings::FixedBytes> saved_;
};

const char* const kPassword = "p\xC3\xA4ssw\xC3\xB6rd-42"; // "pässwörd-42", 13 UTF-8 bytes

TEST_F(PasswordEncryptorTest, KnownAnswers) {
    struct Case {
        const char* password;
        const char* key;
        int64_t type;
        const char* expected;
    };
    const Case cases[] = {
        {kPassword, "0123456789abcdef", 0, "4FM04+PnUybi9Ob9/Q=="},
        {"abcdefghijklmnopqrst", "k3y", 0, "qvC4rPK6qvy4qPK+qvC4tOKquuQ="}, // key and fixed bytes wrap
        {kPassword, "0123456789abcdef", 1, "GrukJoj9qzwpOqvusYippQ=="},
        {"0123456789abcdef", "0123456789abcdef01234567", 1, "DwiA3/OiU8yZXFbElrmWyRYdPHQmeykoLOryOB8X01w="},
        {kPassword, "0123456789abcdef", 2, "w/Oi6v3iRjeinieYo8V5++89y5Lt4WkYJDwFo+A="},
        {"abc", "0123456789abcdef0123456789ABCDEF", 2, "BY+S69iMud6ubVn/7TmyCQRIEw=="},
        {"", "key", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PasswordEncryptor::encrypt(c.password, c.key, c.type), c.expected)
            << c.type << " " << c.key;
}

TEST_F(PasswordEncryptorTest, LengthsFailuresAndUnknownTypes) {
    // 3 bytes and a 16-byte tag: 19 bytes, 28 Base64 characters.
    EXPECT_EQ(PasswordEncryptor::encrypt("abc", "0123456789abcdef", 2)->size(), 28u);
    // 16 bytes gain a whole block of padding: 32 bytes, 44 characters.
    EXPECT_EQ(PasswordEncryptor::encrypt("0123456789abcdef", "0123456789abcdef", 1)->size(), 44u);

    for (int64_t type : {1, 2}) {
        EXPECT_FALSE(PasswordEncryptor::encrypt("secret", "short", type));
        EXPECT_FALSE(PasswordEncryptor::encrypt("secret", "", type));
    }
    EXPECT_FALSE(PasswordEncryptor::encrypt("secret", "", 0)) << "no key to mix with";

    for (int64_t type : {int64_t{-1}, int64_t{3}, int64_t{1} << 40})
        EXPECT_EQ(PasswordEncryptor::encrypt("secret", "k", type), "secret");

    CryptoSettings::setPasswordFixedBytes(std::nullopt);
    EXPECT_FALSE(PasswordEncryptor::encrypt("secret", "0123456789abcdef", 1)) << "no fixed bytes configured";
    EXPECT_EQ(PasswordEncryptor::encrypt("secret", "k", 7), "secret");
}

TEST(CryptoSettingsTest, FixedBytesText) {
    const auto bytes = CryptoSettings::parseFixedBytes("000102030405060708090A0B0C0D0E0f");
    ASSERT_TRUE(bytes);
    EXPECT_EQ((*bytes)[10], 0x0A);
    EXPECT_EQ((*bytes)[15], 0x0F);
    EXPECT_FALSE(CryptoSettings::parseFixedBytes("00"));
    EXPECT_FALSE(CryptoSettings::parseFixedBytes("zz0102030405060708090a0b0c0d0e0f"));

    const std::string saved = CryptoSettings::brandingKey();
    CryptoSettings::setBrandingKey("ABCDEFGH-1234-5678-9ABC-DEFGHIJK");
    EXPECT_EQ(CryptoSettings::brandingKey().size(), 32u);
    CryptoSettings::setBrandingKey(saved);
}

} // namespace
} // namespace quantelo

#include "foundation/text/HtmlText.h"

#include <thread>
#include <vector>

namespace quantelo {
namespace {

// The settings are read on the logon path while the application may replace
// them; the HTML reader initialises its parser on first use from any thread.
TEST(CryptoSettingsTest, ConcurrentReadersAndWriters) {
    const auto saved = CryptoSettings::passwordFixedBytes();
    const auto fixed = CryptoSettings::parseFixedBytes("a0a1a2a3a4a5a6a7a8a9aaabacadaeaf");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, fixed] {
            for (int i = 0; i < 200; ++i) {
                if (t == 0) {
                    CryptoSettings::setPasswordFixedBytes(fixed);
                    CryptoSettings::setBrandingKey(std::to_string(i));
                } else {
                    const auto text = PasswordEncryptor::encrypt("secret", "0123456789abcdef", 2);
                    EXPECT_TRUE(!text || text->size() == 32u); // 6 bytes and the tag
                    (void)CryptoSettings::brandingKey();
                    EXPECT_EQ(htmlPlainText(Bytes{'<', 'b', '>', 'x', '<', '/', 'b', '>'}), "x");
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    CryptoSettings::setPasswordFixedBytes(saved);
}

} // namespace
} // namespace quantelo
