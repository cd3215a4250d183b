/*
 * Holds posted tasks in a deque that threads may fill under a mutex, while only the thread that
 * built the queue may run them, oldest first. Both drain loops go through runOne(), which enforces
 * that thread rule.
 */
#include "support/ManualMainQueue.h"

#include "support/Patience.h"

#include <stdexcept>

namespace quantelo::test {

ManualMainQueue::ManualMainQueue() : mainThread_(std::this_thread::get_id()) {}

void ManualMainQueue::post(Task task) {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
}

bool ManualMainQueue::isMainThread() const { return std::this_thread::get_id() == mainThread_; }

bool ManualMainQueue::runOne() {
    if (!isMainThread()) {
        throw std::logic_error("ManualMainQueue drained off the main thread");
    }
    // The task is moved out and the lock released before it runs, so a task may post further items
    // without deadlock.
    Task task;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (tasks_.empty()) {
            return false;
        }
        task = std::move(tasks_.front());
        tasks_.pop_front();
    }
    task();
    return true;
}

std::size_t ManualMainQueue::drain() {
    std::size_t ran = 0;
    while (runOne()) {
        ++ran;
    }
    return ran;
}

std::size_t ManualMainQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
}

// Stops at exactly count: with five items waiting and a count of 3, two stay queued. The deadline
// is looked at only when the queue is empty.
bool ManualMainQueue::drainUntil(std::size_t count, std::chrono::milliseconds timeout) {
    const auto deadline = deadlineAfter(timeout);
    std::size_t ran = 0;
    while (ran < count) {
        if (runOne()) {
            ++ran;
        } else if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return true;
}

bool ManualMainQueue::drainUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = deadlineAfter(timeout);
    while (std::chrono::steady_clock::now() < deadline) {
        drain();
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The last drain catches items posted during the final sleep.
    drain();
    return condition();
}

ScopedManualMainQueue::ScopedManualMainQueue()
    : queue_(std::make_shared<ManualMainQueue>()), previous_(MainQueue::install(queue_)) {}

// Scopes must end in reverse order of creation, or an older queue is put back over a newer one.
ScopedManualMainQueue::~ScopedManualMainQueue() { MainQueue::install(previous_); }

} // namespace quantelo::test
