#include "platform/SerialQueue.h"

#include <cstdio>
#include <exception>
#include <future>
#include <stdexcept>

namespace quantelo {

namespace {
// The core of the serial queue whose item the calling thread is running.
thread_local const void* currentCore = nullptr;
} // namespace

SerialQueue::SerialQueue(std::string label) : core_(std::make_shared<Core>()) {
    core_->label = std::move(label);
    thread_ = std::thread([core = core_] { run(core); });
}

SerialQueue::~SerialQueue() {
    {
        MutexLock lock(core_->mutex);
        core_->stopping = true;
    }
    core_->wake.notify_one();
    if (thread_.get_id() == std::this_thread::get_id()) {
        // The last owner let go from inside an item of this very queue: the
        // thread finishes the items already due on its own copy of the core.
        thread_.detach();
    } else if (thread_.joinable()) {
        thread_.join();
    }
}

void SerialQueue::async(Task task) {
    if (!task) {
        return;
    }
    // Notified under the lock: once it is released this call touches nothing of
    // the queue, which the item itself may destroy as soon as it runs.
    MutexLock lock(core_->mutex);
    core_->ready.push_back(std::move(task));
    core_->wake.notify_one();
}

void SerialQueue::sync(const Task& task) {
    if (isCurrent()) {
        throw std::logic_error("SerialQueue::sync called from its own queue \"" + core_->label + "\"");
    }
    std::promise<void> done;
    auto finished = done.get_future();
    async([&task, &done] {
        try {
            if (task) {
                task();
            }
            done.set_value();
        } catch (...) {
            done.set_exception(std::current_exception());
        }
    });
    finished.get();
}

void SerialQueue::after(Clock::duration delay, Task task) { at(Clock::now() + delay, std::move(task)); }

void SerialQueue::at(Clock::time_point deadline, Task task) {
    if (!task) {
        return;
    }
    MutexLock lock(core_->mutex);
    core_->delayed.emplace(deadline, std::move(task));
    core_->wake.notify_one();
}

bool SerialQueue::isCurrent() const { return currentCore == core_.get(); }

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
    currentCore = core.get();
    MutexLock lock(core->mutex);
    for (;;) {
        // Delayed items that fell due join the ready items in deadline order.
        auto now = Clock::now();
        while (!core->delayed.empty() && core->delayed.begin()->first <= now) {
            core->ready.push_back(std::move(core->delayed.begin()->second));
            core->delayed.erase(core->delayed.begin());
        }
        if (!core->ready.empty()) {
            Task task = std::move(core->ready.front());
            core->ready.pop_front();
            lock.unlock();
            invoke(task, core->label);
            task = nullptr; // captures are released outside the lock
            lock.lock();
            continue;
        }
        if (core->stopping) {
            break;
        }
        if (core->delayed.empty()) {
            lock.wait(core->wake);
        } else {
            lock.waitUntil(core->wake, core->delayed.begin()->first);
        }
    }
    currentCore = nullptr;
}

} // namespace quantelo
