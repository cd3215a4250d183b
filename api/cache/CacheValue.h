#pragma once

#include "foundation/concurrency/Mutex.h"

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
    void set(T value) {
        MutexLock lock(mutex_);
        value_ = std::move(value);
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
        return std::forward<Change>(change)(value_);
    }

private:
    mutable Mutex mutex_;
    T value_ GUARDED_BY(mutex_){};
};

} // namespace quantelo
