/*
 * Drives a whole run of the terminal from a test, and finds the windows, menu items and boxes its
 * steps act on. SetUp prepares the sandbox, environment and simulator; runTerminal points the
 * shared server list at that simulator and blocks in runApplication while a timer polls the
 * current step; TearDown puts the shared state back. The finders answer null when nothing matches,
 * so a step's ready test can poll them, and its action then looks the object up again and
 * dereferences it. logOn and clickOpenChartHotKey return step lists that a test joins into one
 * run.
 */
#include "TerminalRunFixture.h"

#include "codec/transport/AsyncSocketSettings.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/AlertQueue.h"
#include "controls/inputs/FocusTextField.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "login/FocusSecureTextField.h"
#include "login/LoginViewController.h"
#include "login/LoginWindowController.h"
#include "platform/BundleResources.h"
#include "settings/HotKeyManager.h"
#include "settings/HotkeyControl.h"
#include "settings/HotkeyControlCellView.h"
#include "settings/HotkeysViewController.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "support/Patience.h"
#include "theme/branding/KXBrandingSettings.h"
#include "workspace/preferences/SettingsTabViewController.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <unistd.h>
#include <utility>

namespace quantelo::terminal_run {

// Keeps the name as a bare pointer, so the string must outlive the object; the fixture passes
// literals. The old value is copied before setenv, which may invalidate what getenv returned.
ScopedVariable::ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* earlier = std::getenv(name)) {
        earlier_ = earlier;
    }
    setenv(name, value.c_str(), 1);
}

ScopedVariable::~ScopedVariable() {
    // A variable that was set but empty comes back empty, while one that was absent is removed
    // again.
    if (earlier_) {
        setenv(name_, earlier_->c_str(), 1);
    } else {
        unsetenv(name_);
    }
}

MainWindow* mainWindow() {
    const std::vector<MainWindow*> shown = shownWindows<MainWindow>();
    // With several shown, this takes whichever one topLevelWidgets lists first.
    return shown.empty() ? nullptr : shown.front();
}

LoginViewController* loginForm() {
    const std::vector<LoginWindowController*> shown = shownWindows<LoginWindowController>();
    return shown.empty() ? nullptr : shown.front()->contentViewController();
}

// Looks only at the direct items of each menu in the bar: a title without a menu is skipped and
// submenus are not entered. The first match in bar order wins.
QAction* menuItem(const std::function<bool(const QAction&)>& matches) {
    MainWindow* window = mainWindow();
    if (window == nullptr) {
        return nullptr;
    }
    for (QAction* title : window->menuBar()->actions()) {
        QMenu* menu = title->menu();
        if (menu == nullptr) {
            continue;
        }
        for (QAction* item : menu->actions()) {
            if (matches(*item)) {
                return item;
            }
        }
    }
    return nullptr;
}

QAction* menuItemTitled(const char* key) {
    const QString title = QString::fromStdString(localized(key));
    return menuItem([&title](const QAction& item) {
        // In an action's text "&&" stands for a literal ampersand, so "A && B" is compared as "A &
        // B". A single "&" stays in the text and takes part in the comparison.
        return QString(item.text()).replace(QStringLiteral("&&"), QStringLiteral("&")) == title;
    });
}

bool choosable(const QAction* item) {
    if (item == nullptr || !item->isVisible() || !item->isEnabled()) {
        return false;
    }
    // The menu is known only as the item's parent. An item parented to something else, or to
    // nothing, is judged by its own state alone.
    const auto* menu = qobject_cast<const QMenu*>(item->parent());
    return menu == nullptr || menu->menuAction()->isEnabled();
}

Alert* quitSaveBox() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<Alert*>(window);
        // Told from other alerts by its object name, so renaming the box makes this answer null
        // and a step waiting on it time out.
        if (box != nullptr && box->isVisible() && box->objectName() == QStringLiteral("layoutNotSaved")) {
            return box;
        }
    }
    return nullptr;
}

Alert* refusedSaveNotice() {
    // Sees only the alert the queue is showing now; a notice still waiting behind another one is
    // not found.
    Alert* shown = AlertQueue::application().current();
    return shown != nullptr && shown->isVisible() && shown->objectName() == QStringLiteral("settingsNotSaved")
               ? shown
               : nullptr;
}

void clickThroughTheWindow(QWidget& widget) {
    QWidget* window = widget.window();
    // The click is sent in window coordinates, hence the mapping. windowHandle() is null until the
    // native window exists, so the widget's window must have been shown first.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      widget.mapTo(window, widget.rect().center()));
}

