#pragma once

#include <QObject>
#include <QPointer>
#include <QtGlobal>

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
    // The press in flight and the answer it got. It is in flight until its
    // key is released; when the release came while it was being answered
    // (a box it opened ran an event loop), its key-down that follows is
    // still told by its timestamp, which a new press does not share.
    bool pending_ = false;
    int pendingKey_ = 0;
    int pendingModifiers_ = 0;
    quint64 pendingTime_ = 0;
    bool releasedWhileAnswered_ = false;
    bool handled_ = false;
    // Releases seen, to tell whether one came while a press was answered.
    quint64 releases_ = 0;
};

} // namespace quantelo
