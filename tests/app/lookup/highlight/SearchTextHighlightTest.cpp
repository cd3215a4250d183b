/*
 * Checks which parts of a name, description or title are coloured as matches of the search text,
 * and the base format of the rest. matchSpans reduces a highlighted text to pairs of start and
 * length, which the tests compare with expected lists. The search text is either passed in or
 * taken from currentSearchText(), a value shared by the callers, so the second test sets it at the
 * start and clears it at the end.
 */
#include "../LookupTestSupport.h"

#include "lookup/highlight/SearchTextHighlight.h"
#include "theme/Colors.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

using Spans = std::vector<std::pair<int, int>>;

Spans matchSpans(const HighlightedText& text) {
    Spans spans;
    for (const auto& range : text.matchRanges()) {
        spans.emplace_back(range.start, range.length);
    }
    return spans;
}

TEST(SearchTextHighlight, MatchesAreColouredLiterallyAndCaseInsensitively) {
    test::lookupApplication();
    struct Case {
        const char* text;
        const char* search;
        Spans expected;
    };
    // Matches are taken from left to right, and the search goes on behind the last one. In
    // "abXabab" ab is found at 0, 3 and 5; in "aaa" the match aa ends at 2, where a single a is
    // left. Positions count characters of the QString, not UTF-8 bytes, so the second word of the
    // accented case starts at 5.
    const std::vector<Case> cases = {
        {"AAPL.OQ", "aapl", {{0, 4}}},
        {"[A]B", "[A", {{0, 2}}},
        {"abc", "a.c", {}}, // a dot is a dot
        {"a.c abc", "a.c", {{0, 3}}},
        {"f(x)", "(", {{1, 1}}}, // no pattern to fail
        {"abXabab", "ab", {{0, 2}, {3, 2}, {5, 2}}},
        {"<b>", "<", {{0, 1}}},
        {"aaa", "aa", {{0, 2}}}, // a match does not overlap the one before
        {"xyAB", "ab", {{2, 2}}},
        {"a", "ab", {}},
        {"Z@[`{", "z@[`{", {{0, 5}}}, // only A to Z have a case
        {"z@[`{", "Z@{`[", {}},
        // Outside ASCII the letters fold as Unicode says.
        {"CAF\u00c9 caf\u00e9", "caf\u00e9", {{0, 4}, {5, 4}}},
        {"Stra\u00dfe", "STRA", {{0, 4}}},
        {"\u212a1", "k1", {{0, 2}}}, // the Kelvin sign folds to k
    };
    for (const Case& c : cases) {
        const HighlightedText name = highlightedName(QString::fromUtf8(c.text), QString::fromUtf8(c.search));
        EXPECT_EQ(name.text, QString::fromUtf8(c.text));
        EXPECT_EQ(matchSpans(name), c.expected) << c.text << " for " << c.search;
        for (const auto& match : name.matchRanges()) {
            EXPECT_EQ(match.format.foreground().color(), Colors::shared().lookupHighlightedTextColor());
        }
    }
}

TEST(SearchTextHighlight, DescriptionsTitlesAndTheCurrentSearchText) {
    test::lookupApplication();
    // The accessor returns a reference, so this assignment changes the text that later calls
    // without a search of their own will use.
    currentSearchText() = QStringLiteral("SI");

    EXPECT_EQ(highlightedDescription(QString()), std::nullopt);
    EXPECT_EQ(highlightedDescription(std::nullopt), std::nullopt);
    const auto description = highlightedDescription(QStringLiteral("Simple index"));
    ASSERT_TRUE(description);
    EXPECT_EQ(matchSpans(*description), (Spans{{0, 2}})) << "no search text given: the current one";
    EXPECT_TRUE(description->formats.front().format.font().italic());
    EXPECT_EQ(description->formats.front().format.foreground().color(),
              Colors::shared().lookupDescriptionTextColor());

    const HighlightedText bare = highlightedTitle(QStringLiteral("RSI"), QString());
    EXPECT_EQ(bare.text, "RSI") << "no brackets without a description";
    EXPECT_EQ(matchSpans(bare), (Spans{{1, 2}}));
    const HighlightedText titled = highlightedTitle(QStringLiteral("RSI"), QStringLiteral("Strength index"));
    EXPECT_EQ(titled.text, "RSI (Strength index)");
    EXPECT_EQ(matchSpans(titled), (Spans{{1, 2}})) << "the description's \"index\" has no S before the I";
    EXPECT_EQ(titled.formats.front().format.foreground().color(), Colors::shared().textFieldTextColor());

    const HighlightedText name = highlightedName(QStringLiteral("SIX"), QString());
    EXPECT_TRUE(matchSpans(name).empty()) << "an explicit empty search colours nothing";
    // The base format comes first in formats, which is why front() gives the look of the
    // uncoloured text.
    EXPECT_EQ(name.formats.front().format.foreground().color(), Colors::shared().lookupTextColor());
    EXPECT_TRUE(name.formats.front().format.font().bold());
    currentSearchText().clear();
}

} // namespace
} // namespace quantelo
