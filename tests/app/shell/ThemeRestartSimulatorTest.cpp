// End to end, the terminal run as its executable runs it: the colour theme
// chosen on the Preferences' View tab replaces the window by one in the new
// colours that still shows the View tab, and the next start's login window,
// the first window made, opens in that theme.

#include "TerminalRunFixture.h"

#include "login/LoginViewController.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "shell/MainWindow.h"
#include "support/PaintedColours.h"
#include "theme/ColorTheme.h"
#include "workspace/preferences/SettingsTabViewController.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quantelo::terminal_run {
namespace {

// The shown preferences window, or null.
SettingsTabViewController* preferences() {
    const std::vector<SettingsTabViewController*> shown = shownWindows<SettingsTabViewController>();
    return shown.empty() ? nullptr : shown.front();
}

// The window's colour theme row, chosen as its pop-up chooses it.
void chooseThemeIn(SettingsTabViewController& window, ColorTheme theme) {
    for (const std::shared_ptr<DynProperty>& property : window.properties()) {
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
    FAIL() << "no colour theme row in the preferences";
}

// What the window is painted on, read from its picture.
double paintedLuminance(QWidget& window) {
    const QImage picture = window.grab().toImage();
    return test::relativeLuminance(test::paintedColours(picture, picture.rect()).background);
}

using ThemeRestartSimulatorTest = TerminalRunFixture;

TEST_F(ThemeRestartSimulatorTest, TheThemeChosenInThePreferencesKeepsTheirTabAndIsTheNextLoginForms) {
    // The first start: the stored theme is the dark one the terminal starts with.
    QPointer<SettingsTabViewController> first;
    QString viewTab;
    std::vector<Step> steps = {{"the first login window", [] { return loginForm() != nullptr; },
                                [] {
                                    EXPECT_EQ(currentColorTheme(), ColorTheme::dark);
                                    EXPECT_LT(paintedLuminance(*loginForm()->window()), 0.2);
                                }}};
    for (Step& step : logOn()) {
        steps.push_back(std::move(step));
    }
    steps.push_back({"the Preferences item",
                     [] { return choosable(menuItemTitled("MainMenu.Item.Preferences")); },
                     [] { menuItemTitled("MainMenu.Item.Preferences")->trigger(); }});
    steps.push_back({"the preferences window", [] { return preferences() != nullptr; },
                     [&] {
                         first = preferences();
                         ASSERT_TRUE(first->selectTab(EPropertyGroupID::view));
                         viewTab = first->tabView()->tabText(first->tabView()->currentIndex());
                         chooseThemeIn(*first, ColorTheme::light);
                     }});
    // The window in the new colours replaces the old one, on the tab it showed.
    steps.push_back(
        {"the preferences in the light theme",
         [&] { return !first && preferences() != nullptr && currentColorTheme() == ColorTheme::light; },
         [&] {
             SettingsTabViewController& shown = *preferences();
             EXPECT_EQ(shown.tabView()->tabText(shown.tabView()->currentIndex()).toStdString(),
                       viewTab.toStdString());
             shown.done(0);
         }});
    steps.push_back(
        {"the preferences closed", [] { return preferences() == nullptr; }, [] { mainWindow()->close(); }});
    ASSERT_EQ(runTerminal(std::move(steps)), 0);

    // The next start: its login window opens in the light theme chosen.
    std::vector<Step> again = {{"the next login window", [] { return loginForm() != nullptr; },
                                [] {
                                    EXPECT_EQ(currentColorTheme(), ColorTheme::light);
                                    EXPECT_GT(paintedLuminance(*loginForm()->window()), 0.6);
                                }}};
    for (Step& step : logOn()) {
        again.push_back(std::move(step));
    }
    again.push_back({"the quit", [] { return true; }, [] { mainWindow()->close(); }});
    EXPECT_EQ(runTerminal(std::move(again)), 0);
}

} // namespace
} // namespace quantelo::terminal_run
