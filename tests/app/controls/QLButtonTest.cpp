/*
 * Exercises QLButton and its focus child through their public state, the pixels they paint and the
 * notifications they post. Many tests set up a button, grab() it so that the painting code runs,
 * and compare a pixel with the colour fields of the same button. The focus tests need a shown
 * window, because a button that gets the focus passes it on to a FocusedButtonController child,
 * which then takes the keys. Theme and branding settings are shared by the whole process, so the
 * tests that change them put them back.
 */
#include "ControlsTestSupport.h"

#include "controls/buttons/QLButton.h"
#include "controls/buttons/QLTradeButton.h"
#include "controls/inputs/FocusNotification.h"
#include "controls/inputs/FocusedButtonController.h"
#include "support/NotificationRecorder.h"
#include "theme/Colors.h"
#include "theme/branding/KXBrandingSettings.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

class QLButtonTest : public ::testing::Test {
protected:
    void SetUp() override { test::controlsApplication(); }
};

QImage solidImage(QSize size, QColor color) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Alpha is not compared. A difference of up to 6 in each channel still counts as the same colour,
// so rounding in the painting does not decide a test.
bool sameColour(QColor a, QColor b, int tolerance = 6) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The radius counts only while it is less than half the outline's height; otherwise it becomes 0,
// not a smaller radius. Without a border the outline is the full height, so at 20 high a radius of
// 10 gives 0 and 9.9 stays. A border makes the outline 0.8 lower: 5 high gives 4.2 / 2 = 2.1, too
// small for 3; 7 high gives 6.2 / 2 = 3.1, just enough; 20 high gives 9.6, and a radius equal to
// that is already too much.
TEST_F(QLButtonTest, CornersAreSquareWhenTheRadiusDoesNotFitHalfTheOutline) {
    const struct {
        const char* name;
        int height;
        bool hasBorder;
        double radius;
        double expected;
    } cases[] = {
        {"5 high", 5, true, 3.0, 0.0},
        {"7 high", 7, true, 3.0, 3.0},
        {"20 high, radius 10", 20, false, 10.0, 0.0},
        {"20 high, radius 9.9", 20, false, 9.9, 9.9},
        {"inset outline 19.2 high", 20, true, 9.6, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLButton button;
        button.resize(60, c.height);
        button.hasBorder = c.hasBorder;
        button.cornerRadius = c.radius;
        EXPECT_DOUBLE_EQ(button.outlineRadius(), c.expected);
    }
    // In the picture: the corner pixel of the 5-high button is filled, that
    // of the 7-high one is not.
    for (const int height : {5, 7}) {
        SCOPED_TRACE(height);
        QWidget well;
        well.setAutoFillBackground(true);
        QPalette palette = well.palette();
        palette.setColor(QPalette::Window, Qt::white);
        well.setPalette(palette);
        well.resize(60, height);
        // Declared after its parent, so it is destroyed first. The other way round, the parent
        // would delete a child that lives on the stack.
        QLButton button(&well);
        button.resize(60, height);
        // One red for fill and border leaves two outcomes at the corner: green near 0 where the
        // button paints, near 255 where the white well shows. The 120 below splits them.
        button.backgroundColor = button.borderColor = QColor(200, 0, 0);
        const QImage picture = test::savePicture(well, "corner-" + std::to_string(height) + ".png");
        EXPECT_EQ(picture.pixelColor(0, 0).green() < 120, height == 5);
    }
}

// The type decides which flag counts: a plain button looks pressed while held down and ignores
// being checked, a checkBox does the reverse. Activated gives the pressed look to a button that is
// neither held nor checked.
TEST_F(QLButtonTest, TheLookFollowsTheTypeStateAndFocus) {
    using Look = QLButton::Look;
    const struct {
        const char* name;
        QLButtonType type;
        bool down;
        bool checked;
        bool activated;
        bool enabled;
        Look expected;
    } cases[] = {
        {"button at rest", QLButtonType::button, false, false, false, true, Look::normal},
        {"button held down", QLButtonType::button, true, false, false, true, Look::pressed},
        {"button checked", QLButtonType::button, false, true, false, true, Look::normal},
        {"checkBox held down", QLButtonType::checkBox, true, false, false, true, Look::normal},
        {"checkBox checked", QLButtonType::checkBox, false, true, false, true, Look::pressed},
        {"activated", QLButtonType::button, false, false, true, true, Look::pressed},
        {"disabled beats every other", QLButtonType::checkBox, true, true, true, false, Look::disabled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLButton button(QStringLiteral("OK"));
        button.resize(80, 24);
        button.setButtonType(c.type);
        // Has to come before setChecked(), which a QAbstractButton ignores while it is not
        // checkable.
        button.setCheckable(true);
        button.setChecked(c.checked);
        button.setDown(c.down);
        button.setActivated(c.activated);
        button.setEnabled(c.enabled);
        EXPECT_EQ(button.look(), c.expected);
        const QImage picture = button.grab().toImage();
        const QColor fill = picture.pixelColor(5, 12);
        const QColor expected = c.expected == Look::disabled  ? button.disabledBackground
                                : c.expected == Look::pressed ? button.highlightedBackgroundColor
                                                              : button.backgroundColor;
        EXPECT_TRUE(sameColour(fill, expected)) << fill.name().toStdString();
        if (c.expected == Look::pressed) {
            EXPECT_EQ(button.attributedTitle().color, QColor(Qt::white));
        }
    }
}

// The button's focus rests on the child: QApplication reports the controller as focus widget while
// isFocused() on the button is true. A second focus must reuse the same child, otherwise each
// visit would add one more widget to the focus chain.
TEST_F(QLButtonTest, TheFocusChildComesWithTheFirstFocusAndTheRingShowsWhileFocused) {
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* button = new QLButton(QStringLiteral("One"));
    auto* other = new QLButton(QStringLiteral("Two"));
    layout->addWidget(button);
    layout->addWidget(other);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    EXPECT_EQ(button->focusedView(), nullptr);
    const QImage resting = button->grab().toImage();

    button->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    FocusedButtonController* controller = button->focusedView();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), controller);
    EXPECT_TRUE(controller->isVisible());
    // The child stands directly behind its button. A new widget normally joins the focus chain at
    // the end, which here would be after the other button.
    EXPECT_EQ(button->nextInFocusChain(), controller);
    EXPECT_TRUE(button->isFocused());
    EXPECT_NE(button->grab().toImage(), resting); // the focused outline

    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(button->isFocused());
    EXPECT_EQ(button->grab().toImage(), resting);
    button->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(button->focusedView(), controller); // one child, kept
    EXPECT_EQ(QApplication::focusWidget(), controller);
    EXPECT_EQ(button->findChildren<FocusedButtonController*>().size(), 1);
}

