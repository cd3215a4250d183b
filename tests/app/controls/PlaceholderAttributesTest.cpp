/*
 * Checks setPlaceholderAttributes() on real line edits: it has to write the given colour to the
 * palette's placeholder role, and give the field a font of 14 points unless the field has a font
 * of its own. One test makes single calls from three starting points, the other calls it twice on
 * one field.
 */
#include "ControlsTestSupport.h"

#include "controls/inputs/PlaceholderAttributes.h"

#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

TEST(PlaceholderAttributesTest, ColourInThePlaceholderRoleFontTheFieldsOrFourteen) {
    test::controlsApplication();
    struct Case {
        const char* name;
        bool ownFont;
        QString placeholder;
        double pointSize;
    };
    const Case cases[] = {
        {"no font, no placeholder", false, QString(), 14.0},
        {"no font, a placeholder", false, QStringLiteral("Select message type"), 14.0},
        {"own font of 11", true, QStringLiteral("Login"), 11.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A parent with a font of its own: the field still has none of its own.
        QWidget parent;
        QFont parentFont = parent.font();
        // Neither 11 nor 14, so a result of 9 would show that the inherited size was kept.
        parentFont.setPointSizeF(9.0);
        parent.setFont(parentFont);
        QLineEdit field(&parent);
        if (c.ownFont) {
            QFont font = field.font();
            font.setPointSizeF(11.0);
            field.setFont(font);
        }
        field.setPlaceholderText(c.placeholder);
        const QColor normalText = field.palette().color(QPalette::Text);

        setPlaceholderAttributes(field, QColor(0x12, 0x34, 0x56));

        EXPECT_EQ(field.palette().color(QPalette::PlaceholderText), QColor(0x12, 0x34, 0x56));
        EXPECT_DOUBLE_EQ(field.font().pointSizeF(), c.pointSize);
        EXPECT_EQ(field.placeholderText(), c.placeholder);
        // Only the placeholder's colour changes.
        EXPECT_EQ(field.palette().color(QPalette::Text), normalText);
    }
}

TEST(PlaceholderAttributesTest, ASecondStylingReplacesTheColourAndKeepsTheFont) {
    test::controlsApplication();
    QLineEdit field;
    setPlaceholderAttributes(field, Qt::red);
    QFont font = field.font();
    font.setPointSizeF(12.0);
    // The first call left 14 points. Setting 12 gives the field its own font, so the second call
    // may change the colour alone; 14 at the end would mean the font was written again.
    field.setFont(font);
    setPlaceholderAttributes(field, Qt::gray);
    EXPECT_EQ(field.palette().color(QPalette::PlaceholderText), QColor(Qt::gray));
    EXPECT_DOUBLE_EQ(field.font().pointSizeF(), 12.0);
}

} // namespace
} // namespace quantelo
