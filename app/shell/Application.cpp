#include "shell/Application.h"

#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "platform/QtMainQueue.h"
#include "platform/UserDefaults.h"
#include "shell/AppDelegate.h"

#include <QApplication>

namespace quantelo {

namespace {

// The parts other packages own. None is registered yet: the login package
// brings the login window, the main menu its owner, the notifications package
// the desktop-notification listener; until then the launch leaves them out.
ShellFactories shellFactories() { return {}; }

} // namespace

int runApplication() { return runApplication(UserDefaults::standard()); }

int runApplication(UserDefaults& defaults) {
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    AppLocale::setLanguage(AppLocale::current());

    // The library posts to the main queue; from here on that is Qt's event loop.
    ScopedQtMainQueue mainQueue;
    QApplication::setQuitOnLastWindowClosed(true);
    AppDelegate delegate(defaults, shellFactories());
    delegate.launch();
    const int code = QApplication::exec();
    delegate.saveApplicationState();
    return code;
}

} // namespace quantelo
