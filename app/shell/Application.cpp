#include "shell/Application.h"

#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "platform/QtMainQueue.h"
#include "shell/MainWindow.h"

#include <QApplication>

namespace quantelo {

int runApplication() {
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    AppLocale::setLanguage(AppLocale::current());

    // The library posts to the main queue; from here on that is Qt's event loop.
    ScopedQtMainQueue mainQueue;
    QApplication::setQuitOnLastWindowClosed(true);
    MainWindow window;
    window.setAttribute(Qt::WA_QuitOnClose, true);
    window.show();
    return QApplication::exec();
}

} // namespace quantelo
