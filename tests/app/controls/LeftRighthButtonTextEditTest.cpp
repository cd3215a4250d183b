/*
 * Drives a text edit with a button area at either end through calls, synthetic events and short
 * waits, then checks its state, geometry and grabbed pixels. Presses are followed from the buttons
 * to the edit's flags and on to a listener, and Tab releases from the edit to a notification
 * centre. Colours are read from the edit or the current theme, so the expectations follow a theme
 * change. Several tests set the edit's fields first and then call an update method, an order to
 * keep when adding cases. Tests that depend on frames, hovering or focus hand-over show a window
 * and wait until it is exposed.
 */
#include "ControlsTestSupport.h"

#include "controls/inputs/FocusNotification.h"
#include "controls/inputs/LeftRighthButtonTextEdit.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "support/NotificationRecorder.h"
#include "support/Patience.h"
#include "theme/Colors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// Widgets need a running application, so it is made ready before each test builds an edit.
class LeftRighthButtonTextEditTest : public ::testing::Test {
protected:
    void SetUp() override { test::controlsApplication(); }
};

// Records the presses the edit reports.
class StepperListener : public QObject, public LeftRighthButtonTextEditDelegate {
public:
    // Kept in order of arrival, so a test can compare the whole history and catch a doubled report
    // as well as a missing one.
    std::vector<std::string> presses;
    void leftButtonClicked(LeftRighthButtonTextEdit&) override { presses.push_back("left"); }
    void rightButtonClicked(LeftRighthButtonTextEdit&) override { presses.push_back("right"); }
};

// Sums the differences of the three channels, from 0 for equal colours to 765 for black against
// white; alpha is left out. For example, (255, 0, 0) and (250, 2, 0) are 7 apart, just over the
// limit of 6 used for fills.
int colourDistance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Pixels inside the left area, the text and the right area, away from the
// outline and the dividers.
QPoint insideLeftArea(const LeftRighthButtonTextEdit& edit) { return {8, edit.height() - 4}; }
// In an edit of 120 by 24 the three sample points are (8, 20) on the left, (115, 20) on the right
// and (90, 20) in the text. Another size must still leave room for the text point to the left of
// the right area.
QPoint insideRightArea(const LeftRighthButtonTextEdit& edit) { return {edit.width() - 5, edit.height() - 4}; }
QPoint insideText(const LeftRighthButtonTextEdit& edit) { return {edit.width() - 30, edit.height() - 4}; }

TEST_F(LeftRighthButtonTextEditTest, TheOutlineShowsTheErrorOverTheFocus) {
    struct Case {
        const char* name;
        bool focused;
        std::optional<QString> error;
        // A pointer to member, so the expected colour is read from the very edit under test
        // instead of being fixed in the table.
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
        // Focus is given by calling the delegate method directly, which needs neither a shown
        // window nor real keyboard focus.
        if (c.focused) {
            edit.textEditDidGainFocus(*edit.textEdit);
        }
        edit.errorText = c.error;
        EXPECT_EQ(edit.isInFocuse, c.focused);
        EXPECT_EQ(edit.strokeColor(), edit.*c.expected);
        // Losing focus is also reported to edits that never gained it, and the flag must simply
        // stay false.
        edit.textEditDidLoseFocus(*edit.textEdit);
        EXPECT_FALSE(edit.isInFocuse);
    }
    // A focused edit that cannot be edited keeps the rest colour.
    LeftRighthButtonTextEdit edit;
    edit.textEditDidGainFocus(*edit.textEdit);
    edit.textEdit->setEnabled(false);
    EXPECT_EQ(edit.strokeColor(), edit.defaultStrokeColor);
}

