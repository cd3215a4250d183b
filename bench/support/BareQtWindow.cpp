// A bare Qt program: a window of the login form's size with one label. The
// start-up benchmark's anchor, timed to its window's first paint by the hook
// the benchmark preloads (FirstPaintHook.cpp); it links Qt Widgets only,
// nothing of the terminal.

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setObjectName(QStringLiteral("bare"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Log in"), &window));
    window.resize(360, 420);
    window.show();
    return QApplication::exec();
}
