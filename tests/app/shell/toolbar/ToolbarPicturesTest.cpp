// Pictures of the main toolbar in the light and the dark palette with the
// English string table: the strip with its values, counts and indicator, the
// account panel open under it, and the account menu. Kept as artefacts
// ("toolbar"); the checks read them: the strip is drawn in the palette's
// toolbar colour and no text shows a key.

#include "shell/toolbar/PingConnectionView.h"
#include "shell/toolbar/ToolBarViewController.h"
#include "shell/toolbar/ToolbarPanel.h"
#include "shell/toolbar/ToolbarWidgetControl.h"

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "controls/buttons/ToolbarButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "settings/Settings.h"
#include "support/ManualMainQueue.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "trading/AlortModel.h"
#include "workspace/PanelContext.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>

#include <gtest/gtest.h>

#include <filesystem>

namespace quantelo {
namespace {

// A label that begins with one of these prefixes still shows its key: "toolbar.menu.reports"
// counts, "Reports" does not. An empty text is no key, so the strip's labels are checked for
// emptiness as well.
bool looksLikeKey(const QString& text) {
    return text.startsWith(QLatin1String("panel.")) || text.startsWith(QLatin1String("toolbar."));
}

class ToolbarPicturesTest : public ::testing::TestWithParam<ColorTheme> {
protected:
    void SetUp() override {
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        // The palette, its reader and the announcement are in place before the test builds a
        // toolbar, so the widgets start in the theme that the pixel check expects. The reader
        // holds its own copy of the parameter and does not depend on the fixture's lifetime.
        ColorManager::applyTheme(GetParam());
        installColorThemeReader([theme = GetParam()] { return theme; });
        announceColorThemeChange();
        context.lookups = SessionLookups::over(cache);
        context.settings = Settings::makeForTesting();
        workspaces->workspaces = {std::make_shared<Workspace>()};
        context.workspaces = workspaces;
        context.connection.status = [] { return SessionStatus::ready; };

        auto usd = std::make_shared<AssetAccount>();
        usd->assetID = 1;
        usd->assetType = std::make_shared<AssetType>("USD");
        usd->balance = 100000;
        usd->grossPL = -20.25;
        usd->availableFunds = 92450;
        // The copy takes over the USD amounts and, for a moment, the same asset type pointer. EUR
        // therefore gets a new type object; a change through the shared pointer would reach USD
        // too.
        auto eur = std::make_shared<AssetAccount>(*usd);
        eur->assetID = 2;
        eur->assetType = std::make_shared<AssetType>("EUR");
        for (const auto& asset : {usd, eur}) {
            cache->assetTypeByNameDictionary.setValue(asset->assetType, asset->assetType->name);
        }
        auto account = std::make_shared<Account>();
        account->accountID = 1001;
        account->name = "DEMO-1001";
        account->accountType = AccountType::multiAsset;
        account->accountVisibilityFlag = Account::kOwnAccountFlag;
        account->assetAccounts = {{1, usd}, {2, eur}};
        account->currentAsset = usd;
        account->rules.allowAlorts = true;
        account->rules.allowNotifications = true;
        account->rules.allowReports = true;
        account->rules.allowChangePassword = true;
        account->rules.allowWithdrawal = true;
        cache->accountsDictionary.setValue(account, account->accountID);
        // This copy is shallow: both accounts point to the same two asset objects and differ only
        // in ID and name. The panel hides its account selector for a single account, so the second
        // one brings it into the picture.
        auto second = std::make_shared<Account>(*account);
        second->accountID = 1002;
        second->name = "DEMO-1002";
        cache->accountsDictionary.setValue(second, second->accountID);
        cache->setMainUsersAccount(account);
        // One alert with its default status and three unread IDs give the counts 1 and 3 that the
        // test expects on the buttons.
        auto alort = std::make_shared<AlortModel>();
        alort->alortID = 1;
        cache->alortsDictionary.set({{1, alort}});
        cache->unreadNotificationIDs.set({1, 2, 3});
    }
    void TearDown() override {
        // Queued work runs now, while the cache and the context still exist and before the palette
        // changes back.
        mainQueue.queue().drain();
        // The theme outlives the fixture, so a dark run has to restore light for the tests after
        // it.
        ColorManager::applyTheme(ColorTheme::light);
        installColorThemeReader([] { return ColorTheme::light; });
        announceColorThemeChange();
    }
    std::string themeName() const { return GetParam() == ColorTheme::dark ? "dark" : "light"; }
    // The theme goes into the file name so that the two runs keep separate pictures: "toolbar"
    // becomes "toolbar-light.png" or "toolbar-dark.png".
    void save(const QImage& picture, const std::string& name) const {
        picture.save(QString::fromStdString(
            (test::artefactFolder("toolbar") / (name + "-" + themeName() + ".png")).string()));
    }

