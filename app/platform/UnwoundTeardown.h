#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>
#include <vector>

class QWidget;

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
    // A form's rows replaced from inside one of their own fields: the views
    // leave their window at once (hidden, without a parent) and are freed,
    // with what they show (`rows`), once unwound. A view freed meanwhile by
    // its window is skipped.
    template <typename Rows>
    void retireRows(const std::vector<QWidget*>& views, Rows rows) {
        later([views = takeOutOfWindow(views), rows = std::move(rows)]() mutable {
            freeViews(views);
            Rows dropped = std::move(rows);
        });
    }
    // Runs what waits, now: for an owner that knows nothing of it is on the
    // stack (its own end, after the event loop).
    void runNow();
    bool isWaiting() const { return !waiting_.empty(); }

private:
    static std::vector<QPointer<QWidget>> takeOutOfWindow(const std::vector<QWidget*>& views);
    static void freeViews(const std::vector<QPointer<QWidget>>& views);
    // From the event loop: runs what waits when no loop runs inside a
    // handler, else waits for the loop beneath to come back.
    void runIfUnwound();
    void schedule();

    std::vector<std::function<void()>> waiting_;
    bool scheduled_ = false;
    QMetaObject::Connection loopWatch_;
};

} // namespace quantelo
