// The hot keys page: its groups, their warnings, the quantity field and the
// row click.

#include "settings/HotkeysViewController.h"

#include "accounts/AccountRules.h"
#include "controls/keys/KeyPress.h"
#include "foundation/locale/LanguageSwitch.h"
#include "properties/model/PropertyManager.h"
#include "settings/HotKeyManager.h"
#include "settings/HotkeyControl.h"
#include "settings/HotkeyControlCellView.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quantelo {
namespace {

std::string pageKeyName(const char* name) { return std::string("general.settings.hotkeys.") + name; }

class HotkeysViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::testApplication();
        LanguageSwitch::setResourceRoot(test::sourceRoot() / "app" / "resources");
        HotkeyControl::installAsEditor(manager);
        // The groups a page lists depend on the account rules. With none applied only three remain
        // and chart cannot be selected, so the fixture allows the panels first.
        AccountRules rules;
        rules.allowChart = rules.allowMarketDepth = rules.allowPositions = true;
        rules.allowWatchlist = rules.allowWorkingOrders = rules.allowSuperDOM = true;
        manager->applyAccountRules(&rules);
    }

    std::unique_ptr<HotkeysViewController> page(std::optional<EPropertySubGroupID> group,
                                                DynPropertyList properties = {}) {
        // An empty list stands for the manager's own properties, fetched when the page is made and
        // so after any change of account rules in the test.
        if (properties.empty()) {
            properties = manager->getProperties();
        }
        auto made = std::make_unique<HotkeysViewController>(
            HotkeysViewController::Services{manager, std::make_shared<PropertyManager>(), {}}, properties,
            group);
        made->resize(620, 420);
        return made;
    }
    // Gives null when the row has no widget or one of another type. The indexes used by the tests
    // follow the order of the keys within the selected group.
    HotkeyControl* row(HotkeysViewController& view, int index) const {
        return dynamic_cast<HotkeyControl*>(view.hotkeysTableView()->cellWidget(index, 0));
    }
    // Writes the page's picture when the run asks for pictures.
    static void picture(QWidget& widget, const char* name) {
        if (const char* folder = std::getenv("QUANTELO_HOTKEY_PICTURES")) {
            // Lets pending layout and paint events run first, so that the grab shows the state
            // just set. Without the environment variable nothing is written.
            QApplication::processEvents();
            widget.grab().save(QString::fromUtf8(folder) + QLatin1Char('/') + QLatin1String(name));
        }
    }

    std::shared_ptr<HotKeyManager> manager = std::make_shared<HotKeyManager>();
};

TEST_F(HotkeysViewControllerTest, GroupsComeInOrderOfFirstAppearance) {
    const auto all = manager->getProperties();
    DynPropertyList mixed;
    // An order made for this test: the page has to take its group order from the list it is given.
    // Keys of other groups are left out, so exactly three groups appear.
    for (const EPropertySubGroupID group :
         {EPropertySubGroupID::trading, EPropertySubGroupID::general, EPropertySubGroupID::chart}) {
        for (const auto& property : all) {
            if (property->subGroupId == group) {
                mixed.push_back(property);
            }
        }
    }
    const auto view = page(EPropertySubGroupID::chart, mixed);
    EXPECT_EQ(view->subGroups(),
              (std::vector<EPropertySubGroupID>{EPropertySubGroupID::trading, EPropertySubGroupID::general,
                                                EPropertySubGroupID::chart}));
    EXPECT_EQ(view->selectedGroup(), EPropertySubGroupID::chart);
    // The table holds the rows of the selected group alone, not of the whole list.
    EXPECT_EQ(view->hotkeysTableView()->rowCount(), 28);

    // A group the account hides is not listed; an unknown selection shows the first.
    manager->applyAccountRules(nullptr);
    const auto signedOut = page(EPropertySubGroupID::chart);
    EXPECT_EQ(signedOut->subGroups().size(), 3u);
    EXPECT_EQ(signedOut->selectedGroup(), EPropertySubGroupID::general);
}

