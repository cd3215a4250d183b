/*
 * Checks that hex escapes become UTF-8 characters and that malformed ones stay as written.
 */
#include "foundation/text/HexEscapes.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

TEST(HexEscapesTest, HexEscapes) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Two backslashes before a quote become one, also when they were themselves written as \x5c.
    // An escape names a code point, so \xe9 gives two bytes.
    const Case cases[] = {
        {"a\\x41b", "aAb"},
        {"\\x3cdiv\\x3e", "<div>"},
        {"\\xe9t\\xE9", "\xC3\xA9t\xC3\xA9"},
        {"\\xZZ", "\\xZZ"},
        {"\\x4", "\\x4"},
        {"end\\", "end\\"},
        {"say \\\\\"hi\\\\\"", "say \\\"hi\\\""},
        {"\\x5c\\x5c\"", "\\\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodingHexEscapes(c.in), c.out) << c.in;

    EXPECT_EQ(hexAnyDecoded("\\u0041\\u00e9 U+20AC"), "A\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(hexAnyDecoded("plain"), "plain");
}

} // namespace
} // namespace quantelo