SettingsTabViewController* preferencesWindow() {
    const std::vector<SettingsTabViewController*> shown = shownWindows<SettingsTabViewController>();
    return shown.empty() ? nullptr : shown.front();
}

namespace {

// The hot keys page's row of the localized title, or null.
HotkeyControl* hotKeyRow(const HotkeysViewController& page, const char* key) {
    const QTableWidget& table = *page.hotkeysTableView();
    for (int row = 0; row < table.rowCount(); ++row) {
        auto* control = dynamic_cast<HotkeyControl*>(table.cellWidget(row, 0));
        // A cell without a widget gives a null control, and a control may hold no hot key; both
        // are passed over.
        if (control != nullptr && control->hotkey() && control->hotkey()->localizedString == key) {
            return control;
        }
    }
    return nullptr;
}

constexpr const char* kOpenChart = "general.settings.hotkeys.OpenChart";

} // namespace

std::vector<Step> clickOpenChartHotKey(bool ticked, std::function<void()> beforeClick) {
    std::vector<Step> steps;
    steps.push_back({"the Preferences item",
                     [] { return choosable(menuItemTitled("MainMenu.Item.Preferences")); },
                     [] { menuItemTitled("MainMenu.Item.Preferences")->trigger(); }});
    steps.push_back({"the hot keys tab",
                     [] {
                         SettingsTabViewController* window = preferencesWindow();
                         return window != nullptr && window->hotkeysController() != nullptr;
                     },
                     [] {
                         SettingsTabViewController& window = *preferencesWindow();
                         QTabBar& tabs = *window.tabView()->tabBar();
                         for (int index = 0; index < tabs.count(); ++index) {
                             // The tab is found by its group, not by a fixed position, so
                             // reordering the tabs does not break the step.
                             if (window.tabGroup(index) == EPropertyGroupID::hotkeys) {
                                 QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                                   tabs.mapTo(&window, tabs.tabRect(index).center()));
                             }
                         }
                     }});
    steps.push_back(
        {"Open chart, shown",
         [] {
             SettingsTabViewController* window = preferencesWindow();
             HotkeysViewController* page = window ? window->hotkeysController() : nullptr;
             HotkeyControl* row =
                 page != nullptr && page->isVisible() ? hotKeyRow(*page, kOpenChart) : nullptr;
             // The row can exist before its page is showing, so both must be visible and the box
             // enabled before the step counts as ready.
             return row != nullptr && row->isVisible() && row->hotkeyCell()->checkButton()->isEnabled();
         },
         [ticked, beforeClick = std::move(beforeClick)] {
             HotkeyControl& row = *hotKeyRow(*preferencesWindow()->hotkeysController(), kOpenChart);
             QCheckBox& box = *row.hotkeyCell()->checkButton();
             // On a mismatch ASSERT_EQ leaves this action at once: neither the click nor the
             // Escape happens, and the run goes on to its next step with Preferences still open.
             ASSERT_EQ(box.isChecked(), ticked);
             if (beforeClick) {
                 beforeClick();
             }
             clickThroughTheWindow(box);
             EXPECT_EQ(box.isChecked(), !ticked);
             EXPECT_EQ(row.hotkey()->enabled, !ticked);
             // Closed as the user closes it: by its key.
             QTest::keyClick(preferencesWindow()->windowHandle(), Qt::Key_Escape);
         }});
    return steps;
}

void closeMainWindowSoon() {
    // Closing inside an action would run any box's event loop within the driver's timeout handler,
    // and Qt does not fire a timer again until its handler returns, so the steps would stall. The
    // zero timer closes the window after that handler is done, and looks it up only then.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        if (MainWindow* window = mainWindow()) {
            window->close();
        }
    });
}

void TerminalRunFixture::SetUp() {
    test::shellApplication();
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    AppLocale::setLanguage(AppLocale::English);
    SimulatorFixture::SetUp();
    AsyncSocketSettings::reset();
    // Taken before runTerminal overwrites the shared list, so TearDown can restore it for later
    // tests.
    savedConnections_ = KXBrandingSettings::shared().serverSettings;
    // The run's logs and history files stay in the sandbox.
    for (const char* folder : {"Documents", "cache", "config"}) {
        std::filesystem::create_directories(sandbox_.root() / folder);
    }
    documents_.emplace("XDG_DOCUMENTS_DIR", (sandbox_.root() / "Documents").string());
    cache_.emplace("XDG_CACHE_HOME", (sandbox_.root() / "cache").string());
    config_.emplace("XDG_CONFIG_HOME", (sandbox_.root() / "config").string());
    // platform() is virtual, so a derived fixture can start the simulator on another scenario.
    startSimulator(platform());
}