// A focused button turns keys into notifications and leaves the reaction to whoever listens. Tab
// posts focusNextView with the view to go to, Return posts enterPressed with the button even when
// a next view is set, and the focus itself stays where it is.
TEST_F(QLButtonTest, ReturnAndTabInFocusArePostedAndQtsTraversalStaysOff) {
    const auto center = std::make_shared<NotificationCenter>();
    test::NotificationRecorder recorder(
        center, {FocusNotification::focusNextView(), FocusNotification::enterPressed()});
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* button = new QLButton(QStringLiteral("One"));
    auto* other = new QLButton(QStringLiteral("Two"));
    button->setNotifications(center);
    other->setNotifications(center);
    layout->addWidget(button);
    layout->addWidget(other);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    button->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), button->focusedView());
    EXPECT_TRUE(button->isFocused());

    // A press alone is swallowed: the action comes on release.
    QTest::keyPress(window.windowHandle(), Qt::Key_Tab);
    EXPECT_TRUE(recorder.received.empty());
    // Keys go to the QWindow and not to a widget, so Qt itself finds the focus widget, as it does
    // for a real keyboard.
    QTest::keyRelease(window.windowHandle(), Qt::Key_Tab);
    ASSERT_EQ(recorder.received.size(), 1u);
    const Notification& tab = recorder.received[0];
    EXPECT_EQ(tab.name, FocusNotification::focusNextView());
    ASSERT_NE(tab.objectAs<QWidget*>(), nullptr);
    EXPECT_EQ(*tab.objectAs<QWidget*>(), button);
    ASSERT_TRUE(tab.userInfo);
    // With no next view set, the button names itself and adds one entry, self, which a
    // notification with a real target does not carry.
    ASSERT_EQ(tab.userInfo->size(), 1u);
    ASSERT_NE(tab.userInfoValue<std::string>(""), nullptr);
    EXPECT_EQ(*tab.userInfoValue<std::string>(""), "self");
    EXPECT_EQ(QApplication::focusWidget(), button->focusedView()); // Qt moved nothing

    // A next view takes the button's place as the object, and the userInfo goes away altogether.
    button->setNextView(other);
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    ASSERT_EQ(recorder.received.size(), 2u);
    EXPECT_EQ(*recorder.received[1].objectAs<QWidget*>(), other);
    EXPECT_FALSE(recorder.received[1].userInfo);

    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    ASSERT_EQ(recorder.received.size(), 3u);
    EXPECT_EQ(recorder.received[2].name, FocusNotification::enterPressed());
    EXPECT_EQ(*recorder.received[2].objectAs<QWidget*>(), button);

    // Any other key does nothing: a letter, and Space, which would click a
    // plain button (a trade sent by a key pressed by mistake).
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, button, [&clicks] { ++clicks; });
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_Space}) {
        QTest::keyClick(window.windowHandle(), key);
        // Still the three from before: neither key posts anything.
        EXPECT_EQ(recorder.received.size(), 3u) << key;
        EXPECT_EQ(clicks, 0) << key << " clicked the focused button";
    }

    other->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(button->isFocused());
    EXPECT_TRUE(other->isFocused());
}

