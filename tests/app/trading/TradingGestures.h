#pragma once

// What a user's hand does to a trading button, as the window system delivers
// it: a double click is a press, a release, a double-click press and a
// release, so a button's clicked() fires twice.

#include "support/Patience.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>

#include <chrono>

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

// A key pressed and released where the keyboard focus is, as the window
// system delivers it; false when no widget has the focus.
inline bool keyInFocus(Qt::Key key) {
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr) {
        return false;
    }
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(focused, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(focused, &release);
    return true;
}

// Runs the event loop until the condition holds or `milliseconds` (stretched
// by the test time factor) pass.
inline bool waitUntil(const std::function<bool()>& condition, int milliseconds = 2000) {
    const auto limit = patience(std::chrono::milliseconds(milliseconds)).count();
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > limit) {
            return false;
        }
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

} // namespace quantelo::test
