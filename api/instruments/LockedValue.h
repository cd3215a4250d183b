#pragma once

#include "foundation/concurrency/Mutex.h"

#include <utility>

namespace quantelo {

// A small cache value with its own lock, for the look-ups that shared model
// records fill lazily. Copying copies the value, so the record that holds it
// stays copyable.
template <typename T>
class LockedValue {
public:
    LockedValue() = default;
    LockedValue(const LockedValue& other) : value_(other.get()) {}
    LockedValue& operator=(const LockedValue& other) {
        if (this != &other) {
            set(other.get());
        }
        return *this;
    }

    T get() const {
        MutexLock lock(mutex_);
        return value_;
    }
    // The value replaced is left in the parameter and goes after the lock.
    void set(T value) {
        MutexLock lock(mutex_);
        using std::swap;
        swap(value_, value);
    }
    // Runs change(value) under the lock.
    template <typename Change>
    void change(Change&& change) {
        MutexLock lock(mutex_);
        std::forward<Change>(change)(value_);
    }

private:
    mutable Mutex mutex_;
    T value_ GUARDED_BY(mutex_);
};

} // namespace quantelo
