// Pictures of the assets panel (with its totals), the withdrawal window with
// and without fees and the close-account dialogs, in the light and the dark
// palette with the English string table. Kept as artefacts ("account"); the
// checks read what is shown: texts, not keys, and rows that read on their
// background.

#include "AssetsTestSupport.h"

#include "account/AlertManager.h"
#include "account/AssetPanelRowItem.h"
#include "account/AssetsPanelViewController.h"
#include "account/WithdrawalViewController.h"
#include "accounts/CloseAccountResponse.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/QLButton.h"
#include "properties/kinds/DecimalNumberDynProperty.h"
#include "properties/kinds/StringDynProperty.h"
#include "support/PaintedColours.h"
#include "support/TestPaths.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/ThemeNotification.h"
#include "trading/CommissionPlan.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QCoreApplication>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

// True for text that starts with one of the string table's prefixes, as a key shown in place of
// its translation does. rfind with position 0 looks at the start alone: "panel.assets.x" matches,
// "the panel.x" does not.
bool isKey(const std::string& text) {
    return text.rfind("panel.", 0) == 0 || text.rfind("confirmation.", 0) == 0 ||
           text.rfind("common.", 0) == 0 || text.rfind("withdrawal.", 0) == 0;
}

// The suffix of the name decides the image format. A picture with the same name is written over,
// so callers put the theme into it.
void saveAssetsPicture(const QImage& picture, const std::string& name) {
    picture.save(QString::fromStdString((test::artefactFolder("account") / name).string()));
}

