#include "cache/SubscribeHelper.h"

#include "cache/AlgorithmBox.h"
#include "foundation/concurrency/Mutex.h"

namespace quantelo {

void SubscribeHelper::updateDiscover(std::optional<bool> initiated) {
    // The flag and the request it causes change together, so two callers cannot
    // both see "not wanted" and subscribe twice.
    MutexLock lock(mutex_);
    if (initiated == true && !discoverInitiated_) {
        discoverInitiated_ = true;
        box_.subscribeAllAlgorithms();
    } else if (initiated == false && discoverInitiated_) {
        discoverInitiated_ = false;
        box_.unsubscribeAllAlgorithms();
    } else if (!initiated && discoverInitiated_) {
        box_.subscribeAllAlgorithms();
    }
}

bool SubscribeHelper::discoverInitiated() const {
    MutexLock lock(mutex_);
    return discoverInitiated_;
}

} // namespace quantelo
