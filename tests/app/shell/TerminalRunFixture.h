#pragma once

// The terminal run as its executable runs it (runApplication) over a test's
// own data folder, user defaults and folders, logged on to the demo
// platform through its login window, and driven step by step from its event
// loop: for the tests of the ways in and out of a run.

#include "ShellTestSupport.h"
#include "protocol/ServerSetting.h"
#include "support/SimulatorFixture.h"

#include <QApplication>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAction;

namespace quantelo {

class Alert;
class LoginViewController;
class MainWindow;
class SettingsTabViewController;

namespace terminal_run {

// One step of a run: once `ready` holds, `act` runs, from the event loop.
struct Step {
    std::string what;
    std::function<bool()> ready;
    std::function<void()> act;
};

// An environment variable set for the length of a scope.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> earlier_;
};

// The shown top-level windows of the class.
template <class Window>
std::vector<Window*> shownWindows() {
    std::vector<Window*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = dynamic_cast<Window*>(widget); window != nullptr && window->isVisible()) {
            shown.push_back(window);
        }
    }
    return shown;
}

// The shown main window, or null.
MainWindow* mainWindow();
// The shown login window's form, or null.
LoginViewController* loginForm();
// The main window's menu item that matches, or null while the menu bar has none.
QAction* menuItem(const std::function<bool(const QAction&)>& matches);
// The main window's menu item whose title is the key's text, or null.
QAction* menuItemTitled(const char* key);
// Whether the item can be chosen now: shown, enabled, in an enabled menu.
bool choosable(const QAction* item);
// The box of a quit whose save failed, while it shows; null otherwise.
Alert* quitSaveBox();
// The run's notice of a refused save ("settingsNotSaved") while it shows;
// null otherwise.
Alert* refusedSaveNotice();
// A click on the widget through the window system, which drops the clicks of
// a window a modal one blocks.
void clickThroughTheWindow(QWidget& widget);
// The shown preferences window, or null.
SettingsTabViewController* preferencesWindow();
// The steps of a hot key's edit as the user makes it: Preferences from the
// menu, its Hot keys tab by a click, a click on the box of "Open chart"
// (ticked before when `ticked`; the other way round after it), and
// Preferences closed by Escape. `beforeClick` runs just before the click.
std::vector<Step> clickOpenChartHotKey(bool ticked, std::function<void()> beforeClick = {});
// Closes the main window from the event loop, after the step that asks it:
// a quit that asks something runs its box while the steps go on.
void closeMainWindowSoon();

class TerminalRunFixture : public test::SimulatorFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // The platform the run logs on to: the demo scenario as it stands.
    virtual sim::Scenario platform() const;

    // Runs the terminal as its executable does until it quits, taking the
    // steps in turn from its event loop. A step that does not get ready in
    // a minute fails the test and ends the run, as does a terminal that does
    // not quit a minute after the last step. Answers the exit code.
    int runTerminal(std::vector<Step> steps);
    // The steps of the demo logon through the login window, up to the main
    // window with its menus ready; another of the demo's users likewise.
    static std::vector<Step> logOn(const char* login = "demo", const char* password = "demo");

    test::ShellSandbox sandbox_;

private:
    std::vector<ServerSetting> savedConnections_;
    std::optional<ScopedVariable> documents_;
    std::optional<ScopedVariable> cache_;
    std::optional<ScopedVariable> config_;
};

} // namespace terminal_run
} // namespace quantelo
