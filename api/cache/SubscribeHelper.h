#pragma once

#include "foundation/concurrency/Mutex.h"

#include <optional>

namespace quantelo {

class AlgorithmBox;

// Remembers whether the market-scanner algorithm feed is wanted and turns that
// wish into subscribe-all and unsubscribe-all requests of the session's
// algorithm store.
class SubscribeHelper {
public:
    // The shared instance, created on first use.
    static SubscribeHelper& shared();

    // Works on SessionShared().algorithmBox(), or on the given store.
    SubscribeHelper() = default;
    explicit SubscribeHelper(AlgorithmBox& box) : box_(&box) {}
    SubscribeHelper(const SubscribeHelper&) = delete;
    SubscribeHelper& operator=(const SubscribeHelper&) = delete;

    // true while not wanted: wanted, subscribe all. false while wanted: not
    // wanted, unsubscribe all. Nothing while wanted: subscribe all again.
    // Anything else does nothing.
    void updateDiscover(std::optional<bool> initiated);

    bool discoverInitiated() const;

private:
    AlgorithmBox& box() const;

    AlgorithmBox* box_ = nullptr;
    mutable Mutex mutex_;
    bool discoverInitiated_ GUARDED_BY(mutex_) = false;
};

} // namespace quantelo
