#include "shell/AppDelegate.h"

#include "platform/UserDefaults.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "shell/AppNotification.h"
#include "shell/ApplicationManager.h"
#include "shell/InnerIDManager.h"
#include "shell/MainWindow.h"
#include "stores/MarketOperationExecutor.h"

#include <cstdio>
#include <string>

namespace quantelo {

namespace {

constexpr const char* kAutoLoginKey = "autoLogin";

// Stand-ins of the branding and the settings until they are read here.
bool brandingAsksForUpdateCheck() { return false; }
const std::string& colorThemeNotificationName() {
    static const std::string name("SettingsColorThemeNotification");
    return name;
}
void applyLaunchColorTheme() {}
void loadSettings() {}
void applyLaunchPreferences() {}

} // namespace

const std::shared_ptr<MarketOperationExecutor>& composeSharedSession() {
    static const std::shared_ptr<MarketOperationExecutor> executor = composeSession(SessionShared());
    return executor;
}

AppDelegate::AppDelegate(UserDefaults& defaults, ShellFactories factories)
    : defaults_(defaults), factories_(std::move(factories)) {}

AppDelegate::~AppDelegate() = default;

void AppDelegate::launch() {
    updaterController_.setAutomaticallyChecksForUpdates(false);
    if (brandingAsksForUpdateCheck()) {
        updaterController_.checkForUpdates();
    }

    // The session gets its stores before anything can connect it.
    executor_ = composeSharedSession();
    const int innerVersion = InnerIDManager::innerVersion();
    InnerIDManager::setStartUserInnerVersionNumber(innerVersion);
    InnerIDManager::resetOutdatedData(innerVersion);

    ApplicationManager::makeShared(defaults_);

    applyLaunchColorTheme();
    loadSettings();

    if (factories_.userNotificationListener) {
        userNotificationListener_ = factories_.userNotificationListener();
    }
    if (!defaults_.boolForKey(AppNotification::hasLaunchedOnce())) {
        defaults_.setBool(false, kAutoLoginKey);
    }
    colorThemeObserver_ = observe(NotificationCenter::defaultCenter(), colorThemeNotificationName(),
                                  [this](const Notification&) { changeColorTheme(); });
    if (!loginWC_) {
        showLoginWindow();
    }
    if (factories_.mainMenu) {
        mainMenu_ = factories_.mainMenu();
    }
    applyLaunchPreferences();

    mainWindow_ = std::make_unique<MainWindow>(SessionShared().sessionStatus());
    mainWindow_->setAttribute(Qt::WA_QuitOnClose, true);
    mainWindow_->show();
}

void AppDelegate::saveApplicationState() {
    defaults_.setBool(true, ApplicationManager::kHasLaunchedBeforeKey);
    if (!defaults_.boolForKey(AppNotification::hasLaunchedOnce())) {
        defaults_.setBool(true, AppNotification::hasLaunchedOnce());
    }
}

void AppDelegate::changeColorTheme() { applyLaunchColorTheme(); }

void AppDelegate::reopenLoginWindow() { showLoginWindow(); }

void AppDelegate::showLoginWindow() {
    if (!factories_.loginWindow) {
        return;
    }
    loginWC_ = factories_.loginWindow();
    if (loginWC_) {
        loginWC_->show();
        loginWC_->raise();
        loginWC_->activateWindow();
    }
}

} // namespace quantelo
