#include "shell/Application.h"

#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/QtMainQueue.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QDir>

#include <filesystem>

namespace quantelo {

namespace {

// The string tables sit in "resources" beside the executable (the build copies
// them there); a run from the build tree falls back to the source tree's copy.
std::filesystem::path resourceFolder() {
    const std::filesystem::path besideExecutable =
        std::filesystem::path(QDir(QApplication::applicationDirPath()).absolutePath().toStdString()) /
        "resources";
    std::error_code ec;
    if (std::filesystem::is_directory(besideExecutable / "en.lproj", ec)) {
        return besideExecutable;
    }
    return std::filesystem::path(QUANTELO_APP_RESOURCES);
}

} // namespace

int runApplication() {
    LanguageSwitch::setResourceRoot(resourceFolder());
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
