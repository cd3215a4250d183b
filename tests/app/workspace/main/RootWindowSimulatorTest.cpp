// End to end: after a logon to the simulated platform the main window shows
// the bundled default workspace; a panel opened in a window of its own is
// saved at quit and comes back, at its frame and on top, after the next
// logon; the table panels open wide enough for their texts.

#include "../ScreenOfSize.h"
#include "../WorkspaceTestSupport.h"

#include "cache/DataCache.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/JsonFileStore.h"
#include "platform/UserDefaults.h"
#include "platform/WindowPlacement.h"
#include "session/Session.h"
#include "shell/ApplicationRoot.h"
#include "shell/PanelKinds.h"
#include "support/SimulatorFixture.h"
#include "support/TestPaths.h"
#include "support/TestSession.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "workspace/containers/TabWindowController.h"
#include "workspace/main/RootWindowController.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// The titles and drawn cell texts of the window's tables that were cut with
// an ellipsis at the width they were drawn in.
std::vector<std::string> cutTexts(QWidget& window) {
    window.grab();
    std::vector<std::string> cut;
    for (QuickTable* table : window.findChildren<QuickTable*>()) {
        if (!table->isVisible()) {
            continue;
        }
        const QFontMetricsF header(table->headerFont);
        const std::vector<RowItemPtr> rows = table->displayRows(0, table->visibleRowCount());
        for (const QuickTable::VisibleColumn& visible : table->visibleColumns()) {
            const QString title = QString::fromStdString(visible.column->title);
            // The title's insets and a sort arrow beside it.
            if (header.elidedText(title, Qt::ElideRight, visible.width - 24) != title) {
                cut.push_back("title " + visible.column->title);
            }
            for (const RowItemPtr& row : rows) {
                const CellItem* cell = row ? row->cellFor(*visible.column) : nullptr;
                if (cell != nullptr && cell->attrString && cell->elidedString != *cell->attrString) {
                    cut.push_back(visible.column->identifier + " " + cell->attrString->toStdString());
                }
            }
        }
    }
    return cut;
}

TEST_F(RootWindowSimulatorTest, TablePanelsOpenWideEnoughForTheirTexts) {
    struct Case {
        const char* kind;
        bool hasRows;
    };
    const Case cases[] = {
        {"AssetsPanelViewController", true},
        {"FilledOrdersTableViewController", false},
        {"PositionsTableViewController", false},
        {"AggressorBalanceViewController", false},
    };
    // The real bundle beside the test's workspace: templates, strings, colours.
    std::filesystem::copy(test::sourceRoot() / "app/resources", folders->bundle(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::skip_existing);
    LanguageSwitch::setResourceRoot(test::sourceRoot() / "app/resources");
    registerPanelKinds(root_->registry());
    // A trader's screen: full HD (the program's own offscreen screen).
    int widestScreen = 0;
    for (const QRect& screen : WindowPlacement::availableScreens()) {
        widestScreen = std::max(widestScreen, screen.width());
    }
    ASSERT_GE(widestScreen, 1920) << "run offscreen with tests/app/workspace/WideScreen.json";
    logOnAndWait();
    QMainWindow window;
    window.resize(1280, 800);
    auto root = openMainWindow(window);
    window.show();
    for (const Case& item : cases) {
        SCOPED_TRACE(item.kind);
        std::unique_ptr<BaseViewController> panel = makePanelController(root_->registry(), item.kind);
        ASSERT_NE(panel, nullptr);
        root->openPanels.notifications->post(
            Notification(RootWindowController::shouldOpenTabInWindowNotification,
                         static_cast<BaseViewController*>(panel.release())));
        ASSERT_EQ(root->openPanels.opendTabWindowsList.size(), 1u);
        TabWindowController& opened = *root->openPanels.opendTabWindowsList[0];
        const auto tables = [&] { return opened.findChildren<QuickTable*>(); };
        ASSERT_FALSE(tables().empty());
        if (item.hasRows) {
            EXPECT_TRUE(waitFor([&] {
                QApplication::processEvents();
                return tables().front()->displayRowCount() > 0;
            }));
        }
        // The window widens as the first rows come in: whole at last, and
        // narrower than the screen.
        waitFor([&] {
            QApplication::processEvents();
            return cutTexts(opened).empty();
        });
        EXPECT_EQ(cutTexts(opened), std::vector<std::string>()) << opened.width() << " px wide";
        EXPECT_LT(opened.width(), widestScreen);
        opened.close();
        QApplication::processEvents();
        ASSERT_TRUE(root->openPanels.opendTabWindowsList.empty());
    }
}

// On a trader's 1600×1000 screen, panels opened from the menu one after
// another over a main window that fills the screen: each window, however
// wide its texts would have it, lies whole on the screen's available area,
// its title bar's buttons within reach, and opens a cascade step below the
// one before it.
TEST_F(RootWindowSimulatorTest, MenuPanelsOpenWholeOnTheScreenEachAStepBelowTheLast) {
    if (!test::onScreenOfSize(1600, 1000)) {
        const test::ScreenRun run = test::rerunOnScreenOfSize(1600, 1000);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return;
    }
    std::filesystem::copy(test::sourceRoot() / "app/resources", folders->bundle(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::skip_existing);
    LanguageSwitch::setResourceRoot(test::sourceRoot() / "app/resources");
    registerPanelKinds(root_->registry());
    logOnAndWait();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QMainWindow window;
    window.setGeometry(WindowPlacement::contentOf(screen));
    auto root = openMainWindow(window);
    window.show();
    std::vector<QRect> placed;
    for (const char* kind : {"AccountDetailsTableViewController", "FilledOrdersTableViewController",
                             "PositionsTableViewController", "WorkingOrdersTableViewController"}) {
        SCOPED_TRACE(kind);
        std::unique_ptr<BaseViewController> panel = makePanelController(root_->registry(), kind);
        ASSERT_NE(panel, nullptr);
        root->openPanels.notifications->post(
            Notification(RootWindowController::shouldOpenTabInWindowNotification,
                         static_cast<BaseViewController*>(panel.release())));
        ASSERT_EQ(root->openPanels.opendTabWindowsList.size(), placed.size() + 1);
        TabWindowController& opened = *root->openPanels.opendTabWindowsList.back();
        // The window widens for its texts until they are whole or it is as
        // wide as the screen lets it be.
        const auto outer = [&] { return WindowPlacement::outerFrame(opened.geometry()); };
        waitFor([&] {
            QApplication::processEvents();
            return cutTexts(opened).empty() || outer().width() >= screen.width();
        });
        EXPECT_TRUE(screen.contains(outer()))
            << "on " << screen.width() << "×" << screen.height() << ": at " << outer().x() << ","
            << outer().y() << ", " << outer().width() << "×" << outer().height();
        if (!placed.empty()) {
            EXPECT_EQ(outer().top(), placed.back().top() + WindowPlacement::kCascadeStep)
                << "after " << placed.back().top();
        }
        placed.push_back(outer());
    }
}

} // namespace
} // namespace quantelo
