/*
 * Checks how coloured pieces of text become one string with colour ranges, and how those ranges
 * become layout formats. A range is written as start, length and colour, and its start comes from
 * searching the joined text, not from adding up the lengths of the pieces before it.
 */
#include "controls/formatters/AttrsMaker.h"

#include <gtest/gtest.h>

#include <vector>

namespace quantelo {
namespace {

using Range = AttributedSegments::Range;

TEST(AttrsMakerTest, JoinsThePiecesAndColoursEachAtItsFirstOccurrence) {
    const QColor grey(0x80, 0x80, 0x80);
    const QColor blue(Qt::blue);
    struct Case {
        const char* name;
        std::vector<ValueData> segments;
        QString text;
        std::vector<Range> ranges;
    };
    // In "a later segment found earlier", "ab" and "b" join to "abb". The search for "b" stops at
    // index 1, inside the first piece, so the range is {1, 1} and not {2, 1}.
    const Case cases[] = {
        {"a grey word and a blue time",
         {{"Open", grey, std::nullopt}, {" 10:00", blue, std::nullopt}},
         QStringLiteral("Open 10:00"),
         {{0, 4, grey}, {4, 6, blue}}},
        {"no colour is white",
         {{"Bid", std::nullopt, 1.5}},
         QStringLiteral("Bid"),
         {{0, 3, QColor(Qt::white)}}},
        {"two equal texts colour the first place twice",
         {{"1.5", grey, std::nullopt}, {"1.5", blue, std::nullopt}},
         QStringLiteral("1.51.5"),
         {{0, 3, grey}, {0, 3, blue}}},
        {"a later segment found earlier",
         {{"ab", grey, std::nullopt}, {"b", blue, std::nullopt}},
         QStringLiteral("abb"),
         {{0, 2, grey}, {1, 1, blue}}},
        {"an empty segment is skipped",
         {{"", blue, std::nullopt}, {"x", grey, std::nullopt}},
         QStringLiteral("x"),
         {{0, 1, grey}}},
        {"no segments", {}, QString(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AttributedSegments made = AttrsMaker::makeAttributedText(c.segments);
        EXPECT_EQ(made.text, c.text);
        EXPECT_EQ(made.ranges, c.ranges);
    }
}

TEST(AttrsMakerTest, FormatsCarryTheForegroundOnly) {
    const AttributedSegments made = AttrsMaker::makeAttributedText(
        {{"ab", QColor(Qt::red), std::nullopt}, {"cd", std::nullopt, std::nullopt}});
    const auto formats = made.formats();
    ASSERT_EQ(formats.size(), 2);
    // "cd" follows the two characters of "ab" and so starts at 2; having no colour, it falls back
    // to white.
    EXPECT_EQ(formats[1].start, 2);
    EXPECT_EQ(formats[1].length, 2);
    EXPECT_EQ(formats[0].format.foreground().color(), QColor(Qt::red));
    EXPECT_EQ(formats[1].format.foreground().color(), QColor(Qt::white));
    // With no size in the format, the text keeps the font of the layout that draws it.
    EXPECT_FALSE(formats[0].format.hasProperty(QTextFormat::FontPointSize));
}

} // namespace
} // namespace quantelo
