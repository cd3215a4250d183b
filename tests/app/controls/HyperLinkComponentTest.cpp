/*
 * Checks how a text with link words is written into a text browser and how the height of the
 * laid-out text is measured. The helpers read the finished document back one character at a time,
 * so the tests see the formats that resulted and not the markup or calls that made them.
 */
#include "controls/views/HyperLinkComponent.h"
#include "support/TestApplication.h"

#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <vector>

namespace quantelo {
namespace {

// The format of the character at `position`.
QTextCharFormat formatAt(QTextBrowser& view, int position) {
    QTextCursor cursor(view.document());
    // QTextCursor::charFormat() describes the character before the cursor, so the cursor has to
    // stand one past the character asked about.
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// The positions of the characters that are links.
std::vector<int> linkPositions(QTextBrowser& view) {
    std::vector<int> positions;
    // characterCount() also counts the paragraph separator that closes the document, which is not
    // part of the text.
    const int length = view.document()->characterCount() - 1;
    for (int at = 0; at < length; ++at) {
        if (formatAt(view, at).isAnchor()) {
            positions.push_back(at);
        }
    }
    return positions;
}

TEST(HyperLinkComponentTest, LinksTheFirstOccurrenceAndStylesTheTextOnlyWithLinks) {
    test::testApplication();
    QTextBrowser view;
    const QColor text(10, 20, 30);
    const QColor link(200, 0, 0);
    struct Case {
        const char* name;
        QString text;
        std::vector<HyperLinkItem> items;
        std::vector<int> links;
        bool styled;
    };
    // In "go here or here" the first "here" covers positions 3 to 6, and the second, from 11, must
    // stay plain. The missing word yields no link, yet its text is still coloured, because a
    // non-empty item list is what turns the styling on.
    const Case cases[] = {
        {"no links", QStringLiteral("plain words"), {}, {}, false},
        {"a missing word",
         QStringLiteral("plain words"),
         {{QStringLiteral("gone"), QStringLiteral("https://a")}},
         {},
         true},
        {"twice",
         QStringLiteral("go here or here"),
         {{QStringLiteral("here"), QStringLiteral("https://b")}},
         {3, 4, 5, 6},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HyperLinkComponent component;
        component.originalText = c.text;
        component.originalColor = text;
        component.color = link;
        component.hyperLinkItems = c.items;
        setHyperLinkText(view, component);
        EXPECT_EQ(view.toPlainText(), c.text);
        EXPECT_EQ(linkPositions(view), c.links);
        const QTextCharFormat first = formatAt(view, 0);
        // The test is for the presence of the property and not for a colour: without items the
        // text must carry no foreground of its own, so that the view's own colour applies.
        EXPECT_EQ(first.hasProperty(QTextFormat::ForegroundBrush), c.styled);
        if (c.styled) {
            EXPECT_EQ(first.foreground().color(), text);
        }
        for (const int at : c.links) {
            const QTextCharFormat format = formatAt(view, at);
            EXPECT_EQ(format.anchorHref(), QStringLiteral("https://b"));
            EXPECT_EQ(format.foreground().color(), link);
            EXPECT_TRUE(format.fontUnderline());
        }
    }
}

TEST(HyperLinkComponentTest, TheUsedHeightGrowsWithTheLinesAndIsZeroWithoutALayout) {
    test::testApplication();
    QTextBrowser view;
    // The width is fixed by hand because the view is not shown here and so gets no size from a
    // window.
    view.document()->setTextWidth(200);
    HyperLinkComponent component;
    component.originalText = QStringLiteral("one");
    setHyperLinkText(view, component);
    const double one = usedTextHeight(view);
    component.originalText = QStringLiteral("one\ntwo\nthree");
    setHyperLinkText(view, component);
    EXPECT_GT(one, 0);
    EXPECT_GT(usedTextHeight(view), 2 * one);
    // A null document is answered with 0, so that call needs no check before it.
    EXPECT_EQ(usedTextHeight(static_cast<const QTextDocument*>(nullptr)), 0);
}

} // namespace
} // namespace quantelo
