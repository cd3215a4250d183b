// End to end: after a real logon to the simulated platform under panel rules
// (the user's account allows two charts and the reports, the second account
// no chart), a saved workspace of three charts and a report comes back as two
// charts, a chart placeholder and the report; saved at quit and restored
// after the next logon, it comes back the same and the placeholder's chart
// keeps its bytes.
//
// The chart and report packages are not built here: the test registers
// panels of the two class names that store what they were read from.

#include "../KindPanels.h"
#include "../WorkspaceTestSupport.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"
#include "workspace/containers/CollectionTabsView.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/containers/SplitViewController.h"
#include "workspace/containers/TabContainerStore.h"
#include "workspace/containers/TabItem.h"
#include "workspace/containers/TabViewController.h"
#include "workspace/panel/LockPanelViewController.h"
#include "workspace/records/WindowObject.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QApplication>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// As written by an earlier version: spacing and key order of its own, which
// a placeholder must keep.
constexpr const char* kThirdChartBytes =
    "{ \"panel\" : \"ChartPanelViewController\",\n  \"n\": 3, \"studies\": [\"EMA 20\", \"RSI 14\"] }";

class WorkspaceLimitsSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        SimulatorFixture::SetUp();
        auto context = std::make_shared<PanelContext>();
        context->workspaces = workspaces_;
        folders_.registry.setContext(context);
        folders_.registry.registerPanel(
            "ChartPanelViewController",
            {nullptr,
             [](const PanelContext&, const nlohmann::json& state) -> std::unique_ptr<BaseViewController> {
                 return std::make_unique<test::ChartPanelViewController>(state);
             },
             nullptr, nullptr});
        folders_.registry.registerPanel(
            "ReportViewController",
            {nullptr,
             [](const PanelContext&, const nlohmann::json& state) -> std::unique_ptr<BaseViewController> {
                 return std::make_unique<test::ReportViewController>(state);
             },
             nullptr, nullptr});
    }

    void TearDown() override {
        root_.reset();
        SimulatorFixture::TearDown();
    }

    // The user's account once the platform's rules reached it.
    std::shared_ptr<const Account> mainAccountWithRules() {
        std::shared_ptr<const Account> main;
        const bool arrived = waitFor([&] {
            const std::shared_ptr<DataCache> cache = test::session().dataCache();
            main = cache ? cache->mainUsersAccount() : nullptr;
            return main && !main->rules.chartPanelCount.empty();
        });
        return arrived ? main : nullptr;
    }

    // The saved workspace: one pane of three charts and a report, their files
    // beside the layout.
    void writeSavedWorkspace() {
        auto pane = std::make_shared<WindowObject>();
        const std::vector<std::pair<std::string, std::string>> tabs{
            {"ChartPanelViewController", R"({"panel": "ChartPanelViewController", "n": 1})"},
            {"ChartPanelViewController", R"({"panel": "ChartPanelViewController", "n": 2})"},
            {"ChartPanelViewController", kThirdChartBytes},
            {"ReportViewController", R"({"panel": "ReportViewController", "n": 4})"},
        };
        std::int64_t id = 0;
        for (const auto& [className, bytes] : tabs) {
            auto record = std::make_shared<WindowObject>();
            record->contentClassName = className;
            record->id = ++id;
            record->isActiveTab = id == 1;
            test::writeTextFile(folders_.workspace() / (record->panelFileName() + ".json"), bytes);
            pane->tabs.push_back(record);
        }
        auto workspace = std::make_shared<Workspace>();
        workspace->title = "limits";
        workspace->mainWindow = pane;
        WorkspaceManager manager;
        manager.workspaces = {workspace};
        test::writeTextFile(folders_.workspace() / "WorkspaceManager.json", nlohmann::json(manager).dump(2));
    }

    // Rebuilds the main window's panes from the workspace folder under the
    // main account's rules, as the root window does after a logon.
    void restoreMainWindow(const Account& main) {
        root_.reset();
        const WorkspacePtr workspace = workspaces_->restore();
        ASSERT_NE(workspace, nullptr);
        ASSERT_NE(workspace->mainWindow, nullptr);
        root_ = std::make_unique<SplitViewController>();
        open_.registry = &folders_.registry;
        root_->restoreLayout(*workspace->mainWindow, [&](const WindowObject& record) -> QWidget* {
            return makeTabContainer(record, open_,
                                    std::shared_ptr<const Account>(std::shared_ptr<void>(), &main),
                                    WorkspaceManager::folderPath())
                .release();
        });
    }

    // The quit-time save of the main window's panes.
    bool saveMainWindow() {
        return workspaces_->save([&](Workspace& current, const std::string& folder) {
            auto record = std::make_shared<WindowObject>();
            bool written = true;
            root_->storeLayout(*record, [&](WindowObject& pane, QWidget& container) {
                written = storeTabContainer(pane, static_cast<TabViewController&>(container), *workspaces_,
                                            folder) &&
                          written;
            });
            current.mainWindow = record;
            current.opendWindows.clear();
            return written;
        });
    }

    // "Chart,Chart,lock:Chart,Report" and the placeholders' kept bytes, each
    // tab shown first (which builds its panel).
    std::string restoredKinds(std::vector<std::optional<std::string>>& keptBytes) const {
        std::string text;
        for (QWidget* pane : root_->tabControllers()) {
            for (const QPointer<TabItem>& item :
                 static_cast<TabViewController*>(pane)->collectionTabsView()->tabItems) {
                item->select();
                const BaseViewController* panel = item->tabController;
                const auto* lock = dynamic_cast<const LockPanelViewController*>(panel);
                std::string kind = lock ? lock->contentClassName : std::string(panel->holderClassName());
                kind = kind.substr(0, kind.find("ViewController"));
                kind = kind.substr(0, kind.find("Panel"));
                text += (text.empty() ? "" : ",") + std::string(lock ? "lock:" : "") + kind;
                if (lock) {
                    keptBytes.push_back(lock->lockedControllerData);
                }
            }
        }
        return text;
    }

    QApplication& application_ = test::workspaceApplication();
    test::WorkspaceFolders folders_;
    OpenPanels open_;
    // The workspace list the main window restores and saves, which the
    // panels' context hands on as the application's does.
    std::shared_ptr<WorkspaceManager> workspaces_ = std::make_shared<WorkspaceManager>();
    std::unique_ptr<SplitViewController> root_;
};

