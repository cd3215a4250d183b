#include "shell/Application.h"

#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "platform/NotificationCenter.h"
#include "platform/QtMainQueue.h"
#include "platform/UserDefaults.h"
#include "properties/editors/PropertyTabPageMaker.h"
#include "properties/model/PropertyManager.h"
#include "services/LogBox.h"
#include "session/Session.h"
#include "session/connection/SessionNotification.h"
#include "session/connection/SessionStatus.h"
#include "settings/BundledSoundPlayer.h"
#include "settings/SoundManager.h"
#include "shell/AppDelegate.h"
#include "shell/InnerIDManager.h"
#include "shell/VersionManager.h"
#include "workspace/PropertyTabViewController.h"
#include "workspace/main/RootWindowController.h"

#include <QApplication>

namespace quantelo {

namespace {

// The parts other packages own. The login package brings the login window,
// the main menu its owner, the notifications package the desktop-notification
// listener; until then the launch leaves them out.
ShellFactories shellFactories(UserDefaults& defaults) {
    ShellFactories factories;
    factories.rootWindow = [&defaults](QMainWindow& window) {
        RootWindowController::Options options;
        options.startUserInnerVersionNumber = InnerIDManager::startUserInnerVersionNumber();
        options.defaults = &defaults;
        return std::make_unique<RootWindowController>(window, options);
    };
    return factories;
}

} // namespace

int runApplication() { return runApplication(UserDefaults::standard()); }

int runApplication(UserDefaults& defaults) {
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    AppLocale::setLanguage(AppLocale::current());

    // The library posts to the main queue; from here on that is Qt's event loop.
    ScopedQtMainQueue mainQueue;
    QApplication::setQuitOnLastWindowClosed(true);
    installPropertyTabPageMaker(makeWorkspacePropertyTabPage);
    SoundManager& sounds = SoundManager::shared();
    sounds.setPlayer(std::make_shared<BundledSoundPlayer>());
    sounds.restore(PropertyManager::shared());

    // The library's error log: standard error goes to its file, and the file
    // goes to the broker while the session is ready.
    LogBox& logBox = SessionShared().logBox();
    logBox.setVersion(VersionManager::shared().appShortVersion().value_or(std::string()));
    logBox.redirectStandardError();
    const auto logUpload =
        observe(NotificationCenter::defaultCenter(), SessionNotification::connectionStatusDidChanged(),
                [&logBox](const Notification& notification) {
                    const auto* status = notification.objectAs<SessionStatus>();
                    if (status && *status == SessionStatus::ready) {
                        logBox.startSendLogTimer();
                    } else {
                        logBox.stopSendLogTimer();
                    }
                });

    AppDelegate delegate(defaults, shellFactories(defaults));
    delegate.launch();
    const int code = QApplication::exec();
    delegate.saveApplicationState();
    sounds.save(PropertyManager::shared());
    // The player's sound effects go before Qt's multimedia statics do.
    sounds.setPlayer(nullptr);
    logBox.stopSendLogTimer();
    return code;
}

} // namespace quantelo
