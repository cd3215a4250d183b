#include "cache/SubscribeHelper.h"

#include "cache/AlgorithmBox.h"
#include "foundation/concurrency/Mutex.h"

namespace quantelo {

void SubscribeHelper::updateDiscover(std::optional<bool> initiated) {
    const auto box = currentBox_ ? currentBox_() : nullptr;
    // The flag and the request it causes change together, so two callers cannot
    // both see "not wanted" and subscribe twice.
    MutexLock lock(mutex_);
    if (initiated == true && !discoverInitiated_) {
        discoverInitiated_ = true;
        if (box) {
            box->subscribeAllAvailable();
        }
    } else if (initiated == false && discoverInitiated_) {
        discoverInitiated_ = false;
        if (box) {
            box->unsubscribeAllAvailable();
        }
    } else if (!initiated && discoverInitiated_) {
        if (box) {
            box->subscribeAllAvailable();
        }
    }
}

bool SubscribeHelper::discoverInitiated() const {
    MutexLock lock(mutex_);
    return discoverInitiated_;
}

} // namespace quantelo
