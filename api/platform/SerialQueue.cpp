#include "platform/SerialQueue.h"

#include "platform/LibraryShutdown.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <future>
#include <stdexcept>
#include <vector>

namespace quantelo {

namespace {
// The tasks deferred to the end of the item the calling thread runs; nullptr
// outside items.
thread_local std::vector<Task>* itemEndTasks = nullptr;

// Collects the deferred tasks of one item for as long as it lives.
struct ItemEndScope {
    std::vector<Task> tasks;
    std::vector<Task>* outer = itemEndTasks;
    ItemEndScope() { itemEndTasks = &tasks; }
    ~ItemEndScope() { itemEndTasks = outer; }
    ItemEndScope(const ItemEndScope&) = delete;
    ItemEndScope& operator=(const ItemEndScope&) = delete;
};
} // namespace

struct SerialQueue::CurrentCore {
    const void* outer = currentCore_;
    explicit CurrentCore(const void* core) { currentCore_ = core; }
    ~CurrentCore() { currentCore_ = outer; }
    CurrentCore(const CurrentCore&) = delete;
    CurrentCore& operator=(const CurrentCore&) = delete;
};

struct SerialQueue::Registry {
    Mutex mutex;
    bool shutDown GUARDED_BY(mutex) = false;
    std::vector<std::weak_ptr<Core>> cores GUARDED_BY(mutex);
    std::size_t pruneAt GUARDED_BY(mutex) = 64;

