#include "ControlsTestSupport.h"

#include "controls/inputs/LeftRighthButtonTextEdit.h"
#include "controls/inputs/ScrollabelTextEdit.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

#include <optional>

namespace quantelo {
namespace {

TEST(LeftRighthButtonTextEditTest, TheOutlineShowsTheErrorOverTheFocus) {
    test::controlsApplication();
    struct Case {
        const char* name;
        bool focused;
        std::optional<QString> error;
        QColor LeftRighthButtonTextEdit::*expected;
    };
    const Case cases[] = {
        {"rest", false, std::nullopt, &LeftRighthButtonTextEdit::defaultStrokeColor},
        {"focus", true, std::nullopt, &LeftRighthButtonTextEdit::strokeSelectColor},
        {"error", false, QStringLiteral("bad"), &LeftRighthButtonTextEdit::strokeErrorColor},
        {"error-in-focus", true, QStringLiteral("bad"), &LeftRighthButtonTextEdit::strokeErrorColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LeftRighthButtonTextEdit edit;
        edit.resize(120, 24);
        edit.textEdit->setText(QStringLiteral("1.25"));
        if (c.focused) {
            edit.textEditDidGainFocus(*edit.textEdit);
        }
        edit.errorText = c.error;
        EXPECT_EQ(edit.isInFocuse, c.focused);
        EXPECT_EQ(edit.strokeColor(), edit.*c.expected);
        test::savePicture(edit, std::string("left-right-edit-") + c.name + ".png");
        edit.textEditDidLoseFocus(*edit.textEdit);
        EXPECT_FALSE(edit.isInFocuse);
    }
}

TEST(LeftRighthButtonTextEditTest, TheTextSitsBetweenTheButtonAreas) {
    test::controlsApplication();
    LeftRighthButtonTextEdit edit;
    edit.resize(120, 24);
    edit.layoutButtons();
    const QRect text = edit.textEditFrame();
    EXPECT_EQ(text.left(), 3 + 20);
    EXPECT_EQ(text.width(), 120 - 2 * 3 - 20 - 16);
    edit.useLeftButton = false;
    edit.useRightButton = false;
    edit.updateLayout();
    EXPECT_EQ(edit.textEditFrame().left(), 3);
    EXPECT_EQ(edit.textEditFrame().width(), 120 - 2 * 3);
    EXPECT_FALSE(edit.leftBtn->isVisibleTo(&edit));
}

} // namespace
} // namespace quantelo
