#include "platform/QtMainQueue.h"

#include "foundation/concurrency/Mutex.h"
#include "foundation/concurrency/ThreadAnnotations.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <deque>
#include <exception>
#include <utility>

namespace quantelo {

// Items wait in a queue of our own, guarded by our own lock; Qt only carries a
// bare "drain" event to the GUI thread. Posting never hands a closure through
// Qt's event queue, so the hand-over from the posting thread to the GUI thread
// is a plain lock that every checker can see.
//
// Qt hands a posted event to the GUI thread under its internal locks, which
// checkers do not see, and every application-wide event filter reads the
// event before our event() does. So the drain event is made on the GUI thread
// itself: each drain makes the next one, kept as the spare the next post
// hands to Qt, and the posting thread never writes an event Qt carries. Its
// pointer goes from the drain to the post under our lock. Events Qt makes
// itself (the deferred delete of retire()) are read under the lock in
// event(), and the destructor takes it before Qt drops the events still
// queued.
class QtMainQueueReceiver final : public QObject {
    Q_OBJECT
public:
    // Made on the thread that makes the queue, the GUI thread.
    QtMainQueueReceiver() : spare_(new QEvent(drainEventType())) {}

    ~QtMainQueueReceiver() override {
        std::deque<Task> dropped;
        {
            MutexLock guard(mutex_);
            dropped.swap(pending_);
            delete std::exchange(spare_, nullptr);
        }
        // The items still queued go after the lock: what they hold may post
        // again as it goes.
        dropped.clear();
    }

    void post(Task task) {
        MutexLock guard(mutex_);
        pending_.push_back(std::move(task));
        if (!drainScheduled_) {
            drainScheduled_ = true;
            // A posted event: runs from the event loop, never inside this
            // call, also when posted from the GUI thread itself. A plain
            // event, not a queued call by name: the first post of a burst
            // from a thread of its own finds little of Qt's meta-call code
            // and data in its caches. The spare is there whenever no drain
            // is scheduled: the drain that clears the flag leaves the next.
            QCoreApplication::postEvent(this, std::exchange(spare_, nullptr));
        }
    }

    // Deletion from another thread: Qt's deferred-delete event is made under
    // the lock, as the drain calls are.
    void retire() {
        MutexLock guard(mutex_);
        deleteLater();
    }

    static QEvent::Type drainEventType() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    bool event(QEvent* event) override {
        bool isDrain = false;
        {
            MutexLock guard(mutex_);
            isDrain = event->type() == drainEventType();
        }
        if (isDrain) {
            drain();
            return true;
        }
        return QObject::event(event);
    }

    void drain() {
        std::deque<Task> batch;
        auto* next = new QEvent(drainEventType());
        {
            MutexLock guard(mutex_);
            batch.swap(pending_);
            drainScheduled_ = false;
            delete std::exchange(spare_, next);
        }
        // Items posted while this batch runs go to the next drain, after it.
        // An exception never leaves an item: it is reported and the rest of
        // the batch runs, as on the library's serial queues.
        for (auto& task : batch) {
            try {
                task();
            } catch (const std::exception& error) {
                std::fprintf(stderr, "quantelo: uncaught exception on the main queue: %s\n", error.what());
            } catch (...) {
                std::fprintf(stderr, "quantelo: uncaught exception on the main queue\n");
            }
        }
    }

private:
    Mutex mutex_;
    std::deque<Task> pending_ GUARDED_BY(mutex_);
    bool drainScheduled_ GUARDED_BY(mutex_) = false;
    // The drain event the next post hands to Qt, made on the GUI thread.
    QEvent* spare_ GUARDED_BY(mutex_);
};

QtMainQueue::QtMainQueue() : receiver_(new QtMainQueueReceiver) {
    if (auto* app = QCoreApplication::instance()) {
        receiver_->moveToThread(app->thread());
    }
}

QtMainQueue::~QtMainQueue() {
    if (QThread::currentThread() == receiver_->thread()) {
        delete receiver_; // drops the calls still queued for it
    } else {
        receiver_->retire();
    }
}

void QtMainQueue::post(Task task) {
    if (!task) {
        return;
    }
    receiver_->post(std::move(task));
}

bool QtMainQueue::isMainThread() const { return QThread::currentThread() == receiver_->thread(); }

ScopedQtMainQueue::ScopedQtMainQueue() : previous_(MainQueue::install(std::make_shared<QtMainQueue>())) {}

ScopedQtMainQueue::~ScopedQtMainQueue() { MainQueue::install(previous_); }

} // namespace quantelo

#include "QtMainQueue.moc"
