#pragma once

#include "foundation/concurrency/Mutex.h"

#include <optional>

namespace quantelo {

class AlgorithmBox;

// Remembers whether the market-scanner algorithm feed is wanted and turns that
// wish into subscribe-all and unsubscribe-all requests of an algorithm store
// (the session's: Session::subscribeHelper()).
class SubscribeHelper {
public:
    // Works on the given store, which must outlive the helper.
    explicit SubscribeHelper(AlgorithmBox& box) : box_(box) {}
    SubscribeHelper(const SubscribeHelper&) = delete;
    SubscribeHelper& operator=(const SubscribeHelper&) = delete;

    // true while not wanted: wanted, subscribe all. false while wanted: not
    // wanted, unsubscribe all. Nothing while wanted: subscribe all again.
    // Anything else does nothing.
    void updateDiscover(std::optional<bool> initiated);

    bool discoverInitiated() const;

private:
    AlgorithmBox& box_;
    mutable Mutex mutex_;
    bool discoverInitiated_ GUARDED_BY(mutex_) = false;
};

} // namespace quantelo
