/*
 * Drives menu entries the way a menu would and checks what they show and whom they tell. A
 * CustomMenuItem switches between a plain and a hovered look, reports clicks to its delegate, and
 * returns to the plain look after a selection or when a refresh finds another entry active.
 * LocalizedMenu swaps its title for a translation in awakeFromNib. TooltipMenuItem has a view of
 * its own only while it is both disabled and visible, and the tests flip those two states in
 * different orders.
 */
#include "ControlsTestSupport.h"

#include "controls/views/CustomMenuItem.h"
#include "controls/views/LocalizedMenu.h"
#include "controls/views/TooltipMenuItem.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "theme/Colors.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <vector>

namespace quantelo {
namespace {

// Records the delegate calls in order.
class MenuItemRecorder : public QObject, public CustomMenuItemDelegate {
public:
    // The sender is stored with the call, so a test can check both the order and that the item
    // passed itself.
    void customMenuItemSelected(CustomMenuItem* item) override { calls.push_back({"selected", item}); }
    void customMenuItemAction(CustomMenuItem* item) override { calls.push_back({"action", item}); }
    void customMenuItemSecondaryAction(CustomMenuItem* item) override {
        calls.push_back({"secondary", item});
    }
    std::vector<std::pair<std::string, CustomMenuItem*>> calls;
};

QColor labelColor(const CustomMenuItem& item) {
    return item.labelButton->palette().color(QPalette::ButtonText);
}
QColor background(const CustomMenuItem& item) { return item.view->palette().color(QPalette::Window); }

class MenuItemsTest : public ::testing::Test {
protected:
    // Widgets need the application object first, and the translated titles need the resource root.
    void SetUp() override {
        test::controlsApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
    }
};

TEST_F(MenuItemsTest, HoverShowsTheBlueLookAndTheButtonsItsFlagsAllow) {
    struct Case {
        bool useButton;
        bool useSecondary;
    };
    // All four flag combinations, each on a fresh item, show that one button's visibility does not
    // depend on the other's.
    for (const Case c : {Case{true, false}, Case{false, false}, Case{false, true}, Case{true, true}}) {
        CustomMenuItem item(QStringLiteral("Main list"));
        item.useButton = c.useButton;
        item.useSecondaryButton = c.useSecondary;
        // A child widget counts as visible only once its parent is shown, so without this the
        // buttons would read as hidden even when their flags allow them.
        item.show();
        item.mouseEntered();
        EXPECT_TRUE(item.isHovered());
        // QColor's == compares 16-bit channels: 0.18 is stored as 11796, whereas the 8-bit value
        // 46 would be stored as 11822. The item therefore has to build this blue from the same
        // fractions.
        EXPECT_EQ(background(item), QColor::fromRgbF(0.18f, 0.518f, 0.969f));
        EXPECT_EQ(labelColor(item), QColor(Qt::white));
        EXPECT_EQ(item.actionButton->isVisible(), c.useButton);
        EXPECT_EQ(item.secondaryActionButton->isVisible(), c.useSecondary);
        item.mouseExited();
        EXPECT_FALSE(item.actionButton->isVisible());
        EXPECT_FALSE(item.secondaryActionButton->isVisible());
        EXPECT_EQ(background(item).alpha(), 0);
        EXPECT_EQ(labelColor(item), Colors::shared().connectionPopUpTextColor());
    }
}

TEST_F(MenuItemsTest, PicturesOfAHoveredEntryInBothThemes) {
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        // Declared before the menu, so it is in place when the entries are built and outlives
        // them.
        test::ScopedTheme scoped(theme);
        QMenu menu;
        // The menu is the action's parent and the action takes over its default widget, so neither
        // is deleted here.
        auto* hoveredAction = new QWidgetAction(&menu);
        auto* hovered = new CustomMenuItem(QStringLiteral("Main list"));
        hovered->setCheckmarkImage(QStringLiteral("checkmark"));
        hovered->useSecondaryButton = true;
        hovered->actionButton->setText(QStringLiteral("x"));
        hovered->secondaryActionButton->setText(QStringLiteral("e"));
        hoveredAction->setDefaultWidget(hovered);
        menu.addAction(hoveredAction);
        auto* otherAction = new QWidgetAction(&menu);
        otherAction->setDefaultWidget(new CustomMenuItem(QStringLiteral("Second list")));
        menu.addAction(otherAction);
        menu.show();
        hovered->mouseEntered();
        const QImage picture = test::savePicture(
            menu, theme == ColorTheme::dark ? "menu-item-hovered-dark.png" : "menu-item-hovered-light.png");
        // Only a null picture fails the test; the pixels are not compared with a reference.
        EXPECT_FALSE(picture.isNull());
        menu.hide();
    }
}

// Takes each row through one hover. A plain title goes from checkmark to checkmarkHovered and
// back, the two fixed entries keep checkmark throughout, and linkNone is left alone. An empty name
// stays empty during the hover but becomes checkmark on exit, so leaving an entry does not simply
// restore what was there before.
TEST_F(MenuItemsTest, CheckmarkImageFollowsHoverExceptForFixedEntriesAndLinkNone) {
    struct Case {
        const char* title;
        const char* image;
        const char* hovered;
        const char* exited;
    };
    // The fixed entries' titles are the translations of their keys; a plain
    // title has no translation and stays as it is.
    const Case cases[] = {
        {"Main list", "checkmark", "checkmarkHovered", "checkmark"},
        {"panel.watchlist.menu.Add new..", "checkmark", "checkmark", "checkmark"},
        {"webx.watchlist.savedLists.removeAllLists", "checkmark", "checkmark", "checkmark"},
        {"Main list", "linkNone", "linkNone", "linkNone"},
        {"Main list", "", "", "checkmark"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " / " + c.image);
        CustomMenuItem item(QString::fromStdString(localized(c.title)));
        item.setCheckmarkImage(QString::fromUtf8(c.image));
        item.mouseEntered();
        EXPECT_EQ(item.checkmarkImage(), QString::fromUtf8(c.hovered));
        item.mouseExited();
        EXPECT_EQ(item.checkmarkImage(), QString::fromUtf8(c.exited));
    }
}

TEST_F(MenuItemsTest, ActionsReachTheDelegateAndAGoneDelegateOnlyChangesTheLook) {
    CustomMenuItem item(QStringLiteral("Main list"));
    item.show();
    {
        // The recorder lives in this inner block so that it is destroyed while the item still
        // exists; delegate() has to read null afterwards instead of keeping a dangling pointer.
        MenuItemRecorder recorder;
        item.setDelegate(&recorder);
        item.mouseEntered();
        QTest::mouseClick(item.labelButton, Qt::LeftButton);
        EXPECT_FALSE(item.actionButton->isVisible());
        EXPECT_EQ(background(item).alpha(), 0);
        QTest::mouseClick(item.checkmarkButton, Qt::LeftButton);
        // The selection cleared the hovered look, so the item is hovered again before its action
        // button is clicked.
        item.mouseEntered();
        QTest::mouseClick(item.actionButton, Qt::LeftButton);
        // Called directly, so the result does not depend on the secondary button being shown.
        item.secondaryButtonAction();
        const std::vector<std::pair<std::string, CustomMenuItem*>> expected = {
            {"selected", &item}, {"selected", &item}, {"action", &item}, {"secondary", &item}};
        EXPECT_EQ(recorder.calls, expected);
    }
    EXPECT_EQ(item.delegate(), nullptr);
    item.mouseEntered();
    // With no delegate left both actions must still run, and the plain look is the effect that
    // remains to check.
    item.selectedAction();
    item.closeAction();
    EXPECT_FALSE(item.isHovered());
}

TEST_F(MenuItemsTest, WidthComesFromTheTitleWithTwoSpacesAndLaterTitlesDoNotResize) {
    CustomMenuItem shortItem(QStringLiteral("A"));
    CustomMenuItem longItem(QStringLiteral("A much longer saved list name"));
    EXPECT_EQ(shortItem.height(), 21);
    EXPECT_EQ(shortItem.labelButton->text(), QStringLiteral("A"));
    EXPECT_LT(shortItem.width(), longItem.width());
    // The width ends at the action button's right edge, past the two spaces.
    const QRect action = longItem.actionButton->geometry();
    // x() + width() is the first column past the button; QRect::right() would give one less.
    EXPECT_EQ(longItem.width(), action.x() + action.width());
    const QFontMetrics metrics(longItem.labelButton->font());
    // Measured in the button's own font with both spaces included. This is a lower bound, since a
    // button may add margins around its text.
    EXPECT_GE(longItem.labelButton->width(),
              metrics.horizontalAdvance(QStringLiteral("A much longer saved list name  ")));
    const int width = shortItem.width();
    shortItem.labelButton->setText(QStringLiteral("Now a far longer title than before"));
    EXPECT_EQ(shortItem.width(), width);
    // QMenu lays out a widget action by the widget's size hint, so the hint has to stay fixed
    // along with the width.
    EXPECT_EQ(shortItem.sizeHint().width(), width);
}

TEST_F(MenuItemsTest, RefreshResetsOnlyWhenTheEnclosingEntryIsNotActive) {
    QMenu menu;
    auto* action = new QWidgetAction(&menu);
    auto* item = new CustomMenuItem(QStringLiteral("Main list"));
    action->setDefaultWidget(item);
    menu.addAction(action);
    menu.addAction(QStringLiteral("Other"));
    menu.show();
    ASSERT_EQ(item->enclosingMenuItem(), action);

    item->mouseEntered();
    menu.setActiveAction(action);
    item->refresh();
    EXPECT_TRUE(item->isHovered());
    menu.setActiveAction(menu.actions().at(1));
    // Hovered again in case the change of active action already reset the look, so that the
    // refresh has something to clear.
    item->mouseEntered();
    item->refresh();
    EXPECT_FALSE(item->isHovered());

    // Outside a menu refresh leaves the look alone.
    CustomMenuItem loose(QStringLiteral("Loose"));
    loose.mouseEntered();
    loose.refresh();
    EXPECT_TRUE(loose.isHovered());
    menu.hide();
}

TEST_F(MenuItemsTest, LocalizedMenuTakesTheTranslationOfItsTitleKey) {
    EXPECT_EQ(LocalizedMenu::titleKey(QStringLiteral("Edit")), QStringLiteral("MainMenu.Item.Edit"));
    // Spaces at the ends are dropped, each word gets a capital followed by small letters, and the
    // words are joined with dots behind the fixed prefix.
    EXPECT_EQ(LocalizedMenu::titleKey(QStringLiteral("  main WINDOW ")),
              QStringLiteral("MainMenu.Item.Main.Window"));

    LocalizedMenu translated(QStringLiteral("connections"));
    // The key built from "connections" is MainMenu.Item.Connections. When it has a translation the
    // former title is kept in defTitle; otherwise the title stays and defTitle is left empty.
    translated.awakeFromNib();
    EXPECT_EQ(translated.title(), QStringLiteral("Connections"));
    EXPECT_EQ(translated.defTitle, QStringLiteral("connections"));

    LocalizedMenu untranslated(QStringLiteral("No Such Menu"));
    untranslated.awakeFromNib();
    EXPECT_EQ(untranslated.title(), QStringLiteral("No Such Menu"));
    EXPECT_FALSE(untranslated.defTitle.has_value());
}

// A tooltip set before the view exists is carried over when disabling creates it, and a later one
// is passed on to the existing view. Enabling drops the view, so itemView() is asked again after
// each change and its result is not kept.
TEST_F(MenuItemsTest, DisabledTooltipItemCarriesItsTooltipOnItsOwnViewUntilEnabled) {
    TooltipMenuItem item(QStringLiteral("Close all"));
    item.setToolTip(QStringLiteral("first"));
    EXPECT_EQ(item.itemView(), nullptr);
    item.setEnabled(false);
    ASSERT_NE(item.itemView(), nullptr);
    EXPECT_EQ(item.itemView()->size(), QSize(200, 22));
    EXPECT_EQ(item.itemView()->toolTip(), QStringLiteral("first"));
    EXPECT_EQ(item.itemLabel()->text(), QStringLiteral("Close all"));
    item.setToolTip(QStringLiteral("No positions to close"));
    EXPECT_EQ(item.itemView()->toolTip(), QStringLiteral("No positions to close"));
    item.setEnabled(true);
    EXPECT_EQ(item.itemView(), nullptr);
    // QAction's own slot reaches the same rule.
    static_cast<QAction&>(item).setEnabled(false);
    EXPECT_NE(item.itemView(), nullptr);
}

TEST_F(MenuItemsTest, HidingATooltipItemKeepsItsStateAndItsTitleFollows) {
    // Hiding an action disables it for Qt; handing a view over shows it again.
    TooltipMenuItem item(QStringLiteral("Modify"));
    item.setVisible(false);
    EXPECT_FALSE(item.isVisible());
    // Qt treats the hidden action as disabled, but that alone must not create a view: showing the
    // item has to bring it back enabled and without one.
    EXPECT_EQ(item.itemView(), nullptr);
    item.setVisible(true);
    EXPECT_TRUE(item.isEnabled());
    EXPECT_EQ(item.itemView(), nullptr);

    // Disabled on request this time, so the state must outlast hiding and showing, and the view
    // has to be there again afterwards.
    item.setEnabled(false);
    ASSERT_NE(item.itemView(), nullptr);
    item.setVisible(false);
    EXPECT_FALSE(item.isVisible());
    item.setVisible(true);
    EXPECT_TRUE(item.isVisible());
    EXPECT_FALSE(item.isEnabled());
    ASSERT_NE(item.itemView(), nullptr);
    // A new title reaches the disabled entry's label.
    item.setText(QStringLiteral("Cancel order #5"));
    EXPECT_EQ(item.itemLabel()->text(), QStringLiteral("Cancel order #5"));

    // Disabled while hidden: the view comes once it is shown.
    TooltipMenuItem hidden(QStringLiteral("Cancel by instrument"));
    hidden.setVisible(false);
    hidden.setEnabled(false);
    hidden.setVisible(true);
    EXPECT_NE(hidden.itemView(), nullptr);
}

} // namespace
} // namespace quantelo
