#include "platform/MainQueue.h"

#include <mutex>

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
    std::mutex mutex;
    std::shared_ptr<IMainQueue> fallback;
    std::shared_ptr<IMainQueue> installed;

    std::shared_ptr<IMainQueue> current() {
        std::lock_guard<std::mutex> lock(mutex);
        if (installed) {
            return installed;
        }
        if (!fallback) {
            fallback = std::make_shared<DefaultMainQueue>();
        }
        return fallback;
    }
};

Registry& registry() {
    // Never destroyed: posts may still arrive from other threads while the
    // process exits.
    static Registry* instance = new Registry;
    return *instance;
}

} // namespace

void MainQueue::async(Task task) {
    if (task) {
        registry().current()->post(std::move(task));
    }
}

bool MainQueue::isCurrent() { return registry().current()->isMainThread(); }

std::shared_ptr<IMainQueue> MainQueue::install(std::shared_ptr<IMainQueue> queue) {
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto previous = std::move(r.installed);
    r.installed = std::move(queue);
    return previous;
}

std::shared_ptr<IMainQueue> MainQueue::installed() { return registry().current(); }

} // namespace quantelo