sim::Scenario TerminalRunFixture::platform() const { return test::scenario("demo.json"); }

void TerminalRunFixture::TearDown() {
    SimulatorFixture::TearDown();
    KXBrandingSettings::shared().serverSettings = savedConnections_;
    AsyncSocketSettings::reset();
    config_.reset();
    cache_.reset();
    documents_.reset();
}

namespace {

// What a run that stopped short left on the screen, and the stop signals it
// has not taken: told with the failure, as the run's standard error goes to
// its own log file.
std::string whatTheTerminalShows() {
    std::string shown = "; shown:";
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            shown += std::string(" [") + window->metaObject()->className() + " \"" +
                     window->windowTitle().toStdString() + "\"]";
        }
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        shown += std::string("; modal: ") + modal->metaObject()->className();
    }
    if (QWidget* popup = QApplication::activePopupWidget()) {
        shown += std::string("; popup: ") + popup->metaObject()->className();
    }
    sigset_t pending;
    sigemptyset(&pending);
    // Pending signals are those raised while blocked. A SIGTERM held back this way adds "; signal
    // 15 pending" on Linux.
    if (::sigpending(&pending) == 0) {
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            if (sigismember(&pending, signal) == 1) {
                shown += "; signal " + std::to_string(signal) + " pending";
            }
        }
    }
    return shown;
}

} // namespace

int TerminalRunFixture::runTerminal(std::vector<Step> steps) {
    // The branding's demo connection, pointed at this test's platform.
    KXBrandingSettings::shared().serverSettings = {ServerSetting("Demo (local)", "Demo (local)",
                                                                 sim_->address(sim::SimRole::entryPoint),
                                                                 true, "", "", false, std::nullopt)};
    // Index of the step being waited for. The timer's handler holds this and the other locals by
    // reference, which works because the driver is declared after them and so destroyed first.
    std::size_t next = 0;
    // A minute for each step, or longer by the test time factor.
    const qint64 stepTime = test::patience(std::chrono::minutes(1)).count();
    QElapsedTimer waited;
    waited.start();
    QTimer driver;
    driver.setInterval(50);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        // All steps are taken; from here the same clock measures how long the terminal needs to
        // quit.
        if (next >= steps.size()) {
            if (waited.hasExpired(stepTime)) {
                ADD_FAILURE() << "the terminal did not quit after its last step" << whatTheTerminalShows();
                driver.stop();
                QCoreApplication::exit(99);
            }
            return;
        }
        // Readiness is tested before the time limit, so a step that becomes ready late still runs.
        if (steps[next].ready()) {
            // The index moves on and the clock restarts before the action, so time spent in the
            // action counts against the following step.
            const Step& step = steps[next++];
            waited.restart();
            if (step.act) {
                step.act();
            }
            // At most one step is taken per tick, which lets the event loop handle the effects of
            // an action before the next ready test.
            return;
        }
        if (waited.hasExpired(stepTime)) {
            ADD_FAILURE() << "never ready: " << steps[next].what << whatTheTerminalShows();
            driver.stop();
            QCoreApplication::exit(99);
        }
    });
    // The timer fires only once runApplication spins the event loop, so starting it this early
    // takes no step yet.
    driver.start();
    // A quit a former run of this process left posted would end this one.
    QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::Quit);
    // The run sends standard error to its log file; the test's comes back after.
    const int keptError = ::dup(STDERR_FILENO);
    const int code = runApplication(sandbox_.defaults());
    ::dup2(keptError, STDERR_FILENO);
    ::close(keptError);
    // Catches a terminal that quits early even with a good exit code: leaving after two of five
    // steps compares 2 with 5.
    EXPECT_EQ(next, steps.size()) << "the run ended before its steps";
    return code;
}

std::vector<Step> TerminalRunFixture::logOn(const char* login, const char* password) {
    return {
        {"the login window", [] { return loginForm() != nullptr; },
         [login, password] {
             // The action captures login and password as bare pointers, so both strings must live
             // until the run has taken this step.
             LoginViewController& form = *loginForm();
             form.loginField->setText(QString::fromLatin1(login));
             form.passwordField->setText(QString::fromLatin1(password));
             form.login();
         }},
        // The Terminal menu opens with the logon's end.
        {"the main window after the logon",
         [] { return loginForm() == nullptr && choosable(menuItemTitled("panel.watchlist")); }, nullptr},
    };
}

} // namespace quantelo::terminal_run
