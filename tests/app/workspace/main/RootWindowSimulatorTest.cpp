// End to end: after a logon to the simulated platform the main window shows
// the bundled default workspace; a panel opened in a window of its own is
// saved at quit and comes back, at its frame and on top, after the next
// logon.

#include "../WorkspaceTestSupport.h"

#include "cache/DataCache.h"
#include "platform/JsonFileStore.h"
#include "platform/UserDefaults.h"
#include "session/Session.h"
#include "shell/ApplicationRoot.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"
#include "workspace/containers/TabWindowController.h"
#include "workspace/main/RootWindowController.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>

#include <memory>
#include <optional>
#include <string>

namespace quantelo {
namespace {

// A panel of a kind the rules do not name, decoded from its file.
class SimulatorTestPanel : public test::FakePanel {
public:
    explicit SimulatorTestPanel(nlohmann::json state = nlohmann::json::object())
        : FakePanel("AccountDetailsTableViewController", {}, std::move(state)) {}
};

class RootWindowSimulatorTest : public test::SimulatorFixture {
protected:
    std::optional<test::WorkspaceFolders> folders;
    std::unique_ptr<UserDefaults> defaults;
    std::optional<ApplicationRoot> root_;

    void SetUp() override {
        SimulatorFixture::SetUp();
        folders.emplace();
        defaults = std::make_unique<UserDefaults>((folders->data() / "defaults.json").string());
        // The bundle's default workspace: one tab of the test kind.
        auto tab = std::make_shared<WindowObject>();
        tab->contentClassName = "AccountDetailsTableViewController";
        tab->id = 1;
        auto mainWindow = std::make_shared<WindowObject>();
        mainWindow->tabs = {tab};
        auto workspace = std::make_shared<Workspace>();
        workspace->title = "Default";
        workspace->mainWindow = mainWindow;
        WorkspaceManager bundled;
        bundled.workspaces = {workspace};
        ASSERT_TRUE(saveJsonFile(bundled, folders->bundle().string(), "WorkspaceManager"));
        test::writeTextFile(folders->bundle() / "AccountDetailsTableViewController(1).json",
                            "{\"panel\": \"bundled\"}");
        startSimulator(test::scenario("demo.json"));
        // The panels' context over the composed session.
        root_.emplace(test::session(), ApplicationRoot::Options::composedElsewhere());
        PanelFactory factory;
        factory.decode = [](const PanelContext&,
                            const nlohmann::json& state) -> std::unique_ptr<BaseViewController> {
            return std::make_unique<SimulatorTestPanel>(state);
        };
        root_->registry().registerPanel("AccountDetailsTableViewController", std::move(factory));
    }

    void TearDown() override {
        root_.reset();
        SimulatorFixture::TearDown();
        defaults.reset();
        folders.reset();
    }

    void logOnAndWait() {
        logOn("demo", "root-window-test");
        ASSERT_TRUE(waitFor([] { return test::session().dataCache()->mainUsersAccount() != nullptr; }));
    }

    std::unique_ptr<RootWindowController> openMainWindow(QMainWindow& window) {
        RootWindowController::Options options;
        options.defaults = defaults.get();
        options.registry = &root_->registry();
        return std::make_unique<RootWindowController>(window, options);
    }
};

TEST_F(RootWindowSimulatorTest, ADetachedPanelComesBackAfterTheNextLogon) {
    logOnAndWait();
    const QRectF frame(240, 180, 420, 260);
    {
        QMainWindow window;
        auto root = openMainWindow(window);
        window.show();
        ASSERT_EQ(root->openPanels.openedTabItemsList.size(), 1u);
        auto* panel = new SimulatorTestPanel(nlohmann::json{{"panel", "detached"}});
        panel->decodedWindowSize = frame.size();
        root->openPanels.notifications->post(Notification(
            RootWindowController::shouldOpenTabInWindowNotification, static_cast<BaseViewController*>(panel),
            UserInfo{{RootWindowController::locationInWindowKey, pointText(frame.center())}}));
        ASSERT_EQ(root->openPanels.opendTabWindowsList.size(), 1u);
        root->openPanels.opendTabWindowsList[0]->setWindowOnTop(true);
        EXPECT_EQ(root->openPanels.opendTabWindowsList[0]->windowFrame(), frame);
        ASSERT_TRUE(root->saveState());
        QApplication::processEvents();
    }

    test::session().stop(std::nullopt);
    ASSERT_TRUE(waitFor([] { return test::session().sessionStatus() == SessionStatus::empty; }));
    logOnAndWait();
    QMainWindow window;
    auto root = openMainWindow(window);
    ASSERT_EQ(root->openPanels.opendTabWindowsList.size(), 1u);
    TabWindowController& restored = *root->openPanels.opendTabWindowsList[0];
    EXPECT_EQ(restored.windowFrame(), frame);
    EXPECT_TRUE(restored.windowIsOnTop());
    auto* panel = dynamic_cast<SimulatorTestPanel*>(restored.contentPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->state().value("panel", std::string()), "detached");
    EXPECT_EQ(root->openPanels.openedTabItemsList.size(), 1u);
    restored.close();
    QApplication::processEvents();
}

} // namespace
} // namespace quantelo
