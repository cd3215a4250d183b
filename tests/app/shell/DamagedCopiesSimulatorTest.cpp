// End to end over the demo platform, as the executable runs the terminal: a
// data folder whose every store holds a damaged file, through a logon, a
// watchlist opened, a look at the preferences and a quit, twice, each
// store's file damaged anew
// before the second run. Every store keeps both damaged copies beside its
// file ("<file>.bad", then "<file>.2.bad"), the workspace folder too
// ("Workspace.bad", "Workspace.2.bad"): no copy replaces an older one. The
// event log's whole entries after its damage stay in it.

#include "TerminalRunFixture.h"

#include "reports/EventLogParser.h"
#include "services/EventItem.h"
#include "shell/MainWindow.h"
#include "support/TestPaths.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/containers/TabWindowController.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/preferences/SettingsTabViewController.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quantelo::damaged_copies_sim {
namespace {

using terminal_run::choosable;
using terminal_run::mainWindow;
using terminal_run::menuItemTitled;
using terminal_run::shownWindows;
using terminal_run::Step;

// A store's file and what it holds when damaged in a run.
struct DamagedStore {
    const char* name;
    const char* file; // under the data folder
    std::string (*damage)(int run);
};

std::string cutJson(int run) { return "{\"damaged in run " + std::to_string(run) + "\": ["; }

std::string cutEventLog(int run) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><eventItems><eventItem title=\"Cut in run " +
           std::to_string(run) + "\" eventType=\"8\" da";
}

// The stores a start, a logon, the preferences and a quit read or write.
const std::vector<DamagedStore>& damagedStores() {
    static const std::vector<DamagedStore> stores = {
        {"the event log", "Logs/Logs.xml", cutEventLog},
        {"the general settings", "GeneralProperties/Settings.json", cutJson},
        {"the selected time zone", "GeneralProperties/SelectedTimeZone.json", cutJson},
        {"the news feeds", "GeneralProperties/RssProperties.json", cutJson},
        {"the chart's aggregations", "UserProperties/PropertiesChartAggregationsManager.json", cutJson},
        {"the hot keys", "UserProperties/PropertiesHotKeyManager.json", cutJson},
        {"the saved logins", "AuthDataProperties.json", cutJson},
        {"the watchlists", "WatchListSymbols.json", cutJson},
        {"the initial symbols", "InitDataSymbols.json", cutJson},
        {"the inner version", "UserInfo.json", cutJson},
    };
    return stores;
}

// The demo workspace: a chart of EUR/USD in five-minute bars.
void seedDemoWorkspace(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "Workspace";
    std::filesystem::create_directories(folder);
    const std::filesystem::path seed = test::sourceRoot() / "sim" / "scenarios" / "workspace";
    for (const auto& entry : std::filesystem::directory_iterator(seed)) {
        std::filesystem::copy_file(entry.path(), folder / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

// The chart panel files of the workspace folder (their ids follow each save).
std::vector<std::filesystem::path> chartPanelFiles(const std::filesystem::path& data) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(data / "Workspace")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("ChartPanelViewController(", 0) == 0 && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    return files;
}

// What the copies kept beside the files of a folder hold.
std::multiset<std::string> keptCopies(const std::filesystem::path& folder) {
    std::multiset<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".bad") {
            copies.insert(test::readText(entry.path()));
        }
    }
    return copies;
}

// Whether a watchlist panel shows in a window of its own.
bool watchListShown() {
    for (TabWindowController* window : shownWindows<TabWindowController>()) {
        if (BaseViewController* panel = window->contentPanel();
            panel != nullptr && panelClassName(*panel) == "WatchListTableViewController") {
            return true;
        }
    }
    return false;
}

// A logon, a watchlist opened (which reads the lists), the preferences
// opened and closed (which saves the settings), then the main window's
// close: the terminal quits.
std::vector<Step> logOnLookAtThePreferencesAndQuit(std::vector<Step> logOn) {
    std::vector<Step> steps = std::move(logOn);
    steps.push_back({"the watchlist item", [] { return choosable(menuItemTitled("panel.watchlist")); },
                     [] { menuItemTitled("panel.watchlist")->trigger(); }});
    steps.push_back({"the watchlist", [] { return watchListShown(); }, nullptr});
    steps.push_back({"the Preferences item",
                     [] { return choosable(menuItemTitled("MainMenu.Item.Preferences")); },
                     [] { menuItemTitled("MainMenu.Item.Preferences")->trigger(); }});
    steps.push_back({"the preferences window",
                     [] { return !shownWindows<SettingsTabViewController>().empty(); },
                     [] { shownWindows<SettingsTabViewController>().front()->done(0); }});
    steps.push_back({"the preferences closed",
                     [] { return shownWindows<SettingsTabViewController>().empty(); },
                     [] { mainWindow()->close(); }});
    return steps;
}

using DamagedCopiesSimulatorTest = terminal_run::TerminalRunFixture;

