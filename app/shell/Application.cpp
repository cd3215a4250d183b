#include "shell/Application.h"

#include "platform/QtMainQueue.h"
#include "shell/MainWindow.h"

#include <QApplication>

namespace quantelo {

int runApplication() {
    // The library posts to the main queue; from here on that is Qt's event loop.
    ScopedQtMainQueue mainQueue;
    QApplication::setQuitOnLastWindowClosed(true);
    MainWindow window;
    window.setAttribute(Qt::WA_QuitOnClose, true);
    window.show();
    return QApplication::exec();
}

} // namespace quantelo