// A controller can outlive its button, as here where both are children of the window. It then
// reports no delegate, and Tab must neither post nor let Qt move the focus.
TEST_F(QLButtonTest, AControllerWhoseDelegateWentStillSwallowsKeys) {
    QWidget window;
    auto* controller = new FocusedButtonController(&window);
    auto* delegate = new QLButton(&window);
    const auto center = std::make_shared<NotificationCenter>();
    delegate->setNotifications(center);
    controller->setFocusedButtonDelegate(delegate);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    delete delegate;
    EXPECT_EQ(controller->focusedButtonDelegate(), nullptr);
    controller->setFocus();
    // Listens on the center the deleted button had, where a notification sent on its behalf would
    // arrive.
    test::NotificationRecorder recorder(center, {FocusNotification::focusNextView()});
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    EXPECT_TRUE(recorder.received.empty());
    EXPECT_EQ(QApplication::focusWidget(), controller);
}

// The branding is asked on each attempt to show the view: setHidden(false) has no effect while the
// view's info is forbidden, and works once the set is cleared, without another setViewInfo().
TEST_F(QLButtonTest, AViewTheBrandingForbidsStaysHidden) {
    auto& forbidden = KXBrandingSettings::shared().forbiddenViews;
    const auto saved = forbidden;
    forbidden = {ViewInfoData::chartBuyAskSellBid};
    QWidget window;
    auto* allowed = new QLButton(QStringLiteral("Bid"), &window);
    auto* hidden = new QLButton(QStringLiteral("Ask"), &window);
    allowed->setViewInfo(ViewInfoData::chartBuyBidSellAsk);
    hidden->setViewInfo(ViewInfoData::chartBuyAskSellBid);
    window.show();
    hidden->setHidden(false);
    EXPECT_TRUE(hidden->isHidden());
    EXPECT_FALSE(allowed->isHidden());
    forbidden.clear();
    hidden->setHidden(false);
    EXPECT_FALSE(hidden->isHidden());
    // The checks above are EXPECTs, so a failed one does not skip this line and leave the branding
    // changed for later tests.
    forbidden = saved;
}

