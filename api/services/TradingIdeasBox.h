#pragma once

#include "platform/QueueChecker.h"
#include "session/stores/SessionStores.h"

#include <cstdint>
#include <memory>

namespace quantelo {

class NotificationCenter;
class StoreContext;

// The trading ideas: the analysts' strategies and their signals in the
// session's data cache (DataCache::tradingStrategies, tradingSignals), each
// published whole. A partial message merges into the stored record; a removed
// strategy takes its signals with it. The session makes a new box at every
// data reset.
//
// Threads: messages on "trade_queue" (every writer runs there); the count
// from any thread. Once the initial transfer has ended it posts
// "NOTIFICATION_TRADING_SIGNAL" (the signal), "NOTIFICATION_SEEN_SIGNAL" and
// "NOTIFICATION_REMOVE_TRADING_SIGNAL" (the removed signal, or nothing);
// "NOTIFICATION_CHANGE_STRATEGY_SUBSCRIPTION" always. All on the main queue
// of its context's centre.
class TradingIdeasBox final : public ITradingIdeasBox {
public:
    // Its notifications go to the context's centre.
    explicit TradingIdeasBox(std::shared_ptr<const StoreContext> context);
    TradingIdeasBox(const TradingIdeasBox&) = delete;
    TradingIdeasBox& operator=(const TradingIdeasBox&) = delete;

    // Signals of the application's cache the user has not seen.
    std::size_t notSeenCount() const;

    // A signal without a symbol changes nothing. One whose instrument the
    // cache does not know is stored all the same, and the instrument asked for.
    void processTradingSignalMessage(const TradingSignalMessage& message) override;
    void processTradingStrategyMessage(const TradingStrategyMessage& message) override;
    // A strategy not stored yet is made; the state removed drops it with its
    // signals.
    void processSubscriptionStrategyMessage(const SubscriptionStrategyMessage& message) override;
    void processTradingSystemRemoveMessage(const TradingSystemRemoveMessage& message) override;
    void processSeenTradingSignalMessage(const SeenTradingSignalMessage& message) override;
    void processCancelTradingSignalMessage(const CancelTradingSignalMessage& message) override;

    // Drops the strategy and every signal it issued; posts nothing.
    void removeStrategy(std::int64_t strategyID);
    void cancelTradingSignal(std::int64_t signalID);

private:
    template <typename Object>
    void post(const char* name, Object object) const;
    void post(const char* name) const;

    const std::shared_ptr<const StoreContext> context_;
    // The queue its messages run on: the one its first message ran on.
    QueueChecker queueChecker_;
};

} // namespace quantelo