// Each look drawn in both themes: the picture is kept, and the pixels that
// tell the look apart are checked against the colours of the theme in force.
TEST_F(LeftRighthButtonTextEditTest, TheLooksAreDrawnInBothThemes) {
    // One look of the edit: how to bring it about and the colours that must then be found in the
    // picture.
    struct Look {
        const char* name;
        // Runs after the size and text are set and before the picture is taken.
        std::function<void(LeftRighthButtonTextEdit&)> set;
        // The fills expected in the left area and the text; the outline colour.
        QColor LeftRighthButtonTextEdit::*leftFill;
        QColor LeftRighthButtonTextEdit::*textFill;
        QColor LeftRighthButtonTextEdit::*outline;
    };
    using E = LeftRighthButtonTextEdit;
    const Look looks[] = {
        {"none", [](E&) {}, &E::backgroundColor, &E::backgroundColor, &E::defaultStrokeColor},
        {"checked",
         [](E& e) {
             // The style has to be set before the click: with this style the press flips the flag
             // and the release leaves it on, whereas with none the release would clear it and the
             // active fill would be gone.
             e.leftButtonStyle = ButtonTextEditStyle::checked;
             e.leftBtn->click();
         },
         &E::activeColor, &E::backgroundColor, &E::defaultStrokeColor},
        {"hovered",
         [](E& e) {
             // Starts with the right button hidden, so that it is the enter event that brings it
             // back.
             e.rightButtonStyle = ButtonTextEditStyle::hovered;
             e.useRightButton = false;
             e.updateLayout();
             // The event is made by hand and sent straight to the edit, so the real pointer does
             // not matter.
             QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
             QApplication::sendEvent(&e, &enter);
         },
         &E::backgroundColor, &E::backgroundColor, &E::defaultStrokeColor},
        {"focused", [](E& e) { e.textEditDidGainFocus(*e.textEdit); }, &E::backgroundColor,
         &E::backgroundColor, &E::strokeSelectColor},
        {"error", [](E& e) { e.errorText = QStringLiteral("bad"); }, &E::backgroundColor, &E::backgroundColor,
         &E::strokeErrorColor},
        {"disabled",
         [](E& e) {
             e.textEditDisabled = true;
             e.setIsEnabled(false);
         },
         &E::disabledColor, &E::disabledColor, &E::defaultStrokeColor},
        {"highlighted", [](E& e) { e.startHighlight(); }, &E::backgroundColor, &E::backgroundColor,
         &E::defaultStrokeColor},
    };
    for (ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        // The theme is in force before the edit is built and stays so until the edit is gone, so
        // one edit never sees two themes here.
        test::ScopedTheme scoped(theme);
        const char* themeName = theme == ColorTheme::light ? "light" : "dark";
        for (const Look& look : looks) {
            SCOPED_TRACE(std::string(themeName) + " " + look.name);
            LeftRighthButtonTextEdit edit;
            edit.resize(120, 24);
            edit.textEdit->setText(QStringLiteral("125.50"));
            look.set(edit);
            EXPECT_EQ(edit.backgroundColor, Colors::shared().ecBackgroundColor());
            // The same picture is written out and sampled below. The name carries look and theme,
            // as in stepper-edit-checked-dark.png, so the pictures do not overwrite one another.
            const QImage picture =
                test::savePicture(edit, std::string("stepper-edit-") + look.name + "-" + themeName + ".png");
            EXPECT_LE(colourDistance(picture.pixelColor(insideLeftArea(edit)), edit.*look.leftFill), 6);
            EXPECT_LE(colourDistance(picture.pixelColor(insideText(edit)), edit.*look.textFill), 6);
            // The right area has no entry of its own in the table: it follows the text into the
            // disabled colour and otherwise shows the background, even when the left area is
            // checked.
            EXPECT_LE(colourDistance(picture.pixelColor(insideRightArea(edit)),
                                     look.textFill == &E::disabledColor ? edit.disabledColor
                                                                        : edit.backgroundColor),
                      6);
            // Samples the middle of the top edge, at (60, 0), where the outline runs clear of both
            // areas. The limit is wider than for the fills.
            const QColor outline = picture.pixelColor(edit.width() / 2, 0);
            EXPECT_LT(colourDistance(outline, edit.*look.outline), 40) << outline.name().toStdString();
            // The hovered look cleared this flag itself, so there it proves that entering set it
            // again.
            EXPECT_TRUE(edit.useRightButton);
        }
    }
}

