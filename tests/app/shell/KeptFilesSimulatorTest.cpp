// End to end over the demo platform, as the executable runs the terminal:
// nothing the user keeps is lost to a disk that takes no more, to files the
// terminal cannot read, or to panel files no tab of the layout reads. Each
// run logs on through the login window and quits by closing the main window.

#include "TerminalRunFixture.h"

#include "controls/buttons/Alert.h"
#include "controls/buttons/AlertQueue.h"
#include "controls/buttons/QLButton.h"
#include "shell/MainWindow.h"
#include "support/FileSizeLimit.h"
#include "support/TestPaths.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace quantelo::kept_files_sim {
namespace {

using terminal_run::mainWindow;
using terminal_run::Step;

namespace fs = std::filesystem;

// The demo workspace: a chart of EUR/USD in five-minute bars, in the file of
// tab id 1.
void seedDemoWorkspace(const fs::path& data) {
    const fs::path folder = data / "Workspace";
    fs::create_directories(folder);
    const fs::path seed = test::sourceRoot() / "sim" / "scenarios" / "workspace";
    for (const auto& entry : fs::directory_iterator(seed)) {
        fs::copy_file(entry.path(), folder / entry.path().filename(), fs::copy_options::overwrite_existing);
    }
}

// Every file under the folder, by its relative path, with its bytes.
std::map<std::string, std::string> filesUnder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            files[fs::relative(entry.path(), folder).string()] = bytes.str();
        }
    }
    return files;
}

// A box the run showed: its name and message.
struct ToldBox {
    std::string name;
    std::string message;
};

// The messages of the told boxes of that name.
std::vector<std::string> messagesOf(const std::vector<ToldBox>& told, const char* name) {
    std::vector<std::string> messages;
    for (const ToldBox& box : told) {
        if (box.name == name) {
            messages.push_back(box.message);
        }
    }
    return messages;
}

// The boxes show one after the other: each is noted and answered as it
// shows, until what was told is `enough` and no box is up.
Step answerBoxesUntil(std::vector<ToldBox>& told, std::function<bool(const std::vector<ToldBox>&)> enough) {
    return {"the boxes told and answered",
            [&told, enough] {
                Alert* shown = AlertQueue::application().current();
                if (shown == nullptr) {
                    return enough(told);
                }
                if (shown->isVisible()) {
                    told.push_back({shown->objectName().toStdString(),
                                    shown->message.value_or(QString()).toStdString()});
                    shown->okAction();
                }
                return false;
            },
            nullptr};
}

// Whether a box of that name was told.
std::function<bool(const std::vector<ToldBox>&)> toldOf(const char* name, std::size_t count = 1) {
    return [name, count](const std::vector<ToldBox>& told) { return messagesOf(told, name).size() >= count; };
}

// The chart panel files of the workspace folder (their ids follow each save).
std::vector<fs::path> chartPanelFiles(const fs::path& data) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(data / "Workspace")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("ChartPanelViewController(", 0) == 0 && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    return files;
}

using KeptFilesSimulatorTest = terminal_run::TerminalRunFixture;

// A logon, the boxes of the run answered until `enough` was told, then the
// main window closed.
std::vector<Step> logOnAndQuit(std::vector<Step> steps, std::vector<ToldBox>* told = nullptr,
                               std::function<bool(const std::vector<ToldBox>&)> enough = nullptr) {
    steps.push_back({"the main window", [] { return mainWindow() != nullptr; }, nullptr});
    if (told != nullptr) {
        steps.push_back(answerBoxesUntil(*told, std::move(enough)));
    }
    steps.push_back(
        {"the quit", [] { return mainWindow() != nullptr; }, [] { terminal_run::closeMainWindowSoon(); }});
    return steps;
}

// A run on a disk that takes no more: every save of the logon and the quit
// is refused, every file of the data folder stays byte for byte (the saved
// logins, the settings, the event log and the workspace among them), and the
// user is told of each refused file once.
TEST_F(KeptFilesSimulatorTest, ARunOnAFullDiskLeavesEveryFileAsItWas) {
    const fs::path data = sandbox_.data();
    seedDemoWorkspace(data);
    ASSERT_EQ(runTerminal(logOnAndQuit(logOn())), 0);
    const std::map<std::string, std::string> before = filesUnder(data);
    for (const char* kept : {"AuthDataProperties.json", "Logs/Logs.xml", "Workspace/WorkspaceManager.json",
                             "InitDataSymbols.json"}) {
        ASSERT_TRUE(before.contains(kept)) << kept;
        EXPECT_FALSE(before.at(kept).empty()) << kept;
    }

    std::vector<ToldBox> told;
    {
        test::FileSizeLimit full(0);
        // The quit says that the layout could not be saved: the user quits.
        std::vector<Step> steps = logOnAndQuit(logOn(), &told, toldOf("settingsNotSaved"));
        steps.push_back({"the quit's box", [] { return terminal_run::quitSaveBox() != nullptr; },
                         [] { terminal_run::quitSaveBox()->noButton->click(); }});
        EXPECT_EQ(runTerminal(std::move(steps)), 0);
    }
    EXPECT_EQ(filesUnder(data), before);
    const std::vector<std::string> notices = messagesOf(told, "settingsNotSaved");
    ASSERT_GE(notices.size(), 1u);
    // Each refused file is told once.
    const std::set<std::string> distinct(notices.begin(), notices.end());
    EXPECT_EQ(distinct.size(), notices.size());
    for (const std::string& notice : notices) {
        EXPECT_NE(notice.find("could not be saved"), std::string::npos) << notice;
    }
}

