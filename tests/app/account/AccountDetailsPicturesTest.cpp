// Pictures of the account details panel in the light and the dark palette
// with the English string table: the grouped table of a multi-asset account,
// its asset pop-up open, and its settings on the rows tab. Kept as artefacts
// ("account"); the checks read the pictures: group titles and captions are
// texts, not keys, and the captions stand out from their rows.

#include "AccountDetailsTestSupport.h"

#include "account/AccountDetailsTableViewController.h"
#include "controls/inputs/KXPopUpButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "properties/editors/PropertiesViewController.h"
#include "properties/editors/PropertyTabPageMaker.h"
#include "support/PaintedColours.h"
#include "support/TestPaths.h"
#include "tables/cells/TablePropertyEditors.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/DualRowItem.h"
#include "tables/engine/view/QuickTable.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/ThemeNotification.h"
#include "workspace/panel/PropertyTabViewController.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

// Tests for a prefix, as rfind from position 0 can match nowhere else. "panel.accounts.Balance"
// counts as a key, "Balance" does not, and neither does an empty text or a key with some other
// first word.
bool looksLikeKey(const std::string& text) {
    return text.rfind("panel.", 0) == 0 || text.rfind("property.", 0) == 0;
}

// The name needs its suffix, because QImage::save takes the file format from it when none is
// passed.
void saveAccountDetailsPicture(const QImage& picture, const std::string& name) {
    picture.save(QString::fromStdString((test::artefactFolder("account") / name).string()));
}

// Runs every test of the fixture once per palette. The palette is process-wide state, so SetUp
// sets it before a panel is built and TearDown puts the light one back for the tests that follow.
class AccountDetailsPicturesTest : public ::testing::TestWithParam<ColorTheme> {
protected:
    void SetUp() override {
        ColorManager::applyTheme(GetParam());
        // The reader holds its own copy of the theme, so it can still be called when there is no
        // current test parameter. It is installed before the announcement, so a listener that asks
        // for the theme in reply gets the new one.
        installColorThemeReader([theme = GetParam()] { return theme; });
        announceColorThemeChange();
        installTablePropertyEditors();

        auto usd = test::accountDetailsAsset(1, "USD");
        usd->balance = 100000;
        usd->projectedBalance = 100120.5;
        usd->availableFunds = 92450;
        usd->grossPL = 120.5;
        usd->netPL = 118;
        usd->dailyPnL = 120.5;
        usd->todayFee = 2.5;
        usd->positions = 2;
        usd->orders = 1;
        usd->tradesToday = 3;
        usd->tradeAmount = 7;
        usd->initialMarginReq = 7550;
        usd->maintanceMargin = 7550;
        usd->customAccInfoDictionary["TR_NAK"] = CustomAccountItem{"", "25 000", "TR_NAK"};
        auto eur = test::accountDetailsAsset(2, "EUR");
        eur->balance = 5000;
        // Two assets in one account give the asset pop-up its two entries. USD goes in first on
        // purpose: the pop-up test expects EUR at the top.
        auto account = test::AccountDetailsWorld::account(1001, {usd, eur}, AccountType::multiAsset);
        account->stopOutLevel = 25;
        account->warningLevel = 50;
        account->dailyLossLimit = 2000;
        account->maxPositions = 20;
        // Zero is a value with a meaning here: the row shows the text for unlimited capital,
        // whereas zero positions would drop that row from its group.
        account->maxOrderCapital = 0;
        account->tradingStatus = AccountTradingStatus::active;
        world.store(account);
        world.store(test::AccountDetailsWorld::account(1002, {test::accountDetailsAsset(2, "EUR")}));
    }
    void TearDown() override {
        ColorManager::applyTheme(ColorTheme::light);
        installColorThemeReader([] { return ColorTheme::light; });
        announceColorThemeChange();
    }
    // Becomes part of the picture's file name, so the dark run does not overwrite the pictures of
    // the light one.
    std::string themeName() const { return GetParam() == ColorTheme::dark ? "dark" : "light"; }

    // Builds the panel for account 1001 and brings it to a state fit for a picture. The account is
    // chosen before the view loads, and the queue is drained before the columns are laid out,
    // because the adapter fills in its values by a posted update. The caller owns the panel.
    std::unique_ptr<AccountDetailsTableViewController> openPanel() {
        auto panel = std::make_unique<AccountDetailsTableViewController>(world.context);
        panel->isNewController = true;
        panel->selectedAccountID = 1001;
        panel->loadViewIfNeeded();
        panel->resize(380, 720);
        panel->show();
        world.drain();
        panel->quickTable()->layoutColumns();
        QCoreApplication::processEvents();
        return panel;
    }

    // Outlives the panel, which is a local of the test body and works on this world's context.
    test::AccountDetailsWorld world;
};