    void add(const std::shared_ptr<Core>& core) REQUIRES(mutex) {
        if (cores.size() >= pruneAt) {
            std::erase_if(cores, [](const std::weak_ptr<Core>& c) { return c.expired(); });
            pruneAt = std::max<std::size_t>(64, cores.size() * 2);
        }
        cores.push_back(core);
    }
};

SerialQueue::Registry& SerialQueue::registry() {
    // Never destroyed: queues are made and released up to the very end.
    static Registry* instance = [] {
        auto* r = new Registry;
        const bool kept = LibraryShutdown::addStop(&SerialQueue::shutDownAll);
        MutexLock lock(r->mutex);
        r->shutDown = !kept;
        return r;
    }();
    return *instance;
}

SerialQueue::SerialQueue(std::string label) : core_(std::make_shared<Core>()) {
    core_->label = std::move(label);
    start(core_);
}

void SerialQueue::start(const std::shared_ptr<Core>& core) {
    auto& r = registry();
    MutexLock lock(r.mutex);
    if (r.shutDown) {
        // Made after the shutdown: no thread. Async items are dropped, sync
        // items run on their callers' threads.
        MutexLock coreLock(core->mutex);
        core->stopping = core->closed = core->finished = true;
        return;
    }
    r.add(core);
    MutexLock threadLock(core->threadMutex);
    core->thread = std::thread([core] { run(core); });
}

SerialQueue::~SerialQueue() {
    {
        MutexLock lock(core_->mutex);
        core_->stopping = true;
    }
    core_->wake.notify_one();
    if (isCurrent()) {
        // The last owner let go from inside an item of this very queue: the
        // thread finishes the items already due on its own copy of the core.
        // When the lock is taken, the shutdown is joining this thread already.
        if (core_->threadMutex.try_lock()) {
            if (core_->thread.joinable()) {
                core_->thread.detach();
            }
            core_->threadMutex.unlock();
        }
        return;
    }
    MutexLock threadLock(core_->threadMutex);
    if (core_->thread.joinable()) {
        core_->thread.join();
    }
}

std::shared_ptr<SerialQueue::Core> SerialQueue::pushReadyLocked(Task task) {
    core_->ready.push_back(std::move(task));
    if (!core_->sleeping) {
        return nullptr;
    }
    core_->sleeping = false;
    return core_;
}

void SerialQueue::async(Task task) {
    if (!task) {
        return;
    }
    std::shared_ptr<Core> sleeper;
    {
        MutexLock lock(core_->mutex);
        if (core_->closed) {
            return;
        }
        sleeper = pushReadyLocked(std::move(task));
    }
    if (sleeper) {
        sleeper->wake.notify_one();
    }
}

void SerialQueue::sync(const Task& task) {
    if (isCurrent()) {
        throw std::logic_error("SerialQueue::sync called from its own queue \"" + core_->label + "\"");
    }
    std::promise<void> done;
    auto finished = done.get_future();
    bool queued = false;
    std::shared_ptr<Core> sleeper;
    {
        MutexLock lock(core_->mutex);
        if (!core_->finished) {
            // Taken as long as the thread runs, also while the library shuts
            // down: the thread ends only once no item is left.
            sleeper = pushReadyLocked([&task, &done] {
                try {
                    if (task) {
                        task();
                    }
                    // The caller sees what the item deferred done.
                    runItemEnd();
                    done.set_value();
                } catch (...) {
                    done.set_exception(std::current_exception());
                }
            });
            queued = true;
        }
    }
    if (sleeper) {
        sleeper->wake.notify_one();
    }
    if (queued) {
        finished.get();
        return;
    }
    // The queue's thread has ended: the item runs here, as an item of the queue.
    MutexLock callerLock(core_->callerRun);
    const CurrentCore current(core_.get());
    ItemEndScope ends;
    if (task) {
        task();
    }
    runItemEnd();
}

void SerialQueue::syncHereIfIdle(const Task& task) {
    if (isCurrent()) {
        throw std::logic_error("SerialQueue::sync called from its own queue \"" + core_->label + "\"");
    }
    {
        MutexLock lock(core_->mutex);
        const bool due = !core_->delayed.empty() && core_->delayed.begin()->first <= Clock::now();
        if (core_->finished || core_->busy || core_->lent || !core_->ready.empty() || due) {
            lock.unlock();
            sync(task);
            return;
        }
        core_->lent = true;
    }
    // Handed back however the item ends; the thread is woken only for what
    // was queued or delayed meanwhile (it waited without a deadline while
    // lent) and for its end, when the queue is being destroyed: an idle
    // thread sleeps on, so a lent item costs no wake-up on either side.
    struct Lent {
        const std::shared_ptr<Core> core;
        ~Lent() {
            bool wake = false;
            {
                MutexLock lock(core->mutex);
                core->lent = false;
                wake = core->sleeping && (!core->ready.empty() || !core->delayed.empty() || core->stopping);
                if (wake) {
                    core->sleeping = false;
                }
            }
            if (wake) {
                core->wake.notify_one();
            }
        }
    } lent{core_};
    const CurrentCore current(core_.get());
    ItemEndScope ends;
    try {
        if (task) {
            task();
        }
    } catch (...) {
        runItemEnd();
        throw;
    }
    runItemEnd();
}

void SerialQueue::after(Clock::duration delay, Task task) { at(Clock::now() + delay, std::move(task)); }

void SerialQueue::at(Clock::time_point deadline, Task task) {
    if (!task) {
        return;
    }
    MutexLock lock(core_->mutex);
    if (core_->closed) {
        return;
    }
    core_->delayed.emplace(deadline, std::move(task));
    core_->wake.notify_one();
}

const char* SerialQueue::currentLabel() {
    return currentCore_ ? static_cast<const Core*>(currentCore_)->label.c_str() : nullptr;
}

bool SerialQueue::deferToItemEnd(Task& task) {
    if (!itemEndTasks || !task) {
        return false;
    }
    itemEndTasks->push_back(std::move(task));
    return true;
}

void SerialQueue::runItemEnd() {
    std::vector<Task>* tasks = itemEndTasks;
    if (!tasks) {
        return;
    }
    while (!tasks->empty()) {
        std::vector<Task> due;
        due.swap(*tasks);
        for (Task& task : due) {
            invoke(task, "item end");
        }
    }
}

void SerialQueue::invoke(Task& task, const std::string& label) {
    try {
        task();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quantelo: uncaught exception on queue %s: %s\n", label.c_str(), error.what());
    } catch (...) {
        std::fprintf(stderr, "quantelo: uncaught exception on queue %s\n", label.c_str());
    }
}

void SerialQueue::run(const std::shared_ptr<Core>& core) {
    currentCore_ = core.get();
    MutexLock lock(core->mutex);
    for (;;) {
        // Delayed items that fell due join the ready items in deadline order.
        auto now = Clock::now();
        while (!core->delayed.empty() && core->delayed.begin()->first <= now) {
            core->ready.push_back(std::move(core->delayed.begin()->second));
            core->delayed.erase(core->delayed.begin());
        }
        // While a caller runs an item here (syncHereIfIdle) nothing else runs.
        if (!core->ready.empty() && !core->lent) {
            Task task = std::move(core->ready.front());
            core->ready.pop_front();
            core->busy = true;
            lock.unlock();
            {
                ItemEndScope ends;
                invoke(task, core->label);
                runItemEnd();
            }
            task = nullptr; // captures are released outside the lock
            lock.lock();
            core->busy = false;
            continue;
        }
        if (core->stopping && core->ready.empty() && !core->lent) {
            core->finished = true;
            break;
        }
        core->sleeping = true;
        if (core->delayed.empty() || core->lent) {
            lock.wait(core->wake);
        } else {
            // A copy: the shutdown may drop the delayed items before the wait
            // has finished reading the deadline.
            const Clock::time_point deadline = core->delayed.begin()->first;
            lock.waitUntil(core->wake, deadline);
        }
        core->sleeping = false;
    }
    lock.unlock();
    core->ended.notify_all();
    currentCore_ = nullptr;
}

void SerialQueue::shutDownAll() {
    auto& r = registry();
    std::vector<std::shared_ptr<Core>> cores;
    {
        MutexLock lock(r.mutex);
        r.shutDown = true;
        for (const auto& weak : r.cores) {
            if (auto core = weak.lock()) {
                cores.push_back(std::move(core));
            }
        }
        r.cores.clear();
    }
    // Close every queue first, so that no item of one queue can still add work
    // to another while they wind down.
    for (const auto& core : cores) {
        std::multimap<Clock::time_point, Task> notDue;
        {
            MutexLock lock(core->mutex);
            core->closed = true;
            core->stopping = true;
            const auto now = Clock::now();
            while (!core->delayed.empty() && core->delayed.begin()->first <= now) {
                core->ready.push_back(std::move(core->delayed.begin()->second));
                core->delayed.erase(core->delayed.begin());
            }
            notDue.swap(core->delayed);
            core->wake.notify_one();
        }
        // notDue is released here, outside the lock.
    }
    for (const auto& core : cores) {
        if (core.get() == currentCore_) {
            continue; // exit() from an item of this queue: it cannot wait for itself
        }
        {
            MutexLock threadLock(core->threadMutex);
            if (core->thread.joinable()) {
                core->thread.join();
                continue;
            }
        }
        // Detached by its owner from inside one of its items: wait for its end.
        MutexLock lock(core->mutex);
        while (!core->finished) {
            lock.wait(core->ended);
        }
    }
}

} // namespace quantelo
