/*
 * Exercises the text helpers through one header, next to the dictionary helpers and the library's
 * enums. The web address, HTML, hex escape, character and regex cases are the same as in the
 * suites for those narrower headers, so a change of behaviour has to be made in both places. The
 * tests share no state and may run in any order.
 */
#include "foundation/text/TextHelpers.h"
#include "foundation/collections/DictionaryHelpers.h"
#include "foundation/locale/LibraryEnums.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <vector>

namespace quantelo {
namespace {

TEST(LibraryEnumsTest, RawValuesRoundTripAndUnknownGiveNothing) {
    EXPECT_EQ(logoutTypeFromRaw(100), LogoutType::sslCheckDisconnect);
    EXPECT_EQ(logoutTypeFromRaw(1), LogoutType::reconnect);
    // The raw values have gaps: 2 lies between the known 1 and 100 and gives nothing, where a
    // plain cast would make a value without an enumerator.
    EXPECT_FALSE(logoutTypeFromRaw(2));
    EXPECT_EQ(newsPriorityFromRaw(5), NewsPriority::middle);
    EXPECT_EQ(newsPriorityFromRaw(10), NewsPriority::high);
    EXPECT_FALSE(newsPriorityFromRaw(2));
    // -1 is a real raw value whose enumerator is called null; it is not the missing result that 2
    // gives.
    EXPECT_EQ(offsetTypeFromRaw(-1), OffsetType::null);
    EXPECT_FALSE(offsetTypeFromRaw(2));
    EXPECT_STREQ(offsetTypeLocalizationKey(OffsetType::ticks), "general.settings.trading.offsetTicks");
    // The caller supplies the translation. The brackets show that the result is what the function
    // returned for the key, not the key itself.
    EXPECT_EQ(offsetTypeDescription(OffsetType::points,
                                    [](std::string_view key) { return "<" + std::string(key) + ">"; }),
              "<general.settings.trading.points>");
}

TEST(TextHelpersTest, ShortPeriodText) {
    // Stands in for the translation by keeping what follows the key's last dot. For a key without
    // a dot, npos + 1 wraps to 0 and the whole key is kept.
    const auto units = [](std::string_view key) { return std::string(key.substr(key.rfind('.') + 1)); };
    struct Case {
        int64_t ms;
        const char* text;
    };
    // Parts that are zero are left out, except that a zero period gives "0s ". Fractions of a
    // second are cut, not rounded: 5,999 ms gives 5s. Beside days the seconds are dropped, so a
    // day and 30 seconds is "1D ". In a negative period each part shown carries its own sign. The
    // trailing space belongs to the result.
    const Case cases[] = {
        {0, "0s "},
        {5'000, "5s "},
        {5'999, "5s "},
        {90 * 60'000, "1H 30m "},
        {86'400'000, "1D "},
        {86'400'000 + 30'000, "1D "},
        {2 * 86'400'000LL + 3 * 3'600'000 + 4 * 60'000 + 5'000, "2D 3H 4m "},
        {61'000, "1m 1s "},
        {-90 * 60'000, "-1H -30m "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shortPeriodText(c.ms, units), c.text) << c.ms;
}

TEST(TextHelpersTest, WebAddresses) {
    EXPECT_TRUE(isValidWebAddress("https://www.example.com/path?q=1"));
    EXPECT_TRUE(isValidWebAddress("http://my-broker.example.org"));
    // A user, a password and a port do not count against the address.
    EXPECT_TRUE(isValidWebAddress("http://user:pw@example.com:8080/x"));
    EXPECT_FALSE(isValidWebAddress("file:///Users/me/file.txt")) << "no host";
    EXPECT_FALSE(isValidWebAddress("ftp://example.com"));
    EXPECT_FALSE(isValidWebAddress("http://localhost")) << "one name part";
    EXPECT_FALSE(isValidWebAddress("example.com"));
    EXPECT_FALSE(isValidWebAddress(""));

    // The first of two items with the same name wins, its percent escapes are decoded, and the
    // fragment is cut off.
    EXPECT_EQ(queryValue("https://a.com/p?x=1&name=J%C3%BCrg%20N&name=2#frag", "name"), "J\xC3\xBCrg N");
    // A present but empty value differs from the missing value of the next case.
    EXPECT_EQ(queryValue("https://a.com/?empty=", "empty"), "");
    EXPECT_FALSE(queryValue("https://a.com/?flag", "flag")) << "item without a value";
    EXPECT_FALSE(queryValue("https://a.com/?Name=1", "name")) << "names are case-sensitive";
    EXPECT_FALSE(queryValue("https://a.com/p", "x"));
    EXPECT_FALSE(queryValue("https://a.com/p#a?x=1", "x")) << "the fragment holds no query";
}

TEST(TextHelpersTest, RemovingHtmlTag) {
    EXPECT_EQ(removingHTMLTag("p", "<P class=\"a\">Hi</p> <pre>code</pre><p>x</P>"), "Hi <pre>code</pre>x");
    EXPECT_EQ(removingHTMLTag("b", "no tags"), "no tags");
    EXPECT_EQ(removingHTMLTag("(", "<(>text"), "<(>text") << "an invalid pattern changes nothing";
    // The entity is decoded and the end of the paragraph becomes the newline.
    EXPECT_EQ(htmlToPlainText("<p>a &amp; b</p>"), "a & b\n");
}

TEST(TextHelpersTest, HexEscapes) {
    struct Case {
        const char* in;
        const char* out;
    };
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

    // Both notations are decoded within one text, and the space between them stays.
    EXPECT_EQ(hexAnyDecoded("\\u0041\\u00e9 U+20AC"), "A\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(hexAnyDecoded("plain"), "plain");
}

TEST(TextHelpersTest, BlankAndCharacterOffsets) {
    EXPECT_TRUE(isBlank(std::nullopt));
    EXPECT_TRUE(isBlank(""));
    EXPECT_TRUE(isBlank(" \t\r\n \xC2\xA0\xE2\x80\xA8"));
    EXPECT_FALSE(isBlank(" x "));

    // "e" + combining acute is one character; the flag is one character of 8 bytes.
    const std::string text = "ae\xCC\x81\xF0\x9F\x87\xA9\xF0\x9F\x87\xAAz";
    EXPECT_EQ(characterIndex(text, 0), 0u);
    EXPECT_EQ(characterIndex(text, 2), 4u);
    // 1 byte for the a, 3 for the accented e and 8 for the flag put the z at byte 12.
    EXPECT_EQ(characterIndex(text, 3), 12u);
    EXPECT_EQ(substringFrom(text, 3), "z");
    EXPECT_EQ(substringTo(text, 2), "ae\xCC\x81");
    EXPECT_EQ(substringFromTo(text, 1, 3), "e\xCC\x81\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA");
    EXPECT_EQ(substringFrom(text, 99), "");
    EXPECT_EQ(substringFromTo(text, 3, 1), "");
}

TEST(TextHelpersTest, CharacterwiseEquality) {
    EXPECT_TRUE(isCharacterwiseEqual("0.50000000000", "0.50000000000"));
    // The texts are 5 and 6 bytes long, so a comparison of bytes would call them different.
    EXPECT_TRUE(isCharacterwiseEqual("caf\xC3\xA9", "cafe\xCC\x81")) << "canonically equivalent";
    EXPECT_FALSE(isCharacterwiseEqual("0.5", "0.50"));
    EXPECT_FALSE(isCharacterwiseEqual("0.50", "0.5"));
    EXPECT_FALSE(isCharacterwiseEqual("e", "e\xCC\x81")) << "an accent makes another character";
    EXPECT_TRUE(isCharacterwiseEqual("", ""));
}

TEST(TextHelpersTest, RegexMatches) {
    const auto matches = regexMatches("(\\d+)([a-z])?", "12a 7 x");
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0], (std::vector<std::string>{"12a", "12", "a"}));
    // A group that matched nothing still fills its place, so group numbers stay valid as indexes.
    EXPECT_EQ(matches[1], (std::vector<std::string>{"7", "7", ""}));
    EXPECT_TRUE(regexMatches("([", "text").empty());
    EXPECT_TRUE(regexMatches("q", "text").empty());
}

TEST(DictionaryHelpersTest, MergeCountAndJson) {
    std::map<std::string, int> target{{"a", 1}, {"b", 2}};
    mergeEntries(target, std::map<std::string, int>{{"b", 20}, {"c", 3}});
    // On a shared key the merged-in value wins: b goes from 2 to 20.
    EXPECT_EQ(target, (std::map<std::string, int>{{"a", 1}, {"b", 20}, {"c", 3}}));

    const std::map<int, std::vector<int>> lists{{1, {1, 2, 3}}, {2, {}}, {3, {4}}};
    // Counts list elements, not keys: 3 + 0 + 1 = 4.
    EXPECT_EQ(totalListCount(lists), 4u);

    const auto json = jsonString(nlohmann::json{{"key", "value"}, {"n", 2}});
    ASSERT_TRUE(json);
    // Compared after parsing, so that indentation and key order do not matter.
    EXPECT_EQ(nlohmann::json::parse(*json), (nlohmann::json{{"key", "value"}, {"n", 2}}));
    EXPECT_NE(json->find('\n'), std::string::npos) << "pretty printed";
    // Text that is not valid UTF-8 cannot be written as JSON; the failure comes back as no value.
    // A top-level array gives none either.
    EXPECT_FALSE(jsonString(nlohmann::json{{"bad", std::string("\xFF\xFE")}}));
    EXPECT_FALSE(jsonString(nlohmann::json::array({1, 2})));
}

} // namespace
} // namespace quantelo
