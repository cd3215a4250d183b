// Preloaded into a program (LD_PRELOAD) by the start-up benchmark: once the
// application object exists it watches the paints, and when a paint of the
// window named by QUANTELO_BENCH_FIRST_PAINT has finished it ends the
// process with status 0. The same hook in both programs: the terminal as it
// ships and the bare Qt window are timed to the same moment.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace {

class ExitAfterFirstPaint final : public QObject {
public:
    explicit ExitAfterFirstPaint(QString windowName) : windowName_(std::move(windowName)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && !seen_ &&
            static_cast<QWidget*>(watched)->window()->objectName() == windowName_) {
            seen_ = true;
            QTimer::singleShot(0, [] { std::_Exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString windowName_;
    bool seen_ = false;
};

void watchFirstPaint() {
    const char* name = std::getenv("QUANTELO_BENCH_FIRST_PAINT");
    if (name == nullptr || *name == '\0') {
        return;
    }
    auto* watch = new ExitAfterFirstPaint(QString::fromUtf8(name));
    watch->moveToThread(QCoreApplication::instance()->thread());
    QCoreApplication::instance()->installEventFilter(watch);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchFirstPaint)