TEST_F(HotkeysViewControllerTest, AGroupWithAFailedHotKeyShowsAWarning) {
    const auto view = page(EPropertySubGroupID::chart);
    view->show();
    ASSERT_NE(view->groupCell(EPropertySubGroupID::chart), nullptr);
    EXPECT_TRUE(view->groupCell(EPropertySubGroupID::chart)->warning()->isHidden());
    // ZoomIn recorded on ZoomOut's combination.
    HotkeyControl* zoomIn = row(*view, 10);
    ASSERT_NE(zoomIn, nullptr);
    // The row number depends on the order of the keys, so the name is checked first: a moved key
    // then fails here and not in a later, less clear check.
    ASSERT_EQ(zoomIn->hotkey()->localizedString, pageKeyName("ZoomIn"));
    const QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::AltModifier);
    zoomIn->recordKeyEvent(KeyPress::fromEvent(press));
    HotkeysTableCellView* cell = view->groupCell(EPropertySubGroupID::chart);
    EXPECT_FALSE(cell->warning()->isHidden());
    // Two keys fail now, ZoomIn in row 10 and ZoomOut in row 11, each with its own text. The
    // group's warning carries the text of ZoomIn, the upper one.
    EXPECT_EQ(cell->warning()->toolTip().toStdString(), zoomIn->hotkey()->errorString);
    EXPECT_TRUE(
        row(*view, 11)->hotkeyCell()->hotkeyTextField()->text().endsWith(HotkeyControl::warningSuffix()));
    // Recording acts on the selected row, so the selection has to come first.
    view->hotkeysTableView()->selectRow(10);
    view->startRecordingSelected();
    picture(*view, "hotkeys-page-warning.png");

    const QKeyEvent back(QEvent::KeyPress, Qt::Key_X, Qt::AltModifier);
    // The press reaches ZoomIn through the manager, which passes it to the field that is
    // recording; the move to Alt+X ends the conflict.
    EXPECT_TRUE(manager->keyDown(back)) << "recording";
    EXPECT_TRUE(view->groupCell(EPropertySubGroupID::chart)->warning()->isHidden());
    zoomIn->hotkeyCell()->hotkeyTextField()->stopRecording();
}

TEST_F(HotkeysViewControllerTest, TheQuantityFieldEditsTheSelectedHotKeysValue) {
    const auto view = page(EPropertySubGroupID::marketDepth);
    view->show();
    view->selectHotKeyRow(5); // PlaceBuyOrderWithQty1
    const auto& hotkey = row(*view, 5)->hotkey();
    ASSERT_EQ(hotkey->localizedString, pageKeyName("PlaceBuyOrderWithQty1"));
    // The stripe holds the quantity field. It is visible for row 5, whose key carries a quantity,
    // and hidden for row 0 below.
    EXPECT_TRUE(view->isStripeVisible());
    EXPECT_EQ(view->stripeTextField()->value.int64Value(), 1);
    // Calls the change handler directly instead of typing into the field. The quantity goes from 1
    // to 5 in the hot key itself, with no separate step to apply it.
    view->stripeTextFieldValueChanged(*view->stripeTextField(), Decimal::fromSigned(5));
    EXPECT_EQ(hotkey->value, 5);
    view->selectHotKeyRow(0);
    EXPECT_FALSE(view->isStripeVisible());
}

TEST_F(HotkeysViewControllerTest, ACheckBoxClickTogglesAndARowClickRecords) {
    const auto view = page(EPropertySubGroupID::general);
    view->show();
    HotkeyControl* first = row(*view, 6); // ShowHotkeys
    ASSERT_NE(first, nullptr);
    QTest::mouseClick(first->hotkeyCell()->checkButton(), Qt::LeftButton);
    EXPECT_FALSE(first->hotkey()->enabled);
    EXPECT_FALSE(manager->hasKeyDownMonitor());

    // Recording is started through the page's own method on the selected row, not by a simulated
    // mouse click.
    view->hotkeysTableView()->selectRow(6);
    view->startRecordingSelected();
    EXPECT_TRUE(manager->hasKeyDownMonitor());
    picture(*view, "hotkeys-page-recording.png");
    // Recording ends before another group is chosen, so the last picture shows the page at rest.
    first->hotkeyCell()->hotkeyTextField()->stopRecording();
    view->selectGroupRow(3);
    view->hotkeysTableView()->clearSelection();
    picture(*view, "hotkeys-page.png");
}

} // namespace
} // namespace quantelo
