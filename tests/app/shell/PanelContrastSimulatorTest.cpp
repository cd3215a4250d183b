// End to end over the demo platform, as the executable runs the terminal:
// every panel kind the menus open, opened as they open it under one colour
// theme and filled with the platform's data, then switched live to the
// other theme as the settings' choice does. Each time, every text of the
// main window and of every panel window (labels, fields, buttons, table
// headers, cells and totals, what the panels paint themselves) stands out
// from what is painted behind it, and so does every icon of one colour (a
// glyph, a switch's mark) at 3:1.

#include "ContrastTestSupport.h"
#include "TerminalRunFixture.h"
#include "account/WithdrawalViewController.h"

#include "chart/panel/ChartPanelViewController.h"
#include "chart/renderers/ChartZoomRenderer.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartWindowContainer.h"
#include "controls/buttons/QLButton.h"
#include "foundation/numbers/Decimal.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "settings/Settings.h"
#include "shell/MainWindow.h"
#include "support/TestPaths.h"
#include "tables/cells/ButtonCellItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "trading/NotLiveBanner.h"
#include "trading/TradingMessageLine.h"
#include "trading/shell/MarketOperationViewController.h"
#include "workspace/containers/BaseWindowController.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/containers/TabWindowController.h"
#include "workspace/main/RootViewController.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/panel/PanelRegistry.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QRectF>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quantelo::panel_contrast_sim {
namespace {

using terminal_run::mainWindow;
using terminal_run::menuItemTitled;
using terminal_run::Step;

// The web pages of the broker's tools draw no text of the terminal's own.
const std::set<std::string> kLeftOut = {"BrandingToolController"};

RootViewController* rootView() {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* root = dynamic_cast<RootViewController*>(widget)) {
            return root;
        }
    }
    return nullptr;
}

const char* themeName(ColorTheme theme) { return theme == ColorTheme::dark ? "dark" : "light"; }

// The settings' colour theme row, chosen as the preferences' pop-up chooses it.
void chooseTheme(ColorTheme theme) {
    RootViewController* root = rootView();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->openPanels().registry, nullptr);
    const std::shared_ptr<Settings> settings = root->openPanels().registry->context().settings;
    ASSERT_NE(settings, nullptr);
    for (const std::shared_ptr<DynProperty>& property : settings->getProperties()) {
        auto* row = dynamic_cast<IntPopUpDynProperty*>(property.get());
        if (row == nullptr || row->storageKey().rfind("general.settings.view.colorTheme", 0) != 0) {
            continue;
        }
        for (std::size_t at = 0; at < row->items.size(); ++at) {
            if (row->items[at].first == rawValue(theme)) {
                row->userChose(static_cast<int>(at));
                return;
            }
        }
    }
    FAIL() << "no colour theme row in the settings";
}

// The theme's palette is in force: the settings chose it and the widgets'
// palette is the theme's.
bool themeInForce(ColorTheme theme) {
    return currentColorTheme() == theme &&
           QApplication::palette().color(QPalette::Window) == Colors::shared().windowsBackground();
}

std::vector<TabWindowController*> panelWindows() {
    std::vector<TabWindowController*> windows;
    if (RootViewController* root = rootView()) {
        for (const QPointer<TabWindowController>& window : root->openPanels().opendTabWindowsList) {
            if (window && window->isVisible()) {
                windows.push_back(window.data());
            }
        }
    }
    return windows;
}

// Every panel kind the registry makes, opened as the menus open it.
void openEveryKind() {
    RootViewController* root = rootView();
    ASSERT_NE(root, nullptr);
    const OpenPanels& open = root->openPanels();
    for (const std::string_view name : PanelRegistry::panelNames()) {
        if (open.registry->factory(name) != nullptr && !kLeftOut.count(std::string(name))) {
            BaseWindowController::openPanel(*open.registry, name, open.notifications);
        }
    }
}

std::string kindOf(TabWindowController& window) {
    BaseViewController* panel = window.contentPanel();
    return panel != nullptr ? registryName(panel).value_or(std::string(panel->holderClassName()))
                            : std::string("none");
}

// Panels whose rows are the user's or this run's own (a new user's watch
// list, the logs, the news feed the demo has none of): the platform fills
// none of them, and they are checked as they show.
const std::set<std::string> kNotFilledByThePlatform = {
    "WatchListTableViewController", "EventLogTableViewController", "FullLoggingTableViewController",
    "RssTableViewController"};

