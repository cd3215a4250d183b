// The quote store: its life, its environment and the look-ups its parts share.

#include "cache/QuoteBoxState.h"

#include "cache/DataCache.h"
#include "cache/QuoteUpdateRules.h"
#include "cache/StoreNotification.h"
#include "codec/requests/MessageBuilder.h"
#include "foundation/concurrency/IdGenerator.h"
#include "foundation/concurrency/Mutex.h"
#include "foundation/concurrency/RWLock.h"
#include "instruments/SubscribeResponse.h"
#include "messages/CommissionGroups.h"
#include "messages/PriceMessages.h"
#include "messages/QuoteMessages.h"
#include "platform/NotificationPosting.h"
#include "platform/TimerSource.h"
#include "session/connection/Api.h"

#include <chrono>

namespace quantelo {

using namespace quotebox;

void QuoteBoxEnvironment::postSubscribeResponse(
    const std::shared_ptr<const SubscribeResponseMessage>& message) const {
    postNotificationWithObject(notifications(), StoreNotification::responseToSubscribe(), message);
}

void QuoteBox::State::onQueue(std::function<void(State&)> task) {
    std::weak_ptr<State> weak = weak_from_this();
    tradeQueue->async([weak, task = std::move(task)] {
        if (const auto state = weak.lock(); state && state->alive.load()) {
            task(*state);
        }
    });
}

std::shared_ptr<DataCache> QuoteBox::State::cache() {
    auto current = env->dataCache();
    if (current.get() != liveCache) {
        MutexLock lock(booksMutex);
        books.clear();
        waitingQuotes.clear();
        ++tickEpoch;
        clearResolved();
        liveCache = current.get();
    }
    return current;
}

std::shared_ptr<const SymbolInfo> QuoteBox::State::symbol(const DataCache& cache, const SymbolID& symbolID) {
    const auto symbols = cache.symbolsDictionary.get();
    return symbols->valueForKey(symbolID).value_or(nullptr);
}

RouteList QuoteBox::State::tradingRoutes(const DataCache& cache, std::int32_t quoteRouteID) {
    RouteList list;
    cache.routeByInfoRouteDictionary.read([&](const auto& routes) {
        if (auto found = routes.find(quoteRouteID); found != routes.end()) {
            list.assign(found->second);
        }
    });
    return list;
}

std::shared_ptr<const Route> QuoteBox::State::route(const DataCache& cache, std::int32_t routeID) {
    return cache.routesDictionary.read([routeID](const auto& routes) -> std::shared_ptr<const Route> {
        auto found = routes.find(routeID);
        return found == routes.end() ? nullptr : found->second;
    });
}

SymbolID QuoteBox::State::marketDataSymbolID(const SymbolID& symbolID) const {
    auto found = route(*env->dataCache(), symbolID.routeID());
    if (!found) {
        found = route(*env->setupDataCache(), symbolID.routeID());
    }
    const std::int32_t routeID =
        found && found->routeID != found->quoteRouteID ? found->quoteRouteID : symbolID.routeID();
    return SymbolID(routeID, symbolID.tradableID(), false, -1);
}

QuoteUpdateRules::Context QuoteBox::State::context(const DataCache& cache, const SymbolInfo& symbol,
                                                   const std::optional<SymbolID>& messageSymbol,
                                                   std::int64_t now) const {
    QuoteUpdateRules::Context context;
    context.now = now;
    if (const auto& instrument = symbol.instrument()) {
        context.barType = instrument->barType;
    }
    if (messageSymbol) {
        if (const auto found = route(cache, messageSymbol->routeID())) {
            context.dayBarUpdateMode = found->dayBarUpdateMode;
        }
    }
    return context;
}

QuoteBox::State::RouteSymbols QuoteBox::State::routeSymbols(const DataCache& cache, std::int32_t routeID,
                                                            std::int64_t tradableID) {
    RouteSymbols found;
    found.routeSymbol = symbol(cache, SymbolID(routeID, tradableID, false, -1));
    if (found.routeSymbol && found.routeSymbol->isFuturesOrFuturesCfd()) {
        found.continuous =
            symbol(cache, SymbolID(routeID, tradableID, true, found.routeSymbol->instrument()->instrumentID));
    }
    return found;
}

QuoteBox::State::ResolvedStamp QuoteBox::State::stampOf(const DataCache& cache) const {
    ResolvedStamp stamp;
    stamp.cache = &cache;
    stamp.symbolsValue = cache.symbolsDictionary.version();
    stamp.symbols = resolvedSymbols ? resolvedSymbols->version() : 0;
    stamp.routes = cache.routesDictionary.version();
    stamp.routesByInfoRoute = cache.routeByInfoRouteDictionary.version();
    stamp.dataSourcesValue = cache.dataSourceSymbolIDsDictionary.version();
    stamp.dataSources = resolvedDataSources ? resolvedDataSources->version() : 0;
    stamp.subscriptions = subscriptionsVersion;
    return stamp;
}

QuoteBox::State::Resolved* QuoteBox::State::resolvedFor(const DataCache& cache,
                                                        const SymbolID& messageSymbol) {
    if (!resolvedSymbols || !resolvedDataSources || stampOf(cache) != resolvedStamp) {
        clearResolved();
        // The versions of the holders first, then the dictionaries they hold
        // and their versions: a change made meanwhile shows next time.
        ResolvedStamp stamp;
        stamp.cache = &cache;
        stamp.symbolsValue = cache.symbolsDictionary.version();
        stamp.dataSourcesValue = cache.dataSourceSymbolIDsDictionary.version();
        resolvedSymbols = cache.symbolsDictionary.get();
        resolvedDataSources = cache.dataSourceSymbolIDsDictionary.get();
        resolvedStamp = stampOf(cache);
        resolvedStamp.symbolsValue = stamp.symbolsValue;
        resolvedStamp.dataSourcesValue = stamp.dataSourcesValue;
        if (!resolvedSymbols || !resolvedDataSources) {
            unfiledEntries.push_back(resolve(cache, messageSymbol));
            return unfiledEntries.back().get();
        }
    }
    auto& entry = resolved[messageSymbol];
    if (!entry) {
        entry = resolve(cache, messageSymbol);
    }
    return entry.get();
}

void QuoteBox::State::clearResolved() {
    if (applyingQuotes > 0) {
        retiredTables.push_back(std::move(resolved));
    }
    resolved.clear();
}

std::uint32_t QuoteBox::State::rosterSlot(const std::weak_ptr<IQuoteListener>& listener) {
    const auto [found, added] = rosterSlots.try_emplace(listener, static_cast<std::uint32_t>(roster.size()));
    if (added) {
        roster.emplace_back().listener = listener;
    }
    return found->second;
}

std::shared_ptr<QuoteBox::State::Resolved> QuoteBox::State::resolve(const DataCache& cache,
                                                                    const SymbolID& messageSymbol) {
    auto entry = std::make_shared<Resolved>();
    const auto dataSources = cache.dataSourceSymbolIDsDictionary.get();
    if (dataSources) {
        const auto fed = dataSources->valueForKey(messageSymbol).value_or(std::unordered_set<SymbolID>{});
        for (const auto& symbolID : fed) {
            auto found = symbol(cache, symbolID);
            if (!found) {
                continue;
            }
            const auto dataSource = found->dataSourceSymbolID();
            if (!dataSource) {
                continue;
            }
            ResolvedFed target;
            target.context = context(cache, *found, messageSymbol, 0);
            target.key = keyOf(*dataSource, std::nullopt, KXSubscriptionType::quoteLevel1);
            target.hasListeners = listenersOf(target.key) != nullptr;
            target.symbol = std::move(found);
            entry->fed.push_back(std::move(target));
        }
    }
    auto add = [&](const std::shared_ptr<const SymbolInfo>& symbol) {
        ResolvedTarget target;
        target.symbol = symbol;
        target.slot = symbol->liveQuote().get();
        target.key = keyOf(symbol->symbolID(), std::nullopt, KXSubscriptionType::quoteLevel1);
        target.listeners = listenersOf(target.key);
        if (target.listeners) {
            for (const auto& wrapper : *target.listeners) {
                // A listener gone now never comes back.
                if (!wrapper.value.expired()) {
                    target.listenerSlots.push_back(rosterSlot(wrapper.value));
                }
            }
        }
        target.context = context(cache, *symbol, messageSymbol, 0);
        entry->targets.push_back(std::move(target));
    };
    for (const std::int32_t routeID : tradingRoutes(cache, messageSymbol.routeID())) {
        const auto found = routeSymbols(cache, routeID, messageSymbol.tradableID());
        if (!found.routeSymbol) {
            continue;
        }
        entry->lastFound = found.routeSymbol;
        add(found.routeSymbol);
        if (found.continuous && found.continuous->symbolID().tradableID() == messageSymbol.tradableID()) {
            add(found.continuous);
        }
    }
    const auto level2 =
        infoSubscribeCounter.find(keyOf(messageSymbol, std::nullopt, KXSubscriptionType::quoteLevel2));
    entry->level2 = level2 != infoSubscribeCounter.end() && !level2->second.empty();
    return entry;
}

QuoteBox::QuoteBox(std::shared_ptr<QuoteBoxEnvironment> environment, std::shared_ptr<SerialQueue> tradeQueue)
    : state_(std::make_shared<State>(std::move(environment), std::move(tradeQueue))) {
    state_->throttleTimer = TimerSource::create(state_->tradeQueue);
    state_->throttleTimer->schedule(TimerSource::Clock::now(), std::chrono::milliseconds(throttleTime));
    std::weak_ptr<State> weak = state_;
    state_->throttleTimer->setEventHandler([weak] {
        if (const auto state = weak.lock(); state && state->alive.load()) {
            state->flushWaitingQuotes();
        }
    });
    state_->throttleTimer->resume();
}

QuoteBox::~QuoteBox() { stop(); }

void QuoteBox::stop() {
    state_->alive.store(false);
    state_->throttleTimer->cancel();
    auto& queue = *state_->tradeQueue;
    if (!queue.isCurrent()) {
        // A work item or tick that is running now finishes before the store goes.
        queue.sync([] {});
    }
}

SymbolID QuoteBox::marketDataSymbolID(const SymbolID& symbolID) const {
    return state_->marketDataSymbolID(symbolID);
}

} // namespace quantelo
