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

    // Queues the item once the delay has passed (no sooner).
    void after(Clock::duration delay, Task task);
    void at(Clock::time_point deadline, Task task);

    // Whether the calling thread is this queue's thread running one of its items.
    bool isCurrent() const;

private:
    // The queue's state, shared with its thread so that the thread may outlive
    // the queue object when the last owner lets go from inside an item.
    struct Core {
        std::string label;
        Mutex mutex;
        std::condition_variable wake;
        std::deque<Task> ready GUARDED_BY(mutex);
        std::multimap<Clock::time_point, Task> delayed GUARDED_BY(mutex);
        bool stopping GUARDED_BY(mutex) = false;
    };

    static void run(const std::shared_ptr<Core>& core);
    static void invoke(Task& task, const std::string& label);

    std::shared_ptr<Core> core_;
    std::thread thread_;
};

} // namespace quantelo
