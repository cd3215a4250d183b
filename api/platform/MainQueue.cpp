#include "platform/MainQueue.h"

#include "foundation/concurrency/Mutex.h"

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

struct Registry {
    Mutex mutex;
    std::shared_ptr<IMainQueue> fallback GUARDED_BY(mutex);
    std::shared_ptr<IMainQueue> installed GUARDED_BY(mutex);

    std::shared_ptr<IMainQueue> current() {
        MutexLock lock(mutex);
        if (installed) {
            return installed;
        }
        if (!fallback) {
            fallback = std::make_shared<DefaultMainQueue>();
        }
        return fallback;
    }

    // The current queue without starting the stand-in (nullptr when none runs).
    std::shared_ptr<IMainQueue> existing() {
        MutexLock lock(mutex);
        return installed ? installed : fallback;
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
    auto previous = std::move(r.installed);
    r.installed = std::move(queue);
    return previous;
}

std::shared_ptr<IMainQueue> MainQueue::installed() { return mainQueueRegistry().current(); }

} // namespace quantelo
