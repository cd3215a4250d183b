#pragma once

#include "foundation/concurrency/Mutex.h"

#include <functional>
#include <memory>
#include <optional>

namespace quantelo {

class AlgorithmBox;

// Remembers whether the market-scanner algorithm feed is wanted and turns that
// wish into subscribe-all and unsubscribe-all requests of the current scanner
// store (the session's, which a data reset replaces: Session::subscribeHelper()).
class SubscribeHelper {
public:
    // The store the requests go to, asked at every call; nullptr: none, so
    // only the wish changes.
    using CurrentBox = std::function<std::shared_ptr<AlgorithmBox>()>;

    explicit SubscribeHelper(CurrentBox currentBox) : currentBox_(std::move(currentBox)) {}
    SubscribeHelper(const SubscribeHelper&) = delete;
    SubscribeHelper& operator=(const SubscribeHelper&) = delete;

    // true while not wanted: wanted, subscribe all. false while wanted: not
    // wanted, unsubscribe all. Nothing while wanted: subscribe all again.
    // Anything else does nothing.
    void updateDiscover(std::optional<bool> initiated);

    bool discoverInitiated() const;

private:
    const CurrentBox currentBox_;
    mutable Mutex mutex_;
    bool discoverInitiated_ GUARDED_BY(mutex_) = false;
};

} // namespace quantelo
