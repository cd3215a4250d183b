// End to end over the demo platform, as the executable runs the terminal: a
// chart in a window of its own, with its trade column shown, keeps the size
// and the place the user gave its window when the column opens and when the
// window is built again for the next logon.

#include "TerminalRunFixture.h"

#include "chart/panel/ChartPanelViewController.h"
#include "chart/tradepanel/ChartTradingController.h"
#include "controls/buttons/QLButton.h"
#include "shell/MainWindow.h"
#include "workspace/containers/TabWindowController.h"

#include <QApplication>
#include <QPointer>
#include <QRect>
#include <QTest>

#include <gtest/gtest.h>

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

// The window of the chart shown in a window of its own, or null.
TabWindowController* chartWindow() {
    for (TabWindowController* window : shownWindows<TabWindowController>()) {
        if (auto* chart = dynamic_cast<ChartPanelViewController*>(window->contentPanel());
            chart != nullptr && chart->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

ChartPanelViewController* chartInWindow() {
    TabWindowController* window = chartWindow();
    return window != nullptr ? dynamic_cast<ChartPanelViewController*>(window->contentPanel()) : nullptr;
}

bool columnShown(const ChartPanelViewController* chart) {
    return chart != nullptr && chart->tradingController && chart->tradingController->isVisible() &&
           chart->tradingController->height() > 0;
}

std::string text(const QRect& frame) {
    return std::to_string(frame.width()) + "x" + std::to_string(frame.height()) + " at " +
           std::to_string(frame.x()) + "," + std::to_string(frame.y());
}

class PanelWindowLogonSimulatorTest : public terminal_run::TerminalRunFixture {};

// The column's rows and buttons need 476 of the window's height. The frames
// the user gives the window are a little taller: the column fits the window,
// not the window the column, at both moments the column's rows are built (its
// first show, the next logon's rebuild).
TEST_F(PanelWindowLogonSimulatorTest, AChartWindowWithItsTradeColumnKeepsItsFrameThroughANewLogon) {
    const QRect frame(40, 60, 640, 480);
    const QRect moved(60, 50, 600, 490);
    std::vector<Step> steps = logOn();
    steps.push_back({"the chart item of the Terminal menu",
                     [] { return choosable(menuItemTitled("panel.menu.Chart")); },
                     [] { menuItemTitled("panel.menu.Chart")->trigger(); }});
    steps.push_back({"the chart's window and its trade button",
                     [] {
                         ChartPanelViewController* chart = chartInWindow();
                         return chart != nullptr && chart->oeTradingButton &&
                                chart->oeTradingButton->isVisible();
                     },
                     [frame] { chartWindow()->setGeometry(frame); }});
    steps.push_back({"the window at the user's frame", [frame] { return chartWindow()->geometry() == frame; },
                     [] {
                         ChartPanelViewController* chart = chartInWindow();
                         QTest::mouseClick(chart->oeTradingButton, Qt::LeftButton);
                     }});
    steps.push_back({"the trade column shown", [] { return columnShown(chartInWindow()); },
                     [frame, moved] {
                         EXPECT_EQ(text(chartWindow()->geometry()), text(frame)) << "the column opened";
                         // The user moves and sizes the window again.
                         chartWindow()->setGeometry(moved);
                     }});
    steps.push_back({"the window at its new frame", [moved] { return chartWindow()->geometry() == moved; },
                     [] {
                         // Log out, as the Terminal menu's item does it.
                         menuItemTitled("MainMenu.Item.Connections")->trigger();
                     }});
    auto before = std::make_shared<QPointer<TabWindowController>>();
    steps.push_back({"the login window", [] { return terminal_run::loginForm() != nullptr; },
                     [before] { *before = chartWindow(); }});
    std::vector<Step> again = logOn();
    steps.push_back(again[0]);
    steps.push_back(again[1]);
    steps.push_back(
        {"the chart's window built for the new session, its column shown",
         [before] {
             TabWindowController* window = chartWindow();
             return window != nullptr && window != before->data() && columnShown(chartInWindow());
         },
         [moved] { EXPECT_EQ(text(chartWindow()->geometry()), text(moved)) << "after the new logon"; }});
    steps.push_back({"the quit", [] { return mainWindow() != nullptr; }, [] { mainWindow()->close(); }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
}

} // namespace
} // namespace quantelo::panel_window_logon_sim
