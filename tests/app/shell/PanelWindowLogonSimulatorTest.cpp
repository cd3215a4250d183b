// End to end over the demo platform, as the executable runs the terminal:
// charts in windows of their own, with their trade columns shown, keep the
// sizes and places the user gave their windows when the columns open and
// when the windows are built again for the next logon.

#include "TerminalRunFixture.h"

#include "chart/panel/ChartPanelViewController.h"
#include "chart/tradepanel/ChartTradingController.h"
#include "controls/buttons/QLButton.h"
#include "shell/MainWindow.h"
#include "support/TestPaths.h"
#include "workspace/containers/TabWindowController.h"

#include <QApplication>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quantelo::panel_window_logon_sim {
namespace {

using terminal_run::choosable;
using terminal_run::mainWindow;
using terminal_run::menuItemTitled;
using terminal_run::shownWindows;
using terminal_run::Step;

// Null-tolerant, so the waits below can poll it while a window is still being built. The height
// counts too, because a widget can be visible and still have no room in its layout.
bool columnShown(const ChartPanelViewController* chart) {
    return chart != nullptr && chart->tradingController && chart->tradingController->isVisible() &&
           chart->tradingController->height() > 0;
}

// Size first, then place: QRect(40, 60, 640, 480) reads "640x480 at 40,60". The frames are
// compared in this form, so a failed check prints them readably.
std::string text(const QRect& frame) {
    return std::to_string(frame.width()) + "x" + std::to_string(frame.height()) + " at " +
           std::to_string(frame.x()) + "," + std::to_string(frame.y());
}

class PanelWindowLogonSimulatorTest : public terminal_run::TerminalRunFixture {};

// The shown charts' windows, each with its chart.
std::vector<std::pair<TabWindowController*, ChartPanelViewController*>> chartWindows() {
    std::vector<std::pair<TabWindowController*, ChartPanelViewController*>> shown;
    for (TabWindowController* window : shownWindows<TabWindowController>()) {
        // The cast gives null for a window with another kind of panel, or with none, and such a
        // window is left out.
        if (auto* chart = dynamic_cast<ChartPanelViewController*>(window->contentPanel());
            chart != nullptr && chart->isVisible()) {
            shown.emplace_back(window, chart);
        }
    }
    return shown;
}

// Sorted, so two calls compare equal whatever order the windows are listed in. The result tells
// which frames are in use, not which window has which. geometry() leaves out the window manager's
// decoration, as setGeometry() does, so a frame that was set reads back the same.
std::vector<std::string>
framesOf(const std::vector<std::pair<TabWindowController*, ChartPanelViewController*>>& windows) {
    std::vector<std::string> frames;
    for (const auto& [window, chart] : windows) {
        frames.push_back(text(window->geometry()));
    }
    std::sort(frames.begin(), frames.end());
    return frames;
}

// The column's rows and buttons need about 476 of the window's height. Each
// window keeps the frame the user gave it, taller or lower than that, when
// its column opens (the column scrolls where the window is lower) and when
// the window is built again for the next logon; and the column opens within
// the screen.
TEST_F(PanelWindowLogonSimulatorTest, ChartWindowsWithTheirTradeColumnsKeepTheirFramesThroughANewLogon) {
    // Each is x, y, width, height. One is taller than the column needs, two are just at 476 and
    // two are lower, at 380 and 300. No two are equal, so a lost frame can't hide behind another
    // window's.
    const std::vector<QRect> frames = {
        {40, 60, 640, 480}, {60, 50, 600, 476}, {80, 70, 640, 476}, {100, 90, 600, 380}, {140, 120, 560, 300},
    };
    std::vector<std::string> expected;
    for (const QRect& frame : frames) {
        expected.push_back(text(frame));
    }
    // Must be the order framesOf gives, which is that of the texts: "560x300 at 140,120" comes
    // first and "640x480 at 40,60" last.
    std::sort(expected.begin(), expected.end());
    std::vector<Step> steps = logOn();
    // Shared, because the steps' lambdas use it after this loop has ended. The QPointers turn null
    // when a window is destroyed, so a later window at the same address isn't taken for a placed
    // one.
    auto placed = std::make_shared<std::vector<QPointer<TabWindowController>>>();
    for (const QRect& frame : frames) {
        steps.push_back({"the chart item of the Terminal menu for " + text(frame),
                         [] { return choosable(menuItemTitled("panel.menu.Chart")); },
                         [] { menuItemTitled("panel.menu.Chart")->trigger(); }});
        // One window is opened and placed before the next item is chosen, so the window not yet in
        // the list is the one this frame is meant for.
        steps.push_back({"a new chart window and its trade button, sized " + text(frame),
                         [placed] {
                             for (const auto& [window, chart] : chartWindows()) {
                                 if (std::find(placed->begin(), placed->end(), window) == placed->end()) {
                                     return chart->oeTradingButton && chart->oeTradingButton->isVisible();
                                 }
                             }
                             return false;
                         },
                         [placed, frame] {
                             for (const auto& [window, chart] : chartWindows()) {
                                 if (std::find(placed->begin(), placed->end(), window) == placed->end()) {
                                     placed->emplace_back(window);
                                     window->setGeometry(frame);
                                     return;
                                 }
                             }
                         }});
    }
    // Holding all five frames before any click makes this the baseline: a difference found later
    // comes from the columns opening.
    steps.push_back(
        {"every window at the user's frame", [expected] { return framesOf(chartWindows()) == expected; },
         [] {
             for (const auto& [window, chart] : chartWindows()) {
                 // A failed assertion leaves this lambda only, not the test body.
                 ASSERT_TRUE(chart->oeTradingButton->isVisible() && chart->oeTradingButton->isEnabled());
                 QTest::mouseClick(chart->oeTradingButton, Qt::LeftButton);
             }
         }});
    steps.push_back(
        {"every trade column shown",
         [] {
             const auto windows = chartWindows();
             // The count is needed because all_of is true of an empty list.
             return windows.size() == 5 && std::all_of(windows.begin(), windows.end(), [](const auto& shown) {
                        return columnShown(shown.second);
                    });
         },
         [expected] {
             EXPECT_EQ(framesOf(chartWindows()), expected) << "the columns opened";
             for (const auto& [window, chart] : chartWindows()) {
                 // Here the frame with its decoration is measured, since a title bar off the
                 // screen would count as outside it too.
                 const QRect screen = window->screen()->availableGeometry();
                 EXPECT_TRUE(screen.contains(window->frameGeometry()))
                     << text(window->frameGeometry()) << " within " << text(screen);
                 // The column's last button is reached by scrolling where the window is low.
                 EXPECT_EQ(chart->tradingController->width(), chart->tradingController->minimumWidth())
                     << text(window->geometry()) << ": the column keeps its width";
             }
             for (const auto& [window, chart] : chartWindows()) {
                 // Takes in the windows 380 and 300 high, whose heights also keep the two file
                 // names apart.
                 if (window->height() < 400) {
                     window->grab().save(QString::fromStdString(
                         (test::artefactFolder("shell") /
                          ("chart-trade-column-" + std::to_string(window->height()) + ".png"))
                             .string()));
                 }
             }
             // Log out, as the Terminal menu's item does it.
             menuItemTitled("MainMenu.Item.Connections")->trigger();
         }});
    // The former session's windows, noted once the login form is up, so that the last wait can
    // tell rebuilt windows from old ones.
    auto before = std::make_shared<std::vector<QPointer<TabWindowController>>>();
    steps.push_back({"the login window", [] { return terminal_run::loginForm() != nullptr; },
                     [before] {
                         for (const auto& [window, chart] : chartWindows()) {
                             before->emplace_back(window);
                         }
                     }});
    std::vector<Step> again = logOn();
    // Just the first two logon steps are repeated, and logOn() must return at least that many, as
    // the indexes aren't checked.
    steps.push_back(again[0]);
    steps.push_back(again[1]);
    steps.push_back({"the chart windows built for the new session, their columns shown",
                     [before] {
                         const auto windows = chartWindows();
                         // A single window left from before fails this, as does a sixth one.
                         // Nothing clicks the trade buttons after the second logon, so the columns
                         // have to come back open by themselves.
                         return windows.size() == 5 &&
                                std::all_of(windows.begin(), windows.end(), [&](const auto& shown) {
                                    return std::find(before->begin(), before->end(), shown.first) ==
                                               before->end() &&
                                           columnShown(shown.second);
                                });
                     },
                     [expected] { EXPECT_EQ(framesOf(chartWindows()), expected) << "after the new logon"; }});
    steps.push_back({"the quit", [] { return mainWindow() != nullptr; }, [] { mainWindow()->close(); }});
    // Up to here the steps have only been listed; this call runs them.
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
}

} // namespace
} // namespace quantelo::panel_window_logon_sim
