#include "settings/HotKeyInputMonitor.h"

#include "controls/inputs/EventStringValidator.h"
#include "platform/NotificationCenter.h"
#include "session/connection/SessionNotification.h"
#include "settings/HotKeyManager.h"
#include "settings/HotKeyResponder.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace quantelo {

HotKeyInputMonitor::HotKeyInputMonitor(std::shared_ptr<HotKeyManager> manager, QObject* parent)
    : QObject(parent), manager_(std::move(manager)) {}

HotKeyInputMonitor::~HotKeyInputMonitor() = default;

void HotKeyInputMonitor::setNotifications(std::shared_ptr<NotificationCenter> center) {
    notifications_ = std::move(center);
}

void HotKeyInputMonitor::setValidator(std::unique_ptr<EventStringValidator> validator) {
    validator_ = std::move(validator);
}

void HotKeyInputMonitor::userActivity() {
    if (notifications_) {
        notifications_->post(Notification(SessionNotification::eventApplication()));
    }
}

bool HotKeyInputMonitor::offer(QKeyEvent& event) {
    const int key = event.key();
    const int modifiers = static_cast<int>(event.modifiers());
    const quint64 time = event.timestamp();
    pending_ = true;
    pendingKey_ = key;
    pendingModifiers_ = modifiers;
    pendingTime_ = time;
    releasedWhileAnswered_ = false;
    const quint64 releasesBefore = releases_;
    userActivity();
    if (validator_) {
        validator_->handleKeyEvent(event);
    }
    const bool handled = manager_->keyDown(event);
    // A box the answer opened ran an event loop, where other presses were
    // offered and the key may have been released: this press is the one in
    // flight again.
    pendingKey_ = key;
    pendingModifiers_ = modifiers;
    pendingTime_ = time;
    if (releases_ != releasesBefore) {
        pending_ = false;
        releasedWhileAnswered_ = true;
    }
    handled_ = handled;
    return handled_;
}

bool HotKeyInputMonitor::isPending(const QKeyEvent& event) const {
    if (event.key() != pendingKey_ || static_cast<int>(event.modifiers()) != pendingModifiers_) {
        return false;
    }
    return pending_ || (releasedWhileAnswered_ && event.timestamp() == pendingTime_);
}

bool HotKeyInputMonitor::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        // A press comes as its shortcut check, then (when no shortcut took
        // it) as its key-down; each travels up from the focus widget to its
        // parents. It is offered at the first of these only.
        auto& press = static_cast<QKeyEvent&>(*event);
        if (!isPending(press)) {
            offer(press);
        }
        if (!handled_) {
            return false;
        }
        if (event->type() == QEvent::KeyPress) {
            // Its last step: a taken key-down goes no further.
            releasedWhileAnswered_ = false;
        }
        // Taken: no shortcut runs and no widget sees the press.
        press.accept();
        return true;
    }
    case QEvent::KeyRelease:
        pending_ = false;
        ++releases_;
        manager_->keyUp(static_cast<QKeyEvent&>(*event));
        return false;
    case QEvent::MouseButtonPress: {
        const auto button = static_cast<QMouseEvent*>(event)->button();
        if (button == Qt::LeftButton || button == Qt::RightButton) {
            userActivity();
            mouseDown(watched);
        }
        return false;
    }
    default: return false;
    }
}

void HotKeyInputMonitor::mouseDown(QObject* watched) {
    for (QObject* at = watched; at != nullptr; at = at->parent()) {
        auto* widget = qobject_cast<QWidget*>(at);
        if (widget != nullptr && widget == manager_->mainWindow()) {
            // The main window's view answers only while no panel does; a
            // press on it leaves the last responder as it is.
            return;
        }
        if (widget != nullptr && dynamic_cast<HotKeyResponder*>(widget) != nullptr) {
            QWidget* previous = manager_->lastResponder();
            if (previous == widget) {
                return;
            }
            manager_->setLastResponder(widget);
            manager_->lastResponderChanged(previous);
            return;
        }
        if (widget != nullptr && widget->isWindow()) {
            return;
        }
    }
}

} // namespace quantelo