TEST_F(DamagedCopiesSimulatorTest, EveryStoreKeepsEveryDamagedCopyOfItsFile) {
    const std::filesystem::path data = sandbox_.data();
    seedDemoWorkspace(data);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        for (const DamagedStore& store : damagedStores()) {
            test::writeText(data / store.file, store.damage(run));
        }
        // The chart's own file, whatever its id after the last save.
        for (const std::filesystem::path& chart : chartPanelFiles(data)) {
            test::writeText(chart, cutJson(run) + "\"chart\"");
        }
        EXPECT_EQ(runTerminal(logOnLookAtThePreferencesAndQuit(logOn())), 0);
        for (const DamagedStore& store : damagedStores()) {
            SCOPED_TRACE(store.name);
            const std::string file = (data / store.file).string();
            for (int copy = 1; copy <= 2; ++copy) {
                const std::string kept =
                    copy == 1 ? file + ".bad" : file + "." + std::to_string(copy) + ".bad";
                if (copy > run) {
                    EXPECT_FALSE(std::filesystem::exists(kept)) << kept;
                    continue;
                }
                ASSERT_TRUE(std::filesystem::exists(kept)) << kept;
                EXPECT_EQ(test::readText(kept), store.damage(copy)) << "each run's damage under its own name";
            }
        }
        // The chart's copies travel with the workspace folder at each save.
        std::multiset<std::string> charts;
        for (int copy = 1; copy <= run; ++copy) {
            charts.insert(cutJson(copy) + "\"chart\"");
        }
        EXPECT_EQ(keptCopies(data / "Workspace"), charts) << "the chart's copies";
    }
}

// The hot keys' stored set (the user's and the factory copy), damaged: a run
// that only logs on and quits (nothing saves the hot keys) keeps each beside
// itself as every store does, and the hot keys take their defaults.
TEST_F(DamagedCopiesSimulatorTest, TheHotKeysKeepTheirDamagedFilesWithoutASave) {
    const std::filesystem::path data = sandbox_.data();
    seedDemoWorkspace(data);
    const std::vector<std::filesystem::path> files = {
        data / "UserProperties" / "PropertiesHotKeyManager.json",
        data / "GeneralProperties" / "PropertiesHotKeyManager.json"};
    for (const std::filesystem::path& file : files) {
        test::writeText(file, cutJson(1));
    }
    std::vector<Step> steps = logOn();
    steps.push_back(
        {"the main window", [] { return mainWindow() != nullptr; }, [] { mainWindow()->close(); }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.string());
        const std::string kept = file.string() + ".bad";
        ASSERT_TRUE(std::filesystem::exists(kept));
        EXPECT_EQ(test::readText(kept), cutJson(1));
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".2.bad"));
        if (std::filesystem::exists(file)) {
            EXPECT_NE(test::readText(file), cutJson(1)) << "the damaged set is not read again";
        }
    }
}

TEST_F(DamagedCopiesSimulatorTest, TheWorkspaceFolderKeepsEveryDamagedCopy) {
    const std::filesystem::path data = sandbox_.data();
    seedDemoWorkspace(data);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        test::writeText(data / "Workspace" / "WorkspaceManager.json", cutJson(run));
        std::vector<Step> steps = logOn();
        steps.push_back(
            {"the main window", [] { return mainWindow() != nullptr; }, [] { mainWindow()->close(); }});
        EXPECT_EQ(runTerminal(std::move(steps)), 0);
        for (int copy = 1; copy <= run; ++copy) {
            const std::filesystem::path kept =
                data /
                (copy == 1 ? std::string("Workspace.bad") : "Workspace." + std::to_string(copy) + ".bad");
            ASSERT_TRUE(std::filesystem::is_directory(kept)) << kept;
            EXPECT_EQ(test::readText(kept / "WorkspaceManager.json"), cutJson(copy)) << kept;
        }
        EXPECT_FALSE(std::filesystem::exists(data / ("Workspace." + std::to_string(run + 1) + ".bad")));
        // The quit saved a readable workspace in the folder's place.
        EXPECT_NE(test::readText(data / "Workspace" / "WorkspaceManager.json"), cutJson(run));
    }
}

// An event log whose first entry is a billion laughs (an entity that
// doubles ten times over, nine levels deep) before ten whole entries: the
// quit's write keeps the file aside and the new one holds the ten, then the
// run's own.
TEST_F(DamagedCopiesSimulatorTest, TheEventLogKeepsTheWholeEntriesAfterItsDamage) {
    const std::filesystem::path data = sandbox_.data();
    seedDemoWorkspace(data);
    std::string laughs =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE eventItems [<!ENTITY lol0 \"lol\">";
    for (int level = 1; level <= 9; ++level) {
        laughs += "<!ENTITY lol" + std::to_string(level) + " \"";
        for (int copy = 0; copy < 10; ++copy) {
            laughs += "&lol" + std::to_string(level - 1) + ";";
        }
        laughs += "\">";
    }
    laughs += "]><eventItems><eventItem title=\"&lol9;\" eventType=\"8\" date=\"12/15/2026, 10:00:30.000\"/>";
    std::vector<std::string> whole;
    for (int at = 0; at < 10; ++at) {
        whole.push_back("Whole " + std::to_string(at));
        laughs += "<eventItem title=\"" + whole.back() + "\" eventType=\"8\" date=\"12/15/2026, 10:00:0" +
                  std::to_string(at) + ".000\"/>";
    }
    laughs += "</eventItems>";
    const std::filesystem::path log = data / "Logs" / "Logs.xml";
    test::writeText(log, laughs);
    std::vector<Step> steps = logOn();
    steps.push_back(
        {"the main window", [] { return mainWindow() != nullptr; }, [] { mainWindow()->close(); }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);

    EXPECT_EQ(test::readText(log.string() + ".bad"), laughs) << "the damaged file kept as it was";
    std::vector<std::string> titles;
    for (const auto& entry : EventLogParser::readFile(log.string())) {
        titles.push_back(entry->title);
    }
    ASSERT_GE(titles.size(), whole.size());
    EXPECT_EQ(
        std::vector<std::string>(titles.begin(), titles.begin() + static_cast<std::ptrdiff_t>(whole.size())),
        whole);
    EXPECT_EQ(EventLogParser::readDocument(QByteArray::fromStdString(test::readText(log))).whole, true);
}

} // namespace
} // namespace quantelo::damaged_copies_sim
