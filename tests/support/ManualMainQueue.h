#pragma once

#include "platform/MainQueue.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace quantelo::test {

// A main queue that a test drains by hand. The thread that creates it is the
// main thread; posted items wait until the test calls drain() or runOne().
class ManualMainQueue final : public IMainQueue {
public:
    ManualMainQueue();

    void post(Task task) override;
    bool isMainThread() const override;

    // Runs the items queued so far and those they queue in turn, on the calling
    // thread (which must be the main thread). Answers how many ran.
    std::size_t drain();
    // Runs the oldest item, if any. Answers whether one ran.
    bool runOne();
    // Number of items waiting.
    std::size_t pending() const;
    // Drains until at least count items ran in total in this call, or the
    // timeout passes (stretched by the test time factor, support/Patience.h);
    // for items that other threads post later. Answers whether that many ran.
    bool drainUntil(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Drains, every 20 ms, until the condition holds or the timeout passes
    // (stretched as above); drains once more at the end. Answers whether the
    // condition holds.
    bool drainUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

private:
    const std::thread::id mainThread_;
    mutable std::mutex mutex_;
    std::deque<Task> tasks_;
};

// Installs a fresh ManualMainQueue for the length of a scope and restores the
// former main queue afterwards.
class ScopedManualMainQueue {
public:
    ScopedManualMainQueue();
    ~ScopedManualMainQueue();
    ScopedManualMainQueue(const ScopedManualMainQueue&) = delete;
    ScopedManualMainQueue& operator=(const ScopedManualMainQueue&) = delete;

    ManualMainQueue& queue() { return *queue_; }
    ManualMainQueue* operator->() { return queue_.get(); }

private:
    std::shared_ptr<ManualMainQueue> queue_;
    std::shared_ptr<IMainQueue> previous_;
};

} // namespace quantelo::test
