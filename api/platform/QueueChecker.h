#pragma once

#include "platform/QueueAffinity.h"
#include "platform/SerialQueue.h"

#include <atomic>

namespace quantelo {

// The queue a class's state belongs to, asserted at the class's public
// entries (a member, like a sequence checker). Made with the queue when the
// owner hands one; made unbound, it is bound to the queue its first checked
// call runs on, and every later checked call must run there too. A check off
// that queue (or off every queue) stops the program with the queue's label
// and the caller's file and line, in builds with the queue checks.
class QueueChecker {
public:
    QueueChecker() = default;
    explicit QueueChecker(const SerialQueue& queue)
        : queue_(queue.identity()), label_(queue.label().c_str()) {}
    // A copy (or a moved-to object) belongs to the same queue.
    QueueChecker(const QueueChecker& other)
        : queue_(other.queue_.load(std::memory_order_acquire)),
          label_(other.label_.load(std::memory_order_acquire)) {}
    QueueChecker& operator=(const QueueChecker& other) {
        queue_.store(other.queue_.load(std::memory_order_acquire), std::memory_order_release);
        label_.store(other.label_.load(std::memory_order_acquire), std::memory_order_release);
        return *this;
    }

    void check(const char* file = __builtin_FILE(), int line = __builtin_LINE()) const {
#if QUANTELO_QUEUE_CHECKS
        const SerialQueue::Identity current = SerialQueue::currentIdentity();
        SerialQueue::Identity bound = queue_.load(std::memory_order_acquire);
        if (bound == nullptr && current != nullptr) {
            if (queue_.compare_exchange_strong(bound, current, std::memory_order_acq_rel)) {
                label_.store(SerialQueue::currentLabel(), std::memory_order_release);
                return;
            }
        }
        if (current == nullptr || current != bound) {
            const char* label = label_.load(std::memory_order_acquire);
            queueAffinityViolated(label ? label : "a serial queue", file, line);
        }
#else
        (void)file;
        (void)line;
#endif
    }

private:
    mutable std::atomic<SerialQueue::Identity> queue_{nullptr};
    mutable std::atomic<const char*> label_{nullptr};
};

} // namespace quantelo
