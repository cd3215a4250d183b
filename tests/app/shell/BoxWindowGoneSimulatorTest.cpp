// End to end over the demo platform, as the executable runs the terminal:
// after the user's log out the Connections key (Meta+C, through the window
// system) asks nothing, there being no session to end; and a box the run
// shows over the main window goes with that window when the next logon
// replaces it, closed and freed once (a box freed twice aborts the run, and
// AddressSanitizer tells it at once).

#include "TerminalRunFixture.h"

#include "controls/buttons/Alert.h"
#include "controls/buttons/ConfirmationPresenter.h"
#include "shell/MainWindow.h"
#include "workspace/containers/TabWindowController.h"
#include "workspace/panel/BaseViewController.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quantelo::box_window_gone_sim {
namespace {

using terminal_run::choosable;
using terminal_run::loginForm;
using terminal_run::mainWindow;
using terminal_run::menuItemTitled;
using terminal_run::shownWindows;
using terminal_run::Step;

std::shared_ptr<ConfirmationPresenter> runsPresenter() {
    for (TabWindowController* window : shownWindows<TabWindowController>()) {
        if (BaseViewController* panel = window->contentPanel()) {
            return panel->panelContext().confirmations;
        }
    }
    return nullptr;
}

using BoxWindowGoneSimulatorTest = terminal_run::TerminalRunFixture;

TEST_F(BoxWindowGoneSimulatorTest, AfterALogOutTheConnectionsKeyAsksNothingAndABoxGoesWithItsWindow) {
    QPointer<MainWindow> first;
    QPointer<QWidget> box;
    bool answered = false;
    std::shared_ptr<ConfirmationPresenter> presenter;
    std::vector<Step> steps = logOn();
    steps.push_back({"the watchlist's item", [] { return choosable(menuItemTitled("panel.watchlist")); },
                     [] { menuItemTitled("panel.watchlist")->trigger(); }});
    steps.push_back({"the watchlist in its window", [] { return runsPresenter() != nullptr; },
                     [&] {
                         presenter = runsPresenter();
                         first = mainWindow();
                         QAction* logOut = menuItemTitled("MainMenu.Item.Connections");
                         ASSERT_TRUE(choosable(logOut));
                         logOut->trigger();
                     }});
    steps.push_back({"the login window after the log out", [] { return loginForm() != nullptr; },
                     [&] {
                         // The user clicks in the main window and presses the key.
                         ASSERT_TRUE(first && first->isVisible());
                         first->activateWindow();
                         ASSERT_TRUE(QTest::qWaitForWindowActive(first.data()));
                         QTest::keyClick(first->windowHandle(), Qt::Key_C, Qt::MetaModifier);
                         QApplication::processEvents();
                         EXPECT_TRUE(shownWindows<Alert>().empty()) << "a logout question while logged out";
                         // A box of the run over the main window, as a panel
                         // docked there asks; it runs while the steps go on.
                         QTimer::singleShot(0, first.data(), [&] {
                             presenter->showConfirmation(
                                 "MainMenu.Item.Connections", "mainMenu.logout.question", std::nullopt,
                                 "toolbar.logout", "login.cancel", [&answered] { answered = true; },
                                 [&answered] { answered = true; }, true, first.data());
                         });
                     }});
    steps.push_back({"the box over the main window",
                     [&] {
                         const std::vector<Alert*> shown = shownWindows<Alert>();
                         if (shown.size() == 1 && shown.front()->presentingWindow() == first.data()) {
                             box = shown.front();
                         }
                         return box != nullptr;
                     },
                     nullptr});
    // The password typed again in the login window, Return: the logon
    // replaces the main window with the box still open over it.
    for (Step& step : logOn()) {
        steps.push_back(std::move(step));
    }
    steps.push_back({"the new main window", [&] { return !first && mainWindow() != nullptr; },
                     [&] {
                         EXPECT_TRUE(shownWindows<Alert>().empty()) << "the box outlived its window";
                         EXPECT_FALSE(answered) << "a box closed with its window answers nothing";
                         QApplication::quit();
                     }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
    EXPECT_TRUE(first.isNull()) << "the logon replaced the main window";
}

} // namespace
} // namespace quantelo::box_window_gone_sim