// Handling one event can post others, such as a repaint after a layout, so several passes are made
// before a picture is taken.
void settle() {
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

class AssetsPicturesTest : public ::testing::TestWithParam<ColorTheme> {
protected:
    // The theme is put in force before a test builds its widgets, so that they are painted in the
    // right palette from the start.
    void SetUp() override {
        ColorManager::applyTheme(GetParam());
        // The theme is copied into the reader, which stays installed until TearDown replaces it.
        installColorThemeReader([theme = GetParam()] { return theme; });
        announceColorThemeChange();
        world.rates[{"USD", "EUR"}] = 0.92;
        account = world.account(1001, "EUR");
        account->rules.allowTrading = true;
        account->rules.allowWithdrawal = true;
        // The withdrawal test files its fees under this plan number, 4.
        account->commissionPlanID = 4;
        // The asset is copied, changed and then set in both places, so that the account's table
        // and its current asset agree on the 2450.75 that can be withdrawn.
        auto asset = std::make_shared<AssetAccount>(*account->currentAsset);
        asset->withdrawalAvaiable = 2450.75;
        account->assetAccounts[asset->assetID] = asset;
        account->currentAsset = asset;
        world.symbol(1, "NASDAQ", "USD", 187.35, 0);
        world.symbol(2, "XETRA", "EUR", 171.2, 0);
        auto acme = world.assetType("ACME", SymbolID(1, 1), 60);
        // ACME is given its trade symbols, while EURO and GOLD have no such list and leave the
        // platform to be asked.
        acme->tradeSymbolsID = std::vector<SymbolID>{SymbolID(1, 1), SymbolID(1, 2)};
        world.symbol(3, "SIM", "USD", 1.0842, 0);
        world.assetType("EURO", SymbolID(1, 3), 100);
        world.assetType("GOLD");
        world.balance(account, "ACME", 120, -20);
        world.balance(account, "EURO", 2000, 500);
        world.balance(account, "GOLD", 10, 0);
        world.context.workspaces->workspaces.front()->toolbarPreferences.widgetAccountID = 1001;
    }
    // The palette and the reader outlive the test, so light is put back and announced; otherwise
    // the dark run would carry over into whatever runs next.
    void TearDown() override {
        ColorManager::applyTheme(ColorTheme::light);
        installColorThemeReader([] { return ColorTheme::light; });
        announceColorThemeChange();
    }
    std::string themeName() const { return GetParam() == ColorTheme::dark ? "dark" : "light"; }

    test::AssetsWorld world;
    std::shared_ptr<Account> account;
};

TEST_P(AssetsPicturesTest, ThePanelShowsTheBalancesWithTheirTotals) {
    AssetsPanelViewController panel(world.context);
    panel.loadViewIfNeeded();
    panel.resize(1280, 200);
    panel.show();
    world.drain();
    panel.setShowTotals(true);
    // The platform's answers: where the assets trade.
    for (std::size_t sent = 0; sent < world.sent.size(); ++sent) {
        // An empty answer is enough to end the wait; isLoading is checked below and turns false
        // only when the requests are answered.
        world.answer(sent, {});
    }
    world.drain();
    // The table is refreshed by hand, so that the picture has the rows, totals and column widths
    // of the finished load.
    panel.quickTable()->reloadData(true, true, true);
    panel.quickTable()->layoutColumns();
    settle();
    const QImage picture = panel.grab().toImage();
    ASSERT_FALSE(picture.isNull());
    saveAssetsPicture(picture, "assets-panel-" + themeName() + ".png");

    EXPECT_EQ(panel.adapter()->arrayRowItems.size(), 3u);
    EXPECT_FALSE(panel.adapter()->isLoading);
    // The totals row sums the start-of-day quantities.
    const auto* total = dynamic_cast<const AssetPanelRowItem*>(panel.adapter()->totalRowItem.get());
    ASSERT_NE(total, nullptr);
    // 120 + 2000 + 10 = 2130; today's changes of -20 and +500 are not part of it.
    EXPECT_EQ(total->startDayQty->realValue(), 2130);
    EXPECT_TRUE(panel.quickTable()->showTotal());
    EXPECT_GE(panel.quickTable()->height(), 100);
    for (const auto& column : panel.adapter()->columnsDictionary.orderedColumns()) {
        EXPECT_FALSE(isKey(column->title)) << column->title;
    }
    const QuickTable& table = *panel.quickTable();
    const QImage rows = panel.quickTable()->grab().toImage();
    const QRectF area = table.rowsRect();
    // The sample covers the left third of the first row. It starts 2 pixels below the row's top
    // and is 4 pixels shorter than the row, which keeps the neighbouring lines out of the measured
    // colours.
    const QRect firstRow(0, static_cast<int>(area.top()) + 2, rows.width() / 3,
                         static_cast<int>(table.rowHeight()) - 4);
    // Text that blends into its background would bring the ratio close to 1.
    EXPECT_GE(test::paintedColours(rows, firstRow).ratio(), 3.0);
}

TEST_P(AssetsPicturesTest, TheWithdrawalWindowWithAndWithoutFees) {
    for (const bool fees : {false, true}) {
        SCOPED_TRACE(fees);
        std::unordered_map<std::int64_t, std::shared_ptr<const CommissionPlan>> plans;
        if (fees) {
            auto plan = std::make_shared<CommissionPlan>();
            plan->comissionTypeForWithdrawal = TransferCommissionType::fixedAndPercentage;
            plan->withdrawalCommissionFixedFee = 2;
            plan->withdrawalCommissionPercentage = 0.5;
            plans[4] = plan;
        }
        // The plans are replaced before the window is made. In the first pass the map is empty, so
        // the account's plan number finds nothing and the fee line stays hidden.
        world.cache->commissionPlanDictionary.set(plans);
        WithdrawalViewController panel(world.context);
        panel.loadViewIfNeeded();
        panel.resize(420, fees ? 300 : 240);
        panel.show();
        // As typed: the editor reports the amount.
        panel.amountDP->setValue(Decimal(250));
        settle();
        const QImage picture = panel.grab().toImage();
        ASSERT_FALSE(picture.isNull());
        saveAssetsPicture(picture,
                          std::string("withdrawal-") + (fees ? "fees-" : "no-fees-") + themeName() + ".png");
        EXPECT_EQ(panel.feeDP->hidden(), !fees);
        // 250 is below the 2450.75 available, and the account allows withdrawals.
        EXPECT_TRUE(panel.withdrawBtn->isEnabled());
        EXPECT_FALSE(isKey(panel.withdrawBtn->text().toStdString()));
        if (fees) {
            // The fixed 2 plus 0.5 percent of 250, which is 1.25, makes 3.25, shown in the
            // account's currency.
            EXPECT_EQ(panel.feeDP->value(), "3.25 EUR");
        }
    }
}

TEST_P(AssetsPicturesTest, TheCloseAccountDialogs) {
    AlertManager alerts;
    struct Case {
        const char* name;
        std::optional<CloseAccountStatus> status;
    };
    // A case without a status passes a null response, which gives the dialog for making the
    // request; the other two carry a request that is pending or approved.
    for (const Case& c : {Case{"request", std::nullopt}, Case{"pending", CloseAccountStatus::new_},
                          Case{"accepted", CloseAccountStatus::approved}}) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<CloseAccountResponse> response;
        if (c.status) {
            response = std::make_shared<CloseAccountResponse>();
            response->status = *c.status;
            response->closeAccountRequestID = 41;
        }
        alerts.showCloseAccountDialog(response, false);
        // The manager keeps the dialog it showed last, so the pointer is read again after each
        // call.
        Alert* dialog = alerts.lastCloseAccoutAlert.data();
        ASSERT_NE(dialog, nullptr);
        settle();
        const QImage picture = dialog->grab().toImage();
        ASSERT_FALSE(picture.isNull());
        saveAssetsPicture(picture, std::string("close-account-") + c.name + "-" + themeName() + ".png");
        EXPECT_FALSE(isKey(dialog->label->toPlainText().toStdString()));
        EXPECT_FALSE(isKey(dialog->yesButton->text().toStdString()));
        EXPECT_FALSE(dialog->iconImage().isNull());
    }
    // The dialog of the last case is still open at this point and is closed with result 0.
    alerts.lastCloseAccoutAlert->done(0);
}

// The names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores and wants each one to be unique.
INSTANTIATE_TEST_SUITE_P(Themes, AssetsPicturesTest, ::testing::Values(ColorTheme::light, ColorTheme::dark),
                         [](const ::testing::TestParamInfo<ColorTheme>& info) {
                             return info.param == ColorTheme::dark ? "Dark" : "Light";
                         });

} // namespace
} // namespace quantelo
