/*
 * Checks text helpers that count in user-perceived characters, not bytes, and compare text by
 * canonical equivalence.
 */
#include "foundation/text/Characters.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quantelo {
namespace {

TEST(CharactersTest, BlankAndCharacterOffsets) {
    EXPECT_TRUE(isBlank(std::nullopt));
    EXPECT_TRUE(isBlank(""));
    EXPECT_TRUE(isBlank(" \t\r\n \xC2\xA0\xE2\x80\xA8"));
    EXPECT_FALSE(isBlank(" x "));

    // "e" + combining acute is one character; the flag is one character of 8 bytes.
    const std::string text = "ae\xCC\x81\xF0\x9F\x87\xA9\xF0\x9F\x87\xAAz";
    // The characters take 1, 3, 8 and 1 bytes, so they start at bytes 0, 1, 4 and 12.
    EXPECT_EQ(characterIndex(text, 0), 0u);
    EXPECT_EQ(characterIndex(text, 2), 4u);
    EXPECT_EQ(characterIndex(text, 3), 12u);
    EXPECT_EQ(substringFrom(text, 3), "z");
    EXPECT_EQ(substringTo(text, 2), "ae\xCC\x81");
    EXPECT_EQ(substringFromTo(text, 1, 3), "e\xCC\x81\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA");
    // An offset past the end and a reversed range both give an empty text instead of failing.
    EXPECT_EQ(substringFrom(text, 99), "");
    EXPECT_EQ(substringFromTo(text, 3, 1), "");
}

TEST(CharactersTest, CharacterwiseEquality) {
    EXPECT_TRUE(isCharacterwiseEqual("0.50000000000", "0.50000000000"));
    EXPECT_TRUE(isCharacterwiseEqual("caf\xC3\xA9", "cafe\xCC\x81")) << "canonically equivalent";
    // Tried in both orders, so that neither text passes for being a prefix of the other.
    EXPECT_FALSE(isCharacterwiseEqual("0.5", "0.50"));
    EXPECT_FALSE(isCharacterwiseEqual("0.50", "0.5"));
    EXPECT_FALSE(isCharacterwiseEqual("e", "e\xCC\x81")) << "an accent makes another character";
    EXPECT_TRUE(isCharacterwiseEqual("", ""));
}

} // namespace
} // namespace quantelo