// Folders in place of files the terminal reads (the chart's panel file, the
// saved logins, the settings, the chart aggregations): each is set aside as
// "<file>.bad" whole, the user is told once naming each, the run goes on with
// defaults, and the quit's saves leave every copy.
TEST_F(KeptFilesSimulatorTest, AFileThatCannotBeReadIsKeptAsideAndTold) {
    const fs::path data = sandbox_.data();
    seedDemoWorkspace(data);
    ASSERT_EQ(runTerminal(logOnAndQuit(logOn())), 0);
    const std::vector<fs::path> charts = chartPanelFiles(data);
    ASSERT_EQ(charts.size(), 1u);
    std::vector<fs::path> stores = {data / "AuthDataProperties.json",
                                    data / "GeneralProperties" / "Settings.json",
                                    data / "UserProperties" / "PropertiesChartAggregationsManager.json"};
    for (const fs::path& path : std::vector<fs::path>{stores[0], stores[1], stores[2], charts[0]}) {
        fs::remove(path);
        test::writeText(path / "kept" / "inside.txt", "the user's " + path.filename().string());
    }

    std::vector<ToldBox> boxes;
    EXPECT_EQ(runTerminal(logOnAndQuit(logOn(), &boxes,
                                       [&stores](const std::vector<ToldBox>& told) {
                                           return toldOf("fileNotRead", stores.size())(told) &&
                                                  toldOf("UnreadablePanelsAlert")(told);
                                       })),
              0);
    const std::vector<std::string> told = messagesOf(boxes, "fileNotRead");
    const std::vector<std::string> panelsTold = messagesOf(boxes, "UnreadablePanelsAlert");
    EXPECT_EQ(told.size(), stores.size());
    for (const fs::path& store : stores) {
        SCOPED_TRACE(store.string());
        int naming = 0;
        for (const std::string& message : told) {
            naming += message.find(store.string()) != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(naming, 1) << "told once, by name";
        EXPECT_EQ(test::readText(store.string() + ".bad/kept/inside.txt"),
                  "the user's " + store.filename().string());
    }
    ASSERT_EQ(panelsTold.size(), 1u);
    EXPECT_NE(panelsTold[0].find("Chart"), std::string::npos) << panelsTold[0];
    // The chart's folder travelled into the saved workspace folder.
    const fs::path chart = data / "Workspace" / (charts[0].filename().string() + ".bad");
    EXPECT_EQ(test::readText(chart / "kept" / "inside.txt"), "the user's " + charts[0].filename().string());
}

// A folder in place of the layout file: the folder is copied whole to
// "Workspace.bad", the user told, and the quit's save keeps the chart's file
// (no tab read it) beside the new layout.
TEST_F(KeptFilesSimulatorTest, ALayoutFileThatCannotBeReadKeepsTheWorkspace) {
    const fs::path data = sandbox_.data();
    seedDemoWorkspace(data);
    const std::string chart = test::readText(data / "Workspace" / "ChartPanelViewController(1).json");
    fs::remove(data / "Workspace" / "WorkspaceManager.json");
    fs::create_directories(data / "Workspace" / "WorkspaceManager.json" / "kept");
    std::vector<ToldBox> boxes;
    EXPECT_EQ(runTerminal(logOnAndQuit(logOn(), &boxes, toldOf("fileNotRead"))), 0);
    const std::vector<std::string> told = messagesOf(boxes, "fileNotRead");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("WorkspaceManager.json"), std::string::npos) << told[0];
    EXPECT_EQ(test::readText(data / "Workspace.bad" / "ChartPanelViewController(1).json"), chart);
    EXPECT_EQ(test::readText(data / "Workspace" / "ChartPanelViewController(1).json.bad"), chart);
    EXPECT_TRUE(fs::is_directory(data / "Workspace" / "WorkspaceManager.json.bad" / "kept"));
}

// A chart tab whose id names no file (an id changed by one digit, one no
// integer holds) opens its kind's template, the user is told, and the quit
// keeps the file that held its drawings, byte for byte, as "<file>.bad". The
// tab that reads its file (id 1 as shipped) leaves no copy behind.
TEST_F(KeptFilesSimulatorTest, APanelFileNoTabReadsIsKeptAside) {
    struct Case {
        const char* id;
        bool kept;
    };
    for (const Case& c : {Case{"5", true}, Case{"1e300", true}, Case{"1", false}}) {
        SCOPED_TRACE(std::string("tab id ") + c.id);
        const fs::path data = sandbox_.data();
        fs::remove_all(data / "Workspace");
        seedDemoWorkspace(data);
        const fs::path file = data / "Workspace" / "ChartPanelViewController(1).json";
        const std::string drawings = test::readText(file);
        std::string layout = test::readText(data / "Workspace" / "WorkspaceManager.json");
        const std::string shipped = "\"id\": 1,";
        ASSERT_NE(layout.find(shipped), std::string::npos);
        layout.replace(layout.find(shipped), shipped.size(), std::string("\"id\": ") + c.id + ",");
        test::writeText(data / "Workspace" / "WorkspaceManager.json", layout);

        std::vector<ToldBox> boxes;
        EXPECT_EQ(runTerminal(logOnAndQuit(logOn(), &boxes, toldOf("UnreadablePanelsAlert", c.kept ? 1 : 0))),
                  0);
        EXPECT_EQ(messagesOf(boxes, "UnreadablePanelsAlert").size(), c.kept ? 1u : 0u);
        const std::map<std::string, std::string> files = filesUnder(data / "Workspace");
        const std::string kept = file.filename().string() + ".bad";
        EXPECT_EQ(files.contains(kept), c.kept);
        if (c.kept) {
            EXPECT_EQ(files.at(kept), drawings);
        }
        EXPECT_EQ(chartPanelFiles(data).size(), 1u) << "the tab's panel, saved";
    }
}

} // namespace
} // namespace quantelo::kept_files_sim