TEST_P(AccountDetailsPicturesTest, ThePanelShowsItsGroupsOfCaptionsAndValues) {
    const auto panel = openPanel();
    const QImage picture = panel->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    // Saved ahead of the checks, so a failing one still leaves its picture to look at.
    saveAccountDetailsPicture(picture, "account-details-panel-" + themeName() + ".png");

    const QuickTable& table = *panel->quickTable();
    ASSERT_GE(table.tableGroups().size(), 5u);
    for (const TableGroup& group : table.tableGroups()) {
        EXPECT_FALSE(looksLikeKey(group.name.toStdString())) << group.name.toStdString();
    }
    for (const auto& group : table.tableGroups()) {
        for (const auto& row : group.objects) {
            // Both assertions in this loop end the test before a null row or a missing caption is
            // dereferenced.
            const auto* item = dynamic_cast<const DualRowItem*>(row.get());
            ASSERT_TRUE(item);
            const auto caption = item->name()->stringValue();
            ASSERT_TRUE(caption);
            EXPECT_FALSE(looksLikeKey(*caption)) << *caption;
        }
    }
    // The first row under the first group header: its caption reads on its row.
    const QImage rows = panel->quickTable()->grab().toImage();
    const QRectF area = table.rowsRect();
    const double height = table.rowHeight();
    // The group header takes one row height, so the first row starts below it. The 2 pixels
    // skipped at the top and at the bottom keep the row's edges out: with top 24 and height 20 the
    // row covers 44 to 63 and the sample 46 to 61.
    const QRect firstRow(0, static_cast<int>(area.top() + height) + 2, rows.width() / 2,
                         static_cast<int>(height) - 4);
    EXPECT_GE(test::paintedColours(rows, firstRow).ratio(), 3.0);
}

TEST_P(AccountDetailsPicturesTest, TheAssetPopUpListsTheAccountsAssets) {
    const auto panel = openPanel();
    ASSERT_TRUE(panel->popupShown());
    panel->popupButton()->showPopup();
    QCoreApplication::processEvents();
    // The list of an open combo box lives in a window of its own, so a grab of the panel does not
    // contain it. It is grabbed apart and painted over the panel's picture below.
    QWidget* list = panel->popupButton()->view()->window();
    ASSERT_TRUE(list);
    QImage picture(panel->size().expandedTo(QSize(380, 720)), QImage::Format_ARGB32);
    picture = panel->grab().toImage();
    const QImage open = list->grab().toImage();
    ASSERT_FALSE(open.isNull());
    // The panel with the open list over its toolbar.
    QImage composed = picture.copy();
    {
        QPainter painter(&composed);
        const QPoint at = panel->mapFromGlobal(list->mapToGlobal(QPoint(0, 0)));
        // Where the list's left edge falls outside the panel's picture, it is drawn at a fixed
        // place instead, so that it stays visible: in a picture 380 wide, an x of -50 or 400 gives
        // (160, 30).
        painter.drawImage(at.x() < 0 || at.x() > composed.width() ? QPoint(160, 30) : at, open);
    }
    saveAccountDetailsPicture(composed, "account-details-asset-popup-" + themeName() + ".png");
    EXPECT_EQ(panel->popupButton()->count(), 2);
    EXPECT_EQ(panel->popupButton()->itemText(0), "EUR");
    EXPECT_EQ(panel->popupButton()->itemText(1), "USD");
    panel->popupButton()->hidePopup();
}

TEST_P(AccountDetailsPicturesTest, TheSettingsHideAndColourSingleRows) {
    installPropertyTabPageMaker(makeWorkspacePropertyTabPage);
    const auto panel = openPanel();
    PropertiesViewController* dialog = panel->showSettingsAction(nullptr);
    ASSERT_TRUE(dialog);
    dialog->resize(560, 640);
    dialog->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(dialog->selectTab(EPropertyGroupID::row));
    // Handling one event can post others, such as a new layout after a page is filled, so a single
    // pass may leave the tab half laid out.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // A check box per row shown, with its two colour pairs.
    ASSERT_EQ(dialog->tabDictionary().count(EPropertyGroupID::row), 1u);
    EXPECT_GE(dialog->tabDictionary().at(EPropertyGroupID::row).size(), 30u);
    const QImage picture = dialog->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    saveAccountDetailsPicture(picture, "account-details-settings-" + themeName() + ".png");
    // The test deletes the dialog itself, while the panel that opened it still lives, and
    // withdraws the page maker after that.
    delete dialog;
    installPropertyTabPageMaker({});
}

INSTANTIATE_TEST_SUITE_P(Themes, AccountDetailsPicturesTest,
                         ::testing::Values(ColorTheme::light, ColorTheme::dark),
                         [](const ::testing::TestParamInfo<ColorTheme>& info) {
                             // Ends the test's name, where GoogleTest accepts letters, digits and
                             // underscores.
                             return info.param == ColorTheme::dark ? "Dark" : "Light";
                         });

} // namespace
} // namespace quantelo