TEST_F(QLButtonTest, TheDisabledTitleIsRebuiltOnlyWhenTheTextChanges) {
    QLButton button(QStringLiteral("Save"));
    button.resize(80, 24);
    button.setEnabled(false);
    // The disabled title is made when the button is painted, so each change below is followed by a
    // grab() before the cached string is read.
    button.grab();
    ASSERT_TRUE(button.disabledAttributedString());
    EXPECT_EQ(button.disabledAttributedString()->text, QStringLiteral("Save"));
    EXPECT_EQ(button.disabledAttributedString()->color, button.disabledTextColor);
    // The same text keeps the cached title, even in another colour.
    button.disabledTextColor = Qt::green;
    button.setText(QStringLiteral("Save"));
    button.grab();
    EXPECT_NE(button.disabledAttributedString()->color, QColor(Qt::green));
    button.setText(QStringLiteral("Saving"));
    button.grab();
    EXPECT_EQ(button.disabledAttributedString()->text, QStringLiteral("Saving"));
    EXPECT_EQ(button.disabledAttributedString()->color, QColor(Qt::green));
}

TEST_F(QLButtonTest, ImagesAreCentredAndChosenByLookAndTheme) {
    QLButton button;
    button.resize(40, 21);
    // The free space is split evenly: (40 - 16) / 2 = 12 across and (21 - 16) / 2 = 2.5 down.
    button.setImage(solidImage(QSize(16, 16), QColor(0, 0, 255)));
    EXPECT_EQ(button.imageRect(), QRectF(12, 2, 16, 16)); // y 2.5 truncated

    // Light theme: the image; dark theme: the alternate image, or the image
    // when there is none.
    EXPECT_TRUE(sameColour(button.grab().toImage().pixelColor(20, 10), QColor(0, 0, 255)));
    {
        test::ScopedTheme dark(ColorTheme::dark);
        // Pixel (20, 10) lies inside the image, which covers 12 to 27 across and 2 to 17 down. No
        // alternate image is set yet, so blue is right under the dark theme too.
        EXPECT_TRUE(sameColour(button.grab().toImage().pixelColor(20, 10), QColor(0, 0, 255)));
        button.setAlternateImage(solidImage(QSize(16, 16), QColor(0, 255, 0)));
        EXPECT_TRUE(sameColour(button.grab().toImage().pixelColor(20, 10), QColor(0, 255, 0)));
    }
    // Disabled: the image tinted in the disabled title colour.
    button.setEnabled(false);
    // The image is one solid colour, so after tinting the sampled pixel has to be the disabled
    // title colour itself.
    const QImage disabled = button.grab().toImage();
    EXPECT_TRUE(sameColour(disabled.pixelColor(20, 10), button.disabledTextColor));

    // With a title, a left image hugging it sits beside the text and moves
    // away from it by imageOffset.
    QLButton titled(QStringLiteral("Buy"));
    titled.resize(120, 24);
    titled.setImage(solidImage(QSize(10, 10), Qt::red));
    titled.setImagePosition(ImagePosition::imageLeft);
    EXPECT_DOUBLE_EQ(titled.imageRect().left(), titled.contentRect().left());
    titled.setImageHugsTitle(true);
    const double hugging = titled.imageRect().left();
    EXPECT_GT(hugging, titled.contentRect().left());
    titled.imageOffset = 4;
    // For an image on the left, away from the text means further left, hence the minus.
    EXPECT_DOUBLE_EQ(titled.imageRect().left(), hugging - 4);
    titled.setImagePosition(ImagePosition::imageRight);
    EXPECT_GT(titled.imageRect().left(), titled.width() / 2.0);
}

