// End to end over the demo platform, as the executable runs the terminal: a
// workspace of several chart tabs builds and asks the history of the shown
// tab only; choosing another tab builds it and asks its history; at the quit
// the tabs never shown are saved as they were read, settings and drawings.

#include "TerminalRunFixture.h"

#include "chart/panel/ChartPanelViewController.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/view/Chart.h"
#include "codec/wire/MessageID.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/AlertQueue.h"
#include "controls/buttons/QLButton.h"
#include "controls/views/Font.h"
#include "shell/MainWindow.h"
#include "support/TestPaths.h"
#include "support/UnreachableFile.h"
#include "workspace/containers/CollectionTabsView.h"
#include "workspace/containers/TabItem.h"
#include "workspace/containers/TabViewController.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QToolButton>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quantelo::chart_tabs_start_sim {
namespace {

using terminal_run::mainWindow;
using terminal_run::Step;

constexpr int kTabs = 5;

std::string panelFile(int id) { return "ChartPanelViewController(" + std::to_string(id) + ").json"; }

// The restored chart panels by their tab's id (the shown ones sit in the
// main window, the others in no window at all).
ChartPanelViewController* panelWithID(int id) {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* panel = dynamic_cast<ChartPanelViewController*>(widget);
            panel != nullptr && panel->id == id) {
            return panel;
        }
    }
    return nullptr;
}

bool paintsBars(const ChartPanelViewController* panel) {
    const Chart* chart = panel != nullptr ? panel->chart.get() : nullptr;
    return chart != nullptr && panel->isVisible() && !chart->loadingNow && chart->mainCashItemSeries &&
           chart->mainCashItemSeries->count() > 0 && chart->layerPaintCounts()[2] > 0;
}

// The tabs whose chart has asked for its history.
std::vector<int> tabsWithHistory() {
    std::vector<int> asked;
    for (int id = 1; id <= kTabs; ++id) {
        const ChartPanelViewController* panel = panelWithID(id);
        if (panel != nullptr && panel->chart && panel->chart->cashItem) {
            asked.push_back(id);
        }
    }
    return asked;
}

// The main window's tabs in strip order.
std::vector<TabItem*> mainWindowTabs() {
    std::vector<TabItem*> items;
    MainWindow* window = mainWindow();
    for (QWidget* child : window != nullptr ? window->findChildren<QWidget*>() : QList<QWidget*>()) {
        if (auto* tabs = dynamic_cast<TabViewController*>(child)) {
            for (const QPointer<TabItem>& item : tabs->collectionTabsView()->tabItems) {
                items.push_back(item.data());
            }
        }
    }
    return items;
}

void click(QWidget& target) {
    const QPoint local = target.rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(target.mapToGlobal(local)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), QPointF(target.mapToGlobal(local)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &release);
}

// The demo workspace with its chart in five tabs, the first one chosen;
// each panel's file with a drawing of its own. Answers the files written.
std::vector<nlohmann::json> writeWorkspaceOfChartTabs(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path seed = test::sourceRoot() / "sim" / "scenarios" / "workspace";
    nlohmann::json workspace = nlohmann::json::parse(test::readText(seed / "WorkspaceManager.json"));
    const nlohmann::json tab = workspace["workspace"]["mainWindow"]["tabs"][0];
    const nlohmann::json panel = nlohmann::json::parse(test::readText(seed / panelFile(1)));
    nlohmann::json tabs = nlohmann::json::array();
    std::vector<nlohmann::json> written;
    for (int id = 1; id <= kTabs; ++id) {
        nlohmann::json record = tab;
        record["id"] = id;
        record["isActiveTab"] = id == 1;
        tabs.push_back(record);
        nlohmann::json file = panel;
        file["chartId"] = 100 + id;
        file["windowEncoders"][0]["toolViews"] = {
            {{"type", "VerticalLineDataCacheTool"},
             {"tool",
              {{"allowOnTopProperty", true},
               {"toolType", 3},
               {"rayType", 0},
               {"selectionMode", 0},
               {"symbolID",
                {{"instrumentID", -1}, {"isContinuous", false}, {"routeID", 1}, {"tradableID", 1001}}},
               {"array", {{1.7e12 + id * 6e4, 1.08}}},
               {"id", "DataCacheTool_" + std::to_string(id)},
               {"chartId", 100 + id},
               {"properties",
                {{"keyObjectProperties", nlohmann::json::object()},
                 {"keyValueProperties", nlohmann::json::object()}}}}}}};
        test::writeText(folder / panelFile(id), file.dump(2));
        written.push_back(std::move(file));
    }
    workspace["workspace"]["mainWindow"]["tabs"] = tabs;
    test::writeText(folder / "WorkspaceManager.json", workspace.dump(2));
    return written;
}