TEST_F(WorkspaceLimitsSimulatorTest, TheServersRulesLockTheThirdChartAcrossQuitAndLogon) {
    startSimulator(test::scenario("demo-limits.json"));
    logOn("demo", "workspace-limits-test");
    std::shared_ptr<const Account> main = mainAccountWithRules();
    ASSERT_NE(main, nullptr);
    // The user's account decides; the second account, which forbids charts,
    // does not.
    EXPECT_EQ(main->accountID, 1001);
    EXPECT_EQ(main->rules.chartPanelCount, std::vector<std::int64_t>{2});
    EXPECT_TRUE(main->rules.allowChart);
    EXPECT_TRUE(main->rules.allowReports);
    const auto second = test::session().dataCache()->accountsDictionary.valueForKey(1002);
    ASSERT_TRUE(second && *second);
    EXPECT_FALSE((*second)->rules.allowChart);

    writeSavedWorkspace();
    restoreMainWindow(*main);
    std::vector<std::optional<std::string>> kept;
    EXPECT_EQ(restoredKinds(kept), "Chart,Chart,lock:Chart,Report");
    EXPECT_EQ(kept, std::vector<std::optional<std::string>>{std::string(kThirdChartBytes)});
    EXPECT_EQ(open_.countOpen("ChartPanelViewController"), 2); // a placeholder never counts

    // Quit: the folder is written anew, the placeholder's chart under its new id.
    ASSERT_TRUE(saveMainWindow());
    const WorkspacePtr saved = WorkspaceManager::load()->currentWorkspace();
    ASSERT_TRUE(saved && saved->mainWindow);
    ASSERT_EQ(saved->mainWindow->tabs.size(), 4U);
    const WindowObject& lockedRecord = *saved->mainWindow->tabs[2];
    EXPECT_EQ(lockedRecord.contentClassName, "ChartPanelViewController");
    EXPECT_NE(lockedRecord.id, 3);
    const auto files = test::folderContents(folders_.workspace());
    ASSERT_TRUE(files.contains(lockedRecord.panelFileName() + ".json"));
    EXPECT_EQ(files.at(lockedRecord.panelFileName() + ".json"), kThirdChartBytes);
    EXPECT_EQ(files.size(), 5U); // four panels and the layout

    // The next logon restores the same, the placeholder holding the same bytes.
    root_.reset();
    test::session().stop(std::nullopt);
    test::session().queues().tradeQueue().sync([] {});
    main_->drain();
    logOn("demo", "workspace-limits-test");
    main = mainAccountWithRules();
    ASSERT_NE(main, nullptr);
    restoreMainWindow(*main);
    kept.clear();
    EXPECT_EQ(restoredKinds(kept), "Chart,Chart,lock:Chart,Report");
    EXPECT_EQ(kept, std::vector<std::optional<std::string>>{std::string(kThirdChartBytes)});
}

} // namespace
} // namespace quantelo
