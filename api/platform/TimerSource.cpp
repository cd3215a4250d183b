/*
 * Turns deadlines into handler calls in two stages: one scheduler thread waits for the earliest
 * entry in a map shared by the sources and calls fire(), which posts runHandler() to the source's
 * queue or the global pool. Entries hold weak pointers, so a pending deadline keeps no source
 * alive. Suspending, cancelling or rescheduling leaves the old entry in the map; fire() ignores it
 * because its arming number no longer matches the source's. A source's mutex may be held while the
 * scheduler's is taken, never the reverse.
 */
#include "platform/TimerSource.h"

#include "foundation/concurrency/Mutex.h"
#include "platform/GlobalPool.h"
#include "platform/LibraryShutdown.h"

#include <condition_variable>
#include <map>
#include <thread>

namespace quantelo {

// One thread that waits for the next deadline of every armed timer source.
// The library's shutdown ends it; later deadlines are dropped.
class TimerScheduler {
public:
    static TimerScheduler& shared() {
        // Never destroyed: sources are armed up to the very end.
        static TimerScheduler* instance = new TimerScheduler;
        return *instance;
    }

    void add(TimerSource::Clock::time_point deadline, std::weak_ptr<TimerSource> source,
             std::uint64_t arming) {
        {
            MutexLock lock(mutex_);
            if (stopping_) {
                return;
            }
            entries_.emplace(deadline, Entry{std::move(source), arming});
        }
        wake_.notify_one();
    }

private:
    struct Entry {
        std::weak_ptr<TimerSource> source;
        std::uint64_t arming;
    };

    TimerScheduler() {
        // Held across registration and thread start, so a stop() on another thread waits here and
        // then finds thread_ already set.
        MutexLock lock(mutex_);
        if (LibraryShutdown::addStop([this] { stop(); })) {
            thread_ = std::thread([this] { run(); });
        } else {
            stopping_ = true;
        }
    }

    void stop() {
        std::thread thread;
        {
            MutexLock lock(mutex_);
            stopping_ = true;
            entries_.clear();
            // Moved out so that the join happens without mutex_, which run() must take again
            // before it can see stopping_ and end.
            thread = std::move(thread_);
        }
        wake_.notify_one();
        if (thread.joinable()) {
            if (thread.get_id() == std::this_thread::get_id()) {
                thread.detach();
            } else {
                thread.join();
            }
        }
    }

    void run() {
        MutexLock lock(mutex_);
        while (!stopping_) {
            if (entries_.empty()) {
                lock.wait(wake_);
                continue;
            }
            auto next = entries_.begin();
            if (next->first > TimerSource::Clock::now()) {
                // A copy: the entry may be gone (stop() clears them) before
                // the wait has finished reading its deadline.
                const TimerSource::Clock::time_point deadline = next->first;
                lock.waitUntil(wake_, deadline);
                continue;
            }
            // Taken out of the map before unlocking: fire() locks the source and may call add(),
            // which needs mutex_, and other threads may change the map meanwhile.
            Entry entry = std::move(next->second);
            entries_.erase(next);
            lock.unlock();
            if (auto source = entry.source.lock()) {
                source->fire(entry.arming);
            }
            lock.lock();
        }
    }

    Mutex mutex_;
    std::condition_variable wake_;
    std::multimap<TimerSource::Clock::time_point, Entry> entries_ GUARDED_BY(mutex_);
    bool stopping_ GUARDED_BY(mutex_) = false;
    std::thread thread_ GUARDED_BY(mutex_);
};

std::shared_ptr<TimerSource> TimerSource::create(std::shared_ptr<SerialQueue> queue) {
    return std::shared_ptr<TimerSource>(new TimerSource(std::move(queue)));
}

TimerSource::TimerSource(std::shared_ptr<SerialQueue> queue) : queue_(std::move(queue)) {}

TimerSource::~TimerSource() = default;

void TimerSource::schedule(Clock::time_point deadline, Clock::duration interval) {
    MutexLock lock(mutex_);
    deadline_ = deadline;
    interval_ = interval;
    scheduled_ = true;
    armLocked();
}

void TimerSource::setEventHandler(Task handler) {
    {
        MutexLock lock(mutex_);
        handler_.swap(handler);
    }
    // `handler` holds the replaced one: its captures go outside the lock.
}

void TimerSource::resume() {
    MutexLock lock(mutex_);
    if (suspendCount_ == 0) {
        return;
    }
    // Only the step from 1 to 0 arms. The stored deadline is used as it stands, so one that has
    // already passed fires at once.
    if (--suspendCount_ == 0) {
        armLocked();
    }
}

void TimerSource::suspend() {
    MutexLock lock(mutex_);
    ++suspendCount_;
    ++arming_; // the pending deadline no longer counts
}

void TimerSource::cancel() {
    MutexLock lock(mutex_);
    cancelled_ = true;
    ++arming_;
}

bool TimerSource::isCancelled() const {
    MutexLock lock(mutex_);
    return cancelled_;
}

bool TimerSource::isSuspended() const {
    MutexLock lock(mutex_);
    return suspendCount_ > 0;
}

void TimerSource::armLocked() {
    // Raised before the checks, so an earlier entry becomes void even when no new one is added.
    ++arming_;
    if (cancelled_ || suspendCount_ > 0 || !scheduled_) {
        return;
    }
    TimerScheduler::shared().add(deadline_, weak_from_this(), arming_);
}

void TimerSource::fire(std::uint64_t arming) {
    bool submit = false;
    {
        MutexLock lock(mutex_);
        // Checked again under the lock, since the source may have been suspended, cancelled or
        // rescheduled after the scheduler took the entry.
        if (arming != arming_ || cancelled_ || suspendCount_ > 0) {
            return;
        }
        if (interval_ > Clock::duration::zero()) {
            // Next deadline on the grid of the first one, skipping missed ticks.
            auto now = Clock::now();
            // With deadline 100, interval 10 and now 137, the first step gives 110, behind is 27 /
            // 10 + 1 = 3, and the next deadline is 140. The + 1 keeps it strictly later than now,
            // also when now lies exactly on the grid.
            deadline_ += interval_;
            if (deadline_ <= now) {
                auto behind = (now - deadline_) / interval_ + 1;
                deadline_ += behind * interval_;
            }
            TimerScheduler::shared().add(deadline_, weak_from_this(), arming_);
        } else {
            // A one-shot is used up: a later suspend and resume does not fire it again until
            // schedule() is called.
            scheduled_ = false;
        }
        if (!callPending_) {
            callPending_ = true;
            submit = true;
        }
    }
    if (!submit) {
        return;
    }
    auto call = [weak = weak_from_this()] {
        if (auto self = weak.lock()) {
            self->runHandler();
        }
    };
    if (queue_) {
        queue_->async(std::move(call));
    } else {
        dispatchGlobal(std::move(call));
    }
}

void TimerSource::runHandler() {
    Task handler;
    {
        MutexLock lock(mutex_);
        if (cancelled_) {
            callPending_ = false;
            return;
        }
        // A copy, called without the lock, so the handler may itself reschedule, cancel or replace
        // the handler while it runs.
        handler = handler_;
    }
    // Clears the flag even when the handler throws; otherwise later ticks would be merged into a
    // call that has ended.
    struct Done {
        TimerSource& source;
        ~Done() {
            MutexLock lock(source.mutex_);
            source.callPending_ = false;
        }
    } done{*this};
    if (handler) {
        handler();
    }
}

} // namespace quantelo
