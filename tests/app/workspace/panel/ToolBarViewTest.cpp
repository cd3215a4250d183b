/*
 * Exercises how a tool bar splits its buttons between a visible strip and an overflow menu, and
 * how that split reacts to width, switched-off items, the filter, hiding and saved state. The
 * tests fill a bar with fixed-size buttons, change its width or state, and read back titles in
 * order. Filter and item state are plain fields, so a test that needs the layout to follow sets
 * them and then calls the applying method. The last test also writes pictures for viewing.
 */
#include "workspace/panel/ToolBarView.h"

#include "controls/inputs/FilterView.h"
#include "controls/inputs/KXTextEdit.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "properties/model/BoolDynProperty.h"
#include "support/TestPaths.h"
#include "theme/ColorEntries.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include "../WorkspaceTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace quantelo {
namespace {

class ToolBarViewTest : public ::testing::Test {
protected:
    // Runs after the fixture's members are built, so the QApplication already exists when the
    // resources and the dark theme are set up, and both are in place before a test creates its
    // bar.
    void SetUp() override {
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        ColorManager::applyTheme(ColorTheme::dark);
    }

    // A bar of five 60-point buttons, "One" to "Five".
    void fill(ToolBarView& bar) {
        // Shown first because Qt holds back resize events for a widget that is not visible, while
        // the tests read the layout straight after resize().
        bar.show();
        for (const char* title : {"One", "Two", "Three", "Four", "Five"}) {
            auto* button = new QPushButton(QString::fromLatin1(title));
            button->resize(60, 22);
            bar.appendMenuItemForControl(button);
        }
    }
    // Reads object names, though fill() sets only the button text, so a match also shows that the
    // bar named each button after its title.
    static std::vector<std::string> titles(const std::vector<QWidget*>& views) {
        std::vector<std::string> out;
        for (const QWidget* view : views) {
            out.push_back(view->objectName().toStdString());
        }
        return out;
    }
    static std::vector<std::string> stripOf(const ToolBarView& bar) {
        std::vector<std::string> out;
        for (const QWidget* view : bar.allViews) {
            // isHidden() reports the button's own hidden flag and does not depend on whether the
            // window around it is on screen.
            if (!view->isHidden()) {
                out.push_back(view->objectName().toStdString());
            }
        }
        return out;
    }
    static std::vector<std::string> overflowOf(const ToolBarView& bar) {
        std::vector<std::string> out;
        for (const QAction* item : bar.menuHiddenButtons()->actions()) {
            out.push_back(item->text().toStdString());
        }
        return out;
    }
    // Returns the first context menu entry with this title, or null when there is none. Callers
    // use the result unchecked, so pass only titles already appended to the bar.
    static QAction* itemTitled(const ToolBarView& bar, const char* title) {
        for (QAction* item : bar.contextMenu()->actions()) {
            if (item->text() == QLatin1String(title)) {
                return item;
            }
        }
        return nullptr;
    }
    // Saves the widget as an image; with a menu given, the menu is drawn below it, aligned to the
    // right edge. The menu is grabbed without being popped up.
    static void savePicture(QWidget& widget, const char* file, const QMenu* open = nullptr) {
        QImage picture = widget.grab().toImage();
        if (open != nullptr) {
            QMenu& menu = const_cast<QMenu&>(*open);
            // A menu that was never shown has not been styled or sized yet, so both are done
            // before the grab.
            menu.ensurePolished();
            menu.adjustSize();
            const QImage list = menu.grab().toImage();
            QImage both(std::max(picture.width(), list.width()), picture.height() + list.height(),
                        QImage::Format_ARGB32);
            // A QImage created from a size starts with undefined pixels; the fill covers the area
            // beside the narrower of the two pictures.
            both.fill(Qt::white);
            QPainter painter(&both);
            painter.drawImage(0, 0, picture);
            painter.drawImage(both.width() - list.width(), picture.height(), list);
            // Painting ends before the copy, so the image is no longer in use by the painter when
            // it is shared.
            painter.end();
            picture = both;
        }
        picture.save(QString::fromStdString((test::artefactFolder("workspace") / file).string()));
    }