// The tooltip changes with the enabled state, and at once when the text for the current state is
// set. Without a disabled text a disabled button has no tooltip; the enabled one does not take its
// place.
TEST_F(QLButtonTest, TheTooltipFollowsTheEnabledState) {
    QLButton button;
    button.setEnabledTooltip(QStringLiteral("Place the order"));
    button.setDisabledTooltip(QStringLiteral("Market closed"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("Place the order"));
    button.setEnabled(false);
    EXPECT_EQ(button.toolTip(), QStringLiteral("Market closed"));
    button.setDisabledTooltip(std::nullopt);
    EXPECT_TRUE(button.toolTip().isEmpty());
}

// The pictures: the four looks under both themes, and a buy/sell pair.
TEST_F(QLButtonTest, PicturesOfTheLooksUnderBothThemes) {
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        test::ScopedTheme scope(theme);
        const std::string themeName = theme == ColorTheme::dark ? "dark" : "light";
        QWidget row;
        row.setAutoFillBackground(true);
        QPalette palette = row.palette();
        palette.setColor(QPalette::Window, Colors::shared().windowsBackground());
        row.setPalette(palette);
        auto* layout = new QHBoxLayout(&row);
        auto* normal = new QLButton(QStringLiteral("Normal"));
        auto* focused = new QLButton(QStringLiteral("Focused"));
        auto* pressed = new QLButton(QStringLiteral("Pressed"));
        auto* disabled = new QLButton(QStringLiteral("Disabled"));
        for (auto* button : {normal, focused, pressed, disabled}) {
            button->setFixedSize(90, 26);
            layout->addWidget(button);
        }
        pressed->setDown(true);
        disabled->setEnabled(false);
        row.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
        row.activateWindow();
        focused->setFocus();
        QApplication::processEvents();
        // The focused look depends on the window really getting the focus; if it did not, the test
        // stops here and saves no misleading picture.
        ASSERT_EQ(focused->look(), QLButton::Look::focused);
        const QImage picture = test::savePicture(row, "button-looks-" + themeName + ".png");
        const auto fillAt = [&](QWidget* button) {
            // The buttons are children of the row, so their geometry is in the picture's
            // coordinates. The point lies 4 in from the left edge, at half of the 26 pixels.
            return picture.pixelColor(button->geometry().topLeft() + QPoint(4, 13));
        };
        EXPECT_TRUE(sameColour(fillAt(normal), normal->backgroundColor));
        EXPECT_TRUE(sameColour(fillAt(pressed), pressed->highlightedBackgroundColor));
        EXPECT_TRUE(sameColour(fillAt(disabled), disabled->disabledBackground));

        QWidget pair;
        pair.setAutoFillBackground(true);
        pair.setPalette(palette);
        auto* pairLayout = new QHBoxLayout(&pair);
        auto* buy = new QLTradeButton(QStringLiteral("Buy"));
        auto* sell = new QLTradeButton(QStringLiteral("Sell"));
        buy->setBuyStyle();
        sell->setSellStyle();
        for (auto* button : {buy, sell}) {
            button->setFixedSize(100, 32);
            pairLayout->addWidget(button);
        }
        pair.show();
        const QImage pairPicture = test::savePicture(pair, "buy-sell-" + themeName + ".png");
        EXPECT_TRUE(sameColour(pairPicture.pixelColor(buy->geometry().topLeft() + QPoint(4, 16)),
                               Colors::shared().buyButtonColor()));
        EXPECT_TRUE(sameColour(pairPicture.pixelColor(sell->geometry().topLeft() + QPoint(4, 16)),
                               Colors::shared().sellButtonColor()));
    }
}

} // namespace
} // namespace quantelo