TEST_F(LeftRighthButtonTextEditTest, AThemeChangeRecolours) {
    LeftRighthButtonTextEdit edit;
    // A copy, not a reference, so that the old colour is still at hand once the theme has changed.
    const QColor lightBackground = edit.backgroundColor;
    EXPECT_EQ(edit.activeTextColor, QColor(Qt::white)); // white until the first change
    {
        // The edit already exists when the theme changes, so its colours can only be right if it
        // follows the change by itself.
        test::ScopedTheme dark(ColorTheme::dark);
        EXPECT_NE(edit.backgroundColor, lightBackground);
        EXPECT_EQ(edit.backgroundColor, Colors::shared().ecBackgroundColor());
        EXPECT_EQ(edit.strokeSelectColor, Colors::shared().ecStrokeSelectColor());
        EXPECT_EQ(edit.activeTextColor, Colors::shared().ecActiveTextColor());
        edit.resize(120, 24);
        // Exact equality: the new colour must reach the drawn pixels and not just the fields.
        EXPECT_EQ(edit.grab().toImage().pixelColor(insideText(edit)), edit.backgroundColor);
    }
    // The end of the block above restores the former theme, and the edit must follow that second
    // change too.
    EXPECT_EQ(edit.backgroundColor, lightBackground);
}

// Presses as the mouse gives them: down, then up. `checked` is the flag while
// the button is down and after it comes up.
TEST_F(LeftRighthButtonTextEditTest, PressesFlipAndReportByStyleAndState) {
    struct Case {
        const char* name;
        bool left;
        ButtonTextEditStyle style;
        bool areaDisabled;
        bool enabled;
        bool checkedWhileDown;
        bool checkedAfterUp;
        // Compared after the press and again after the release, so it states both that the report
        // comes on the way down and that coming up adds none.
        std::vector<std::string> presses;
    };
    using S = ButtonTextEditStyle;
    const std::vector<std::string> left{"left"};
    const std::vector<std::string> right{"right"};
    const std::vector<std::string> none{};
    // The two sides differ on purpose in this table. A left button that is disabled, by its area
    // or with the whole control, still flips its flag but tells nobody; a right button in the same
    // state does neither. With the style none, the left flag is on while the mouse is down and the
    // right one stays off.
    const Case cases[] = {
        {"left none: checked while down, told on down", true, S::none, false, true, true, false, left},
        {"left checked flips and stays", true, S::checked, false, true, true, true, left},
        {"left hovered checks for good", true, S::hovered, false, true, true, true, left},
        {"disabled left area still flips, untold", true, S::checked, true, true, true, true, none},
        {"disabled control: left flips, untold", true, S::checked, false, false, true, true, none},
        {"right none takes no checked state", false, S::none, false, true, false, false, right},
        {"right checked flips and stays", false, S::checked, false, true, true, true, right},
        {"disabled right area neither flips nor tells", false, S::checked, true, true, false, false, none},
        {"disabled control: right does nothing", false, S::checked, false, false, false, false, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the window, so it is destroyed after the edit that was given its
        // address.
        StepperListener listener;
        QWidget window;
        // The window is the parent and deletes the edit at the end of the case, so there is no
        // delete here.
        auto& edit = *new LeftRighthButtonTextEdit(&window);
        edit.resize(120, 24);
        edit.setLrbDelegate(&listener);
        window.show();
        (c.left ? edit.leftButtonStyle : edit.rightButtonStyle) = c.style;
        (c.left ? edit.leftButtonDisabled : edit.rightButtonDisabled) = c.areaDisabled;
        edit.setIsEnabled(c.enabled);
        QAbstractButton* button = c.left ? edit.leftBtn : edit.rightBtn;
        // A reference, so each check below reads the flag as it is at that moment. A copy would
        // keep the value from before the press.
        const bool& checked = c.left ? edit.leftButtonIsChecked : edit.rightButtonIsChecked;
        const QPoint centre = button->rect().center();

        QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, centre);
        EXPECT_EQ(checked, c.checkedWhileDown);
        EXPECT_EQ(button->isChecked(), c.checkedWhileDown);
        EXPECT_EQ(listener.presses, c.presses);
        // Covers the style none as well, where the active fill lasts just as long as the press
        // does.
        if (c.left && c.enabled && !c.areaDisabled) {
            // The look follows the flag while the mouse is down.
            const QImage picture = edit.grab().toImage();
            EXPECT_LE(colourDistance(picture.pixelColor(insideLeftArea(edit)), edit.activeColor), 6);
        }
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, centre);
        EXPECT_EQ(checked, c.checkedAfterUp);
        EXPECT_EQ(button->isChecked(), c.checkedAfterUp);
        // The same list as after the press: a second report on release would make it longer.
        EXPECT_EQ(listener.presses, c.presses);
    }
}

