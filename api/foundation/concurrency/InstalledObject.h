#pragma once

#include "foundation/concurrency/Mutex.h"

#include <memory>
#include <utility>

namespace quantelo {

// One replaceable process-wide object that a lower layer reads on every call:
// the session installs its implementation at start-up, tests install their
// own, and nothing installed (or nullptr) answers the fallback. Readers get a
// shared copy, so an object replaced while a reader uses it lives until that
// reader is done. Safe from any thread.
template <typename T>
class InstalledObject {
public:
    explicit InstalledObject(std::shared_ptr<T> fallback) : fallback_(std::move(fallback)) {}
    InstalledObject(const InstalledObject&) = delete;
    InstalledObject& operator=(const InstalledObject&) = delete;

    std::shared_ptr<T> get() const {
        MutexLock lock(mutex_);
        return current_ ? current_ : fallback_;
    }

    void install(std::shared_ptr<T> object) {
        {
            MutexLock lock(mutex_);
            current_.swap(object);
        }
        // `object` now holds the replaced one, released here outside the lock.
    }

    // Installs `object` and answers the one installed before (null when the
    // fallback was answered), so a scoped owner can put it back.
    std::shared_ptr<T> exchange(std::shared_ptr<T> object) {
        MutexLock lock(mutex_);
        current_.swap(object);
        return object;
    }

private:
    mutable Mutex mutex_;
    const std::shared_ptr<T> fallback_;
    std::shared_ptr<T> current_ GUARDED_BY(mutex_);
};

} // namespace quantelo
