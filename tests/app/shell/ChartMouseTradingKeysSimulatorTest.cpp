// End to end over the demo platform, as the executable runs the terminal:
// the chart's mouse trading by its button and by held Meta. With the button
// on, a click with Meta held places one order and leaves mouse trading on
// (the button still pressed, the next click places the next order); with
// the button off, Meta turns mouse trading on for one click, and its
// release leaves it off.

#include "TerminalRunFixture.h"

#include "support/TestPaths.h"

#include "chart/core/ChartWindow.h"
#include "chart/panel/ChartPanelViewController.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/trading/ChartTradingRenderer.h"
#include "chart/view/Chart.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "settings/Settings.h"
#include "shell/MainWindow.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/main/RootViewController.h"
#include "workspace/panel/PanelRegistry.h"
#include <QAbstractButton>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace quantelo::chart_mouse_trading_sim {
namespace {

using terminal_run::mainWindow;
using terminal_run::Step;

// The chart of the demo's workspace, in the main window, or null.
ChartPanelViewController* mainWindowChart() {
    MainWindow* window = mainWindow();
    if (window == nullptr) {
        return nullptr;
    }
    for (auto* panel : window->findChildren<ChartPanelViewController*>()) {
        if (panel->isVisible() && panel->window() == window && panel->chart) {
            return panel;
        }
    }
    return nullptr;
}

// The root view of the shown main window (a former run's may still be
// going), or null.
RootViewController* rootView() {
    MainWindow* window = mainWindow();
    if (window == nullptr) {
        return nullptr;
    }
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* root = dynamic_cast<RootViewController*>(widget);
            root != nullptr && root->window() == window) {
            return root;
        }
    }
    return nullptr;
}

// A point of the price area well below the bid: a left click there buys
// at a limit.
QPointF belowTheBid(Chart& chart) {
    const QRectF area = chart.mainWindow->clientRectangle();
    return QPointF(area.center().x(), std::round(area.bottom() - 40));
}

// The chart shows its bars and can place a quick order below the bid.
bool readyToTrade(ChartPanelViewController* panel) {
    if (panel == nullptr || !panel->chart->mainCashItemSeries ||
        panel->chart->mainCashItemSeries->indexList().empty() || panel->chart->loadingNow ||
        !panel->chart->chartTradingRenderer) {
        return false;
    }
    return panel->chart->chartTradingRenderer
        ->quickOrderAt(belowTheBid(*panel->chart), MarketOperationType::buy)
        .has_value();
}

// What the user sees of the button before pressing it: shown and enabled.
bool pressable(const QAbstractButton* button) {
    return button != nullptr && button->isVisible() && button->isEnabled();
}

class ChartMouseTradingKeysSimulatorTest : public terminal_run::TerminalRunFixture {
protected:
    std::size_t newOrders() const { return receivedCount(MessageID::newOrder); }

    // A left click in the chart as the pointer gives it, with the keys held.
    // The pointer's move carries the keys held, as the window system's does.
    static void click(Chart& chart, Qt::KeyboardModifiers held) {
        const QPoint at = belowTheBid(chart).toPoint();
        QMouseEvent move(QEvent::MouseMove, at, chart.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         held);
        QApplication::sendEvent(&chart, &move);
        QTest::mouseClick(&chart, Qt::LeftButton, held, at);
    }
    // Meta goes down or up in the active window, as the window system gives
    // it: one event carrying the modifiers from before it (the event reads
    // them as after it). QTest's key press of a modifier sends two events,
    // which no keyboard does.
    static void meta(bool down) {
        QWidget* focus = QApplication::focusWidget();
        QWidget* target = focus != nullptr ? focus : mainWindow();
        QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Meta,
                        down ? Qt::NoModifier : Qt::MetaModifier);
        QApplication::sendEvent(target, &event);
    }

    // A click in the chart; afterwards `orders` new orders were sent in all.
    void clickAndCount(std::vector<Step>& steps, const std::string& what, Qt::KeyboardModifiers held,
                       std::size_t& orders, bool places) {
        steps.push_back({what, [] { return true; },
                         [this, held, &orders, places] {
                             orders = newOrders() + (places ? 1 : 0);
                             click(*mainWindowChart()->chart, held);
                         }});
        steps.push_back({what + ": " + (places ? "its order sent" : "nothing sent"),
                         [this, &orders] { return newOrders() >= orders; }, nullptr});
    }
};

