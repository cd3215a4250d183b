#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class QKeyEvent;

namespace quantelo {

class EventStringValidator;
class HotKeyManager;
class NotificationCenter;

// The application's key-down and mouse-down watch for hot keys (installed on
// the application by the root view). Each press is offered to the manager
// once, before any shortcut: a handled press is dropped and reaches no
// shortcut or widget; an unhandled one goes its normal way. A left or right
// mouse-down makes the nearest responder above the widget under the pointer
// the last responder. Every key-down and left or right mouse-down posts
// "EVENT_APPLICATION" on the centre first (the user is active), and a key-down
// then goes to the typed-sequence matcher, before the hot keys. Main thread.
class HotKeyInputMonitor : public QObject {
public:
    HotKeyInputMonitor(std::shared_ptr<HotKeyManager> manager, QObject* parent = nullptr);
    ~HotKeyInputMonitor() override;

    // Where the activity signal goes; none: nothing is posted.
    void setNotifications(std::shared_ptr<NotificationCenter> center);
    // The matcher each key-down is fed to; none: none.
    void setValidator(std::unique_ptr<EventStringValidator> validator);
    const EventStringValidator* validator() const { return validator_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool offer(QKeyEvent& event);
    bool isPending(const QKeyEvent& event) const;
    void mouseDown(QObject* watched);

    void userActivity();

    std::shared_ptr<HotKeyManager> manager_;
    std::shared_ptr<NotificationCenter> notifications_;
    std::unique_ptr<EventStringValidator> validator_;
    // The press in flight (until its key is released) and the answer it got.
    bool pending_ = false;
    int pendingKey_ = 0;
    int pendingModifiers_ = 0;
    bool handled_ = false;
};

} // namespace quantelo