    // Initialised while the fixture is constructed, since Qt needs a QApplication before the first
    // widget.
    QApplication& application = test::workspaceApplication();
};

TEST_F(ToolBarViewTest, ItemsStayInTheStripOrOverflowByWidth) {
    // Five 60-point buttons take 5 x 64 = 320 points; the filter takes 165 + 8,
    // the overflow button 20 + 8.
    struct Case {
        const char* name;
        int width;
        std::vector<const char*> switchedOff;
        bool filter;
        bool hiddenAble;
        std::vector<std::string> strip;
        std::vector<std::string> overflow;
    };
    // At 240 all five (320) do not fit, so the overflow button takes 28 and leaves 212: three
    // buttons (192) fit, a fourth (256) does not. With the filter at 420, 420 - 173 - 28 = 219
    // again leaves three.
    const std::vector<Case> cases = {
        {"all fit", 400, {}, false, true, {"One", "Two", "Three", "Four", "Five"}, {}},
        {"last two overflow", 240, {}, false, true, {"One", "Two", "Three"}, {"Four", "Five"}},
        {"switched off stays out of both", 240, {"Two"}, false, true, {"One", "Three", "Four"}, {"Five"}},
        {"filter takes room", 420, {}, true, true, {"One", "Two", "Three"}, {"Four", "Five"}},
        {"not hiddenAble keeps all", 150, {}, false, false, {"One", "Two", "Three", "Four", "Five"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolBarView bar;
        bar.hiddenAble = c.hiddenAble;
        fill(bar);
        for (const char* title : c.switchedOff) {
            // Selecting an entry toggles it; new items start on, so one call switches the item
            // off.
            bar.menuItemSelected(itemTitled(bar, title));
        }
        bar.showFilter = c.filter;
        bar.updateFilterVisibility();
        bar.resize(c.width, ToolBarView::barHeight);
        EXPECT_EQ(stripOf(bar), c.strip);
        EXPECT_EQ(overflowOf(bar), c.overflow);
        // Lists only what lacks room: in the third case "Two" is switched off and must not appear
        // here.
        EXPECT_EQ(titles(bar.invisibleViews()), c.overflow);
        EXPECT_EQ(bar.menuButton()->isHidden(), c.overflow.empty());
        // The overflow shows the shipped double arrow, not a stand-in text.
        EXPECT_FALSE(bar.menuButton()->icon().isNull());
        EXPECT_TRUE(bar.menuButton()->text().isEmpty());
    }
}

TEST_F(ToolBarViewTest, WideningBringsOverflowBackAndSwitchingOnAppendsAtTheEnd) {
    ToolBarView bar;
    fill(bar);
    bar.resize(240, ToolBarView::barHeight);
    ASSERT_EQ(overflowOf(bar), (std::vector<std::string>{"Four", "Five"}));
    bar.resize(400, ToolBarView::barHeight);
    EXPECT_TRUE(overflowOf(bar).empty());
    EXPECT_TRUE(bar.menuButton()->isHidden());

    // Off removes its overflow item; on again puts it last.
    bar.resize(240, ToolBarView::barHeight);
    // The remaining four still need 256 of the 240 points, so "Four" stays in the overflow.
    bar.menuItemSelected(itemTitled(bar, "Five"));
    EXPECT_EQ(overflowOf(bar), (std::vector<std::string>{"Four"}));
    bar.menuItemSelected(itemTitled(bar, "Two"));
    bar.resize(400, ToolBarView::barHeight);
    bar.menuItemSelected(itemTitled(bar, "Two"));
    EXPECT_EQ(stripOf(bar), (std::vector<std::string>{"One", "Three", "Four", "Two"}));

    // An overflow item presses its button.
    int pressed = 0;
    QObject::connect(static_cast<QPushButton*>(bar.allButtons()[0]), &QPushButton::clicked,
                     [&] { ++pressed; });
    // Even one 64-point slot is wider than 60, so the first button overflows and the front entry
    // is the one that presses it.
    bar.resize(60, ToolBarView::barHeight);
    ASSERT_FALSE(overflowOf(bar).empty());
    bar.menuHiddenButtons()->actions().front()->trigger();
    EXPECT_EQ(pressed, 1);
}

TEST_F(ToolBarViewTest, ConsiderViewsAndAHiddenToolbarLeaveTheLayoutAlone) {
    ToolBarView bar;
    bar.considerViews = true;
    fill(bar);
    bar.resize(240, ToolBarView::barHeight);
    EXPECT_EQ(overflowOf(bar), (std::vector<std::string>{"Four", "Five"}));

    bar.toggleToolbarVisibility(bar.toolBarItem());
    EXPECT_TRUE(bar.isHidden());
    EXPECT_FALSE(bar.toolBarItem()->isChecked());
    EXPECT_FALSE(bar.showToolBarDynProperty()->value());
    // The item entries leave the context menu while the bar is hidden and return with it.
    EXPECT_FALSE(itemTitled(bar, "One")->isVisible());
    bar.toggleToolbarVisibility(bar.toolBarItem());
    EXPECT_FALSE(bar.isHidden());
    EXPECT_TRUE(itemTitled(bar, "One")->isVisible());
    EXPECT_EQ(stripOf(bar), (std::vector<std::string>{"One", "Two", "Three"}));
}

TEST_F(ToolBarViewTest, ItemsStateAndFilterRoundTripAndUnknownTitlesAreIgnored) {
    nlohmann::ordered_json saved;
    {
        ToolBarView bar;
        fill(bar);
        // Neither the separator nor the tool bar's own entry may show up in the saved item states.
        bar.contextMenu()->addSeparator();
        bar.contextMenu()->addAction(bar.toolBarItem());
        bar.menuItemSelected(itemTitled(bar, "Three"));
        bar.showFilter = true;
        saved = bar.encode();
    }
    EXPECT_EQ(saved.dump(),
              R"({"itemsState":{"One":1,"Two":1,"Three":0,"Four":1,"Five":1},"showFilter":true})");
    // A title that no button has; applying the state below must pass over it.
    saved["itemsState"]["Gone"] = 0;

    const auto decoded = ToolBarView::decode(nlohmann::ordered_json::parse(saved.dump()));
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->showFilter);
    ToolBarView live;
    fill(live);
    live.itemsState = decoded->itemsState;
    live.applyItemsState();
    live.resize(400, ToolBarView::barHeight);
    EXPECT_EQ(stripOf(live), (std::vector<std::string>{"One", "Two", "Four", "Five"}));
    EXPECT_FALSE(itemTitled(live, "Three")->isChecked());

    // Not editable: only the filter is written.
    live.editable = false;
    // The filter is false because only itemsState was copied from the decoded bar.
    EXPECT_EQ(live.encode().dump(), R"({"showFilter":false})");

    // A state without "showFilter" gives the defaults; a wrong shape fails.
    const auto older = ToolBarView::decode(nlohmann::ordered_json::parse(R"({"itemsState":{"One":false}})"));
    ASSERT_TRUE(older);
    EXPECT_TRUE(older->itemsState.empty());
    EXPECT_FALSE(older->showFilter);
    EXPECT_FALSE(ToolBarView::decode(nlohmann::ordered_json::parse(R"({"itemsState":[1]})")));
    // A number other than the 0 and 1 written by encode() makes the whole decode fail.
    EXPECT_FALSE(ToolBarView::decode(nlohmann::ordered_json::parse(R"({"itemsState":{"One":7}})")));
}

TEST_F(ToolBarViewTest, TurningTheFilterOffClearsItsTextAndGivesBackTheRoom) {
    ToolBarView bar;
    fill(bar);
    bar.resize(420, ToolBarView::barHeight);
    bar.showFilter = true;
    bar.updateFilterVisibility();
    bar.filterView()->searchField()->setText(QStringLiteral("eur"));
    // The same sum as in the width cases: 219 points remain, enough for three of five buttons.
    EXPECT_EQ(overflowOf(bar).size(), 2U);
    bar.showFilter = false;
    bar.updateFilterVisibility();
    EXPECT_TRUE(bar.filterView()->searchField()->text().isEmpty());
    EXPECT_TRUE(overflowOf(bar).empty());
}

TEST_F(ToolBarViewTest, Pictures) {
    QWidget host;
    host.resize(520, ToolBarView::barHeight);
    // The host owns the bar and shows it along with itself.
    auto* bar = new ToolBarView(&host);
    for (const char* title : {"New", "Open", "Columns", "Export", "Print", "Refresh"}) {
        auto* button = new QPushButton(QString::fromLatin1(title));
        button->resize(70, 22);
        bar->appendMenuItemForControl(button);
    }
    const QColor background = Colors::shared().color(ColorEntry::activeTabBackgroundColor);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, background);
    bar->setPalette(palette);
    // Without this Qt would not paint the palette's window colour behind the child widget.
    bar->setAutoFillBackground(true);
    host.show();

    bar->resize(520, ToolBarView::barHeight);
    ASSERT_TRUE(overflowOf(*bar).empty());
    savePicture(*bar, "toolbar-wide.png");
    // Six buttons take 6 x 74 = 444 points, which fits 520 but not 260.
    bar->resize(260, ToolBarView::barHeight);
    ASSERT_FALSE(overflowOf(*bar).empty());
    savePicture(*bar, "toolbar-narrow-overflow.png", bar->menuHiddenButtons());
    bar->resize(520, ToolBarView::barHeight);
    bar->showFilter = true;
    bar->updateFilterVisibility();
    savePicture(*bar, "toolbar-filter.png");
}

} // namespace
} // namespace quantelo
