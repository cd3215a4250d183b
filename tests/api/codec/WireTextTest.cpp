/*
 * Checks how a text is appended to a buffer: two big-endian length bytes, then the bytes of the
 * text, with 32767 bytes as the longest length accepted.
 */
#include "codec/wire/WireText.h"
#include "codec/wire/MessageCoderError.h"

#include <gtest/gtest.h>

#include <string>

namespace quantelo {
namespace {

TEST(WireTextTest, LengthPrefixAndLimits) {
    struct Case {
        std::string text;
        uint8_t high, low;
    };
    const Case cases[] = {
        {"", 0x00, 0x00},
        {"ab", 0x00, 0x02},
        {"\xC3\xA9", 0x00, 0x02}, // one two-byte character
        {std::string(300, 'x'), 0x01, 0x2C},
        {std::string(32767, 'x'), 0x7F, 0xFF},
    };
    for (const auto& c : cases) {
        // The buffer starts with one byte of other content to show that appending leaves it alone.
        // Hence the 3 below: that byte plus two length bytes. For 300 characters the length is
        // 0x012C, so high is 0x01 and low is 0x2C.
        Bytes buffer{0xAA};
        appendWireText(buffer, c.text);
        ASSERT_EQ(buffer.size(), 3 + c.text.size());
        EXPECT_EQ(buffer[0], 0xAA);
        EXPECT_EQ(buffer[1], c.high);
        EXPECT_EQ(buffer[2], c.low);
        EXPECT_EQ(std::string(buffer.begin() + 3, buffer.end()), c.text);
    }

    Bytes buffer{1, 2};
    try {
        appendWireText(buffer, std::string(32768, 'x'));
        FAIL() << "a text of 32768 bytes must be refused";
    } catch (const MessageCoderError& error) {
        EXPECT_EQ(error.kind, MessageCoderError::Kind::invalidStringSize);
    }
    EXPECT_EQ(buffer, (Bytes{1, 2})) << "nothing is appended on refusal";

    // The limit counts UTF-8 bytes: 16384 two-byte characters are 32768 bytes.
    std::string accents;
    for (int i = 0; i < 16384; ++i)
        accents += "\xC3\xA9";
    EXPECT_THROW(appendWireText(buffer, accents), MessageCoderError);
    // Removing one two-byte character leaves 32766 bytes, 0x7FFE. The length sits at indexes 2 and
    // 3 because the buffer still holds 1 and 2 from before the refusals.
    accents.resize(accents.size() - 2);
    appendWireText(buffer, accents);
    EXPECT_EQ(buffer[2], 0x7F);
    EXPECT_EQ(buffer[3], 0xFE);
}

} // namespace
} // namespace quantelo
