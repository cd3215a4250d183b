#pragma once

#include "platform/SerialQueue.h"

#include <memory>

namespace quantelo {

// The four named serial queues of one session, made by whoever makes the
// session (the application's root, a test, a bench) and handed to the
// session and to every object of it that posts work. All socket reading,
// decoding and message dispatch of the session happen one after another on
// its tradeQueue(). Two sessions have two sets: neither waits for the other.
class SessionQueues {
public:
    static std::shared_ptr<const SessionQueues> create();

    // "quote_calculation_queue": created with the others; nothing posts to it yet.
    SerialQueue& quoteCalculationQueue() const { return *quoteCalculationQueue_; }
    // "trade_queue": connections' socket input and output, message dispatch,
    // subscriptions, token refresh, account refresh, log writing.
    SerialQueue& tradeQueue() const { return *tradeQueue_; }
    // "branding_queue": loading and applying the broker's branding file.
    SerialQueue& brandingQueue() const { return *brandingQueue_; }
    // "historyRequestQueue": history requests and their replies, bar-series loading.
    SerialQueue& historyRequestQueue() const { return *historyRequestQueue_; }

    SessionQueues(const SessionQueues&) = delete;
    SessionQueues& operator=(const SessionQueues&) = delete;

private:
    SessionQueues();

    const std::shared_ptr<SerialQueue> quoteCalculationQueue_;
    const std::shared_ptr<SerialQueue> tradeQueue_;
    const std::shared_ptr<SerialQueue> brandingQueue_;
    const std::shared_ptr<SerialQueue> historyRequestQueue_;
};

} // namespace quantelo