    test::ScopedManualMainQueue mainQueue;
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<WorkspaceManager> workspaces = std::make_shared<WorkspaceManager>();
    PanelContext context;
};

TEST_P(ToolbarPicturesTest, TheStripItsPanelAndItsMenu) {
    QMainWindow host;
    ToolBarViewController::Services services;
    services.lastPingTime = [] { return 42.6; };
    services.widget.showCloseAccountDialog = [](std::shared_ptr<const CloseAccountResponse>) {};
    // The host owns the toolbar through Qt's parent link. The panel and the menu below are
    // declared later, so they are destroyed before the host and the widget they use.
    auto* toolbar = new ToolBarViewController(context, services, &host);
    host.setCentralWidget(toolbar);
    host.resize(1200, 52);
    host.show();
    mainQueue.queue().drain();
    toolbar->updateProfits(true);
    QCoreApplication::processEvents();

    const QImage strip = toolbar->grab().toImage();
    ASSERT_FALSE(strip.isNull());
    save(strip, "toolbar");
    // The pixel lies just inside the top left corner, on the bare background. rgb() leaves
    // transparency out of the comparison.
    EXPECT_EQ(strip.pixelColor(1, 1).rgb(), Colors::shared().color(ColorEntry::toolBarBackgroundColor).rgb());
    ToolbarWidgetControl& widget = *toolbar->widget;
    for (const QLabel* label :
         {widget.leftHeader.data(), widget.leftContent.data(), widget.rightHeader.data(),
          widget.rightContent.data(), toolbar->pingView->pingStatus.data()}) {
        EXPECT_FALSE(label->text().isEmpty());
        EXPECT_FALSE(looksLikeKey(label->text())) << label->text().toStdString();
    }
    EXPECT_EQ(toolbar->pingView->pingStatus->text(), "43 ms");
    EXPECT_EQ(widget.alortButton->counter, 1);
    EXPECT_EQ(widget.notificationsButton->counter, 3);

    ToolbarPanel panel(widget);
    panel.resize(300, 350);
    panel.showPanel();
    mainQueue.queue().drain();
    panel.reloadTable();
    QCoreApplication::processEvents();
    save(panel.grab().toImage(), "toolbar-panel");
    for (const TableGroup& group : panel.groups()) {
        EXPECT_FALSE(looksLikeKey(group.name)) << group.name.toStdString();
    }

    std::unique_ptr<QMenu> menu = widget.makeAccountMenu();
    // With an empty menu the loop below would pass without checking anything, so the test stops
    // here.
    ASSERT_FALSE(menu->isEmpty());
    // popup() returns at once, where exec() would block until a choice is made. The events
    // processed next let the menu appear before it is grabbed.
    menu->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    save(menu->grab().toImage(), "toolbar-account-menu");
    for (QAction* item : menu->actions()) {
        EXPECT_FALSE(looksLikeKey(item->text())) << item->text().toStdString();
    }
    menu->close();
    panel.close();
}

// The whole test runs twice: instance 0 is light, instance 1 is dark.
INSTANTIATE_TEST_SUITE_P(Themes, ToolbarPicturesTest, ::testing::Values(ColorTheme::light, ColorTheme::dark));

} // namespace
} // namespace quantelo
