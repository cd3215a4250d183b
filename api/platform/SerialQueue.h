#pragma once

#include "foundation/concurrency/Mutex.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace quantelo {

using Task = std::function<void()>;

// A named serial queue with a thread of its own: work items run one at a time,
// in the order in which they were submitted (delayed items when they fall due).
// An exception that escapes an async item is reported on stderr and the queue
// goes on; one that escapes a sync item is rethrown to the caller.
//
// Destroying the queue runs the items already due, drops delayed ones that are
// not, and joins the thread (from the queue's own thread it detaches instead).
//
// At process exit the library shuts every serial queue down (LibraryShutdown):
// the items waiting then, and delayed ones already due, still run; delayed ones
// not yet due, and every async item submitted later, are dropped. Once the
// queue's thread has ended, sync runs its item on the calling thread (one such
// item at a time), so that code running at exit never waits for ever.
class SerialQueue : public std::enable_shared_from_this<SerialQueue> {
public:
    using Clock = std::chrono::steady_clock;

    explicit SerialQueue(std::string label);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const std::string& label() const { return core_->label; }

    // Queues the item and returns at once.
    void async(Task task);

    // Runs the item on the queue and waits for it. Calling it from the queue's
    // own thread would wait for ever: that throws std::logic_error instead.
    void sync(const Task& task);

    // As sync, but when the queue has nothing to run (its thread idle, no item
    // ready or due) the item runs on the calling thread instead, as an item of
    // this queue: no other item runs meanwhile, isCurrent() answers true and
    // the tasks it defers run at its end. For short items that read the
    // queue's state: the caller is spared waking the queue's thread and
    // being woken by it again.
    void syncHereIfIdle(const Task& task);

    // Queues the item once the delay has passed (no sooner).
    void after(Clock::duration delay, Task task);
    void at(Clock::time_point deadline, Task task);

    // Whether the calling thread is this queue's thread running one of its items.
    // Inline: a live chart step asks it for every new bar, and an out-of-line
    // call is a code line and page of its own, cold by then.
    bool isCurrent() const { return currentCore_ == core_.get(); }
    // What names this queue to isCurrent(Identity): valid while the queue
    // lives, for a caller that asks without reading the queue object.
    using Identity = const void*;
    Identity identity() const { return core_.get(); }
    static bool isCurrent(Identity queue) { return currentCore_ == queue; }
    // The queue whose item the calling thread is running (nullptr on no
    // queue's item), and its label: valid while that queue lives.
    static Identity currentIdentity() { return currentCore_; }
    static const char* currentLabel();

    // Inside an item of any serial queue: keeps the task to run on this
    // thread once the item's own work is done (before a sync caller is let
    // go), in the order deferred, and answers true. Elsewhere answers false
    // and leaves the task alone. Lets the posts of one item share one
    // wake-up of another thread.
    static bool deferToItemEnd(Task& task);

private:
    // The queue's state, shared with its thread so that the thread may outlive
    // the queue object when the last owner lets go from inside an item.
    struct Core {
        std::string label;
        Mutex mutex;
        std::condition_variable wake;
        std::deque<Task> ready GUARDED_BY(mutex);
        std::multimap<Clock::time_point, Task> delayed GUARDED_BY(mutex);
        bool stopping GUARDED_BY(mutex) = false; // the thread ends once no item is due
        bool closed GUARDED_BY(mutex) = false;   // the library has shut down: new items are dropped
        bool finished GUARDED_BY(mutex) = false; // the thread has ended (or never started)
        bool sleeping GUARDED_BY(mutex) = false; // the thread waits for `wake` and nobody woke it yet
        bool busy GUARDED_BY(mutex) = false;     // the thread runs an item
        bool lent GUARDED_BY(mutex) = false;     // a caller runs an item (syncHereIfIdle)
        std::condition_variable ended;
        // Joined (or detached) by whoever takes this lock first: the owner's
        // destructor or the library's shutdown.
        Mutex threadMutex;
        std::thread thread GUARDED_BY(threadMutex);
        // Serialises the items that sync runs on its caller's thread.
        Mutex callerRun;
    };

    // The queues whose threads may still run, for the library's shutdown.
    struct Registry;
    static Registry& registry();
    static void shutDownAll();

    // Queues a ready item. Only a sleeping thread is woken, and after the lock
    // is released, so that it does not wake into a held lock: answers the
    // core to wake then (kept for the call, as the item may destroy the queue
    // as soon as it runs), else null.
    std::shared_ptr<Core> pushReadyLocked(Task task) REQUIRES(core_->mutex);

    static void start(const std::shared_ptr<Core>& core);
    static void run(const std::shared_ptr<Core>& core);
    static void invoke(Task& task, const std::string& label);
    // Runs what the current item deferred, including what those tasks defer.
    static void runItemEnd();

    // Marks the calling thread as running an item of a core for as long as it
    // lives.
    struct CurrentCore;

    // The core of the serial queue whose item the calling thread is running.
    static inline thread_local constinit const void* currentCore_ = nullptr;

    std::shared_ptr<Core> core_;
};

} // namespace quantelo
