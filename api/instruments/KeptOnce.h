#pragma once

#include "foundation/concurrency/Mutex.h"

#include <atomic>
#include <optional>

namespace quantelo {

// A value that a shared record finds lazily and keeps once found: the first
// keep() stores it, later ones answer the one stored. Reads and copies take
// no lock, as the value never changes once stored (a store is published by
// the flag, after the value); only the rare finders take one, so that two of
// them never store at once. Copying copies what is stored, so the record that
// holds it stays copyable; assignment is no concurrent operation.
template <typename T>
class KeptOnce {
public:
    KeptOnce() = default;
    KeptOnce(const KeptOnce& other) { copyFrom(other); }
    KeptOnce& operator=(const KeptOnce& other) {
        if (this != &other) {
            copyFrom(other);
        }
        return *this;
    }

    // The value stored, none before the first keep().
    std::optional<T> get() const {
        if (!stored_.load(std::memory_order_acquire)) {
            return std::nullopt;
        }
        return value_;
    }
    // Stores `found` unless a value is stored already; answers the value stored.
    T keep(const T& found) {
        MutexLock lock(mutex_);
        if (!stored_.load(std::memory_order_relaxed)) {
            value_ = found;
            stored_.store(true, std::memory_order_release);
        }
        return value_;
    }

private:
    void copyFrom(const KeptOnce& other) {
        if (const std::optional<T> value = other.get()) {
            value_ = *value;
            stored_.store(true, std::memory_order_release);
        } else {
            stored_.store(false, std::memory_order_release);
        }
    }

    Mutex mutex_;
    std::atomic<bool> stored_{false};
    T value_{};
};

} // namespace quantelo
