/*
 * Counts the uses under way under one mutex, so that the end can refuse new ones and sleep until
 * the count falls to zero.
 */
#include "session/SessionLife.h"

#include <utility>

namespace quantelo {

// The moved-from use is left empty, so its destructor releases nothing a second time.
SessionLife::Use::Use(Use&& other) noexcept : life_(std::exchange(other.life_, nullptr)) {}

SessionLife::Use::~Use() {
    if (life_ != nullptr) {
        life_->release();
    }
}

SessionLife::Use SessionLife::use() const {
    MutexLock lock(mutex_);
    if (ended_) {
        return Use(nullptr);
    }
    ++uses_;
    return Use(this);
}

void SessionLife::release() const {
    MutexLock lock(mutex_);
    if (--uses_ == 0) {
        released_.notify_all();
    }
}

void SessionLife::end() {
    MutexLock lock(mutex_);
    ended_ = true;
    while (uses_ > 0) {
        lock.wait(released_);
    }
}

} // namespace quantelo
