/*
 * Collects what a socket reports to its delegate, so that a test on another thread can wait for it
 * and inspect it. The callbacks append under one mutex and wake the waiters, the wait methods
 * sleep on that mutex until their condition holds, and the getters return copies. Nothing is
 * cleared, so byte and failure counts run from construction.
 */
#pragma once

#include "codec/transport/QLSocket.h"
#include "platform/SerialQueue.h"
#include "support/Patience.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace quantelo::test {

// Records what a socket delivers, and whether it came on the expected queue.
class RecordingSocketDelegate : public QLSocketDelegate {
public:
    // The queue is held by reference and must outlive this object, because both callbacks ask it
    // whether it is current.
    explicit RecordingSocketDelegate(SerialQueue& queue) : queue_(queue) {}

    void socketDidFail(QLSocket&, std::error_code error) override {
        std::lock_guard lock(mutex_);
        // The flag is sticky: one callback off the queue stays visible however many correct ones
        // follow.
        offQueue_ = offQueue_ || !queue_.isCurrent();
        failures_.push_back(error);
        events_.push_back(Event::failure);
        changed_.notify_all();
    }

    void socketDidReceive(QLSocket&, const Bytes& chunk) override {
        std::lock_guard lock(mutex_);
        offQueue_ = offQueue_ || !queue_.isCurrent();
        emptyChunk_ = emptyChunk_ || chunk.empty();
        data_.insert(data_.end(), chunk.begin(), chunk.end());
        events_.push_back(Event::data);
        changed_.notify_all();
    }

    enum class Event { data, failure };

    // Waits until done(data, failures) holds; it is called under the lock.
    using Condition = std::function<bool(const Bytes&, const std::vector<std::error_code>&)>;
    // The result is the condition's last value, so false means that the time ran out with it still
    // unmet. The condition must not call the getters below: they would lock the same non-recursive
    // mutex again.
    bool waitFor(const Condition& done, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, test::patience(timeout), [&] { return done(data_, failures_); });
    }
    bool waitForBytes(std::size_t n) {
        return waitFor([n](const Bytes& d, const auto&) { return d.size() >= n; });
    }
    bool waitForFailures(std::size_t n = 1) {
        return waitFor([n](const Bytes&, const auto& f) { return f.size() >= n; });
    }
    // True does not say which of the two happened, so a caller that needs the bytes still has to
    // look at the failures.
    bool waitForBytesOrFailure(std::size_t n) {
        return waitFor([n](const Bytes& d, const auto& f) { return d.size() >= n || !f.empty(); });
    }

    // Read these only after a wait returned, or under no further traffic.
    Bytes data() {
        std::lock_guard l(mutex_);
        return data_;
    }
    std::vector<std::error_code> failures() {
        std::lock_guard l(mutex_);
        return failures_;
    }
    std::vector<Event> events() {
        std::lock_guard l(mutex_);
        return events_;
    }
    bool offQueue() {
        std::lock_guard l(mutex_);
        return offQueue_;
    }
    bool sawEmptyChunk() {
        std::lock_guard l(mutex_);
        return emptyChunk_;
    }

private:
    SerialQueue& queue_;
    std::mutex mutex_;
    std::condition_variable changed_;
    Bytes data_;
    std::vector<std::error_code> failures_;
    std::vector<Event> events_;
    bool offQueue_ = false;
    bool emptyChunk_ = false;
};

} // namespace quantelo::test