using ChartTabsStartSimulatorTest = terminal_run::TerminalRunFixture;

TEST_F(ChartTabsStartSimulatorTest, OnlyTheShownTabsAskTheirHistoryAndTheOthersAreKeptWhole) {
    const std::filesystem::path folder = sandbox_.data() / "Workspace";
    const std::vector<nlohmann::json> written = writeWorkspaceOfChartTabs(folder);

    constexpr int kChosen = 3;
    std::size_t requestsForTheFirst = 0;
    std::vector<Step> steps = logOn();
    steps.push_back(
        {"the first tab's painted bars", [] { return paintsBars(panelWithID(1)); },
         [&] {
             EXPECT_EQ(tabsWithHistory(), std::vector<int>{1});
             const std::vector<TabItem*> items = mainWindowTabs();
             ASSERT_EQ(items.size(), static_cast<std::size_t>(kTabs));
             for (int id = 2; id <= kTabs; ++id) {
                 EXPECT_EQ(panelWithID(id), nullptr) << "tab " << id << " waits to be shown";
                 EXPECT_TRUE(items[id - 1]->unbuilt()) << "tab " << id;
                 EXPECT_EQ(items[id - 1]->labelString, QStringLiteral("Chart")) << "tab " << id;
             }
             // Every tab, built or waiting, has room to paint its
             // whole title beside its icon.
             const QFontMetrics metrics(Font::workspaceTabTitle());
             for (int id = 1; id <= kTabs; ++id) {
                 const TabItem::TitleLayout layout = items[id - 1]->titleLayout();
                 EXPECT_GE(layout.title.width(), metrics.horizontalAdvance(items[id - 1]->labelString))
                     << "tab " << id << " " << items[id - 1]->labelString.toStdString();
                 EXPECT_GE(layout.title.left(), layout.icon.right()) << "tab " << id;
             }
             requestsForTheFirst = receivedCount(MessageID::historyFilesRequest);
             EXPECT_GT(requestsForTheFirst, 0U);
             click(*items[kChosen - 1]);
         }});
    steps.push_back({"the chosen tab's painted bars", [] { return paintsBars(panelWithID(kChosen)); },
                     [&] {
                         EXPECT_EQ(tabsWithHistory(), (std::vector<int>{1, kChosen}));
                         EXPECT_GT(receivedCount(MessageID::historyFilesRequest), requestsForTheFirst);
                         mainWindow()->close();
                     }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);

    // The save numbers the shown panels anew; the tabs never shown keep
    // their ids and their files as they were read. The chosen one keeps its
    // own drawing whole.
    const nlohmann::json saved = nlohmann::json::parse(test::readText(folder / "WorkspaceManager.json"));
    const nlohmann::json& savedTabs = saved["workspace"]["mainWindow"]["tabs"];
    ASSERT_EQ(savedTabs.size(), static_cast<std::size_t>(kTabs));
    const auto savedPanel = [&](int tab) {
        return nlohmann::json::parse(test::readText(folder / panelFile(savedTabs[tab - 1]["id"].get<int>())));
    };
    for (int id = 1; id <= kTabs; ++id) {
        SCOPED_TRACE("tab " + std::to_string(id));
        EXPECT_EQ(savedTabs[id - 1]["isActiveTab"].get<bool>(), id == kChosen);
        const nlohmann::json panel = savedPanel(id);
        if (id == 1 || id == kChosen) {
            EXPECT_GT(savedTabs[id - 1]["id"].get<int>(), kTabs) << "stored anew";
            const nlohmann::json& tools = panel["windowEncoders"][0]["toolViews"];
            ASSERT_EQ(tools.size(), 1U);
            const nlohmann::json& read = written[id - 1]["windowEncoders"][0]["toolViews"][0]["tool"];
            EXPECT_EQ(tools[0]["type"], "VerticalLineDataCacheTool");
            EXPECT_EQ(tools[0]["tool"]["id"], read["id"]);
            EXPECT_EQ(tools[0]["tool"]["array"], read["array"]);
            EXPECT_EQ(tools[0]["tool"]["chartId"], panel["chartId"]);
            continue;
        }
        EXPECT_EQ(savedTabs[id - 1]["id"].get<int>(), id);
        EXPECT_EQ(panel, written[id - 1]) << "as it was read";
    }
}

// The user closes two tabs never shown: their files go with them, as a shown
// tab's does, and no copy of them is kept aside; the other tabs keep theirs.
// (Closing a tab chooses the last one, which is built then; the save numbers
// the built panels anew, so files are told apart by their drawings.)
TEST_F(ChartTabsStartSimulatorTest, ClosedTabsLeaveNoFileBehind) {
    const std::filesystem::path folder = sandbox_.data() / "Workspace";
    const std::vector<nlohmann::json> written = writeWorkspaceOfChartTabs(folder);
    const std::vector<int> closed{2, 4};

    std::vector<Step> steps = logOn();
    steps.push_back({"the first tab's painted bars", [] { return paintsBars(panelWithID(1)); },
                     [&] {
                         const std::vector<TabItem*> items = mainWindowTabs();
                         ASSERT_EQ(items.size(), static_cast<std::size_t>(kTabs));
                         for (const int id : closed) {
                             ASSERT_TRUE(items[id - 1]->unbuilt()) << "tab " << id;
                             auto* close = items[id - 1]->findChild<QToolButton*>();
                             ASSERT_NE(close, nullptr);
                             ASSERT_EQ(close->accessibleName(), QStringLiteral("closeTab"));
                             close->click();
                         }
                         EXPECT_EQ(mainWindowTabs().size(), static_cast<std::size_t>(kTabs) - closed.size());
                         mainWindow()->close();
                     }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);

    const nlohmann::json saved = nlohmann::json::parse(test::readText(folder / "WorkspaceManager.json"));
    const nlohmann::json& savedTabs = saved["workspace"]["mainWindow"]["tabs"];
    ASSERT_EQ(savedTabs.size(), static_cast<std::size_t>(kTabs) - closed.size());
    // Each panel file of the folder by the drawing it holds.
    std::map<std::string, std::string> fileOfDrawing;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find(".bad"), std::string::npos) << name;
        if (name.rfind("ChartPanelViewController(", 0) != 0) {
            continue;
        }
        const nlohmann::json file = nlohmann::json::parse(test::readText(entry.path()), nullptr, false);
        const nlohmann::json* tools = file.is_discarded() ? nullptr : &file["windowEncoders"][0]["toolViews"];
        ASSERT_TRUE(tools != nullptr && tools->size() == 1U) << name;
        fileOfDrawing[(*tools)[0]["tool"]["id"].get<std::string>()] = name;
    }
    std::vector<std::string> drawings;
    for (const auto& [drawing, name] : fileOfDrawing) {
        drawings.push_back(drawing);
    }
    EXPECT_EQ(drawings, (std::vector<std::string>{"DataCacheTool_1", "DataCacheTool_3", "DataCacheTool_5"}));
    // The tab never shown and never closed keeps its id and its file whole.
    EXPECT_EQ(fileOfDrawing["DataCacheTool_3"], panelFile(3));
    EXPECT_EQ(nlohmann::json::parse(test::readText(folder / panelFile(3))), written[2]);
    for (const nlohmann::json& tab : savedTabs) {
        EXPECT_TRUE(std::filesystem::exists(folder / panelFile(tab["id"].get<int>()))) << tab["id"];
    }
}

