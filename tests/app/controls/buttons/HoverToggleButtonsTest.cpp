/*
 * Checks the button classes that change their look with the pointer, the checked state, the
 * enabled state or the theme. Hover is simulated by calling mouseEntered and mouseExited, while
 * clicks go through QTest as real mouse events. Images are squares of one plain colour, so a
 * single pixel tells which image was drawn, and paint() leaves untouched pixels transparent, so
 * alpha 0 means that nothing was drawn there. The last test also saves pictures of two toggles in
 * both states and both themes.
 */
#include "../ControlsTestSupport.h"

#include "controls/buttons/AlternativePopUpButton.h"
#include "controls/buttons/ButtonHovered.h"
#include "controls/buttons/ButtonToolTip.h"
#include "controls/buttons/KXAlternativeToggleButton.h"
#include "controls/buttons/KXFingerButton.h"
#include "controls/buttons/KXToggleButton.h"
#include "controls/buttons/KXUnlockButton.h"
#include "controls/buttons/QLButton.h"
#include "controls/views/ColoredView.h"
#include "theme/Colors.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

// A plain square in one colour: any pixel identifies it, and two squares of the same size and
// colour compare as equal.
QImage square(const QColor& color, int side = 10) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// The widget's own painting over a clear picture (no window background).
QImage paint(QWidget& widget) {
    QImage picture(widget.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    // An empty region stands for the whole widget. Passing DrawChildren alone drops
    // DrawWindowBackground, which render() would otherwise add; with it the alpha checks below
    // could not tell an unpainted spot from a painted one.
    widget.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

class HoverToggleButtonsTest : public ::testing::Test {
protected:
    // Held by the fixture so that the application exists before a test body builds its first
    // widget.
    QApplication& application = test::controlsApplication();
};

TEST_F(HoverToggleButtonsTest, AToggleButtonShowsThePairForItsStateAndThePointer) {
    KXToggleButton button;
    button.resize(30, 30);
    const QImage off = square(Qt::red), on = square(Qt::green), hoverOff = square(Qt::blue),
                 hoverOn = square(Qt::yellow);
    button.setDefaultImage(off);
    button.setAlternativeImage(on);
    button.setHoverImage(hoverOff);
    button.setAlternativeHoverImage(hoverOn);
    // The four rows cover both states with the pointer outside and inside. The checked state picks
    // the default or the alternative image, and the pointer picks the plain or the hover version
    // of it.
    const struct {
        bool checked;
        bool inside;
        QImage shown;
    } cases[] = {{false, false, off}, {true, false, on}, {false, true, hoverOff}, {true, true, hoverOn}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "checked " << c.checked << " inside " << c.inside);
        button.setChecked(c.checked);
        c.inside ? button.mouseEntered() : button.mouseExited();
        EXPECT_EQ(button.shownImage(), c.shown);
        // (15, 15) is the middle of the 30 by 30 button, so this proves that the image named by
        // shownImage() is also the one painted.
        EXPECT_EQ(paint(button).pixelColor(15, 15), c.shown.pixelColor(0, 0));
    }
    // A click flips the state; the inset rectangle decides what counts as inside.
    button.mouseExited();
    button.setChecked(false);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_TRUE(button.isChecked());
    // The rectangle is inset by 4 on each side: 30 - 8 = 22 here, and 10 - 8 = 2 for the small
    // button below.
    EXPECT_EQ(button.trackingRect(), QRect(4, 4, 22, 22));
    KXToggleButton small;
    small.resize(10, 10);
    EXPECT_EQ(small.trackingRect(), QRect(4, 4, 2, 2));
}

TEST_F(HoverToggleButtonsTest, AnAlternativeToggleFlipsItsOwnStateOnEveryPress) {
    KXAlternativeToggleButton button;
    button.resize(40, 24);
    button.defaultImage = square(Qt::red);
    button.alternativeImage = square(Qt::green);
    button.hoverImage = square(Qt::blue);
    button.alternativeHoverImage = square(Qt::yellow);
    // The pointer stays inside during the first click, so the flip has to lead from one hover
    // image to the other and not to a resting image.
    button.mouseEntered();
    EXPECT_EQ(button.image(), button.hoverImage);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_TRUE(button.onState());
    EXPECT_EQ(button.image(), button.alternativeHoverImage);
    button.mouseExited();
    EXPECT_EQ(button.image(), button.alternativeImage);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_FALSE(button.onState());
    // mouseExited puts up the resting image for the current state. It is called again after the
    // second click because the state has changed since the last call.
    button.mouseExited();
    EXPECT_EQ(button.image(), button.defaultImage);
    EXPECT_FALSE(button.isChecked()) << "the checked state is not used";
}

TEST_F(HoverToggleButtonsTest, AHoveredButtonSwapsItsImageAndBackgroundAndRestoresThem) {
    ButtonHovered button;
    button.resize(20, 20);
    button.baseImage = square(Qt::red, 6);
    button.hoveredImage = square(Qt::blue, 6);
    button.backgroundColorHovered = Qt::green;
    // The 6 by 6 image is centred in the 20 by 20 button and covers pixels 7 to 12. So (10, 10)
    // shows the image, while (1, 1) can only show the background, which is painted just while the
    // pointer is inside.
    EXPECT_EQ(paint(button).pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(paint(button).pixelColor(1, 1).alpha(), 0);
    button.mouseEntered();
    EXPECT_EQ(paint(button).pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_EQ(paint(button).pixelColor(1, 1), QColor(Qt::green));
    button.mouseExited();
    EXPECT_EQ(paint(button).pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(paint(button).pixelColor(1, 1).alpha(), 0);
    // A missing image draws nothing.
    button.baseImage = QImage();
    EXPECT_EQ(paint(button).pixelColor(10, 10).alpha(), 0);
}

TEST_F(HoverToggleButtonsTest, AnImageButtonWithALeftBorderShiftsItsImageAndDrawsTheLine) {
    ButtonHovered button;
    button.resize(20, 20);
    button.baseImage = square(Qt::red, 6);
    // Centred: (20 - 6) / 2 = 7 in both directions. A left border alone moves the image one pixel
    // to the right, and the line takes column 0.
    EXPECT_EQ(button.shownImageOrigin(), QPointF(7, 7));
    button.leftBorder = true;
    button.lineColor = Qt::blue;
    EXPECT_EQ(button.shownImageOrigin(), QPointF(8, 7));
    const QImage picture = paint(button);
    EXPECT_EQ(picture.pixelColor(0, 10), QColor(Qt::blue));
    EXPECT_EQ(picture.pixelColor(8, 10), QColor(Qt::red));
    // Column 7 belonged to the centred image. That it is clear now shows that the painting uses
    // the shifted origin too, not just the method that reports it.
    EXPECT_EQ(picture.pixelColor(7, 10).alpha(), 0);
    button.rightBorder = true;
    EXPECT_EQ(button.shownImageOrigin(), QPointF(7, 7)) << "both borders: centred";
}

TEST_F(HoverToggleButtonsTest, TintsFollowEnabledAndHoverAndADisabledTitleKeepsItsTint) {
    ButtonHovered button;
    button.buttonStyle = ButtonHoveredStyle::simple;
    button.setText(QStringLiteral("Data source"));
    button.setImage(square(Qt::black, 4));
    button.enabledTintColor = QColor(Qt::magenta);
    button.disabledTintColor = QColor(Qt::darkGray);
    button.hoveredTintColor = QColor(Qt::cyan);
    button.setEnabled(false);
    // The disabled tint reaches both the title and the image: the square was black and its pixels
    // now have the tint colour.
    EXPECT_EQ(button.disabledAttributedString()->color, QColor(Qt::darkGray));
    EXPECT_EQ(button.image().pixelColor(1, 1), QColor(Qt::darkGray));
    button.setEnabled(true);
    // For an enabled button the hover tint wins while the pointer is inside, and leaving brings
    // back the enabled tint, not the colour used while it was disabled.
    button.mouseEntered();
    EXPECT_EQ(button.buttonTextColor, QColor(Qt::cyan));
    EXPECT_EQ(button.image().pixelColor(1, 1), QColor(Qt::cyan));
    button.mouseExited();
    EXPECT_EQ(button.buttonTextColor, QColor(Qt::magenta));
    // A theme change keeps the tint.
    test::ScopedTheme dark(ColorTheme::dark);
    EXPECT_EQ(button.buttonTextColor, QColor(Qt::magenta));
}

TEST_F(HoverToggleButtonsTest, EveryButtonsToolTipIsItsAccessibleDescription) {
    KXToggleButton toggle;
    setButtonToolTip(toggle, QStringLiteral("On top"));
    EXPECT_EQ(toggle.toolTip(), QStringLiteral("On top"));
    EXPECT_EQ(toggle.accessibleDescription(), toggle.toolTip());
    QLButton plain;
    plain.setEnabledTooltip(QStringLiteral("Send"));
    plain.setDisabledTooltip(QStringLiteral("Not now"));
    EXPECT_EQ(plain.accessibleDescription(), QStringLiteral("Send"));
    // A QLButton holds one text for each enabled state. Changing the state has to exchange the
    // accessible description together with the tooltip, or a screen reader would give the wrong
    // one.
    plain.setEnabled(false);
    EXPECT_EQ(plain.toolTip(), QStringLiteral("Not now"));
    EXPECT_EQ(plain.accessibleDescription(), plain.toolTip());
}

TEST_F(HoverToggleButtonsTest, TheFingerButtonPointsOnlyWhileEnabled) {
    KXFingerButton button(QStringLiteral("Open"));
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    button.setEnabled(false);
    EXPECT_EQ(button.cursor().shape(), Qt::ArrowCursor);
    // Enabling again must bring the hand back, so the cursor follows each change and is not merely
    // set once at construction.
    button.setEnabled(true);
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
}

class UnlockRecorder final : public QObject, public KXUnlockButtonDelegate {
public:
    int clicks = 0;
    void unlockButtonClicked() override { ++clicks; }
};

TEST_F(HoverToggleButtonsTest, TheUnlockButtonTellsItsDelegateOfAClickAndNothingWithoutOne) {
    KXUnlockButton button;
    button.resize(120, 30);
    // No delegate is set yet, so this click must pass without effect. It is also missing from the
    // count below, where 2 stands for one mouse click with the delegate and one direct call of
    // onClick.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(60, 15));
    UnlockRecorder recorder;
    button.setDelegate(&recorder);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(60, 15));
    button.onClick();
    EXPECT_EQ(recorder.clicks, 2);
    EXPECT_EQ(button.buttonRect(), QRect(0, 0, 120, 30));
    button.mouseEntered();
    EXPECT_EQ(button.buttonView()->backgroundColor(), Colors::shared().unlockButtonHoverBackColor());
    button.mouseExited();
    EXPECT_EQ(button.buttonView()->backgroundColor(), Colors::shared().unlockButtonBackColor());
}

TEST_F(HoverToggleButtonsTest, TheOutlinedPopUpDrawsItsOutlineAndTheStripeLine) {
    AlternativePopUpButton popUp;
    popUp.resize(100, 22);
    // The outline is inset by half a pixel, so a pen one pixel wide covers whole pixels instead of
    // blurring over two. Its right edge is 0.5 + 99 = 99.5, and the stripe line stands
    // stripeButtonWidth to the left of that, from top edge to bottom edge.
    EXPECT_EQ(popUp.outlineRect(), QRectF(0.5, 0.5, 99, 21));
    EXPECT_EQ(popUp.stripeLine(),
              QLineF(99.5 - popUp.stripeButtonWidth, 0.5, 99.5 - popUp.stripeButtonWidth, 21.5));
    // Without an arrow there is no stripe to set apart, and the line is null.
    popUp.arrowType = KXPopUpButtonArrowType::none;
    EXPECT_TRUE(popUp.stripeLine().isNull());
}

TEST_F(HoverToggleButtonsTest, PicturesOfTheToggleButtonsInBothStatesAndThemes) {
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        test::ScopedTheme scoped(theme);
        const char* themeName = theme == ColorTheme::dark ? "dark" : "light";
        // Both buttons on a panel-coloured plate: they are see-through.
        ColoredView plate;
        plate.setBackgroundColor(Colors::shared().tableBackgroundColor());
        plate.resize(110, 32);
        // Both buttons are children of the plate but live on the stack. Being declared after it,
        // they are destroyed first and take themselves off the plate, which would otherwise delete
        // them.
        KXToggleButton toggle(&plate);
        toggle.setGeometry(4, 4, 24, 24);
        toggle.setDefaultImage(square(Colors::shared().textFieldTextColor(), 12));
        toggle.setAlternativeImage(square(Colors::shared().lightBlueColor(), 12));
        KXAlternativeToggleButton alternative(&plate);
        alternative.setText(QStringLiteral("Start"));
        alternative.defaultImage = square(Colors::shared().textFieldTextColor(), 8);
        alternative.alternativeImage = square(Colors::shared().lightRedColor(), 8);
        // The hover images equal the resting ones, so hovering cannot change the picture.
        alternative.hoverImage = alternative.defaultImage;
        alternative.alternativeHoverImage = alternative.alternativeImage;
        // Needed for the first round: the button is already off then, so the block that flips it
        // and calls mouseExited is skipped, and nothing else puts up the default image.
        alternative.setImage(alternative.defaultImage);
        alternative.setGeometry(34, 4, 70, 24);
        for (const bool on : {false, true}) {
            toggle.setChecked(on);
            // toggleState only flips, so it may run just when the state differs from the wanted
            // one. mouseExited then shows the resting image of the new state.
            if (alternative.onState() != on) {
                alternative.toggleState();
                alternative.mouseExited();
            }
            const std::string state = on ? "on" : "off";
            const QImage picture =
                test::savePicture(plate, "toggle-buttons-" + state + "-" + themeName + ".png");
            const QImage& shown = on ? toggle.alternativeImage() : toggle.defaultImage();
            // The toggle sits at (4, 4) and is 24 wide, so its middle is (16, 16) on the plate,
            // inside its 12 pixel image.
            EXPECT_EQ(picture.pixelColor(16, 16), shown.pixelColor(0, 0));
            EXPECT_EQ(alternative.image(), on ? alternative.alternativeImage : alternative.defaultImage);
        }
    }
}

} // namespace
} // namespace quantelo
