#include "services/TradingIdeasBox.h"

#include "cache/DataCache.h"
#include "cache/StoreContext.h"
#include "cache/TradingSignal.h"
#include "cache/TradingStrategy.h"
#include "messages/ConnectionMessages.h"
#include "messages/SignalMessages.h"
#include "platform/NotificationPosting.h"
#include "session/requests/ServerRequests.h"

namespace quantelo {

TradingIdeasBox::TradingIdeasBox(std::shared_ptr<const StoreContext> context)
    : context_(std::move(context)) {}

template <typename Object>
void TradingIdeasBox::post(const char* name, Object object) const {
    postNotificationOnMain(context_->notifications(), Notification(name, std::move(object)));
}

void TradingIdeasBox::post(const char* name) const {
    postNotificationOnMain(context_->notifications(), Notification(name));
}

std::size_t TradingIdeasBox::notSeenCount() const {
    const auto cache = context_->dataCache();
    if (!cache)
        return 0;
    std::size_t count = 0;
    for (const auto& signal : cache->tradingSignals.allValues()) {
        if (signal && signal->isNotSeen)
            ++count;
    }
    return count;
}

void TradingIdeasBox::processTradingSignalMessage(const TradingSignalMessage& message) {
    queueChecker_.check();
    if (!message.symbolID)
        return;
    const SymbolID symbolID = *message.symbolID;
    const auto current = context_->dataCache();
    const auto known = current ? current->symbolsDictionary.get() : nullptr;
    if (!known || !known->valueForKey(symbolID).value_or(nullptr)) {
        // Sent only when the user may look up instruments outside the fixed list.
        if (const auto requests = context_->requests())
            requests->requestInstrumentByTradableId(symbolID.tradableID());
    }
    const auto cache = context_->setupDataCache();
    if (!cache)
        return;
    const auto stored = cache->tradingSignals.valueForKey(message.signalID).value_or(nullptr);
    auto signal =
        stored ? std::make_shared<TradingSignal>(*stored)
               : std::make_shared<TradingSignal>(message.signalID, message.strategyID, symbolID, dateNow());
    signal->update(message);
    std::shared_ptr<const TradingSignal> published = std::move(signal);
    cache->tradingSignals.setValue(published, message.signalID);
    if (context_->finishLoading())
        post("NOTIFICATION_TRADING_SIGNAL", published);
}

void TradingIdeasBox::processTradingStrategyMessage(const TradingStrategyMessage& message) {
    queueChecker_.check();
    const auto cache = context_->setupDataCache();
    if (!cache)
        return;
    cache->tradingStrategies.modify([&](auto& strategies) {
        const auto found = strategies.find(message.strategyID);
        auto strategy = found != strategies.end() && found->second
                            ? std::make_shared<TradingStrategy>(*found->second)
                            : std::make_shared<TradingStrategy>(message.strategyID);
        strategy->update(message);
        strategies[message.strategyID] = std::move(strategy);
    });
}

void TradingIdeasBox::processSubscriptionStrategyMessage(const SubscriptionStrategyMessage& message) {
    queueChecker_.check();
    if (message.subscriptionStatus == TradingStrategySubscriptionStatus::removed) {
        removeStrategy(message.strategyID);
    } else if (const auto cache = context_->setupDataCache()) {
        cache->tradingStrategies.modify([&](auto& strategies) {
            const auto found = strategies.find(message.strategyID);
            auto strategy = found != strategies.end() && found->second
                                ? std::make_shared<TradingStrategy>(*found->second)
                                : std::make_shared<TradingStrategy>(message.strategyID);
            strategy->subscriptionStatus = message.subscriptionStatus;
            strategies[message.strategyID] = std::move(strategy);
        });
    }
    post("NOTIFICATION_CHANGE_STRATEGY_SUBSCRIPTION");
}

void TradingIdeasBox::processTradingSystemRemoveMessage(const TradingSystemRemoveMessage& message) {
    queueChecker_.check();
    removeStrategy(message.tradingSystemID);
    post("NOTIFICATION_CHANGE_STRATEGY_SUBSCRIPTION");
}

void TradingIdeasBox::removeStrategy(std::int64_t strategyID) {
    const auto cache = context_->setupDataCache();
    if (!cache)
        return;
    cache->tradingStrategies.modify([&](auto& strategies) { strategies.erase(strategyID); });
    for (const auto& signal : cache->tradingSignals.allValues()) {
        if (signal && signal->strategyID() == strategyID)
            cache->tradingSignals.removeValue(signal->signalID());
    }
}

void TradingIdeasBox::processSeenTradingSignalMessage(const SeenTradingSignalMessage& message) {
    queueChecker_.check();
    if (const auto cache = context_->setupDataCache()) {
        if (const auto stored =
                cache->tradingSignals.valueForKey(message.tradingSignalID).value_or(nullptr)) {
            auto seen = std::make_shared<TradingSignal>(*stored);
            seen->isNotSeen = false;
            cache->tradingSignals.setValue(std::move(seen), message.tradingSignalID);
        }
    }
    if (context_->finishLoading())
        post("NOTIFICATION_SEEN_SIGNAL");
}

void TradingIdeasBox::processCancelTradingSignalMessage(const CancelTradingSignalMessage& message) {
    queueChecker_.check();
    cancelTradingSignal(message.tradingSignalId);
}

void TradingIdeasBox::cancelTradingSignal(std::int64_t signalID) {
    const auto cache = context_->setupDataCache();
    std::shared_ptr<const TradingSignal> removed;
    if (cache)
        removed = cache->tradingSignals.removeValue(signalID).value_or(nullptr);
    if (!context_->finishLoading())
        return;
    if (removed)
        post("NOTIFICATION_REMOVE_TRADING_SIGNAL", removed);
    else
        post("NOTIFICATION_REMOVE_TRADING_SIGNAL");
}

} // namespace quantelo
