// The quote store's subscriptions: listener registers per key and per market-data key, and the subscribe and
// unsubscribe requests they cause.

#include "cache/QuoteBoxState.h"

#include <algorithm>

#include "codec/requests/MessageBuilder.h"
#include "foundation/concurrency/IdGenerator.h"
#include "instruments/SubscribeResponse.h"
#include "messages/PriceMessages.h"
#include "session/connection/Api.h"

namespace quantelo {

using namespace quotebox;

namespace {

// Inserts unless an equal wrapper is held (the held one stays).
void insertListener(ListenerSet& set, const WeakQuoteListener& listener) {
    // A listener that subscribes twice under one key is held once, so a single unsubscribe removes
    // it.
    if (std::find(set.begin(), set.end(), listener) == set.end()) {
        set.push_back(listener);
    }
}

// Removes the first equal wrapper.
void removeListener(ListenerSet& set, const WeakQuoteListener& listener) {
    if (auto found = std::find(set.begin(), set.end(), listener); found != set.end()) {
        set.erase(found);
    }
}

// Live listeners keep their relative order, which is the order in which they are called.
void dropReleased(ListenerSet& set) {
    set.erase(
        std::remove_if(set.begin(), set.end(), [](const WeakQuoteListener& l) { return l.value.expired(); }),
        set.end());
}

} // namespace

// The pointer leads into the map and stays good while other keys are added, since an unordered_map
// does not move its elements. An empty set still answers a pointer; nullptr means the key has no
// set at all.
const ListenerSet* QuoteBox::State::listenersOf(const SubscriptionKey& key) const {
    auto found = subscribeCounter.find(key);
    return found == subscribeCounter.end() ? nullptr : &found->second;
}

// Adds up registrations, not distinct listeners: one listener under two symbols that share the
// market-data key counts as 2. Released listeners count too until a purge drops them.
std::size_t QuoteBox::State::count(const SubscriptionKey& marketDataKey) const {
    auto found = infoSubscribeCounter.find(marketDataKey);
    if (found == infoSubscribeCounter.end()) {
        return 0;
    }
    std::size_t total = 0;
    for (const auto& [key, set] : found->second) {
        total += set.size();
    }
    return total;
}

bool QuoteBox::State::sendRequest(SubscriptionAction action, const SubscriptionKey& marketDataKey,
                                  std::int32_t serverRoute, std::int64_t requestNumber) {
    if (!env->hasQuoteServer(serverRoute)) {
        return false;
    }
    const auto connection = env->quoteConnection(marketDataKey.symbolID.routeID());
    // Only a subscribe is kept for later. An unsubscribe without a connection is simply dropped.
    if (!connection) {
        if (action == SubscriptionAction::subscribe) {
            pendingSubscribes.insert(marketDataKey);
        }
        return false;
    }
    // The key leaves the waiting set before the send, so a send that throws is not repeated by the
    // tick.
    if (action == SubscriptionAction::subscribe) {
        pendingSubscribes.erase(marketDataKey);
    }
    try {
        connection->send(MessageBuilder().subscribe(action, typeOf(marketDataKey), marketDataKey.symbolID,
                                                    marketDataKey.dsSymbolID, requestNumber));
    } catch (const std::exception&) {
        // The connection refused the message; the next transfer sends again.
        return false;
    }
    return true;
}

// The number is cut to 32 bits here, and applySubscribeResponse cuts the answer's id in the same
// way. Both must change together, or answers no longer find their symbol.
void QuoteBox::State::rememberRequest(std::int64_t requestNumber, const SymbolID& symbolID) {
    env->setupDataCache()->responceSymbolIDsDictionary.get()->setValue(
        symbolID, static_cast<std::int32_t>(requestNumber));
}

// Keeps two registers in step. subscribeCounter holds listeners by exact key and serves delivery;
// infoSubscribeCounter groups those keys under their market-data key and decides on requests. Many
// listeners share one server subscription, so only the first to come and the last to go cause a
// request.
void QuoteBox::State::performSubscriptionChange(const SymbolID& symbolID,
                                                const std::optional<SymbolID>& dataSource, bool unsubscribe,
                                                KXSubscriptionType type,
                                                const std::shared_ptr<IQuoteListener>& listener,
                                                bool purgeFirst) {
    ++subscriptionsVersion;
    const SymbolID marketDataSymbol = marketDataSymbolID(symbolID);
    const SubscriptionKey key = keyOf(symbolID, dataSource, type);
    const SubscriptionKey marketDataKey = keyOf(marketDataSymbol, dataSource, type);
    if (purgeFirst) {
        // The changed key is purged every time: its subscribe and unsubscribe
        // requests count its listeners. The walk over every key comes once per
        // as many changes as there are keys, so that following many
        // instruments at once (a transfer's working orders) stays linear.
        if (++changesSincePurge >= infoSubscribeCounter.size()) {
            purgeReleasedListeners();
        } else {
            // When the key's only listener has been released, this purge unsubscribes and erases
            // the key, and the new listener then takes the count from 0 to 1 and subscribes
            // afresh. Without the purge the count would go from 1 to 2 and no request would be
            // sent.
            purgeReleasedListeners(marketDataKey);
        }
    }
    const WeakQuoteListener wrapper{listener};
    if (!unsubscribe) {
        insertListener(subscribeCounter[key], wrapper);
        publishSubscriberCount(key);
        auto& byKey = infoSubscribeCounter[marketDataKey];
        const std::size_t before = count(marketDataKey);
        insertListener(byKey[key], wrapper);
        const std::size_t after = count(marketDataKey);
        // True only for a step from 0 to 1. A repeated subscribe of the sole listener goes from 1
        // to 1 and sends nothing.
        if (after == 1 && before != 1) {
            const std::int64_t requestNumber = IdGenerator::nextID();
            sendRequest(SubscriptionAction::subscribe, marketDataKey, marketDataSymbol.routeID(),
                        requestNumber);
            // The number is filed whether or not the request went out. A subscribe that had to
            // wait gets a new number when sendPendingSubscribes sends it.
            rememberRequest(requestNumber, dataSource.value_or(symbolID));
        }
        return;
    }
    // The set stays in the map even when it becomes empty, because resolved targets keep plain
    // pointers to these sets.
    if (auto found = subscribeCounter.find(key); found != subscribeCounter.end()) {
        removeListener(found->second, wrapper);
        publishSubscriberCount(key);
    }
    auto outer = infoSubscribeCounter.find(marketDataKey);
    // The purge above may already have unsubscribed and erased this key, for instance when all its
    // listeners had been released.
    if (outer == infoSubscribeCounter.end()) {
        return;
    }
    const std::size_t before = count(marketDataKey);
    if (auto inner = outer->second.find(key); inner != outer->second.end()) {
        removeListener(inner->second, wrapper);
    }
    const std::size_t after = count(marketDataKey);
    // Only the step down to 0 sends the request; removing a listener that was not registered
    // leaves the count as it was.
    if (after == 0 && before != 0) {
        unsubscribeMarketDataKey(marketDataKey, marketDataSymbol.routeID());
    }
}

// Erases the key's entry from infoSubscribeCounter, so no caller may be iterating over that map or
// use a reference into the entry afterwards. The sets in subscribeCounter are left alone.
void QuoteBox::State::unsubscribeMarketDataKey(const SubscriptionKey& marketDataKey,
                                               std::int32_t serverRoute) {
    ++subscriptionsVersion;
    // A subscribe still waiting for its connection must go too, or it would linger for a key
    // nobody listens to.
    pendingSubscribes.erase(marketDataKey);
    if (env->hasQuoteServer(serverRoute)) {
        sendRequest(SubscriptionAction::unsubscribe, marketDataKey, serverRoute, IdGenerator::nextID());
    }
    infoSubscribeCounter.erase(marketDataKey);
}

void QuoteBox::State::purgeReleasedListeners(const SubscriptionKey& marketDataKey) {
    ++subscriptionsVersion;
    const auto outer = infoSubscribeCounter.find(marketDataKey);
    if (outer == infoSubscribeCounter.end()) {
        return;
    }
    for (auto& [key, set] : outer->second) {
        // The same released listeners leave both registers together, so the counts for delivery
        // and for requests keep agreeing. The published count is renewed right after its set
        // changes.
        if (auto own = subscribeCounter.find(key); own != subscribeCounter.end()) {
            dropReleased(own->second);
            publishSubscriberCount(key);
        }
        dropReleased(set);
    }
    if (count(marketDataKey) == 0) {
        unsubscribeMarketDataKey(marketDataKey, marketDataKey.effectiveSymbol().routeID());
    }
}

void QuoteBox::State::purgeReleasedListeners() {
    ++subscriptionsVersion;
    changesSincePurge = 0;
    // Emptied keys are copied and handled after the loop, because unsubscribeMarketDataKey erases
    // from the map being walked and would invalidate its iterator.
    std::vector<SubscriptionKey> emptied;
    for (auto& [marketDataKey, byKey] : infoSubscribeCounter) {
        for (auto& [key, set] : byKey) {
            if (auto own = subscribeCounter.find(key); own != subscribeCounter.end()) {
                dropReleased(own->second);
                publishSubscriberCount(key);
            }
            dropReleased(set);
        }
        if (count(marketDataKey) == 0) {
            emptied.push_back(marketDataKey);
        }
    }
    for (const auto& marketDataKey : emptied) {
        unsubscribeMarketDataKey(marketDataKey, marketDataKey.effectiveSymbol().routeID());
    }
}

// Works in two ways. Without a filter it subscribes every market-data key that has listeners; with
// one it renews only the keys whose symbol passes, by an unsubscribe followed by a subscribe.
void QuoteBox::State::sendSubscriptions(const std::function<bool(const SymbolInfo&)>& productApplies) {
    // Purging first keeps keys whose listeners are all gone from being requested again.
    purgeReleasedListeners();
    const auto data = env->dataCache();
    // sendRequest may change pendingSubscribes but not this map, so it can be called inside the
    // loop.
    for (const auto& [marketDataKey, byKey] : infoSubscribeCounter) {
        (void)byKey;
        if (count(marketDataKey) == 0) {
            continue;
        }
        const std::int64_t requestNumber = IdGenerator::nextID();
        const SymbolID effective = marketDataKey.effectiveSymbol();
        if (!productApplies) {
            sendRequest(SubscriptionAction::subscribe, marketDataKey, effective.routeID(), requestNumber);
            rememberRequest(requestNumber, effective);
            continue;
        }
        // The first trading route on which the symbol is known decides for the whole key. If
        // routes 4 and 7 are listed and only 7 knows it, the filter is asked once, for route 7.
        for (const std::int32_t routeID : tradingRoutes(*data, effective.routeID())) {
            const auto found = symbol(*data, SymbolID(routeID, effective.tradableID(), false, -1));
            if (!found) {
                continue;
            }
            if (productApplies(*found)) {
                // The order matters: the subscribe has to come last for the key to end up
                // subscribed. Both carry the same number, under which the answer is looked up.
                sendRequest(SubscriptionAction::unsubscribe, marketDataKey, effective.routeID(),
                            requestNumber);
                sendRequest(SubscriptionAction::subscribe, marketDataKey, effective.routeID(), requestNumber);
                rememberRequest(requestNumber, effective);
            }
            break;
        }
    }
}

void QuoteBox::State::sendPendingSubscribes() {
    if (pendingSubscribes.empty()) {
        return;
    }
    // Works on a copy, since both the erase below and sendRequest take keys out of the set.
    const std::vector<SubscriptionKey> pending(pendingSubscribes.begin(), pendingSubscribes.end());
    for (const auto& marketDataKey : pending) {
        // Everybody may have left while the key was waiting, in which case there is nothing left
        // to ask for.
        if (count(marketDataKey) == 0) {
            pendingSubscribes.erase(marketDataKey);
            continue;
        }
        // A connection that is still not ready leaves the key in the set for a later tick, without
        // using up a request number.
        if (!env->quoteConnection(marketDataKey.symbolID.routeID())) {
            continue;
        }
        const std::int64_t requestNumber = IdGenerator::nextID();
        // Unlike a first subscribe, the number is filed only once the request really went out.
        if (sendRequest(SubscriptionAction::subscribe, marketDataKey, marketDataKey.symbolID.routeID(),
                        requestNumber)) {
            rememberRequest(requestNumber, marketDataKey.effectiveSymbol());
        }
    }
}

void QuoteBox::changeSubscription(const SymbolID& symbolID, const std::optional<SymbolID>& dataSourceSymbolID,
                                  bool unsubscribe, KXSubscriptionType type,
                                  const std::shared_ptr<IQuoteListener>& listener, bool purgeFirst) {
    // Everything is captured by value because the task may run after the caller has returned. The
    // listener is held strongly until then, so it cannot be released before it is registered.
    state_->onQueue([=](State& state) {
        state.performSubscriptionChange(symbolID, dataSourceSymbolID, unsubscribe, type, listener,
                                        purgeFirst);
    });
}

void QuoteBox::subscribeQuotes(const SymbolID& symbolID, const std::optional<SymbolID>& dataSourceSymbolID,
                               const std::shared_ptr<IQuoteListener>& listener) {
    // One call makes two registrations, each with its own key and count, so unsubscribeQuotes has
    // to undo both.
    changeSubscription(symbolID, dataSourceSymbolID, false, KXSubscriptionType::quoteLevel1, listener, true);
    changeSubscription(symbolID, dataSourceSymbolID, false, KXSubscriptionType::idbm, listener, true);
}

void QuoteBox::unsubscribeQuotes(const SymbolID& symbolID, const std::optional<SymbolID>& dataSourceSymbolID,
                                 const std::shared_ptr<IQuoteListener>& listener) {
    changeSubscription(symbolID, dataSourceSymbolID, true, KXSubscriptionType::quoteLevel1, listener, true);
    changeSubscription(symbolID, dataSourceSymbolID, true, KXSubscriptionType::idbm, listener, true);
}

void QuoteBox::subscribeTrades(const SymbolID& symbolID, const std::optional<SymbolID>& dataSourceSymbolID,
                               const std::shared_ptr<IQuoteListener>& listener) {
    changeSubscription(symbolID, dataSourceSymbolID, false, KXSubscriptionType::quoteLevel3, listener, true);
}

void QuoteBox::unsubscribeTrades(const SymbolID& symbolID, const std::optional<SymbolID>& dataSourceSymbolID,
                                 const std::shared_ptr<IQuoteListener>& listener) {
    // The data source is part of the key, so it must be the one given on subscribing; another
    // value finds no registration and removes nothing.
    changeSubscription(symbolID, dataSourceSymbolID, true, KXSubscriptionType::quoteLevel3, listener, true);
}

void QuoteBox::schedulePurge() {
    // The weak pointer lets the store go while the purge is still waiting, and the alive check
    // skips a store that has been shut down but is still held somewhere.
    std::weak_ptr<State> weak = state_;
    state_->tradeQueue->after(std::chrono::milliseconds(1000), [weak] {
        if (const auto state = weak.lock(); state && state->alive.load()) {
            state->purgeReleasedListeners();
        }
    });
}

void QuoteBox::sendSubscriptionsAsync(std::function<bool(const SymbolInfo&)> productApplies) {
    state_->onQueue([productApplies = std::move(productApplies)](State& state) {
        state.sendSubscriptions(productApplies);
    });
}

std::int64_t QuoteBox::quoteDelay(const SymbolID& symbolID,
                                  const std::vector<KXSubscriptionType>& types) const {
    const auto data = state_->env->dataCache();
    // The caller's order of types decides: the first answer with a delay above 0 wins. With delays
    // 0 and 15 for two types the result is 15; with no answers or no delay it is 0.
    for (const auto type : types) {
        const auto answer =
            data->subscribeResponceDictionary.valueForKey(keyOf(symbolID, std::nullopt, type));
        if (answer && *answer && (*answer)->quoteDelay > 0) {
            return (*answer)->quoteDelay;
        }
    }
    return 0;
}

void QuoteBox::performSubscriptionChange(const SymbolID& symbolID,
                                         const std::optional<SymbolID>& dataSourceSymbolID, bool unsubscribe,
                                         KXSubscriptionType type,
                                         const std::shared_ptr<IQuoteListener>& listener, bool purgeFirst) {
    // Runs directly, without queueing, so the caller must be on "trade_queue"; changeSubscription
    // is the way in from elsewhere.
    state_->queueChecker.check();
    state_->performSubscriptionChange(symbolID, dataSourceSymbolID, unsubscribe, type, listener, purgeFirst);
}

void QuoteBox::purgeReleasedListeners() {
    state_->queueChecker.check();
    state_->purgeReleasedListeners();
}

// Matches a server's answer to its request by number and files it under every symbol it applies
// to, which is where quoteDelay finds it. An answer whose number is not on file is ignored.
void QuoteBox::applySubscribeResponse(const std::shared_ptr<SubscribeResponseMessage>& message) {
    state_->queueChecker.check();
    const auto setup = state_->env->setupDataCache();
    const auto requests = setup->responceSymbolIDsDictionary.get();
    const auto requestNumber = static_cast<std::int32_t>(message->requestId);
    const auto symbolID = requests->valueForKey(requestNumber);
    if (!symbolID) {
        return;
    }
    // The symbol has to be set before the answer is built from the message, and the receivers of
    // the post below get the same message with it.
    message->symbolID = *symbolID;
    const auto answer = std::make_shared<const SubscribeResponse>(*message);
    const SymbolID marketData = marketDataSymbolID(*symbolID);
    const KXSubscriptionType type = answer->subscriptionType();
    const auto data = state_->env->dataCache();
    for (const std::int32_t routeID : State::tradingRoutes(*data, marketData.routeID())) {
        const SymbolID routeSymbol(routeID, marketData.tradableID(), false, -1);
        // Filed for every trading route, even one where the cache does not know the symbol. The
        // continuous symbol below gets an entry only if it is known.
        setup->subscribeResponceDictionary.setValue(answer, keyOf(routeSymbol, std::nullopt, type));
        const auto found = State::symbol(*data, routeSymbol);
        if (found && found->isFuturesOrFuturesCfd()) {
            const SymbolID continuous(routeID, marketData.tradableID(), true,
                                      found->instrument()->instrumentID);
            if (State::symbol(*data, continuous)) {
                setup->subscribeResponceDictionary.setValue(answer, keyOf(continuous, std::nullopt, type));
            }
        }
    }
    // A number is used once: a second answer with it finds no symbol and stops at the check above.
    requests->removeValue(requestNumber);
    // Posted last, so that a receiver already finds the answer in the dictionary.
    state_->env->postSubscribeResponse(message);
}

// Has to follow each change of a set in subscribeCounter, or readers on other threads see an old
// count. The set is read before the lock is taken, as that register belongs to "trade_queue"; the
// lock guards only the copy.
void QuoteBox::State::publishSubscriberCount(const SubscriptionKey& key) {
    const auto found = subscribeCounter.find(key);
    const std::size_t listeners = found == subscribeCounter.end() ? 0 : found->second.size();
    WriteGuard guard(countsLock);
    // Keys without listeners are erased, so the copy does not grow with every symbol once watched,
    // and a missing key reads as 0.
    if (listeners == 0) {
        subscriberCounts.erase(key);
    } else {
        subscriberCounts[key] = listeners;
    }
}

std::size_t QuoteBox::subscriberCount(const SymbolID& symbolID,
                                      const std::vector<KXSubscriptionType>& kinds) const {
    ReadGuard guard(state_->countsLock);
    // Answers the count of the first kind that has listeners, not the sum: counts of 0, 3 and 2
    // give 3.
    for (const auto kind : kinds) {
        const auto found = state_->subscriberCounts.find(keyOf(symbolID, std::nullopt, kind));
        if (found != state_->subscriberCounts.end() && found->second > 0) {
            return found->second;
        }
    }
    return 0;
}

std::size_t QuoteBox::marketDataCount(const SubscriptionKey& marketDataKey) const {
    // Reads the register without a lock, so this belongs on "trade_queue", as do the look-ups that
    // follow.
    return state_->count(marketDataKey);
}

bool QuoteBox::hasMarketDataKey(const SubscriptionKey& marketDataKey) const {
    return state_->infoSubscribeCounter.count(marketDataKey) > 0;
}

std::size_t QuoteBox::listenerCount(const SubscriptionKey& key) const {
    const auto* set = state_->listenersOf(key);
    // Released listeners are included until a purge removes them.
    return set ? set->size() : 0;
}

std::vector<SymbolID> QuoteBox::subscribedSymbols() const {
    std::vector<SymbolID> symbols;
    for (const auto& [key, set] : state_->subscribeCounter) {
        // Sets can be empty or hold only released listeners, so a key counts only if at least one
        // is still alive.
        const bool live = std::any_of(set.begin(), set.end(), [](const WeakQuoteListener& listener) {
            return !listener.value.expired();
        });
        // A symbol has one key per type and data source, so it is added only once. The order
        // follows the hash map and must not be relied on.
        if (live && std::find(symbols.begin(), symbols.end(), key.symbolID) == symbols.end())
            symbols.push_back(key.symbolID);
    }
    return symbols;
}

} // namespace quantelo
