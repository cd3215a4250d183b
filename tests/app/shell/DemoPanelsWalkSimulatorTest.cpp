// Over the demo platform, logged on as the demo user: every registered panel
// kind is reachable from the main menu, the "+ Add a panel" picker or the
// toolbar's menus, and each opens from there.

#include "ShellTestSupport.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include "account/AccountPropertyEditors.h"
#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "info/aggressor/AggressorBalanceViewController.h"
#include "info/branding/BrandingToolController.h"
#include "info/scanners/GainersLosersListViewController.h"
#include "lookup/LookupPropertyEditors.h"
#include "messages/news/RssItem.h"
#include "messages/news/RssPropertyItem.h"
#include "messages/news/RssRowItem.h"
#include "messages/news/RssTableAdapter.h"
#include "messages/news/RssTableViewController.h"
#include "platform/AppFolders.h"
#include "platform/QtMainQueue.h"
#include "reports/ReportViewController.h"
#include "services/ExternalLinkBox.h"
#include "session/Session.h"
#include "session/connection/SessionStatus.h"
#include "shell/ApplicationRoot.h"
#include "shell/PanelKinds.h"
#include "shell/menu/MainMenuManager.h"
#include "shell/toolbar/ToolbarWidgetControl.h"
#include "trading/TradingPropertyEditors.h"
#include "workspace/containers/CollectionViewController.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/main/RootViewController.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace quantelo {
namespace {

class DemoPanelsWalkSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::shellApplication();
        installTradingPropertyEditors();
        installAccountPropertyEditors();
        installLookupPropertyEditors();
        mainQueue_ = std::make_unique<ScopedQtMainQueue>();
        SimulatorFixture::SetUp();
        std::filesystem::create_directories(dataFolder());
        startSimulator(test::scenario("demo.json"));
        // The feed list the demo is started with: the simulator's feed.
        ASSERT_FALSE(sim_->newsFeedAddress().empty());
        ASSERT_TRUE(
            saveRssPropertiesFile({RssPropertyItem(true, "Demo news (local)", sim_->newsFeedAddress())}));
        // The root composes the session's stores (the broker's tools among them).
        root_ = std::make_unique<ApplicationRoot>(test::session());
        root_->workspaces()->workspaces = {std::make_shared<Workspace>()};
        registerPanelKinds(root_->registry());
        ASSERT_NO_FATAL_FAILURE(logOn("demo", "demo-panels-walk-test"));
    }

    void TearDown() override {
        SimulatorFixture::TearDown();
        drain();
        root_.reset();
        mainQueue_.reset();
    }

    static void drain() {
        for (int pass = 0; pass < 5; ++pass) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // Triggers every shown, enabled item of the menu and of its submenus.
    static void triggerAll(QMenu& menu) {
        for (QAction* item : menu.actions()) {
            if (item->isSeparator() || !item->isVisible() || !item->isEnabled()) {
                continue;
            }
            if (QMenu* sub = item->menu()) {
                triggerAll(*sub);
            } else {
                item->trigger();
            }
        }
    }

    test::ShellSandbox sandbox_;
    std::unique_ptr<ScopedQtMainQueue> mainQueue_;
    std::unique_ptr<ApplicationRoot> root_;
};

TEST_F(DemoPanelsWalkSimulatorTest, EveryRegisteredKindOpensFromAMenuThePickerOrTheToolbar) {
    const std::shared_ptr<DataCache> cache = test::session().dataCache();
    ASSERT_TRUE(waitFor([&] {
        drain();
        return cache->mainUsersAccount() != nullptr;
    }));
    std::set<std::string> reached;
    const auto reach = [&reached](const std::string& className) { reached.insert(className); };

    // The main menu, as the demo user's rules and the broker's tools fill it.
    MainMenuManager::Hooks hooks;
    hooks.openPanel = reach;
    hooks.showAlorts = [] {};
    hooks.openUrl = [](const QUrl&) {};
    hooks.mainAccount = [cache]() -> std::shared_ptr<const Account> { return cache->mainUsersAccount(); };
    hooks.linkTools = [] {
        std::vector<std::shared_ptr<const LinkTool>> tools;
        const std::shared_ptr<ExternalLinkBox> box = test::session().externalLinkBox();
        if (!box) {
            return tools;
        }
        for (const auto& tool : box->linkTokenLangTools()) {
            tools.push_back(tool);
        }
        for (const auto& tool : box->linkNoneTools()) {
            tools.push_back(tool);
        }
        return tools;
    };
    hooks.openInternalTool = [&reach](const std::string&, const QUrl&) {
        reach(BrandingToolController::registryName);
    };
    // The broker's tools come with the transfer.
    const auto linkTools = hooks.linkTools;
    EXPECT_TRUE(waitFor(
        [&] {
            drain();
            return !linkTools().empty();
        },
        std::chrono::seconds(10)))
        << "the demo's link tools: box " << (test::session().externalLinkBox() != nullptr) << ", cache "
        << cache->linkTools.get().size();
    MainMenuManager menu(&root_->registry(), std::move(hooks));
    QMenuBar bar;
    menu.fill(bar);
    menu.loginCompleted(SessionStatus::ready);
    for (QMenu* shown : menu.menus()) {
        triggerAll(*shown);
    }

    // The "+" picker of an empty workspace.
    OpenPanels openPanels;
    openPanels.registry = &root_->registry();
    {
        RootViewController view(openPanels);
        view.addNewPanel(view.addNewPanelButton);
        ASSERT_TRUE(view.popover);
        for (const std::string& kind : view.popover->classNames()) {
            reach(kind);
        }
    }

    // The toolbar's account menu and its notifications button.
    ToolbarWidgetControl::Services services;
    services.openPanel = reach;
    services.hasPanelKind = [this](const std::string& name) {
        return root_->registry().factory(name) != nullptr;
    };
    services.showCloseAccountDialog = [](std::shared_ptr<const CloseAccountResponse>) {};
    ToolbarWidgetControl toolbar(root_->panelContext(), std::move(services));
    const std::unique_ptr<QMenu> accountMenu = toolbar.makeAccountMenu();
    triggerAll(*accountMenu);
    if (cache->mainUsersAccount()->rules.allowNotifications) {
        toolbar.showNotifications();
    }
    // The message log opens by its typed sequence only.
    reach("FullLoggingTableViewController");

    std::vector<std::string> unreached;
    for (const std::string_view name : PanelRegistry::panelNames()) {
        if (root_->registry().factory(name) != nullptr && !reached.count(std::string(name))) {
            unreached.emplace_back(name);
        }
    }
    EXPECT_TRUE(unreached.empty()) << "reached by no menu: " << testing::PrintToString(unreached);

    // Each kind reached opens.
    for (const std::string& kind : reached) {
        SCOPED_TRACE(kind);
        if (root_->registry().factory(kind) == nullptr) {
            continue;
        }
        // As the menus open them: from the template, or a dialog without one.
        std::unique_ptr<BaseViewController> panel = makePanelController(root_->registry(), kind);
        if (!panel) {
            panel = makeModalController(root_->registry(), kind);
        }
        ASSERT_NE(panel, nullptr) << "reached but not made";
        panel->resize(800, 500);
        panel->loadViewIfNeeded();
        drain();
    }
}