TEST_F(LeftRighthButtonTextEditTest, TheTextSitsBetweenTheAreasAndTheTypeRoom) {
    struct Case {
        const char* name;
        bool useLeft;
        bool useRight;
        bool showType;
        // Room kept free at the right end. The table shows it counts only when the right area is
        // off: 30 then narrows the text to 64, while with the right area on the width stays at 78.
        double delayedQuotesOffset;
        int left;
        int width;
    };
    // The sums are written out from their parts: 3 at either end, 20 for the left area, 16 for the
    // right one, and 24 + 3 for the type. Both areas give a left of 23 and a width of 78; adding
    // the type moves the left to 50 and cuts the width to 51.
    const Case cases[] = {
        {"both areas", true, true, false, 0, 3 + 20, 120 - 2 * 3 - 20 - 16},
        {"no areas", false, false, false, 0, 3, 120 - 2 * 3},
        {"type room", true, true, true, 0, 3 + 20 + 24 + 3, 120 - 2 * 3 - 20 - 16 - (24 + 3)},
        {"type room, no left area", false, true, true, 0, 3 + 24 + 3, 120 - 2 * 3 - 16 - (24 + 3)},
        {"offset without a right area", true, false, false, 30, 3 + 20, 120 - 2 * 3 - 20 - 30},
        {"offset ignored with a right area", true, true, false, 30, 3 + 20, 120 - 2 * 3 - 20 - 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LeftRighthButtonTextEdit edit;
        edit.resize(120, 24);
        edit.useLeftButton = c.useLeft;
        edit.useRightButton = c.useRight;
        edit.showType = c.showType;
        edit.delayedQuotesOffset = c.delayedQuotesOffset;
        // All the fields are in place before the layout is worked out, so the geometry below
        // reflects the complete case.
        edit.updateLayout();
        EXPECT_EQ(edit.textEdit->geometry().left(), c.left);
        EXPECT_EQ(edit.textEdit->geometry().width(), c.width);
        // The edit is never shown in this test, so isVisible would be false for both buttons;
        // isVisibleTo tells whether they would appear along with the edit.
        EXPECT_EQ(edit.leftBtn->isVisibleTo(&edit), c.useLeft);
        EXPECT_EQ(edit.rightBtn->isVisibleTo(&edit), c.useRight);
        if (!c.useLeft) {
            // No left fill and no divider: the left end shows the text fill.
            const QImage picture = edit.grab().toImage();
            // With a left area, x = 20 would lie at its end, so a leftover divider or fill would
            // change this pixel.
            EXPECT_EQ(picture.pixelColor(20, 12), edit.backgroundColor);
        }
    }
}

TEST_F(LeftRighthButtonTextEditTest, ImagesWinOverCaptionsAndSitCentredInTheirAreas) {
    LeftRighthButtonTextEdit edit;
    edit.resize(120, 24);
    edit.setLeftButtonText(QStringLiteral("SL"));
    // Stops the test if there is no text, since the next line dereferences the optional.
    ASSERT_TRUE(edit.leftAttributedText());
    EXPECT_EQ(edit.leftAttributedText()->color, edit.noActiveTextColor);
    EXPECT_EQ(edit.leftBtn->text(), QStringLiteral("SL"));
    const QImage captioned = edit.grab().toImage();
    // One clearly different pixel is enough, so the check does not depend on the shape of the
    // glyphs. The scan covers x 2 to 18 and y 2 to 21, staying off the outline and the divider,
    // which could be mistaken for a caption.
    bool captionDrawn = false;
    for (int x = 2; x < 19; ++x) {
        for (int y = 2; y < 22; ++y) {
            captionDrawn =
                captionDrawn || colourDistance(captioned.pixelColor(x, y), edit.backgroundColor) > 60;
        }
    }
    EXPECT_TRUE(captionDrawn);

    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // The caption is still set when the image arrives, so the red pixels found on the left show
    // that the image takes its place.
    edit.leftNoActiveImage = red;
    edit.rightNoActiveImage = red;
    edit.updateLeftButtonImage();
    edit.updateRightButtonImage();
    const QImage picture = test::savePicture(edit, "stepper-edit-images.png");
    // Left: x = round((20 + 1 - 8) / 2) = 7; right: round(120 - 17 + (17 - 8) / 2) = 108; y = 8.
    EXPECT_EQ(picture.pixelColor(7, 8), QColor(Qt::red));
    // The neighbours to the left and above must not be red, which pins the image's corner to the
    // exact pixel. The centring formulas give 6.5 and 107.5 before rounding, so rounding down
    // instead would put red at 6 and 107 and fail here.
    EXPECT_NE(picture.pixelColor(6, 8), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(108, 8), QColor(Qt::red));
    EXPECT_NE(picture.pixelColor(107, 8), QColor(Qt::red));
    EXPECT_NE(picture.pixelColor(7, 7), QColor(Qt::red));

    // Clearing the caption must empty both places that hold it, the attributed text and the
    // button's own text.
    edit.setLeftButtonText(std::nullopt);
    EXPECT_FALSE(edit.leftAttributedText());
    EXPECT_EQ(edit.leftBtn->text(), QString());
}

// Counts the frames a widget paints.
class StepperPaintCounter : public QObject {
public:
    int paints = 0;
    // Returning false lets the event go on to the widget, so counting does not stop it from
    // painting.
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

TEST_F(LeftRighthButtonTextEditTest, AShownEditRestsAfterItsFrame) {
    QWidget window;
    auto* edit = new LeftRighthButtonTextEdit(&window);
    edit->resize(120, 24);
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // An image is set so that drawing one is part of the frame being watched.
    edit->rightNoActiveImage = red;
    edit->updateRightButtonImage();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Lets the frames caused by showing the window pass before counting starts.
    QTest::qWait(50);
    StepperPaintCounter counter;
    // The counter is destroyed before the window, and Qt drops a destroyed filter object by
    // itself.
    edit->installEventFilter(&counter);
    edit->update();
    // Long enough to reveal a loop: a paint that asked for another each time would give about 18
    // frames in 300 ms at 60 a second.
    QTest::qWait(300);
    EXPECT_GE(counter.paints, 1);
    EXPECT_LE(counter.paints, 2); // drawing asks for no further frame
}

TEST_F(LeftRighthButtonTextEditTest, HoverShowsTheRightButtonUntilExitOrRelease) {
    StepperListener listener;
    QWidget window;
    auto* edit = new LeftRighthButtonTextEdit(&window);
    edit->resize(120, 24);
    edit->setLrbDelegate(&listener);
    edit->rightButtonStyle = ButtonTextEditStyle::hovered;
    edit->useRightButton = false;
    edit->updateLayout();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Showing the window under the pointer may already have entered it.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QEvent leave(QEvent::Leave);
    // A leave event first brings the edit to a known state, whatever the real pointer did.
    QApplication::sendEvent(edit, &leave);
    // With the button hidden the text has 120 - 6 - 20 = 94 pixels; showing it takes 16 away and
    // leaves 78.
    const int hiddenWidth = edit->textEdit->width();
    EXPECT_EQ(hiddenWidth, 120 - 2 * 3 - 20);
    EXPECT_FALSE(edit->rightBtn->isVisible());

    QApplication::sendEvent(edit, &enter);
    EXPECT_TRUE(edit->isInHoverRightBtn);
    EXPECT_TRUE(edit->rightBtn->isVisible());
    EXPECT_EQ(edit->textEdit->width(), hiddenWidth - 16);
    QApplication::sendEvent(edit, &leave);
    EXPECT_FALSE(edit->useRightButton);
    EXPECT_FALSE(edit->rightBtn->isVisible());

    // While the lookup opened from the button is in front, it stays.
    LeftRighthButtonTextEdit::instrumentLookupIsKeyWindow() = [] { return true; };
    QApplication::sendEvent(edit, &enter);
    QApplication::sendEvent(edit, &leave);
    // The hook belongs to the class and not to this edit, so it is reset at once, before the
    // checks. Left in place, it would keep the button on show in the release check below and reach
    // into later tests.
    LeftRighthButtonTextEdit::instrumentLookupIsKeyWindow() = nullptr;
    EXPECT_TRUE(edit->useRightButton);
    EXPECT_TRUE(edit->rightBtn->isVisible());

    // A press opens the lookup; the release hides the button again.
    const QPoint centre = edit->rightBtn->rect().center();
    // The button is still on show from the step above, which the press relies on.
    QTest::mousePress(edit->rightBtn, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_TRUE(edit->allowIntellisense);
    EXPECT_EQ(listener.presses, std::vector<std::string>{"right"});
    // With the style hovered, a press on the right is reported without leaving the button checked.
    EXPECT_FALSE(edit->rightButtonIsChecked);
    // No leave event is sent here, so the release alone has to hide the button and give the text
    // its width back.
    QTest::mouseRelease(edit->rightBtn, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_FALSE(edit->isInHoverRightBtn);
    EXPECT_FALSE(edit->rightBtn->isVisible());
    EXPECT_EQ(edit->textEdit->width(), hiddenWidth);
}

TEST_F(LeftRighthButtonTextEditTest, ARestartedHighlightEndsAfterTheLastStartAndGrowsTheFontOnce) {
    LeftRighthButtonTextEdit edit;
    // The font and text colour from before the highlight, which must both come back at the end.
    const QFont before = edit.textEdit->font();
    const QColor normalText = edit.textEdit->palette().color(QPalette::Text);
    edit.startHighlight();
    // Shorter than the one second a highlight lasts, so the second start falls within the first
    // highlight.
    QTest::qWait(800);
    ASSERT_TRUE(edit.isHightlighted());
    edit.startHighlight();
    QElapsedTimer sinceSecondStart;
    // The clock starts after the call, so a reading of 1000 means that at least that much time has
    // passed since the start.
    sinceSecondStart.start();
    // One point larger after two starts: from 9 it must be 10, not 11, so the second start may not
    // grow a font that has already grown.
    EXPECT_EQ(edit.textEdit->font().pointSizeF(), before.pointSizeF() + 1);
    EXPECT_EQ(edit.textEdit->palette().color(QPalette::Text), edit.highlightedTextColor);
    // Guards the colour checks: if both colours were equal, they would pass without any highlight.
    EXPECT_NE(edit.highlightedTextColor, normalText);
    // It ends, and never before a second has passed since the last start
    // (the first start's second ended 200 ms after this one). How late
    // after that the check comes is the timer's, not a rule.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !edit.isHightlighted(); },
                                int(test::patience(std::chrono::seconds(3)).count())));
    EXPECT_GE(sinceSecondStart.elapsed(), 1000);
    EXPECT_FALSE(edit.highlightTimerInProgress);
    EXPECT_EQ(edit.textEdit->font(), before);
    EXPECT_EQ(edit.textEdit->palette().color(QPalette::Text), normalText);

    // A pending check of a view that is gone does nothing.
    auto* gone = new LeftRighthButtonTextEdit;
    // Deleted while its highlight is still running, so what the start has scheduled outlives the
    // edit.
    gone->startHighlight();
    delete gone;
    // The wait runs the event loop, giving a check that falls due in this time the chance to run
    // after the delete. The test passes by getting through it.
    QTest::qWait(600);
}

TEST_F(LeftRighthButtonTextEditTest, TabAndBacktabWithAnyModifiersPassTheFocusOnOnce) {
    // A centre of its own, shared by the recorder and the edit, so posts from elsewhere cannot
    // disturb the counts.
    const auto center = std::make_shared<NotificationCenter>();
    test::NotificationRecorder recorder(center, {FocusNotification::focusNextView()});
    QWidget window;
    auto* edit = new LeftRighthButtonTextEdit(&window);
    edit->setNotifications(center);
    auto* next = new QWidget(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    struct Case {
        const char* name;
        QWidget* target;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // The last case sends the key to the outer view instead of the text edit, and the outcome must
    // be the same.
    const Case cases[] = {
        {"tab in the edit", edit->textEdit, Qt::Key_Tab, Qt::NoModifier},
        {"control-tab in the edit", edit->textEdit, Qt::Key_Tab, Qt::ControlModifier},
        {"alt-tab in the edit", edit->textEdit, Qt::Key_Tab, Qt::AltModifier},
        {"backtab in the edit", edit->textEdit, Qt::Key_Backtab, Qt::ShiftModifier},
        {"tab on the view", edit, Qt::Key_Tab, Qt::MetaModifier},
    };
    // The cast gives both entries one type, without which the list could not be deduced. The run
    // without a next view comes first, then the one with it, making ten key releases.
    for (QWidget* nextView : {static_cast<QWidget*>(nullptr), next}) {
        edit->textEdit->setNextView(nextView);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (nextView ? " with a next view" : ""));
            // Emptied before each key, so the count of one belongs to this release alone.
            recorder.received.clear();
            // No press is sent: the focus is passed on when the key comes up.
            QTest::keyRelease(c.target, c.key, c.modifiers);
            ASSERT_EQ(recorder.received.size(), 1u);
            const Notification& note = recorder.received[0];
            // With a next view the notification names that view and carries no extra value.
            // Without one it names the text edit, even when the key went to the outer view, and
            // carries the string self, which lets a receiver tell the two apart.
            if (nextView != nullptr) {
                EXPECT_EQ(*note.objectAs<QWidget*>(), next);
                EXPECT_FALSE(note.userInfoValue<std::string>(""));
            } else {
                EXPECT_EQ(*note.objectAs<QWidget*>(), edit->textEdit);
                EXPECT_EQ(*note.userInfoValue<std::string>(""), "self");
            }
        }
    }
    // Releases of other keys, in the text edit or on the view itself, must post nothing.
    recorder.received.clear();
    QTest::keyRelease(edit->textEdit, Qt::Key_A);
    QTest::keyRelease(edit, Qt::Key_Return);
    EXPECT_TRUE(recorder.received.empty());
}

} // namespace
} // namespace quantelo
