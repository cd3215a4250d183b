#pragma once

#include "foundation/concurrency/Mutex.h"

#include <memory>

namespace quantelo {

// An inner calculator its owner drives (an average, a deviation): replaced
// by a setter on any thread while the series' queue uses it, so it is handed
// out as a copy of the pointer.
template <typename Calculator>
class IndInnerCalculator {
public:
    std::shared_ptr<Calculator> get() const EXCLUDES(mutex_) {
        MutexLock lock(mutex_);
        return calculator_;
    }
    // The calculator replaced is left in the parameter and goes after the lock.
    void set(std::shared_ptr<Calculator> calculator) EXCLUDES(mutex_) {
        MutexLock lock(mutex_);
        calculator_.swap(calculator);
    }

private:
    mutable Mutex mutex_;
    std::shared_ptr<Calculator> calculator_ GUARDED_BY(mutex_);
};

} // namespace quantelo
