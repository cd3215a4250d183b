// A bare Qt program: a window of the login form's size with one label, which
// exits once its window has painted. The start-up benchmark's anchor; it
// links Qt Widgets only, nothing of the terminal.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>

namespace {

class ExitAfterFirstPaint final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && !seen_ &&
            static_cast<QWidget*>(watched)->window()->objectName() == QLatin1String("bare")) {
            seen_ = true;
            QTimer::singleShot(0, [] { std::_Exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ExitAfterFirstPaint watch;
    app.installEventFilter(&watch);
    QWidget window;
    window.setObjectName(QStringLiteral("bare"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Log in"), &window));
    window.resize(360, 420);
    window.show();
    return QApplication::exec();
}
