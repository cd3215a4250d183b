// End to end over the demo platform, as the executable runs the terminal:
// every panel kind the menus open, opened as they open it under one colour
// theme and filled with the platform's data, then switched live to the
// other theme as the settings' choice does. Each time, every text of the
// main window and of every panel window (labels, fields, buttons, table
// headers, cells and totals, what the panels paint themselves) stands out
// from what is painted behind it.

#include "ContrastTestSupport.h"
#include "TerminalRunFixture.h"

#include "properties/model/IntPopUpDynProperty.h"
#include "settings/Settings.h"
#include "shell/MainWindow.h"
#include "support/TestPaths.h"
#include "tables/engine/view/QuickTable.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "workspace/containers/BaseWindowController.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/containers/TabWindowController.h"
#include "workspace/main/RootViewController.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/panel/PanelRegistry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quantelo::panel_contrast_sim {
namespace {

using terminal_run::mainWindow;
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

// The tables of the panel windows that show the platform's data have rows.
bool tablesFilled() {
    for (TabWindowController* window : panelWindows()) {
        for (QuickTable* table : window->findChildren<QuickTable*>()) {
            if (table->isVisible() && table->adapter() && table->displayRowCount() == 0 &&
                table->emptyContentView() != nullptr && table->emptyContentView()->isVisible()) {
                return false;
            }
        }
    }
    return true;
}

std::string kindOf(TabWindowController& window) {
    BaseViewController* panel = window.contentPanel();
    return panel != nullptr ? registryName(panel).value_or(std::string(panel->holderClassName()))
                            : std::string("none");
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
    }
}

class PanelContrastSimulatorTest : public terminal_run::TerminalRunFixture,
                                   public ::testing::WithParamInterface<ColorTheme> {};

TEST_P(PanelContrastSimulatorTest, EveryTextOfEveryPanelStandsOutOpenedUnderTheThemeAndAfterALiveSwitch) {
    const ColorTheme opened = GetParam();
    const ColorTheme switched = opened == ColorTheme::dark ? ColorTheme::light : ColorTheme::dark;
    const std::string openedPhase = themeName(opened);
    const std::string switchedPhase = std::string(themeName(switched)) + "-live";
    QElapsedTimer filling;
    int turns = 0;
    std::vector<Step> steps = logOn();
    steps.push_back({"the theme chosen", [] { return rootView() != nullptr; }, [&] { chooseTheme(opened); }});
    steps.push_back({"every panel kind opened", [&] { return themeInForce(opened); },
                     [&] {
                         openEveryKind();
                         filling.start();
                     }});
    // Tables fed by the platform are filled within seconds; one left empty
    // is checked as it shows.
    steps.push_back({"the panels' data", [&] { return tablesFilled() || filling.hasExpired(10000); },
                     [&] { checkEveryWindow(openedPhase); }});
    steps.push_back({"the live switch", [] { return true; }, [&] { chooseTheme(switched); }});
    // What follows the switch on later turns of the event loop has run.
    steps.push_back({"the switched theme in force", [&] { return themeInForce(switched) && ++turns > 2; },
                     [&] { checkEveryWindow(switchedPhase); }});
    steps.push_back({"the quit", [] { return true; }, [] { mainWindow()->close(); }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
}

INSTANTIATE_TEST_SUITE_P(Themes, PanelContrastSimulatorTest,
                         ::testing::Values(ColorTheme::light, ColorTheme::dark),
                         [](const auto& info) { return info.param == ColorTheme::dark ? "Dark" : "Light"; });

} // namespace
} // namespace quantelo::panel_contrast_sim
