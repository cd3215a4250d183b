#pragma once

#include "foundation/concurrency/Mutex.h"

#include <atomic>
#include <cstdint>
#include <utility>

namespace quantelo {

// One plain property of the data cache: a value behind its own lock. A reader
// gets a copy (or looks inside under the lock with read()); a writer replaces
// the whole value or changes it in place with modify(). Each get, set, read and
// modify is atomic with respect to the others.
template <typename T>
class CacheValue {
public:
    CacheValue() = default;
    explicit CacheValue(T value) : value_(std::move(value)) {}
    CacheValue(const CacheValue&) = delete;
    CacheValue& operator=(const CacheValue&) = delete;

    T get() const {
        MutexLock lock(mutex_);
        return value_;
    }
    // The value replaced is left in the parameter and goes after the lock.
    void set(T value) {
        MutexLock lock(mutex_);
        using std::swap;
        swap(value_, value);
        version_.fetch_add(1, std::memory_order_acq_rel);
    }
    // Calls read(const T&) under the lock and answers its result; the
    // reference must not leave the call.
    template <typename Read>
    decltype(auto) read(Read&& read) const {
        MutexLock lock(mutex_);
        return std::forward<Read>(read)(static_cast<const T&>(value_));
    }
    // Calls change(T&) under the lock and answers its result.
    template <typename Change>
    decltype(auto) modify(Change&& change) {
        MutexLock lock(mutex_);
        version_.fetch_add(1, std::memory_order_acq_rel);
        return std::forward<Change>(change)(value_);
    }
    // A number that changes with every set() and modify(), read without the
    // lock: a reader that keeps something derived from the value knows from it
    // whether that is still current.
    std::uint64_t version() const { return version_.load(std::memory_order_acquire); }

private:
    mutable Mutex mutex_;
    T value_ GUARDED_BY(mutex_){};
    std::atomic<std::uint64_t> version_{0};
};

} // namespace quantelo