TEST_F(ChartMouseTradingKeysSimulatorTest, MetaHeldOverThePressedButtonLeavesMouseTradingOn) {
    const std::filesystem::path seed = test::sourceRoot() / "sim" / "scenarios" / "workspace";
    std::filesystem::create_directories(sandbox_.data() / "Workspace");
    std::filesystem::copy(seed, sandbox_.data() / "Workspace", std::filesystem::copy_options::recursive);
    std::vector<Step> steps = logOn();
    steps.push_back({"the chart ready to trade, its window active",
                     [] {
                         ChartPanelViewController* panel = mainWindowChart();
                         if (!readyToTrade(panel) || rootView() == nullptr) {
                             return false;
                         }
                         if (QApplication::activeWindow() != mainWindow()) {
                             mainWindow()->activateWindow();
                             return false;
                         }
                         return true;
                     },
                     [] {
                         Settings& settings = *rootView()->openPanels().registry->context().settings;
                         settings.confirmOrderPlacement = false;
                         settings.warnIdenticalOrder = false;
                         settings.warnIfAggressiveOrder = false;
                     }});
    steps.push_back({"the mouse-trading button",
                     [] { return pressable(mainWindowChart()->mouseTradingButton()); },
                     [] {
                         QAbstractButton* button = mainWindowChart()->mouseTradingButton();
                         QTest::mouseClick(button, Qt::LeftButton);
                         EXPECT_TRUE(button->isChecked());
                         EXPECT_TRUE(mainWindowChart()->chart->mouseTradeEnabled());
                     }});
    std::size_t orders = 0;
    steps.push_back({"Meta down", [] { return true; }, [] { meta(true); }});
    clickAndCount(steps, "a click with Meta held", Qt::MetaModifier, orders, true);
    steps.push_back({"Meta up", [] { return true; },
                     [] {
                         meta(false);
                         ChartPanelViewController& panel = *mainWindowChart();
                         EXPECT_TRUE(panel.chart->mouseTradeEnabled()) << "mouse trading stays on";
                         EXPECT_TRUE(panel.mouseTradingButton()->isChecked()) << "the button still pressed";
                     }});
    clickAndCount(steps, "a click after Meta went up", Qt::NoModifier, orders, true);
    steps.push_back({"the button turns it off",
                     [] { return pressable(mainWindowChart()->mouseTradingButton()); },
                     [] {
                         ChartPanelViewController& panel = *mainWindowChart();
                         QTest::mouseClick(panel.mouseTradingButton(), Qt::LeftButton);
                         EXPECT_FALSE(panel.mouseTradingButton()->isChecked()) << "one press turns it off";
                         EXPECT_FALSE(panel.chart->mouseTradeEnabled());
                     }});
    // The mirror: without the button, Meta trades one click.
    clickAndCount(steps, "a click with mouse trading off", Qt::NoModifier, orders, false);
    steps.push_back({"Meta down, the button off", [] { return true; },
                     [] {
                         meta(true);
                         EXPECT_TRUE(mainWindowChart()->chart->mouseTradeEnabled()) << "while Meta is held";
                         EXPECT_TRUE(mainWindowChart()->chart->chartTradingRenderer->cmndMouseTradingEnabled);
                     }});
    clickAndCount(steps, "a click with Meta held, the button off", Qt::MetaModifier, orders, true);
    steps.push_back({"Meta up, the button off", [] { return true; },
                     [] {
                         meta(false);
                         EXPECT_FALSE(mainWindowChart()->chart->mouseTradeEnabled());
                         EXPECT_FALSE(mainWindowChart()->mouseTradingButton()->isChecked());
                     }});
    clickAndCount(steps, "a click after Meta went up, the button off", Qt::NoModifier, orders, false);
    steps.push_back({"the quit", [] { return true; },
                     [this, &orders] {
                         EXPECT_EQ(newOrders(), orders) << "one order a trading click, none otherwise";
                         terminal_run::closeMainWindowSoon();
                     }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
}

} // namespace
} // namespace quantelo::chart_mouse_trading_sim
