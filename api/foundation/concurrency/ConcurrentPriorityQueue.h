/*
 * Wraps a plain PriorityQueue in one RWLock that every method takes once: count and the peeks
 * share it, push and the pops hold it alone. Elements come back by value, so no reference into the
 * queue outlives its guard.
 */
#pragma once

#include "foundation/collections/PriorityQueue.h"
#include "foundation/concurrency/RWLock.h"

#include <optional>

namespace quantelo {

// A PriorityQueue shared between threads, guarded like the concurrent
// containers. A count check followed by a separate pop is not atomic: use
// popIfAny() for that.
template <typename T>
class ConcurrentPriorityQueue {
public:
    using Comparator = typename PriorityQueue<T>::Comparator;
    using Compare = typename PriorityQueue<T>::Compare;

    // A comparator called during push or pop runs under the write lock, so it must not call back
    // into this queue.
    ConcurrentPriorityQueue(std::size_t capacity, Comparator comparator)
        : container_(capacity, std::move(comparator)) {}
    explicit ConcurrentPriorityQueue(Comparator comparator) : container_(std::move(comparator)) {}
    ConcurrentPriorityQueue(std::size_t capacity, Compare compare)
        : container_(capacity, std::move(compare)) {}
    ConcurrentPriorityQueue(const ConcurrentPriorityQueue&) = delete;
    ConcurrentPriorityQueue& operator=(const ConcurrentPriorityQueue&) = delete;

    std::size_t count() const {
        ReadGuard guard(rwlock_);
        return container_.count();
    }

    void push(T element) {
        WriteGuard guard(rwlock_);
        container_.push(std::move(element));
    }

    // Throws std::logic_error when empty.
    T pop() {
        WriteGuard guard(rwlock_);
        return container_.pop();
    }

    // Throws std::logic_error when empty.
    T peek() const {
        ReadGuard guard(rwlock_);
        return container_.peek();
    }

    // Check and pop share one write lock: when two threads race for a single element, one gets it
    // and the other gets nothing.
    std::optional<T> popIfAny() {
        WriteGuard guard(rwlock_);
        if (container_.count() < 1) {
            return std::nullopt;
        }
        // The container's own pop; this class's pop() would ask for the held lock again and block
        // for ever.
        return container_.pop();
    }

    std::optional<T> peekIfAny() const {
        ReadGuard guard(rwlock_);
        if (container_.count() < 1) {
            return std::nullopt;
        }
        return container_.peek();
    }

private:
    PriorityQueue<T> container_ GUARDED_BY(rwlock_);
    mutable RWLock rwlock_;
};

} // namespace quantelo
