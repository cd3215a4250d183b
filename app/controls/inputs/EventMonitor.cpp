/*
 * Lets a handler see, and if it wishes swallow, key and mouse button events before the widgets do,
 * and tells another when the application goes inactive. Starting installs an application-wide
 * event filter for the first and a signal connection for the second; stopping takes both away. The
 * filter checks events arriving at a window against the mask, and remembers the answer given at a
 * shortcut override so that the key press after it gets the same one. All monitors share one
 * current-window pointer.
 */
#include "controls/inputs/EventMonitor.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include <utility>

namespace quantelo {

namespace {

// Returned by reference so that the filter can both set the pointer and put it back.
QWindow*& localEventWindow() {
    static QWindow* window = nullptr;
    return window;
}

} // namespace

QWindow* EventMonitor::eventWindow() { return localEventWindow(); }

// The application-wide filter behind a started local monitor.
class EventMonitor::LocalFilter : public QObject {
public:
    LocalFilter(EventMask mask, const LocalHandler& handler) : mask_(mask), handler_(handler) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every input event reaches its window before the widgets it is
        // handed to (and again at each of them): act there only.
        if (watched == nullptr || !watched->isWindowType()) {
            return false;
        }
        // The cast rests on the isWindowType check above. The previous window is restored
        // afterwards because a handler may cause another event to be delivered while it runs; the
        // outer handler then still reads its own window.
        QWindow* const outer = std::exchange(localEventWindow(), static_cast<QWindow*>(watched));
        const bool result = filter(event);
        localEventWindow() = outer;
        return result;
    }

private:
    bool filter(QEvent* event) {
        switch (event->type()) {
        case QEvent::ShortcutOverride: return shortcutOverride(static_cast<QKeyEvent*>(event));
        case QEvent::KeyPress: return keyPress(static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease:
            pending_.reset();
            return maskHas(mask_, EventMask::keyUp) && swallowed(event);
        case QEvent::MouseButtonPress: {
            const auto button = static_cast<QMouseEvent*>(event)->button();
            // With a mask of leftMouseDown | rightMouseDown (4 | 8 = 12) both buttons are offered;
            // with 4 alone a right press goes on unoffered, as a middle press does at any mask.
            const bool watchedButton =
                (button == Qt::LeftButton && maskHas(mask_, EventMask::leftMouseDown)) ||
                (button == Qt::RightButton && maskHas(mask_, EventMask::rightMouseDown));
            return watchedButton && swallowed(event);
        }
        default: return false;
        }
    }

    // A key press offered at its shortcut override, and the answer given.
    struct PendingPress {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool swallowed;
    };

    bool swallowed(QEvent* event) { return handler_(event) == nullptr; }

    bool shortcutOverride(QKeyEvent* event) {
        pending_.reset();
        if (!maskHas(mask_, EventMask::keyDown)) {
            return false;
        }
        const bool swallow = swallowed(event);
        pending_ = PendingPress{event->key(), event->modifiers(), swallow};
        if (swallow) {
            // Accepted: no shortcut takes the key; its press is swallowed next.
            event->accept();
        }
        return swallow;
    }

    bool keyPress(QKeyEvent* event) {
        // Taking the answer out makes it count for one press only. If the key or the modifiers
        // differ from it, the press is offered to the handler itself.
        const std::optional<PendingPress> pending = std::exchange(pending_, std::nullopt);
        if (!maskHas(mask_, EventMask::keyDown)) {
            return false;
        }
        if (pending && pending->key == event->key() && pending->modifiers == event->modifiers()) {
            return pending->swallowed;
        }
        return swallowed(event);
    }

    EventMask mask_;
    LocalHandler handler_;
    std::optional<PendingPress> pending_;
};

EventMonitor::EventMonitor(EventMask mask, Handler handler, LocalHandler localHandler)
    : mask_(mask), handler_(std::move(handler)), localHandler_(std::move(localHandler)) {}

EventMonitor::~EventMonitor() { stop(); }

void EventMonitor::start() {
    stop();
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr) {
        return;
    }
    if (handler_) {
        // The lambda holds its own copy of the handler, so it does not reach back into this
        // object.
        monitor_ = QObject::connect(application, &QGuiApplication::applicationStateChanged,
                                    [handler = handler_](Qt::ApplicationState state) {
                                        if (state == Qt::ApplicationInactive) {
                                            handler(nullptr);
                                        }
                                    });
    }
    if (localHandler_) {
        localMonitor_ = std::make_unique<LocalFilter>(mask_, localHandler_);
        application->installEventFilter(localMonitor_.get());
    }
}

void EventMonitor::stop() {
    if (monitor_) {
        QObject::disconnect(monitor_);
        monitor_ = {};
    }
    if (localMonitor_) {
        // A monitor may outlive the application object; there is then nothing to unregister from,
        // but the filter is still deleted.
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->removeEventFilter(localMonitor_.get());
        }
        localMonitor_.reset();
    }
}

} // namespace quantelo
