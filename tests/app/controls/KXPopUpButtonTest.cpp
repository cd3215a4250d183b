/*
 * Checks the pop-up button and its settable variant: focus keys, colours, drawing, accessibility
 * texts and hidden list rows. Key tests send input to the window handle and let focus route it,
 * then read what was posted to a notification centre made for the test or counted by a subclass.
 * Drawing tests render a control to an image and sample pixels at places derived from its width.
 * Colours are taken when a control is made, so the theme has to be set before that.
 */
#include "ControlsTestSupport.h"

#include "controls/buttons/QLButton.h"
#include "controls/inputs/FocusNotification.h"
#include "controls/inputs/KXPopUpButton.h"
#include "controls/inputs/KXTextEdit.h"
#include "controls/inputs/SettablePopupButton.h"
#include "support/NotificationRecorder.h"
#include "theme/Colors.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QListView>
#include <QPixmap>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace quantelo {
namespace {

// Compares channel by channel and ignores alpha: 250 and 245 match under the default tolerance of
// 6, 250 and 240 do not. Callers pass a wider tolerance where smoothed lines or glyphs blend with
// the background.
bool popUpSameColour(QColor a, QColor b, int tolerance = 6) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Counts the menu openings instead of showing the list.
class CountingPopUp : public KXPopUpButton {
public:
    using KXPopUpButton::KXPopUpButton;
    // The base is not called, so no list appears. The button still regards its menu as open until
    // hidePopup() is called, which is what the Return test relies on.
    void showPopup() override { ++opened; }
    int opened = 0;
};

class KXPopUpButtonTest : public ::testing::Test {
protected:
    void SetUp() override { test::controlsApplication(); }
};

TEST_F(KXPopUpButtonTest, ReturnOpensTheMenuEachTimeAndTabAsksForTheNextView) {
    // Both controls post to this centre, and the recorder keeps only the one notification named
    // here, so the Return keys do not show up in its counts.
    const auto center = std::make_shared<NotificationCenter>();
    test::NotificationRecorder recorder(center, {FocusNotification::focusNextView()});
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* popUp = new CountingPopUp;
    auto* other = new KXPopUpButton;
    popUp->setNotifications(center);
    other->setNotifications(center);
    layout->addWidget(popUp);
    layout->addWidget(other);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    popUp->setFocus();
    QApplication::processEvents();
    // Keys go to the window and reach whichever widget has the focus, so without this the key
    // checks below would say nothing about the pop-up.
    EXPECT_TRUE(popUp->isFocused());

    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(popUp->opened, 1);
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(popUp->opened, 1) << "the menu is still open";
    popUp->hidePopup();
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(popUp->opened, 2) << "Return opens the menu again after it closed";

    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    // With no next view set, the pop-up names itself as the object and adds "self" to the user
    // info, leaving the listener to find the next view. Once setNextView() has been called, the
    // object is that view and there is no user info.
    ASSERT_EQ(recorder.received.size(), 1u);
    EXPECT_EQ(*recorder.received[0].objectAs<QWidget*>(), popUp);
    ASSERT_NE(recorder.received[0].userInfoValue<std::string>(""), nullptr);
    EXPECT_EQ(*recorder.received[0].userInfoValue<std::string>(""), "self");

    popUp->setNextView(other);
    // Tab only asks and does not move the focus. This second Tab still reaches the first pop-up,
    // which is why its chosen next view is the one reported.
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    ASSERT_EQ(recorder.received.size(), 2u);
    EXPECT_EQ(*recorder.received[1].objectAs<QWidget*>(), other);
    EXPECT_FALSE(recorder.received[1].userInfo);

    other->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(popUp->isFocused());
    EXPECT_TRUE(other->isFocused());
}

TEST_F(KXPopUpButtonTest, FillStripeAndChevronsFollowStateAndArrowType) {
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        // Set before the pop-up is made, because a plain pop-up does not follow a later theme
        // change by itself.
        test::ScopedTheme scoped(theme);
        const std::string themeName = theme == ColorTheme::dark ? "dark" : "light";
        struct Case {
            KXPopUpButtonArrowType arrow;
            bool enabled;
            bool focused;
            const char* name;
        };
        for (const Case& c :
             {Case{KXPopUpButtonArrowType::double_, true, false, "double"},
              Case{KXPopUpButtonArrowType::pullDown, true, true, "pulldown-focused"},
              Case{KXPopUpButtonArrowType::none, true, false, "none"},
              Case{KXPopUpButtonArrowType::double_, false, true, "double-disabled-focused"}}) {
            SCOPED_TRACE(themeName + " " + c.name);
            QWidget window;
            auto* popUp = new KXPopUpButton(&window);
            popUp->addItems({QStringLiteral("Alpha"), QStringLiteral("Beta")});
            popUp->setGeometry(0, 0, 120, 22);
            popUp->arrowType = c.arrow;
            popUp->setEnabled(c.enabled);
            if (c.focused) {
                // Called directly because the window is not shown here and a disabled control
                // could not take the focus anyway. This is how the case that is both disabled and
                // focused is reached.
                popUp->didBecomeFocused();
            }
            // Fill and border are independent: the fill depends only on being enabled and the
            // border only on the focus, so a disabled pop-up marked as focused keeps the focus
            // border.
            EXPECT_EQ(popUp->fillColor(), c.enabled ? popUp->activeBackground : popUp->disabledBackground);
            EXPECT_EQ(popUp->strokeColor(), c.focused ? popUp->borderFocusedColor : popUp->borderColor);
            const QImage picture = test::savePicture(*popUp, "popup-" + themeName + "-" + c.name + ".png");
            // Row 3 lies just inside the box and above the title; row 0 is the border itself.
            EXPECT_TRUE(popUpSameColour(picture.pixelColor(50, 3), popUp->fillColor()));
            EXPECT_TRUE(popUpSameColour(picture.pixelColor(60, 0), popUp->strokeColor()));
            // The stripe line sits 16 points left of the box's right edge.
            const QColor stripe = picture.pixelColor(120 - 17, 5);
            EXPECT_EQ(popUpSameColour(stripe, popUp->fillColor(), 12),
                      c.arrow == KXPopUpButtonArrowType::none);
            // The chevron column at the stripe's centre, around the middle line.
            bool chevron = false;
            // Rows 2 to 19 of the 22 leave the border out. One differing pixel in column 111 is
            // enough, so the check holds for one chevron as well as for two.
            for (int y = 2; y < 20; ++y) {
                chevron = chevron || !popUpSameColour(picture.pixelColor(120 - 9, y), popUp->fillColor(), 12);
            }
            EXPECT_EQ(chevron, c.arrow != KXPopUpButtonArrowType::none);
        }
    }
}

