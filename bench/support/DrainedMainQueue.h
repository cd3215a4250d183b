#pragma once

// The main queue of a panel benchmark's run: what is posted to the main
// thread waits until the bench drains it, so that a measured step ends when
// its last queued task has run. Installed once for the process; the bench's
// own thread is the main thread.

#include "platform/MainQueue.h"

#include <memory>
#include <mutex>
#include <vector>

namespace quantelo::bench {

class DrainedMainQueue : public IMainQueue {
public:
    void post(Task task) override {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    bool isMainThread() const override { return true; }
    // Runs what was posted until now; whether anything was.
    bool drain() {
        std::vector<Task> now;
        {
            std::lock_guard lock(mutex_);
            now.swap(tasks_);
        }
        for (Task& task : now) {
            task();
        }
        return !now.empty();
    }

    // The process's one, installed at the first call.
    static std::shared_ptr<DrainedMainQueue> ofThisRun() {
        static const auto queue = [] {
            auto made = std::make_shared<DrainedMainQueue>();
            MainQueue::install(made);
            return made;
        }();
        return queue;
    }

private:
    std::mutex mutex_;
    std::vector<Task> tasks_;
};

} // namespace quantelo::bench
