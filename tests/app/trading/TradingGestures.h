#pragma once

// What a user's hand does to a trading button, as the window system delivers
// it: a double click is a press, a release, a double-click press and a
// release, so a button's clicked() fires twice.

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QThread>

#include <functional>

namespace quantelo::test {

// `between` runs after the first release, before the second press: a server
// that answers within a millisecond has answered the first click by then.
inline void doubleClick(QAbstractButton& button, const std::function<void()>& between = {}) {
    const QPointF at = QRectF(button.rect()).center();
    const QPointF global = button.mapToGlobal(at);
    const auto send = [&](QEvent::Type type) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &event);
    };
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    if (between) {
        between();
    }
    send(QEvent::MouseButtonDblClick);
    send(QEvent::MouseButtonRelease);
}

// Runs the event loop until the condition holds or `milliseconds` pass.
inline bool waitUntil(const std::function<bool()>& condition, int milliseconds = 2000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds) {
            return false;
        }
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

} // namespace quantelo::test
