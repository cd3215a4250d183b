#include "foundation/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace quantelo {
namespace {

TEST(Utf8Test, WellFormedOnly) {
    struct Case {
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"plain", true},
        {"\xC3\xA9", true},            // é
        {"\xE2\x82\xAC", true},        // €
        {"\xF0\x9F\x98\x80", true},    // U+1F600
        {"\xF4\x8F\xBF\xBF", true},    // U+10FFFF, the last code point
        {"\xC0\xAF", false},           // overlong "/"
        {"\xE0\x80\xAF", false},       // overlong in three bytes
        {"\xED\xA0\x80", false},       // a surrogate
        {"\xF4\x90\x80\x80", false},   // above U+10FFFF
        {"\xC3", false},               // cut short at the end
        {"\xE2\x82", false},           // cut short at the end
        {"\x80", false},               // a lone continuation byte
        {"a\xC3(b", false},            // a lead byte without its continuation
        {std::string("\0x", 2), true}, // NUL is a character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
    }
}

} // namespace
} // namespace quantelo
