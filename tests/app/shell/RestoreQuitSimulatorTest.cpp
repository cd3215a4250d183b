// End to end over the demo platform, as the executable runs the terminal: a
// workspace of many chart tabs, restored a few tabs in each turn of the main
// loop after the logon, is saved and left while most of its tabs are not
// made yet. The quit makes none of them and ends at once; the file holds
// them as they were read. A save that is no quit (the user's logout) makes
// none either, and the restore then goes on from the files it wrote.

#include "TerminalRunFixture.h"

#include "chart/panel/ChartPanelViewController.h"
#include "shell/MainWindow.h"
#include "support/Patience.h"
#include "support/TestPaths.h"
#include "workspace/containers/PanelRestoreQueue.h"
#include "workspace/records/WindowObject.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace quantelo::restore_quit_sim {
namespace {

using terminal_run::choosable;
using terminal_run::mainWindow;
using terminal_run::menuItemTitled;
using terminal_run::Step;

constexpr std::size_t kTabs = 2000;
constexpr std::string_view kChart = "ChartPanelViewController";

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The chart panels made so far (alive until the run ends).
std::size_t madeCharts() {
    std::size_t made = 0;
    for (QWidget* widget : QApplication::allWidgets()) {
        made += dynamic_cast<ChartPanelViewController*>(widget) != nullptr ? 1 : 0;
    }
    return made;
}

class RestoreQuitSimulatorTest : public terminal_run::TerminalRunFixture {
protected:
    std::filesystem::path workspace() const { return sandbox_.data() / "Workspace"; }

    // The demo's workspace with one tab container of kTabs chart tabs (ids 1
    // to kTabs, the first active), each file the demo's chart with a size of
    // its own; answers the files by name.
    std::map<std::string, std::string> writeWorkspace() {
        const std::filesystem::path demo = test::sourceRoot() / "sim" / "scenarios" / "workspace";
        std::filesystem::remove_all(workspace());
        std::filesystem::create_directories(workspace());
        nlohmann::ordered_json manager =
            nlohmann::ordered_json::parse(fileBytes(demo / "WorkspaceManager.json"));
        nlohmann::ordered_json& tabs = manager["workspace"]["mainWindow"]["tabs"];
        const nlohmann::ordered_json first = tabs.at(0);
        const nlohmann::ordered_json chart =
            nlohmann::ordered_json::parse(fileBytes(demo / "ChartPanelViewController(1).json"));
        tabs = nlohmann::ordered_json::array();
        std::map<std::string, std::string> files;
        for (std::size_t i = 0; i < kTabs; ++i) {
            nlohmann::ordered_json tab = first;
            tab["id"] = i + 1;
            tab["isActiveTab"] = i == 0;
            tabs.push_back(tab);
            nlohmann::ordered_json panel = chart;
            panel["preferedWindowSize"] = {600 + static_cast<int>(i), 400};
            const std::string name = std::string(kChart) + "(" + std::to_string(i + 1) + ").json";
            files[name] = panel.dump(4);
            std::ofstream(workspace() / name, std::ios::binary) << files[name];
        }
        std::ofstream(workspace() / "WorkspaceManager.json", std::ios::binary) << manager.dump(4);
        return files;
    }

    // The main window's tab records of the workspace file.
    static std::vector<WindowObject> storedTabs() {
        WorkspaceManager manager;
        std::vector<WindowObject> tabs;
        if (const WorkspacePtr stored = manager.restore(); stored && stored->mainWindow) {
            for (const WindowObjectPtr& tab : stored->mainWindow->tabs) {
                tabs.push_back(tab ? *tab : WindowObject());
            }
        }
        return tabs;
    }