// The tables of the panel windows that still show that they have no rows,
// each named by its panel's kind: the platform's data has not come yet.
std::vector<std::string> emptyTables() {
    std::vector<std::string> empty;
    for (TabWindowController* window : panelWindows()) {
        if (kNotFilledByThePlatform.count(kindOf(*window)) != 0) {
            continue;
        }
        for (QuickTable* table : window->findChildren<QuickTable*>()) {
            if (table->isVisible() && table->adapter() && table->displayRowCount() == 0 &&
                table->emptyContentView() != nullptr && table->emptyContentView()->isVisible()) {
                empty.push_back(kindOf(*window));
            }
        }
    }
    return empty;
}

// Every message line of the panel windows (the SuperDOM's, the tables',
// the order forms' status line) shows a text, as after a refused order: its
// colour is read too. Shown before a live switch, it is read after it in
// the colour it then has.
void showEveryMessageLine() {
    for (TabWindowController* window : panelWindows()) {
        // The line has no meta-object of its own: found among the labels.
        for (QLabel* label : window->findChildren<QLabel*>()) {
            auto* line = dynamic_cast<TradingMessageLine*>(label);
            if (line != nullptr && line->message().empty()) {
                line->showMessage("Refused by the risk desk");
            }
        }
        for (auto* form : window->findChildren<MarketOperationViewController*>()) {
            if (form->messageLine != nullptr && !form->messageLineText()) {
                form->setMessageLine("Refused by the risk desk");
            }
        }
    }
}

// Every chart's drawing-toolbar switch is turned on, as a click turns it on:
// a switch that is on is read in its pressed look too, opened under one
// theme and after the switch.
void turnOnEveryChartsDrawingSwitch() {
    for (TabWindowController* window : panelWindows()) {
        for (auto* chart : window->findChildren<ChartPanelViewController*>()) {
            if (chart->drawingToolbarButton && !chart->drawingToolbarButton->isChecked()) {
                chart->drawingToolbarButton->click();
            }
        }
    }
}

// Every withdrawal window has an amount typed, as the trader types one: its
// Withdraw button is then enabled and read, with the remains that follow.
void typeEveryWithdrawal() {
    for (TabWindowController* window : panelWindows()) {
        if (auto* withdrawal = dynamic_cast<WithdrawalViewController*>(window->contentPanel())) {
            withdrawal->editorChanged(WithdrawalViewController::UpdatingControls::amount, Decimal(100));
        }
    }
}

// The panel windows' not-live banners (a plain label to Qt's meta-object
// system: each label is asked what it is), and whether each is shown.
std::vector<std::pair<std::string, bool>> banners() {
    std::vector<std::pair<std::string, bool>> found;
    for (TabWindowController* window : panelWindows()) {
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (auto* banner = dynamic_cast<NotLiveBanner*>(label)) {
                found.emplace_back(kindOf(*window), banner->isVisibleTo(window) && banner->isNotLive());
            }
        }
    }
    return found;
}

bool everyBannerShown() {
    const auto found = banners();
    return !found.empty() &&
           std::all_of(found.begin(), found.end(), [](const auto& banner) { return banner.second; });
}

// What of the window shows a control its widget draws itself as inactive
// (a table's inactive button cell, the chart's greyed back-to-the-newest-
// bars button): these may look disabled, as a disabled widget does.
std::vector<QRectF> inactiveAreas(QWidget& window) {
    std::vector<QRectF> areas;
    const auto inWindow = [&window](const QWidget& widget, const QRectF& area) {
        return QRectF(widget.mapTo(&window, area.topLeft().toPoint()), area.size());
    };
    for (QuickTable* table : window.findChildren<QuickTable*>()) {
        for (const QuickTableCellRect& cell : table->renderer().btnCellRects) {
            const auto* button = dynamic_cast<const ButtonCellItem*>(cell.cellItem.get());
            if (button != nullptr && !button->isActive) {
                areas.push_back(inWindow(*table, cell.rect));
            }
        }
    }
    for (Chart* chart : window.findChildren<Chart*>()) {
        if (chart->windowContainer && chart->windowContainer->zoomRenderer &&
            chart->windowContainer->zoomRenderer->toBeginGreyed()) {
            areas.push_back(inWindow(*chart, chart->windowContainer->zoomRenderer->tobeginRect));
        }
    }
    return areas;
}

