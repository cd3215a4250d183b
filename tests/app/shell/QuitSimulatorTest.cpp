// End to end over the demo platform, as the executable runs the terminal:
// seven floating panels opened from the Terminal, Tools, Account and Window
// menus are in the workspace file after each way out (the main window's
// close button, the menu's Quit, the quit key pressed in a panel's window,
// the application's quit, each stop signal: SIGTERM, SIGINT, SIGHUP), and
// the next start shows them all again in their places.

#include "TerminalRunFixture.h"

#include "info/scanners/HighLowListViewController.h"
#include "shell/MainWindow.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/containers/TabWindowController.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/records/WindowObject.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QRectF>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quantelo::quit_sim {
namespace {

using terminal_run::choosable;
using terminal_run::loginForm;
using terminal_run::mainWindow;
using terminal_run::menuItem;
using terminal_run::menuItemTitled;
using terminal_run::shownWindows;
using terminal_run::Step;

// The panels opened: three from the Terminal menu, one each from Tools and
// Account and two from Window; their menu title keys and kinds.
struct MenuPanel {
    const char* titleKey;
    const char* kind;
};
constexpr MenuPanel kMenuPanels[] = {
    {"panel.watchlist", "WatchListTableViewController"},
    {"panel.level2", "MarketDepthTableViewController"},
    {"panel.positions", "PositionsTableViewController"},
    {"panel.highLowList.name", "HighLowListViewController"},
    {"panel.accountDetails", "AccountDetailsTableViewController"},
    {"panel.symbolInfo", "SymbolInfoViewController"},
    {"panel.notifications", "NotificationsViewController"},
};

std::vector<std::string> menuPanelKinds() {
    std::vector<std::string> kinds;
    for (const MenuPanel& panel : kMenuPanels) {
        kinds.push_back(panel.kind);
    }
    std::sort(kinds.begin(), kinds.end());
    return kinds;
}

// The workspace file's floating windows as the next start reads them:
// kind and frame, by kind.
std::vector<std::pair<std::string, QRectF>> storedFloatingWindows() {
    WorkspaceManager manager;
    std::vector<std::pair<std::string, QRectF>> windows;
    if (const WorkspacePtr stored = manager.restore()) {
        for (const WindowObjectPtr& entry : stored->opendWindows) {
            windows.emplace_back(entry ? entry->contentClassName : std::string(),
                                 entry ? entry->contentFrame : QRectF());
        }
    }
    std::sort(windows.begin(), windows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return windows;
}

std::vector<std::string> kindsOf(const std::vector<std::pair<std::string, QRectF>>& windows) {
    std::vector<std::string> kinds;
    for (const auto& [kind, frame] : windows) {
        kinds.push_back(kind);
    }
    return kinds;
}

// The shown floating windows as kind and frame, by kind.
std::vector<std::pair<std::string, QRectF>> shownFloatingWindows() {
    std::vector<std::pair<std::string, QRectF>> windows;
    for (TabWindowController* window : shownWindows<TabWindowController>()) {
        if (BaseViewController* panel = window->contentPanel()) {
            windows.emplace_back(panelClassName(*panel), window->windowFrame());
        }
    }
    std::sort(windows.begin(), windows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return windows;
}

// The shown floating window of the kind, or null.
TabWindowController* floatingWindowOf(const std::string& kind) {
    for (TabWindowController* window : shownWindows<TabWindowController>()) {
        if (BaseViewController* panel = window->contentPanel(); panel && panelClassName(*panel) == kind) {
            return window;
        }
    }
    return nullptr;
}

using QuitSimulatorTest = terminal_run::TerminalRunFixture;

TEST_F(QuitSimulatorTest, EveryWayOutKeepsTheFloatingPanelsForTheNextStart) {
    struct WayOut {
        const char* name;
        std::function<void()> leave;
        // What the way needs first and the wait for it; none: nothing.
        std::function<void()> prepare = nullptr;
        std::function<bool()> ready = nullptr;
    };
    // A panel's window, made the active one: a shortcut finds no match while
    // no window is active, so the key goes once it is.
    const auto panelWindow = [] { return floatingWindowOf(kMenuPanels[1].kind); };
    // A stop signal, as `kill`, a closed terminal or Ctrl+C in it sends it.
    const auto stopSignal = [](int signal, const char* name) {
        return WayOut{name, [signal, name] {
                          struct sigaction current {};
                          ::sigaction(signal, nullptr, &current);
                          if (current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN) {
                              ADD_FAILURE() << name << " would end the terminal without its quit";
                              QApplication::quit();
                              return;
                          }
                          ::kill(::getpid(), signal);
                      }};
    };
    const WayOut ways[] = {
        {"the main window's close button",
         [] {
             // As the window system asks it to close.
             QCloseEvent event;
             QCoreApplication::sendEvent(mainWindow()->windowHandle(), &event);
         }},
        {"Quit in the application menu",
         [] {
             menuItem([](const QAction& item) { return item.menuRole() == QAction::QuitRole; })->trigger();
         }},
        {"the application's quit", [] { QApplication::quit(); }},
        {"the quit key in a panel's window",
         [panelWindow] { QTest::keyClick(panelWindow()->windowHandle(), Qt::Key_Q, Qt::ControlModifier); },
         [panelWindow] { panelWindow()->activateWindow(); },
         [panelWindow] {
             // Asked again until it is: a window shown just before may take it back.
             if (QApplication::activeWindow() == panelWindow()) {
                 return true;
             }
             panelWindow()->activateWindow();
             return false;
         }},
        stopSignal(SIGTERM, "SIGTERM"),
        stopSignal(SIGINT, "SIGINT"),
        stopSignal(SIGHUP, "SIGHUP"),
    };
    for (const WayOut& way : ways) {
        SCOPED_TRACE(way.name);
        std::filesystem::remove_all(sandbox_.data() / "Workspace");
        std::vector<Step> steps = logOn();
        for (const MenuPanel& panel : kMenuPanels) {
            steps.push_back({std::string("the menu item of ") + panel.kind,
                             [&panel] { return choosable(menuItemTitled(panel.titleKey)); },
                             [&panel] { menuItemTitled(panel.titleKey)->trigger(); }});
        }
        if (way.prepare) {
            steps.push_back({"every panel in its window",
                             [] { return kindsOf(shownFloatingWindows()) == menuPanelKinds(); },
                             way.prepare});
            steps.push_back({"ready to leave", way.ready, way.leave});
        } else {
            steps.push_back({"every panel in its window",
                             [] { return kindsOf(shownFloatingWindows()) == menuPanelKinds(); }, way.leave});
        }
        EXPECT_EQ(runTerminal(std::move(steps)), 0);
        const std::vector<std::pair<std::string, QRectF>> stored = storedFloatingWindows();
        EXPECT_EQ(kindsOf(stored), menuPanelKinds()) << "the workspace file's floating windows";

        // The next start shows them all again, where they were.
        std::vector<Step> again = logOn();
        std::vector<std::pair<std::string, QRectF>> restored;
        again.push_back({"the restored floating panels",
                         [] { return kindsOf(shownFloatingWindows()) == menuPanelKinds(); },
                         [&restored] {
                             restored = shownFloatingWindows();
                             mainWindow()->close();
                         }});
        EXPECT_EQ(runTerminal(std::move(again)), 0);
        EXPECT_EQ(restored, stored);
        EXPECT_EQ(kindsOf(storedFloatingWindows()), menuPanelKinds()) << "kept again by the second quit";
    }
}

// The main window's Window menu, as the menu bar holds it.
QMenu* windowMenu() {
    MainWindow* window = mainWindow();
    if (window == nullptr) {
        return nullptr;
    }
    for (QAction* title : window->menuBar()->actions()) {
        if (title->menu() != nullptr && title->data().toInt() == 2) {
            return title->menu();
        }
    }
    return nullptr;
}

// The shown High/Low List, or null.
HighLowListViewController* shownHighLowList() {
    for (TabWindowController* window : shownWindows<TabWindowController>()) {
        if (auto* panel = dynamic_cast<HighLowListViewController*>(window->contentPanel())) {
            return panel;
        }
    }
    return nullptr;
}

// The user's Log out (the application menu's Connections item) keeps the
// floating panels, where they stand, in the workspace file by the time the
// login window is back. On the way: the Window menu lists each panel window
// the menus opened and brings one back from the Dock; the order entry's
// window stays above the terminal's own windows, above every application's
// only while its on-top button is pressed.
TEST_F(QuitSimulatorTest, TheUsersLogOutKeepsTheFloatingPanelsWhereTheyStand) {
    std::filesystem::remove_all(sandbox_.data() / "Workspace");
    const MenuPanel opened[] = {
        {"panel.watchlist", "WatchListTableViewController"},
        {"panel.newOrderEntry.headerPanel", "OrderEntryViewController"},
    };
    std::vector<std::string> kinds;
    for (const MenuPanel& panel : opened) {
        kinds.push_back(panel.kind);
    }
    std::sort(kinds.begin(), kinds.end());
    const QRectF moved(130, 140, 520, 330);
    std::vector<std::pair<std::string, QRectF>> stored;
    std::vector<Step> steps = logOn();
    for (const MenuPanel& panel : opened) {
        steps.push_back({std::string("the menu item of ") + panel.kind,
                         [&panel] { return choosable(menuItemTitled(panel.titleKey)); },
                         [&panel] { menuItemTitled(panel.titleKey)->trigger(); }});
    }
    steps.push_back({"every panel in its window", [&] { return kindsOf(shownFloatingWindows()) == kinds; },
                     [&] {
                         // The Window menu names each panel window as it opens.
                         QMenu* menu = windowMenu();
                         ASSERT_NE(menu, nullptr);
                         Q_EMIT menu->aboutToShow();
                         std::vector<QString> listed;
                         for (QAction* item : menu->actions()) {
                             listed.push_back(item->text());
                         }
                         TabWindowController* watchlist = floatingWindowOf("WatchListTableViewController");
                         TabWindowController* entry = floatingWindowOf("OrderEntryViewController");
                         ASSERT_TRUE(watchlist && entry);
                         for (TabWindowController* window : {watchlist, entry}) {
                             const QString title = window->windowTitle().replace('&', QStringLiteral("&&"));
                             EXPECT_FALSE(title.isEmpty());
                             EXPECT_EQ(std::count(listed.begin(), listed.end(), title), 1)
                                 << title.toStdString() << " in the Window menu";
                         }
                         // Its item brings a minimised window back.
                         watchlist->showMinimized();
                         const QString title = watchlist->windowTitle().replace('&', QStringLiteral("&&"));
                         for (QAction* item : menu->actions()) {
                             if (item->text() == title) {
                                 item->trigger();
                             }
                         }
                         EXPECT_FALSE(watchlist->isMinimized());
                         EXPECT_TRUE(watchlist->isVisible());

                         // Above the terminal's windows only, unless kept on top.
                         EXPECT_EQ(entry->windowLevel(), TabWindowController::raisedLevel);
                         EXPECT_FALSE(entry->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
                         Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
                         Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
                         EXPECT_FALSE(entry->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
                         entry->setWindowOnTop(true);
                         EXPECT_TRUE(entry->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
                         EXPECT_EQ(entry->windowLevel(), TabWindowController::onTopLevel);
                         entry->setWindowOnTop(false);
                         EXPECT_FALSE(entry->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

                         watchlist->setWindowFrame(moved);
                         QAction* logOut = menuItemTitled("MainMenu.Item.Connections");
                         ASSERT_TRUE(choosable(logOut));
                         logOut->trigger();
                     }});
    steps.push_back({"the login window after the log out", [] { return loginForm() != nullptr; },
                     [&stored] {
                         stored = storedFloatingWindows();
                         QApplication::quit();
                     }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
    EXPECT_EQ(kindsOf(stored), kinds) << "the workspace file's floating windows at the log out";
    for (const auto& [kind, frame] : stored) {
        if (kind == "WatchListTableViewController") {
            EXPECT_EQ(frame, moved) << "where the window stood";
        }
    }
}

using QuitSimulatorDeathTest = terminal_run::TerminalRunFixture;

// The quit comes while the High/Low List's feed rebuilds its sides: the
// rebuild's task reaches the main queue after the event loop's end and is
// still waiting when the run hands the main queue back. The task goes with
// the last hold on the panel's session look-ups, whose settings remove their
// observers as they go; the process ends all the same, within a bound from
// the quit.
TEST_F(QuitSimulatorDeathTest, AQuitWithAFeedsRebuildStillWaitingEnds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(600); // whatever hangs before the quit
            std::vector<Step> steps = logOn();
            steps.push_back({"the High/Low List's menu item",
                             [] { return choosable(menuItemTitled("panel.highLowList.name")); },
                             [] { menuItemTitled("panel.highLowList.name")->trigger(); }});
            steps.push_back({"the High/Low List's rows",
                             [] {
                                 const HighLowListViewController* panel = shownHighLowList();
                                 return panel != nullptr && !panel->shownInfos(HighLowSide::lows).empty() &&
                                        !panel->shownInfos(HighLowSide::highs).empty();
                             },
                             [] {
                                 // The quit's end is bounded from here.
                                 alarm(30);
                                 HighLowListViewController* panel = shownHighLowList();
                                 QApplication::quit();
                                 // Every exchange unchecked: both sides are rebuilt on the
                                 // feed's queue, the event loop has ended.
                                 panel->selectionChanged(*panel->exchangePicker(), {});
                             }});
            const int code = runTerminal(std::move(steps));
            TearDown();
            std::exit(code == 0 && !::testing::Test::HasFailure() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace quantelo::quit_sim
