/*
 * Checks the order of the font family list and the rule that decides when a wrapped text is too
 * tall for its field. Field sizes are built from the metrics of the font under test, so most cases
 * do not depend on the pixel height of one particular face.
 */
#include "ControlsTestSupport.h"

#include "controls/views/Font.h"
#include "controls/views/FontHelpers.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

TEST(FontHelpersTest, TheFamiliesOfTheFontControlInTheirOrder) {
    const QStringList& names = fontFamilyNames();
    ASSERT_EQ(names.size(), 23);
    EXPECT_EQ(names.front(), QStringLiteral("Al Bayan"));
    EXPECT_EQ(names[8], QStringLiteral("Courier New"));
    EXPECT_EQ(names[21], QStringLiteral("Trebuchet MS"));
    EXPECT_EQ(names.back(), QStringLiteral("Verdana"));
}

TEST(FontHelpersTest, ATextIsTruncatedWhenItsWrappedLinesAreTallerThanTheField) {
    test::controlsApplication();
    const QFont font = Font::regularText();
    const int line = QFontMetrics(font).height();
    struct Case {
        const char* what;
        QString text;
        QSize field;
        bool truncated;
    };
    // The margin row offers the text its own width plus 5, less than the 10 that is reserved, so
    // the text wraps to a second line and no longer fits a height of one line.
    const Case cases[] = {
        {"a short text on one line", QStringLiteral("Wrong password"), QSize(240, line + 2), false},
        {"a long word breaks into lines", QString(200, QLatin1Char('x')), QSize(240, line + 2), true},
        {"two lines in a two-line field", QStringLiteral("one two three four five six seven eight nine ten"),
         QSize(180, 2 * line + 4), false},
        {"the 10-point margin counts", QStringLiteral("abcdefghij"),
         QSize(QFontMetrics(font).horizontalAdvance(QStringLiteral("abcdefghij")) + 5, line), true},
        {"an empty text", QString(), QSize(10, line), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isTextTruncated(c.text, font, c.field), c.truncated) << c.what;
    }
}

} // namespace
} // namespace quantelo