// The second tab's file is a folder holding a file: it cannot be read. The
// tab is never shown, and the quit saves, or the tab is closed unshown
// first: either way the folder is kept whole beside the saved layout, as the
// unreadable file of a tab shown is. The tab that stayed tells, when it is
// first shown at the next start, that its panel could not be read.
TEST_F(ChartTabsStartSimulatorTest, AnUnreadableFileOfATabNeverShownIsKept) {
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "the tab closed unshown" : "the tab never shown");
        const std::filesystem::path folder = sandbox_.data() / "Workspace";
        std::filesystem::remove_all(folder);
        writeWorkspaceOfChartTabs(folder);
        std::filesystem::remove(folder / panelFile(2));
        test::writeText(folder / panelFile(2) / "inside.json", "the user's own");

        std::vector<Step> steps = logOn();
        steps.push_back({"the first tab's painted bars", [] { return paintsBars(panelWithID(1)); },
                         [closed] {
                             const std::vector<TabItem*> items = mainWindowTabs();
                             ASSERT_EQ(items.size(), static_cast<std::size_t>(kTabs));
                             ASSERT_TRUE(items[1]->unbuilt());
                             if (closed) {
                                 auto* close = items[1]->findChild<QToolButton*>();
                                 ASSERT_NE(close, nullptr);
                                 close->click();
                             }
                             mainWindow()->close();
                         }});
        EXPECT_EQ(runTerminal(std::move(steps)), 0);

        const std::filesystem::path kept = folder / (panelFile(2) + ".bad");
        ASSERT_TRUE(std::filesystem::is_directory(kept)) << "kept whole";
        EXPECT_EQ(test::readText(kept / "inside.json"), "the user's own");
        EXPECT_FALSE(std::filesystem::exists(folder / panelFile(2))) << "not the tab's file any more";
        const nlohmann::json saved = nlohmann::json::parse(test::readText(folder / "WorkspaceManager.json"));
        EXPECT_EQ(saved["workspace"]["mainWindow"]["tabs"].size(), static_cast<std::size_t>(closed ? 4 : 5));
        if (closed) {
            continue;
        }

        // The next start: the tab kept its place; shown, its panel is made
        // from the template and the user is told it could not be read.
        std::vector<std::string> told;
        std::vector<Step> again = logOn();
        // The shown tab was stored anew, under an id of its own.
        const auto firstTabPaints = [] {
            const std::vector<TabItem*> items = mainWindowTabs();
            return !items.empty() && items[0] != nullptr &&
                   paintsBars(dynamic_cast<const ChartPanelViewController*>(items[0]->tabController.data()));
        };
        again.push_back({"the first tab's painted bars", firstTabPaints, [] {
                             const std::vector<TabItem*> items = mainWindowTabs();
                             ASSERT_EQ(items.size(), static_cast<std::size_t>(kTabs));
                             click(*items[1]);
                         }});
        again.push_back({"the box of the panel not read",
                         [&told] {
                             Alert* shown = AlertQueue::application().current();
                             if (shown == nullptr || !shown->isVisible()) {
                                 return false;
                             }
                             told.push_back(shown->objectName().toStdString());
                             shown->okAction();
                             return told.back() == "UnreadablePanelsAlert";
                         },
                         [] { mainWindow()->close(); }});
        EXPECT_EQ(runTerminal(std::move(again)), 0);
    }
}