// Grabs the main window and every panel window and checks each text.
void checkEveryWindow(const std::string& phase) {
    std::vector<std::pair<std::string, QWidget*>> windows;
    if (MainWindow* main = mainWindow()) {
        windows.emplace_back("MainWindow", main);
    }
    for (TabWindowController* window : panelWindows()) {
        windows.emplace_back(kindOf(*window), window);
    }
    EXPECT_GE(windows.size(), 20u) << "the main window and a window per panel kind";
    for (const auto& [kind, window] : windows) {
        SCOPED_TRACE(phase + " " + kind);
        const QImage picture = window->grab().toImage();
        picture.save(QString::fromStdString(
            (test::artefactFolder("shell") / ("panel-contrast-" + phase + "-" + kind + ".png")).string()));
        for (const std::string& line : test::unreadableTexts(*window, picture)) {
            ADD_FAILURE() << line;
        }
        for (const std::string& line : test::unreadableIcons(*window, picture, inactiveAreas(*window))) {
            ADD_FAILURE() << line;
        }
    }
}

class PanelContrastSimulatorTest : public terminal_run::TerminalRunFixture,
                                   public ::testing::WithParamInterface<ColorTheme> {};

TEST_P(PanelContrastSimulatorTest, EveryTextOfEveryPanelStandsOutOpenedUnderTheThemeAndAfterALiveSwitch) {
    const ColorTheme opened = GetParam();
    const ColorTheme switched = opened == ColorTheme::dark ? ColorTheme::light : ColorTheme::dark;
    const std::string openedPhase = themeName(opened);
    const std::string switchedPhase = std::string(themeName(switched)) + "-live";
    int turns = 0;
    std::vector<Step> steps = logOn();
    steps.push_back({"the theme chosen", [] { return rootView() != nullptr; }, [&] { chooseTheme(opened); }});
    steps.push_back(
        {"every panel kind opened", [&] { return themeInForce(opened); }, [] { openEveryKind(); }});
    // The tables fed by the platform have their rows.
    std::vector<std::string> empty;
    steps.push_back({"the panels' data",
                     [&] {
                         empty = emptyTables();
                         return empty.empty();
                     },
                     [] {
                         showEveryMessageLine();
                         turnOnEveryChartsDrawingSwitch();
                         typeEveryWithdrawal();
                     }});
    steps.push_back({"the message lines shown", [&] { return ++turns > 2; },
                     [&] {
                         turns = 0;
                         checkEveryWindow(openedPhase);
                     }});
    steps.push_back({"the live switch", [] { return true; },
                     [&] {
                         chooseTheme(switched);
                         showEveryMessageLine();
                     }});
    // What follows the switch on later turns of the event loop has run.
    steps.push_back({"the switched theme in force", [&] { return themeInForce(switched) && ++turns > 2; },
                     [&] {
                         checkEveryWindow(switchedPhase);
                         // Log out, as the Terminal menu's item does it: each
                         // trading panel shows its banner in its own window.
                         menuItemTitled("MainMenu.Item.Connections")->trigger();
                     }});
    steps.push_back({"every trading panel's banner shown", [] { return everyBannerShown(); },
                     [&] {
                         std::set<std::string> kinds;
                         for (const auto& banner : banners()) {
                             kinds.insert(banner.first);
                         }
                         // The order entry, the depth, the SuperDOM, the
                         // positions and the working orders.
                         EXPECT_GE(kinds.size(), 5u) << kinds.size() << " panel kinds show a banner";
                         checkEveryWindow(std::string(themeName(switched)) + "-ended");
                     }});
    steps.push_back({"the quit", [] { return true; }, [] { mainWindow()->close(); }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
    for (const std::string& kind : empty) {
        ADD_FAILURE() << "no rows came to the table of " << kind;
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, PanelContrastSimulatorTest,
                         ::testing::Values(ColorTheme::light, ColorTheme::dark),
                         [](const auto& info) { return info.param == ColorTheme::dark ? "Dark" : "Light"; });

} // namespace
} // namespace quantelo::panel_contrast_sim
