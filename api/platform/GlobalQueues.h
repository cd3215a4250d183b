#pragma once

#include "platform/SerialQueue.h"

namespace quantelo {

// The library's four named serial queues, created once and kept for the whole
// process. All socket reading, decoding and message dispatch happen one after
// another on tradeQueue().
class GlobalQueues {
public:
    // The shared instance, created on first use (safe under concurrent first use).
    static GlobalQueues& shared();

    // "quote_calculation_queue": created with the others; nothing posts to it yet.
    SerialQueue& quoteCalculationQueue() const { return *quoteCalculationQueue_; }
    // "trade_queue": connections' socket input and output, message dispatch,
    // subscriptions, token refresh, account refresh, log writing.
    SerialQueue& tradeQueue() const { return *tradeQueue_; }
    // "branding_queue": loading and applying the broker's branding file.
    SerialQueue& brandingQueue() const { return *brandingQueue_; }
    // "historyRequestQueue": history requests and their replies, bar-series loading.
    SerialQueue& historyRequestQueue() const { return *historyRequestQueue_; }

    GlobalQueues(const GlobalQueues&) = delete;
    GlobalQueues& operator=(const GlobalQueues&) = delete;

private:
    GlobalQueues();

    std::shared_ptr<SerialQueue> quoteCalculationQueue_;
    std::shared_ptr<SerialQueue> tradeQueue_;
    std::shared_ptr<SerialQueue> brandingQueue_;
    std::shared_ptr<SerialQueue> historyRequestQueue_;
};

} // namespace quantelo
