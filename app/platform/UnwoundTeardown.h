#pragma once

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <vector>

namespace quantelo {

// Frees what the code on the stack may still be running in: a form's rows
// replaced from their own field's commit, a window closed by a logon that
// runs inside a box's loop under a key press in that window. The work handed
// in runs from the event loop once that code has returned: no handler is left
// beneath it and no loop runs inside one (a box's own loop keeps it waiting
// until the box has closed and the press that opened it is over). Works run
// in the order handed in; what still waits when the owner goes runs then.
// Main thread.
class UnwoundTeardown final : public QObject {
public:
    explicit UnwoundTeardown(QObject* parent = nullptr);
    ~UnwoundTeardown() override;
    UnwoundTeardown(const UnwoundTeardown&) = delete;
    UnwoundTeardown& operator=(const UnwoundTeardown&) = delete;

    void later(std::function<void()> work);
    // Runs what waits, now: for an owner that knows nothing of it is on the
    // stack (its own end, after the event loop).
    void runNow();
    bool isWaiting() const { return !waiting_.empty(); }

private:
    // From the event loop: runs what waits when no loop runs inside a
    // handler, else waits for the loop beneath to come back.
    void runIfUnwound();
    void schedule();

    std::vector<std::function<void()>> waiting_;
    bool scheduled_ = false;
    QMetaObject::Connection loopWatch_;
};

} // namespace quantelo
