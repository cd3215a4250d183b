/*
 * Checks the byte-level helpers together: appending raw values to a buffer, enciphering and
 * sealing with AES, and turning HTML bytes into plain text. The AES tests work on two layouts. The
 * enciphered one is a 16-byte vector followed by padded blocks; the sealed one adds a tag that is
 * checked on opening. aesOpen accepts both layouts, so the tests also pin how they are told apart.
 */
#include "foundation/text/ByteBuffer.h"
#include "foundation/crypto/AesCrypto.h"
#include "foundation/text/HtmlText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace quantelo {
namespace {

// Copies the characters without a terminating NUL, so the sizes below count text bytes alone.
Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

TEST(ByteBufferTest, RawBytesKeepMemoryOrder) {
    Bytes buffer;
    const uint16_t a = 0x0102;
    const int32_t b = -2;
    const uint64_t c = 0x0102030405060708ULL;
    appendRawBytes(buffer, a);
    appendRawBytes(buffer, b);
    appendRawBytes(buffer, c);
    // 2 + 4 + 8 = 14: the values lie back to back, without the alignment gaps a struct would have.
    ASSERT_EQ(buffer.size(), 14u);
    uint16_t a2;
    int32_t b2;
    uint64_t c2;
    // Offsets 2 and 6 are not aligned for reads of 4 and 8 bytes, so the values come back through
    // memcpy. That also keeps the checks independent of the machine's byte order.
    std::memcpy(&a2, buffer.data(), 2);
    std::memcpy(&b2, buffer.data() + 2, 4);
    std::memcpy(&c2, buffer.data() + 6, 8);
    EXPECT_EQ(a2, a);
    EXPECT_EQ(b2, b);
    EXPECT_EQ(c2, c);
}

TEST(AesCryptoTest, RoundTripForEveryKeySize) {
    // 44 bytes, not a multiple of 16: 44 / 16 + 1 = 3 blocks, so the enciphered size is 16 + 48 =
    // 64.
    const Bytes plain = bytesOf("branding settings <plist/> 0123456789abcdef!");
    for (const std::string& key :
         {std::string(16, 'k'), std::string(24, 'k'), std::string("ABCDEFGH-1234-5678-9ABC-DEFGHIJK")}) {
        const auto enciphered = aesEncrypt(plain, key);
        ASSERT_TRUE(enciphered) << key.size();
        // Vector plus the plain text padded to whole blocks.
        EXPECT_EQ(enciphered->size(), 16 + (plain.size() / 16 + 1) * 16);
        EXPECT_EQ(aesDecrypt(*enciphered, key), plain);
    }
    const std::string key(32, 'z');
    // Same text and same key: the vector is what makes the two results differ.
    const auto first = aesEncrypt(plain, key);
    const auto second = aesEncrypt(plain, key);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second) << "every encryption draws a fresh vector";
}

TEST(AesCryptoTest, EmptyInputGivesVectorAndOnePaddingBlock) {
    const auto enciphered = aesEncrypt({}, std::string(16, 'k'));
    ASSERT_TRUE(enciphered);
    // Whole-block input still gets a padding block: 0 / 16 + 1 = 1 block, plus the vector, is 32
    // bytes.
    EXPECT_EQ(enciphered->size(), 32u);
    EXPECT_EQ(aesDecrypt(*enciphered, std::string(16, 'k')), Bytes{});
}

TEST(AesCryptoTest, KeyLengthCountsUtf8Bytes) {
    const Bytes plain = bytesOf("payload");
    // Lengths around the accepted 16, 24 and 32; a key is refused, not padded or cut to fit.
    for (size_t length : {0u, 5u, 15u, 17u, 33u}) {
        const std::string key(length, 'k');
        EXPECT_FALSE(aesEncrypt(plain, key)) << length;
        // 48 bytes are a vector and two whole blocks, so the input's length gives no reason for
        // the refusal.
        EXPECT_FALSE(aesDecrypt(Bytes(48, 0), key)) << length;
    }
    // 16 characters but 32 bytes: AES-256.
    std::string umlauts;
    for (int i = 0; i < 16; ++i)
        umlauts += "\xC3\xBC";
    const auto enciphered = aesEncrypt(plain, umlauts);
    ASSERT_TRUE(enciphered);
    EXPECT_EQ(aesDecrypt(*enciphered, umlauts), plain);
    // 8 such characters are 16 bytes: accepted too.
    EXPECT_TRUE(aesEncrypt(plain, umlauts.substr(0, 16)));
    // 15 characters of two bytes are 30 bytes: refused.
    EXPECT_FALSE(aesEncrypt(plain, umlauts.substr(0, 30)));
}

TEST(AesCryptoTest, DamagedOrShortInputGivesNothing) {
    const std::string key(32, 'q');
    const Bytes plain = bytesOf("the plain bytes of a branding file");
    const auto enciphered = aesEncrypt(plain, key);
    ASSERT_TRUE(enciphered);

    EXPECT_FALSE(aesDecrypt({}, key));
    EXPECT_FALSE(aesDecrypt(Bytes(10, 1), key));
    EXPECT_FALSE(aesDecrypt(Bytes(enciphered->begin(), enciphered->begin() + 16), key)) << "vector only";
    EXPECT_FALSE(aesDecrypt(Bytes(enciphered->begin(), enciphered->end() - 1), key)) << "not whole blocks";
    // The vector and four bytes of a block that needs sixteen.
    EXPECT_FALSE(aesDecrypt(Bytes(enciphered->begin(), enciphered->begin() + 20), key));

    // A damaged last block breaks the padding; with a wrong key the result is
    // either refused or different, never the plain text.
    Bytes tampered = *enciphered;
    tampered.back() ^= 0x5A;
    const auto fromTampered = aesDecrypt(tampered, key);
    EXPECT_TRUE(!fromTampered || *fromTampered != plain);
    const auto wrongKey = aesDecrypt(*enciphered, std::string(32, 'r'));
    EXPECT_TRUE(!wrongKey || *wrongKey != plain);
}