    // The tabs from `firstUnmade` on are in the file as they were read: their
    // kind, id and active flag, and their files' bytes; those before it (made
    // and stored) take ids above every one of theirs.
    void expectUnmadeAsRead(const std::map<std::string, std::string>& read, std::size_t firstUnmade) {
        const std::vector<WindowObject> tabs = storedTabs();
        ASSERT_EQ(tabs.size(), kTabs);
        std::vector<std::size_t> wrong;
        for (std::size_t i = 0; i < kTabs; ++i) {
            const WindowObject& tab = tabs[i];
            bool right = tab.contentClassName == kChart;
            if (i < firstUnmade) {
                right = right && tab.id > static_cast<std::int64_t>(kTabs);
            } else {
                const std::string name = tab.panelFileName() + ".json";
                right = right && tab.id == static_cast<std::int64_t>(i + 1) && tab.isActiveTab == (i == 0) &&
                        read.contains(name) && fileBytes(workspace() / name) == read.at(name);
            }
            if (!right) {
                wrong.push_back(i);
            }
        }
        EXPECT_TRUE(wrong.empty()) << wrong.size() << " tabs not as expected, the first at " << wrong.front()
                                   << " (tabs from " << firstUnmade << " on were not made)";
    }
};

// The quit while most tabs wait: nothing more is made, the run ends within
// a few seconds, and the file keeps every tab not made as it was read.
TEST_F(RestoreQuitSimulatorTest, AQuitDuringARestoreMakesNoTabAndKeepsThePendingOnesAsRead) {
    const std::map<std::string, std::string> read = writeWorkspace();
    std::size_t madeAtQuit = 0;
    std::size_t madeAfterSave = 0;
    std::chrono::steady_clock::time_point quit;
    std::vector<Step> steps = logOn();
    steps.push_back({"the restore under way",
                     [] {
                         const std::size_t made = madeCharts();
                         return mainWindow() != nullptr && made > 0 && made < kTabs;
                     },
                     [&] {
                         madeAtQuit = madeCharts();
                         quit = std::chrono::steady_clock::now();
                         // The main window's close button, as the window system asks.
                         mainWindow()->close();
                         madeAfterSave = madeCharts();
                     }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
    const auto quitTook = std::chrono::steady_clock::now() - quit;
    EXPECT_LT(quitTook, test::patience(std::chrono::seconds(10)))
        << std::chrono::duration_cast<std::chrono::milliseconds>(quitTook).count() << " ms";
    ASSERT_GT(madeAtQuit, 0u);
    EXPECT_LT(madeAtQuit, kTabs / 2) << "most tabs were still to be made";
    EXPECT_EQ(madeAfterSave, madeAtQuit) << "the quit's save made no panel";
    expectUnmadeAsRead(read, madeAtQuit);
}

// The user's logout saves during the restore and makes nothing; the restore
// goes on under the login window from the files that save wrote (no panel
// falls back to its template), and the quit after it keeps what is still
// not made as it was read.
TEST_F(RestoreQuitSimulatorTest, ASaveDuringARestoreMakesNoTabAndTheRestoreGoesOnFromItsFiles) {
    const std::map<std::string, std::string> read = writeWorkspace();
    std::size_t madeAtSave = 0;
    std::size_t madeAfterSave = 0;
    std::size_t madeAtQuit = 0;
    std::vector<Step> steps = logOn();
    steps.push_back({"the restore under way",
                     [] {
                         const std::size_t made = madeCharts();
                         return made > 0 && made < kTabs / 4 &&
                                choosable(menuItemTitled("MainMenu.Item.Connections"));
                     },
                     [&] {
                         madeAtSave = madeCharts();
                         menuItemTitled("MainMenu.Item.Connections")->trigger();
                         madeAfterSave = madeCharts();
                     }});
    steps.push_back({"the restore going on after the save",
                     [&] {
                         madeAtQuit = madeCharts();
                         return madeAtQuit >= madeAtSave + 2 * PanelRestoreQueue::kTabsPerTurn;
                     },
                     [&] {
                         madeAtQuit = madeCharts();
                         mainWindow()->close();
                     }});
    testing::internal::CaptureStdout();
    const int code = runTerminal(std::move(steps));
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(madeAfterSave, madeAtSave) << "the logout's save made no panel";
    EXPECT_EQ(console.find("### CONTROLLER NO LOCAL DATA"), std::string::npos)
        << "a panel made after the save found no file";
    EXPECT_LT(madeAtQuit, kTabs);
    expectUnmadeAsRead(read, madeAtQuit);
}

} // namespace
} // namespace quantelo::restore_quit_sim
