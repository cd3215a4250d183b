#include "platform/MainQueue.h"

#include "foundation/concurrency/Mutex.h"

#include <cstdio>
#include <exception>
#include <utility>
#include <vector>

namespace quantelo {

namespace {

// The stand-in main queue: a serial queue whose thread plays the main thread.
class DefaultMainQueue final : public IMainQueue {
public:
    void post(Task task) override { queue_.async(std::move(task)); }
    bool isMainThread() const override { return queue_.isCurrent(); }

private:
    SerialQueue queue_{"main"};
};

// The posts waiting for one installed queue's next wake-up. Whatever is posted
// before that wake-up runs, from any thread, joins one batch: a burst of work
// from a library queue costs the main thread one wake-up, not one per post.
// The batch runs in the order of the posts. Posts from an item of a library
// queue wake the main thread when that item ends.
class Batch final : public std::enable_shared_from_this<Batch> {
public:
    explicit Batch(std::shared_ptr<IMainQueue> queue) : queue_(std::move(queue)) {}

    const std::shared_ptr<IMainQueue>& queue() const { return queue_; }

    void post(Task task) {
        {
            MutexLock lock(mutex_);
            tasks_.push_back(std::move(task));
            if (std::exchange(wakeUpPosted_, true)) {
                return;
            }
        }
        // Weakly: the queue holding its own batch would keep both alive
        // forever when it is dropped with a wake-up still waiting.
        Task wakeUp = [queue = queue_, weakSelf = weak_from_this()] {
            queue->post([weakSelf] {
                if (const auto self = weakSelf.lock()) {
                    self->run();
                }
            });
        };
        // Posted from an item of a library queue, the wake-up waits for the
        // item's end: all that one item posts (a read's worth of messages)
        // costs the main thread one wake-up.
        if (!SerialQueue::deferToItemEnd(wakeUp)) {
            wakeUp();
        }
    }

private:
    void run() {
        std::vector<Task> tasks;
        {
            MutexLock lock(mutex_);
            tasks.swap(tasks_);
            // What the batch posts in turn waits for the next wake-up.
            wakeUpPosted_ = false;
        }
        for (Task& task : tasks) {
            try {
                task();
            } catch (const std::exception& error) {
                std::fprintf(stderr, "quantelo: uncaught exception on the main queue: %s\n", error.what());
            } catch (...) {
                std::fprintf(stderr, "quantelo: uncaught exception on the main queue\n");
            }
        }
    }

    const std::shared_ptr<IMainQueue> queue_;
    Mutex mutex_;
    std::vector<Task> tasks_ GUARDED_BY(mutex_);
    bool wakeUpPosted_ GUARDED_BY(mutex_) = false;
};

struct Registry {
    Mutex mutex;
    std::shared_ptr<Batch> fallback GUARDED_BY(mutex);
    std::shared_ptr<Batch> installed GUARDED_BY(mutex);

    std::shared_ptr<Batch> current() {
        MutexLock lock(mutex);
        if (installed) {
            return installed;
        }
        if (!fallback) {
            fallback = std::make_shared<Batch>(std::make_shared<DefaultMainQueue>());
        }
        return fallback;
    }

    // The current queue without starting the stand-in (nullptr when none runs).
    std::shared_ptr<IMainQueue> existing() {
        MutexLock lock(mutex);
        const auto& batch = installed ? installed : fallback;
        return batch ? batch->queue() : nullptr;
    }
};

Registry& mainQueueRegistry() {
    // Never destroyed: posts may still arrive from other threads while the
    // process exits.
    static Registry* instance = new Registry;
    return *instance;
}

} // namespace

void MainQueue::async(Task task) {
    if (task) {
        mainQueueRegistry().current()->post(std::move(task));
    }
}

bool MainQueue::isCurrent() {
    // No thread is the main thread of a stand-in that has not started yet.
    auto queue = mainQueueRegistry().existing();
    return queue && queue->isMainThread();
}

std::shared_ptr<IMainQueue> MainQueue::install(std::shared_ptr<IMainQueue> queue) {
    auto& r = mainQueueRegistry();
    MutexLock lock(r.mutex);
    auto previous = std::exchange(r.installed, queue ? std::make_shared<Batch>(std::move(queue)) : nullptr);
    return previous ? previous->queue() : nullptr;
}

std::shared_ptr<IMainQueue> MainQueue::installed() { return mainQueueRegistry().current()->queue(); }

} // namespace quantelo