// The panels fed by the platform show its data a few seconds after they open
// from their templates, as the menus open them.
TEST_F(DemoPanelsWalkSimulatorTest, TheFedPanelsShowDataSoonAfterOpening) {
    using namespace std::chrono_literals;
    ASSERT_TRUE(waitFor([&] {
        drain();
        return test::session().dataCache()->mainUsersAccount() != nullptr;
    }));
    const auto opened = [this](const char* kind) {
        std::unique_ptr<BaseViewController> panel = makePanelController(root_->registry(), kind);
        if (panel) {
            panel->resize(800, 500);
            panel->loadViewIfNeeded();
            panel->viewWillAppear();
        }
        return panel;
    };

    {
        SCOPED_TRACE("gainers and losers");
        const std::unique_ptr<BaseViewController> made =
            opened(GainersLosersListViewController::kRegistryName);
        auto* panel = dynamic_cast<GainersLosersListViewController*>(made.get());
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(waitFor(
            [&] {
                drain();
                return !panel->shownInfos(GainersLosersSide::gainers).empty() &&
                       !panel->shownInfos(GainersLosersSide::losers).empty();
            },
            8s))
            << panel->shownInfos(GainersLosersSide::gainers).size() << " gainers, "
            << panel->shownInfos(GainersLosersSide::losers).size() << " losers";
    }
    {
        // A new panel checks no broker: its table lists the brokers that traded.
        SCOPED_TRACE("aggressor balance");
        const std::unique_ptr<BaseViewController> made =
            opened(AggressorBalanceViewController::kRegistryName);
        auto* panel = dynamic_cast<AggressorBalanceViewController*>(made.get());
        ASSERT_NE(panel, nullptr);
        const auto brokers = [panel] {
            RecursiveMutexLock lock(panel->calculation()->lockObject);
            return panel->calculation()->aggressorObjects.size();
        };
        EXPECT_TRUE(waitFor(
            [&] {
                drain();
                return brokers() > 0;
            },
            8s))
            << "the period's trades of "
            << (panel->currentSymbol ? "the selected instrument" : "no instrument");
    }
    {
        // The demo's feed list names the simulator's news feed.
        SCOPED_TRACE("news");
        const std::unique_ptr<BaseViewController> made = opened(RssTableViewController::kRegistryName);
        auto* panel = dynamic_cast<RssTableViewController*>(made.get());
        ASSERT_NE(panel, nullptr);
        // Its first show loads the feed list.
        panel->show();
        const auto shown = [panel] { return panel->adapter()->filteredArrayRowItems; };
        EXPECT_TRUE(waitFor(
            [&] {
                drain();
                return shown().size() >= 6;
            },
            8s))
            << shown().size() << " news rows";
        std::set<std::string> subjects;
        for (const RowItemPtr& row : shown()) {
            if (const RssItem* item = RssRowItem::itemOf(*row)) {
                subjects.insert(item->subject);
                EXPECT_EQ(item->source, "Quantelo demo news");
            }
        }
        EXPECT_TRUE(subjects.count("Euro firms as inflation data beat forecasts"))
            << testing::PrintToString(subjects);
    }
    {
        SCOPED_TRACE("reports");
        const std::unique_ptr<BaseViewController> made = opened(ReportViewController::kRegistryName);
        auto* panel = dynamic_cast<ReportViewController*>(made.get());
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->availableReports.empty());
        EXPECT_FALSE(panel->dynProperties.empty()) << "the report's kind, accounts and period";
    }
    drain();
}

} // namespace
} // namespace quantelo