// A sealed input opens only with its key and unchanged: the tag is checked
// before deciphering, so a wrong key is refused every time, not only when the
// padding happens to break (about 259 times in 260 without the tag).
TEST(AesCryptoTest, ASealedInputOpensOnlyWithItsKeyAndUnchanged) {
    const std::string key = "ABCD1234-EF56-GH78-IJ90-KLMN1234";
    const std::string other = "ZZZZ1234-EF56-GH78-IJ90-KLMN1234";
    const Bytes plain = bytesOf("<plist><dict/></plist>");
    // Without the tag about one wrong key in 260 would slip through, so 2000 rounds would be
    // expected to show seven or eight such slips.
    for (int round = 0; round < 2000; ++round) {
        const auto sealed = aesSeal(plain, key);
        ASSERT_TRUE(sealed);
        ASSERT_TRUE(isAesSealed(*sealed));
        ASSERT_FALSE(aesOpen(*sealed, other)) << "round " << round;
        ASSERT_EQ(aesOpen(*sealed, key), plain);
    }
    const auto sealed = aesSeal(plain, key);
    ASSERT_TRUE(sealed);
    // The enciphered layout is a multiple of 16 long, so a remainder of 8 means a sealed input
    // cannot have the length of an unsealed one.
    EXPECT_EQ(sealed->size() % 16, 8u);
    // One flipped bit at either end or in between must be refused. Even if a changed first byte
    // made the input look unsealed, its length would not fit the whole blocks of the other layout.
    for (const std::size_t at : {std::size_t{0}, std::size_t{8}, std::size_t{40}, sealed->size() - 1}) {
        Bytes changed = *sealed;
        changed[at] ^= 0x01;
        EXPECT_FALSE(aesOpen(changed, key)) << "byte " << at;
    }
    // Dropping 16 bytes keeps the remainder at 8, so the remainder alone cannot reveal the cut.
    EXPECT_FALSE(aesOpen(Bytes(sealed->begin(), sealed->end() - 16), key)) << "a block short";
    EXPECT_FALSE(aesSeal(plain, "short"));
    EXPECT_FALSE(aesOpen(*sealed, "short"));

    // The plain enciphered layout of earlier files still opens with its key.
    const auto enciphered = aesEncrypt(plain, key);
    ASSERT_TRUE(enciphered);
    EXPECT_FALSE(isAesSealed(*enciphered));
    EXPECT_EQ(aesOpen(*enciphered, key), plain);
}

TEST(AesCryptoTest, DecryptsKnownCipherText) {
    // openssl enc -aes-128-cbc -K 000102030405060708090a0b0c0d0e0f
    //   -iv 101112131415161718191a1b1c1d1e1f  <<< "hello" (without line end)
    const Bytes iv{0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                   0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f};
    // The first 16 bytes of the input are the vector; the one block after it holds the 5 letters
    // and 11 bytes of padding.
    Bytes input = iv;
    const Bytes cipher{0x32, 0xf6, 0xd6, 0xea, 0x1e, 0xc8, 0x87, 0x2d,
                       0xeb, 0xcc, 0xea, 0x85, 0x96, 0xd9, 0xc3, 0xc3};
    input.insert(input.end(), cipher.begin(), cipher.end());
    // The explicit length is needed because the key begins with a NUL, where the constructor
    // without a length would stop.
    const std::string key("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f", 16);
    EXPECT_EQ(aesDecrypt(input, key), bytesOf("hello"));
}

TEST(HtmlTextTest, PlainTextOfSimpleFragments) {
    struct Case {
        const char* html;
        const char* text;
    };
    // The end of a paragraph or div adds a newline, while br puts one just between lines. Runs of
    // white space shrink to one space and vanish at the ends, but a non-breaking space is kept.
    // The contents of title, style and script are dropped.
    const Case cases[] = {
        {"<p>Order filled</p>", "Order filled\n"},
        {"<p>One</p><p>Two</p>", "One\nTwo\n"},
        {"line<br>next", "line\nnext"},
        {"<b>AT&amp;T</b> &lt;up&gt; &quot;5%&quot;&nbsp;now", "AT&T <up> \"5%\"\xC2\xA0now"},
        {"  many   \n spaces  ", "many spaces"},
        {"<html><head><title>T</title><style>p{}</style></head><body><div>x</div><script>1</script></body></"
         "html>",
         "x\n"},
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(htmlPlainText(bytesOf(c.html)), c.text) << c.html;
    // Empty input gives no attributed string, yet its plain text is an empty text, not a missing
    // one.
    EXPECT_FALSE(htmlAttributedString({}));
    EXPECT_EQ(htmlPlainText({}), "");
}

} // namespace
} // namespace quantelo
