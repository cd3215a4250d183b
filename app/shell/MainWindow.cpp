#include "shell/MainWindow.h"

namespace quantelo {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Quantelo"));
    resize(1280, 800);
}

} // namespace quantelo
