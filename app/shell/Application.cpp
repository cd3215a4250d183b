#include "shell/Application.h"

#include "shell/MainWindow.h"

#include <QApplication>

namespace quantelo {

int runApplication() {
    QApplication::setQuitOnLastWindowClosed(true);
    MainWindow window;
    window.setAttribute(Qt::WA_QuitOnClose, true);
    window.show();
    return QApplication::exec();
}

} // namespace quantelo