// The second tab's file is another user's, mode 000: it can be neither read,
// linked nor copied. The quit cannot keep it, so the save fails rather than
// lose it: the quit says so, naming the file and the system's reason, and
// the user quits; the folder stays as it was, the file in it.
TEST_F(ChartTabsStartSimulatorTest, AFileOfATabNeverShownThatCannotBeCarriedFailsTheSaveAndIsTold) {
    const std::filesystem::path folder = sandbox_.data() / "Workspace";
    writeWorkspaceOfChartTabs(folder);
    std::filesystem::remove(folder / panelFile(2));
    const std::string layout = test::readText(folder / "WorkspaceManager.json");
    const test::UnreachableFile unreachable(folder / panelFile(2), "another user's");

    QString message;
    std::vector<Step> steps = logOn();
    steps.push_back({"the first tab's painted bars", [] { return paintsBars(panelWithID(1)); },
                     [] { terminal_run::closeMainWindowSoon(); }});
    steps.push_back({"the quit's box", [] { return terminal_run::quitSaveBox() != nullptr; },
                     [&message] {
                         Alert* box = terminal_run::quitSaveBox();
                         message = box->message.value_or(QString());
                         ASSERT_NE(box->noButton, nullptr);
                         EXPECT_EQ(box->noButton->text(), QStringLiteral("Quit without saving"));
                         box->noButton->click();
                     }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);

    EXPECT_TRUE(message.contains(QStringLiteral("could not be saved"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromStdString((folder / panelFile(2)).string())))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromLatin1(std::strerror(EPERM))) ||
                message.contains(QString::fromLatin1(std::strerror(EACCES))))
        << message.toStdString();
    EXPECT_EQ(test::readText(folder / "WorkspaceManager.json"), layout) << "the layout as it was";
    EXPECT_TRUE(unreachable.unchanged());
    EXPECT_FALSE(std::filesystem::exists(sandbox_.data() / "Workspace.new"));
}
} // namespace
} // namespace quantelo::chart_tabs_start_sim