TEST_F(KXPopUpButtonTest, AccessibilityNamesTheSelection) {
    KXPopUpButton popUp;
    popUp.addItems({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    popUp.selectItemAtIndex(1);
    // The label is the index written as text, and the value is the title at that index.
    EXPECT_EQ(popUp.accessibilityLabel(), QStringLiteral("1"));
    EXPECT_EQ(popUp.accessibilityValue(), QStringLiteral("Beta"));
    // A title that is not in the list clears the selection instead of keeping the old one: the
    // label becomes -1 and there is no value.
    popUp.selectItemWithTitle(QStringLiteral("Gamma"));
    EXPECT_EQ(popUp.accessibilityLabel(), QStringLiteral("-1"));
    EXPECT_EQ(popUp.accessibilityValue(), std::nullopt);
    // Something valid is selected first, so that the -1 below can only come from the index 7,
    // which is out of range.
    popUp.selectItemWithTitle(QStringLiteral("Alpha"));
    popUp.selectItemAtIndex(7);
    EXPECT_EQ(popUp.accessibilityLabel(), QStringLiteral("-1"));
    EXPECT_EQ(popUp.accessibilityValue(), std::nullopt);
}

TEST_F(KXPopUpButtonTest, APopUpMadeInCodeChangesColoursOnlyWhenAsked) {
    test::ScopedTheme light(ColorTheme::light);
    KXPopUpButton popUp;
    const QColor before = popUp.activeBackground;
    // The colours are copied into the pop-up when it is made, so a theme change passes it by until
    // changeColorTheme() reads them again.
    test::ScopedTheme::apply(ColorTheme::dark);
    EXPECT_EQ(popUp.activeBackground, before);
    popUp.changeColorTheme();
    EXPECT_EQ(popUp.activeBackground, Colors::shared().buttonBackground());
}

TEST_F(KXPopUpButtonTest, ASettablePopUpDrawsNoStripeOrFill) {
    test::ScopedTheme dark(ColorTheme::dark);
    QWidget window;
    // The pop-up is transparent, so the window has to paint a background of its own for the
    // samples to have something to match.
    window.setAutoFillBackground(true);
    window.resize(140, 30);
    auto* popUp = new SettablePopupButton(&window);
    popUp->addItem(QStringLiteral("1 min"));
    popUp->setGeometry(0, 0, 120, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(popUp->arrowType, KXPopUpButtonArrowType::none);
    EXPECT_EQ(popUp->fillColor().alpha(), 0);
    EXPECT_EQ(popUp->strokeColor().alpha(), 0);
    // The button's container is 16 wide and starts at 102, which leaves 2 free at the right end of
    // the 120-wide pop-up. Its first column is the separator sampled below.
    EXPECT_EQ(popUp->settingsButton()->parentWidget()->geometry(), QRect(102, 0, 16, 20));
    const QImage picture = test::savePicture(window, "popup-settable-dark.png");
    // The window is 140 wide and the pop-up 120, so column 130 shows the bare window.
    const QColor background = picture.pixelColor(130, 10);
    EXPECT_EQ(picture.pixelColor(60, 1), background) << "no fill or border";
    EXPECT_EQ(picture.pixelColor(120 - 17, 10), background) << "no stripe";
    const QColor separator = picture.pixelColor(102, 10);
    EXPECT_TRUE(popUpSameColour(separator, Colors::shared().settableBorderColor()));

    // The separator follows the theme by itself; the base stays clear.
    test::ScopedTheme::apply(ColorTheme::light);
    EXPECT_EQ(popUp->separator()->palette().color(QPalette::Window), Colors::shared().settableBorderColor());
    EXPECT_EQ(popUp->fillColor().alpha(), 0);
    // So does the title: it was written in the dark theme's colour.
    EXPECT_EQ(popUp->palette().color(QPalette::ButtonText), Colors::shared().textFieldTextColor());
}

// A row hidden before the list is made is hidden as the pop-up opens; once
// the list is made, at once. Rows follow their number through a refill.
TEST_F(KXPopUpButtonTest, ASettablePopUpHidesListRowsBeforeAndAfterTheListIsMade) {
    QWidget window;
    window.resize(140, 30);
    auto* popUp = new SettablePopupButton(&window);
    const auto fill = [popUp] {
        popUp->clear();
        for (const char* title : {"title", "1 min", "5 min"}) {
            popUp->addItem(QString::fromLatin1(title));
        }
    };
    fill();
    // Row 2 is hidden and shown again before any list exists, so the remembered state has to
    // follow the last call and not gather up the hidden ones.
    popUp->setRowHiddenInList(0, true);
    popUp->setRowHiddenInList(2, true);
    popUp->setRowHiddenInList(2, false);
    // Nothing made the list yet.
    EXPECT_EQ(popUp->findChild<QListView*>(), nullptr);
    popUp->setGeometry(0, 0, 120, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Opening the pop-up creates the list and applies the remembered rows to it.
    popUp->showPopup();
    auto* list = qobject_cast<QListView*>(popUp->view());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isRowHidden(0));
    EXPECT_FALSE(list->isRowHidden(1));
    EXPECT_FALSE(list->isRowHidden(2));
    popUp->hidePopup();

    // Made: a refill drops the hidden rows and the owner hides them again.
    fill();
    EXPECT_FALSE(list->isRowHidden(0));
    popUp->setRowHiddenInList(0, true);
    // With the list in place the call takes effect at once, without opening the pop-up again.
    EXPECT_TRUE(list->isRowHidden(0));
    popUp->setRowHiddenInList(1, true);
    popUp->setRowHiddenInList(1, false);
    EXPECT_FALSE(list->isRowHidden(1));
}

// The selected item's image leads the title; in a box with no room for the
// title (the chart's 38-point style pop-up) the image is drawn alone.
TEST_F(KXPopUpButtonTest, TheSelectedItemsImageLeadsAndANarrowBoxShowsItAlone) {
    test::ScopedTheme light(ColorTheme::light);
    QPixmap square(16, 16);
    square.fill(QColor(255, 0, 0));
    // Counts clearly red pixels in the columns from x0 up to but not including x1. The limits let
    // slightly blended red pass and keep out greys and the title's colour.
    const auto reddish = [](const QImage& picture, int x0, int x1) {
        int count = 0;
        for (int x = x0; x < x1; ++x) {
            for (int y = 0; y < picture.height(); ++y) {
                const QColor pixel = picture.pixelColor(x, y);
                count += pixel.red() > 200 && pixel.green() < 80 && pixel.blue() < 80;
            }
        }
        return count;
    };
    // Pixels of the title's colour right of the image.
    const auto titled = [](const QImage& picture, int x0, int x1, const QColor& colour) {
        int count = 0;
        for (int x = x0; x < x1; ++x) {
            for (int y = 0; y < picture.height(); ++y) {
                // The wide tolerance of 40 also takes in the smoothed edges of the glyphs.
                count += popUpSameColour(picture.pixelColor(x, y), colour, 40);
            }
        }
        return count;
    };
    for (const int width : {38, 120}) {
        SCOPED_TRACE(width);
        QWidget window;
        auto* popUp = new KXPopUpButton(&window);
        popUp->addItem(QIcon(square), QStringLiteral("Candles"));
        popUp->addItem(QStringLiteral("Plain"));
        popUp->setGeometry(0, 0, width, 20);
        // The title is drawn in the palette's button text colour, so that is the colour to look
        // for.
        const QColor text = popUp->palette().color(QPalette::ButtonText);
        QImage picture = test::savePicture(*popUp, "popup-image-" + std::to_string(width) + ".png");
        // The square has 256 pixels, so asking for more than 100 leaves room for scaling or
        // clipping.
        EXPECT_GT(reddish(picture, 2, 20), 100) << "the image in the leading end";
        // At 120 the search covers columns 22 to 102, from past the image to just before the
        // stripe line at 103.
        EXPECT_EQ(titled(picture, 22, width - 17, text) > 0, width == 120);
        // An item without an image is titled from the leading edge.
        popUp->setCurrentIndex(1);
        picture = test::savePicture(*popUp, "popup-plain-" + std::to_string(width) + ".png");
        EXPECT_EQ(reddish(picture, 0, width), 0);
    }
}

enum class FocusableKind { button, popUp, textEdit };

// The focus keys of the kit's focusable controls, every key on every one:
// Return on a styled button is its "enterPressed", on a pop-up button the
// opening of its menu; Tab asks for the next view; any other key does
// nothing, Space among them (a plain button's click, a combo box's menu) and
// the arrows (a combo box's next item).
TEST_F(KXPopUpButtonTest, EachKeyOnEachFocusableControlOfTheKitDoesWhatItsRuleSays) {
    // One row of the table: a control in focus, one key, and the complete effect expected. An
    // empty text means that the key must do nothing that is recorded here.
    struct Case {
        FocusableKind kind;
        Qt::Key key;
        // What the key released in focus did: the notifications posted, "opened"
        // for a menu shown, "clicked", "moved" for another item chosen.
        const char* did;
    };
    // The names posted are compared letter for letter with the table below, so its texts have to
    // match what these two functions return.
    const std::string enter = FocusNotification::enterPressed();
    const std::string next = FocusNotification::focusNextView();
    // Return and Enter are separate keys in Qt. The pop-up opens on both, while the styled button
    // answers Return only.
    const Case cases[] = {
        {FocusableKind::button, Qt::Key_Return, "enterPressed"},
        {FocusableKind::button, Qt::Key_Tab, "focusNextView"},
        {FocusableKind::button, Qt::Key_Enter, ""},
        {FocusableKind::button, Qt::Key_Space, ""},
        {FocusableKind::button, Qt::Key_A, ""},
        {FocusableKind::button, Qt::Key_Escape, ""},
        {FocusableKind::button, Qt::Key_Down, ""},
        {FocusableKind::popUp, Qt::Key_Return, "opened"},
        {FocusableKind::popUp, Qt::Key_Enter, "opened"},
        {FocusableKind::popUp, Qt::Key_Tab, "focusNextView"},
        {FocusableKind::popUp, Qt::Key_Space, ""},
        {FocusableKind::popUp, Qt::Key_A, ""},
        {FocusableKind::popUp, Qt::Key_Escape, ""},
        {FocusableKind::popUp, Qt::Key_Down, ""},
        {FocusableKind::popUp, Qt::Key_Up, ""},
        {FocusableKind::textEdit, Qt::Key_Tab, "focusNextView"},
        {FocusableKind::textEdit, Qt::Key_Return, ""},
        {FocusableKind::textEdit, Qt::Key_Space, ""},
        {FocusableKind::textEdit, Qt::Key_A, ""},
    };
    for (const Case& c : cases) {
        const char* kindName = c.kind == FocusableKind::button  ? "button"
                               : c.kind == FocusableKind::popUp ? "pop-up"
                                                                : "text edit";
        SCOPED_TRACE(std::string(kindName) + ", " + QKeySequence(c.key).toString().toStdString());
        // Centre, window and control are made anew for each row, so neither a count nor a
        // selection carries over from the key before.
        const auto center = std::make_shared<NotificationCenter>();
        test::NotificationRecorder recorder(center, {enter, next});
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        QWidget* control = nullptr;
        QWidget* focused = nullptr;
        int clicks = 0;
        CountingPopUp* popUp = nullptr;
        if (c.kind == FocusableKind::button) {
            auto* button = new QLButton(QStringLiteral("Sell"));
            button->setNotifications(center);
            QObject::connect(button, &QAbstractButton::clicked, button, [&clicks] { ++clicks; });
            control = button;
        } else if (c.kind == FocusableKind::popUp) {
            popUp = new CountingPopUp;
            popUp->addItems({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")});
            // Starting at the middle of three items lets both Up and Down change the selection if
            // they were obeyed. At index 0 the Up row would pass without proving anything.
            popUp->setCurrentIndex(1);
            popUp->setNotifications(center);
            control = popUp;
        } else {
            auto* edit = new KXTextEdit(KXColoringStyle::kxColoring);
            edit->setNotifications(center);
            control = edit;
        }
        layout->addWidget(control);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        control->setFocus();
        QApplication::processEvents();
        focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // A control may hand the focus to a widget inside it, so an inner widget counts as well.
        // The row is only meaningful if the key really arrives at this control, hence an assertion
        // that stops the test.
        ASSERT_TRUE(focused == control || control->isAncestorOf(focused)) << "the control holds the focus";
        ASSERT_TRUE(control->isVisible() && control->isEnabled());

        // Sent to the window and not to the control, so that Tab and the arrows pass through Qt's
        // normal key handling, where a default action could still slip in.
        QTest::keyClick(window.windowHandle(), c.key);
        QApplication::processEvents();

        std::string did;
        // Effects are joined with a space, so a key that did two things, such as "enterPressed
        // clicked", fails against a row that allows one.
        const auto add = [&did](const std::string& what) { did += (did.empty() ? "" : " ") + what; };
        for (const Notification& note : recorder.received) {
            add(note.name);
        }
        if (popUp != nullptr && popUp->opened > 0) {
            add("opened");
        }
        if (clicks > 0) {
            add("clicked");
        }
        // The selection was set to 1 above, so another index means that the key chose an item
        // without opening the menu.
        if (popUp != nullptr && popUp->currentIndex() != 1) {
            add("moved");
        }
        EXPECT_EQ(did, c.did);
    }
}

} // namespace
} // namespace quantelo
