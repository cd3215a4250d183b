#include "cache/QuoteBox.h"

#include "cache/DataCache.h"
#include "cache/QuoteUpdateRules.h"
#include "codec/requests/MessageBuilder.h"
#include "foundation/concurrency/GlobalQueues.h"
#include "foundation/concurrency/IdGenerator.h"
#include "foundation/concurrency/Mutex.h"
#include "foundation/concurrency/NotificationPosting.h"
#include "foundation/concurrency/RWLock.h"
#include "instruments/SubscribeResponse.h"
#include "messages/CommissionGroups.h"
#include "messages/PriceMessages.h"
#include "messages/QuoteMessages.h"
#include "platform/TimerSource.h"
#include "session/Api.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace quantelo {

namespace {

using ListenerSet = std::vector<WeakQuoteListener>;
using Clock = std::chrono::system_clock;

std::int32_t raw(KXSubscriptionType type) { return static_cast<std::int32_t>(type); }

KXSubscriptionType typeOf(const SubscriptionKey& key) {
    return static_cast<KXSubscriptionType>(key.subscriptionType);
}

SubscriptionKey keyOf(const SymbolID& symbolID, const std::optional<SymbolID>& dataSource,
                      KXSubscriptionType type) {
    return SubscriptionKey{symbolID, dataSource, raw(type)};
}

std::int64_t nowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// Inserts unless an equal wrapper is held (the held one stays).
void insertListener(ListenerSet& set, const WeakQuoteListener& listener) {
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

void dropReleased(ListenerSet& set) {
    set.erase(
        std::remove_if(set.begin(), set.end(), [](const WeakQuoteListener& l) { return l.value.expired(); }),
        set.end());
}

// The trading routes of a quote route, copied out of the cache without a heap
// allocation for the usual handful.
class RouteList {
public:
    void assign(const std::vector<std::int32_t>& routes) {
        size_ = routes.size();
        if (size_ <= inline_.size()) {
            std::copy(routes.begin(), routes.end(), inline_.begin());
        } else {
            spill_ = routes;
        }
    }
    const std::int32_t* begin() const { return size_ <= inline_.size() ? inline_.data() : spill_.data(); }
    const std::int32_t* end() const { return begin() + size_; }

private:
    std::array<std::int32_t, 8> inline_{};
    std::vector<std::int32_t> spill_;
    std::size_t size_ = 0;
};

} // namespace

void QuoteBoxEnvironment::postSubscribeResponse(
    const std::shared_ptr<const SubscribeResponseMessage>& message) const {
    postNotificationWithObject("RESPONSE_TO_SUBSCRIBE", message);
}

// Everything of the store. Queued work and the timer hold it weakly; all of it
// but the guarded members is used on "trade_queue" only.
struct QuoteBox::State : std::enable_shared_from_this<State> {
    struct LiveQuotes {
        Quote quote;
        Quote quoteDataSource;
    };

    explicit State(std::shared_ptr<QuoteBoxEnvironment> environment) : env(std::move(environment)) {}

    const std::shared_ptr<QuoteBoxEnvironment> env;
    std::shared_ptr<TimerSource> throttleTimer;
    std::atomic<bool> alive{true};

    // ---- "trade_queue" only
    std::unordered_map<SubscriptionKey, ListenerSet> subscribeCounter;
    std::unordered_map<SubscriptionKey, std::unordered_map<SubscriptionKey, ListenerSet>>
        infoSubscribeCounter;
    // Market-data keys whose subscribe found the route's quote connection
    // still in its transfer; sent at the first tick that finds it ready.
    std::unordered_set<SubscriptionKey> pendingSubscribes;
    // The live quotes waiting for the next tick.
    std::unordered_map<SubscriptionKey, const Quote*> waitingQuotes;
    // The cache the live quotes and books were built from.
    const DataCache* liveCache = nullptr;
    std::vector<std::shared_ptr<IQuoteListener>> scratch;
    int delivering = 0;

    // ---- Written on "trade_queue" under the mutex, read anywhere under it
    mutable Mutex quotesMutex;
    std::unordered_map<SymbolID, LiveQuotes> live GUARDED_BY(quotesMutex);
    std::unordered_map<SymbolID, std::shared_ptr<QuoteLeve2Group>> books GUARDED_BY(quotesMutex);

    mutable RWLock ratesLock;
    std::unordered_map<std::string, double> crossRates GUARDED_BY(ratesLock);

    // The stored rate "from/to", else the reciprocal of "to/from", else NaN.
    double storedCrossRate(const std::string& from, const std::string& to) const {
        ReadGuard guard(ratesLock);
        if (auto direct = crossRates.find(from + "/" + to); direct != crossRates.end()) {
            return direct->second;
        }
        if (auto inverse = crossRates.find(to + "/" + from); inverse != crossRates.end()) {
            return 1.0 / inverse->second;
        }
        return std::numeric_limits<double>::quiet_NaN();
    }
    void storeCrossRate(const std::string& from, const std::string& to, double rate) {
        WriteGuard guard(ratesLock);
        crossRates[from + "/" + to] = rate;
    }
    void removeCrossRates() {
        WriteGuard guard(ratesLock);
        crossRates.clear();
    }

    // Runs the task on "trade_queue" while the store lives.
    void onQueue(std::function<void(State&)> task) {
        std::weak_ptr<State> weak = weak_from_this();
        GlobalQueues::shared().tradeQueue().async([weak, task = std::move(task)] {
            if (const auto state = weak.lock(); state && state->alive.load()) {
                task(*state);
            }
        });
    }

    // ---- Caches and symbols

    // The cache the application reads; a new one starts the live quotes and
    // books afresh.
    std::shared_ptr<DataCache> cache() {
        auto current = env->dataCache();
        if (current.get() != liveCache) {
            MutexLock lock(quotesMutex);
            live.clear();
            books.clear();
            waitingQuotes.clear();
            liveCache = current.get();
        }
        return current;
    }

    static std::shared_ptr<const SymbolInfo> symbol(const DataCache& cache, const SymbolID& symbolID) {
        const auto symbols = cache.symbolsDictionary.get();
        return symbols->valueForKey(symbolID).value_or(nullptr);
    }

    static RouteList tradingRoutes(const DataCache& cache, std::int32_t quoteRouteID) {
        RouteList list;
        cache.routeByInfoRouteDictionary.read([&](const auto& routes) {
            if (auto found = routes.find(quoteRouteID); found != routes.end()) {
                list.assign(found->second);
            }
        });
        return list;
    }

    static std::shared_ptr<const Route> route(const DataCache& cache, std::int32_t routeID) {
        return cache.routesDictionary.read([routeID](const auto& routes) -> std::shared_ptr<const Route> {
            auto found = routes.find(routeID);
            return found == routes.end() ? nullptr : found->second;
        });
    }

    SymbolID marketDataSymbolID(const SymbolID& symbolID) const {
        auto found = route(*env->dataCache(), symbolID.routeID());
        if (!found) {
            found = route(*env->setupDataCache(), symbolID.routeID());
        }
        const std::int32_t routeID =
            found && found->routeID != found->quoteRouteID ? found->quoteRouteID : symbolID.routeID();
        return SymbolID(routeID, symbolID.tradableID(), false, -1);
    }

    // The live quotes of a symbol, made from the symbol's own on first use and
    // pointed back at the symbol.
    LiveQuotes& liveQuotes(const std::shared_ptr<const SymbolInfo>& symbol) REQUIRES(quotesMutex) {
        auto found = live.find(symbol->symbolID());
        if (found == live.end()) {
            LiveQuotes quotes{symbol->quote(), symbol->quoteDataSource()};
            quotes.quote.setSymbol(symbol);
            quotes.quoteDataSource.setSymbol(symbol);
            found = live.emplace(symbol->symbolID(), std::move(quotes)).first;
        }
        return found->second;
    }

    QuoteUpdateRules::Context context(const DataCache& cache, const SymbolInfo& symbol,
                                      const std::optional<SymbolID>& messageSymbol, std::int64_t now) const {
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

    // ---- Listeners

    // Calls `call` for every live listener of the set, outside any lock.
    template <typename Call>
    void forEachListener(const ListenerSet& set, Call&& call) {
        std::vector<std::shared_ptr<IQuoteListener>> local;
        auto& listeners = delivering == 0 ? scratch : local;
        listeners.clear();
        for (const auto& wrapper : set) {
            if (auto listener = wrapper.value.lock()) {
                listeners.push_back(std::move(listener));
            }
        }
        ++delivering;
        for (const auto& listener : listeners) {
            call(*listener);
        }
        --delivering;
        listeners.clear();
    }

    const ListenerSet* listenersOf(const SubscriptionKey& key) const {
        auto found = subscribeCounter.find(key);
        return found == subscribeCounter.end() ? nullptr : &found->second;
    }

    std::size_t count(const SubscriptionKey& marketDataKey) const {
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

    // ---- Requests

    // Sends a subscription request for a market-data key through the quote
    // connection of its market-data symbol's route. Answers whether it went
    // out; a route with a server whose connection is not ready yet keeps a
    // subscribe for the next tick.
    bool sendRequest(SubscriptionAction action, const SubscriptionKey& marketDataKey,
                     std::int32_t serverRoute, std::int64_t requestNumber) {
        if (!env->hasQuoteServer(serverRoute)) {
            return false;
        }
        const auto connection = env->quoteConnection(marketDataKey.symbolID.routeID());
        if (!connection) {
            if (action == SubscriptionAction::subscribe) {
                pendingSubscribes.insert(marketDataKey);
            }
            return false;
        }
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

    void rememberRequest(std::int64_t requestNumber, const SymbolID& symbolID) {
        env->setupDataCache()->responceSymbolIDsDictionary.get()->setValue(
            symbolID, static_cast<std::int32_t>(requestNumber));
    }

    // ---- Subscriptions

    void performSubscriptionChange(const SymbolID& symbolID, const std::optional<SymbolID>& dataSource,
                                   bool unsubscribe, KXSubscriptionType type,
                                   const std::shared_ptr<IQuoteListener>& listener, bool purgeFirst) {
        if (purgeFirst) {
            purgeReleasedListeners();
        }
        const SymbolID marketDataSymbol = marketDataSymbolID(symbolID);
        const SubscriptionKey key = keyOf(symbolID, dataSource, type);
        const SubscriptionKey marketDataKey = keyOf(marketDataSymbol, dataSource, type);
        const WeakQuoteListener wrapper{listener};
        if (!unsubscribe) {
            insertListener(subscribeCounter[key], wrapper);
            auto& byKey = infoSubscribeCounter[marketDataKey];
            const std::size_t before = count(marketDataKey);
            insertListener(byKey[key], wrapper);
            const std::size_t after = count(marketDataKey);
            if (after == 1 && before != 1) {
                const std::int64_t requestNumber = IdGenerator::nextID();
                sendRequest(SubscriptionAction::subscribe, marketDataKey, marketDataSymbol.routeID(),
                            requestNumber);
                rememberRequest(requestNumber, dataSource.value_or(symbolID));
            }
            return;
        }
        if (auto found = subscribeCounter.find(key); found != subscribeCounter.end()) {
            removeListener(found->second, wrapper);
        }
        auto outer = infoSubscribeCounter.find(marketDataKey);
        if (outer == infoSubscribeCounter.end()) {
            return;
        }
        const std::size_t before = count(marketDataKey);
        if (auto inner = outer->second.find(key); inner != outer->second.end()) {
            removeListener(inner->second, wrapper);
        }
        const std::size_t after = count(marketDataKey);
        if (after == 0 && before != 0) {
            unsubscribeMarketDataKey(marketDataKey, marketDataSymbol.routeID());
        }
    }

    void unsubscribeMarketDataKey(const SubscriptionKey& marketDataKey, std::int32_t serverRoute) {
        pendingSubscribes.erase(marketDataKey);
        if (env->hasQuoteServer(serverRoute)) {
            sendRequest(SubscriptionAction::unsubscribe, marketDataKey, serverRoute, IdGenerator::nextID());
        }
        infoSubscribeCounter.erase(marketDataKey);
    }

    void purgeReleasedListeners() {
        std::vector<SubscriptionKey> emptied;
        for (auto& [marketDataKey, byKey] : infoSubscribeCounter) {
            for (auto& [key, set] : byKey) {
                if (auto own = subscribeCounter.find(key); own != subscribeCounter.end()) {
                    dropReleased(own->second);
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

    void sendSubscriptions(const std::function<bool(const SymbolInfo&)>& productApplies) {
        purgeReleasedListeners();
        const auto data = env->dataCache();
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
            for (const std::int32_t routeID : tradingRoutes(*data, effective.routeID())) {
                const auto found = symbol(*data, SymbolID(routeID, effective.tradableID(), false, -1));
                if (!found) {
                    continue;
                }
                if (productApplies(*found)) {
                    sendRequest(SubscriptionAction::unsubscribe, marketDataKey, effective.routeID(),
                                requestNumber);
                    sendRequest(SubscriptionAction::subscribe, marketDataKey, effective.routeID(),
                                requestNumber);
                    rememberRequest(requestNumber, effective);
                }
                break;
            }
        }
    }

    // Subscribes whose connection was not ready before.
    void sendPendingSubscribes() {
        if (pendingSubscribes.empty()) {
            return;
        }
        const std::vector<SubscriptionKey> pending(pendingSubscribes.begin(), pendingSubscribes.end());
        for (const auto& marketDataKey : pending) {
            if (count(marketDataKey) == 0) {
                pendingSubscribes.erase(marketDataKey);
                continue;
            }
            if (!env->quoteConnection(marketDataKey.symbolID.routeID())) {
                continue;
            }
            const std::int64_t requestNumber = IdGenerator::nextID();
            if (sendRequest(SubscriptionAction::subscribe, marketDataKey, marketDataKey.symbolID.routeID(),
                            requestNumber)) {
                rememberRequest(requestNumber, marketDataKey.effectiveSymbol());
            }
        }
    }

    // ---- Delivery

    // Marks the quote for the key's next tick and, when `immediately`, hands
    // every listener of the key a snapshot of it through `call`.
    template <typename Call>
    void deliver(bool immediately, const SubscriptionKey& key, const Quote& quote, Call&& call) {
        const ListenerSet* set = listenersOf(key);
        if (!set) {
            return;
        }
        waitingQuotes[key] = &quote;
        if (!immediately) {
            return;
        }
        const QuoteSnapshot copy = std::make_shared<const Quote>(quote);
        forEachListener(*set, [&](IQuoteListener& listener) { call(listener, copy); });
    }

    void deliverQuote(bool immediately, const SymbolID& symbolID, const Quote& quote,
                      KXSubscriptionType type) {
        deliver(
            immediately, keyOf(symbolID, std::nullopt, type), quote,
            [type](IQuoteListener& listener, const QuoteSnapshot& copy) { listener.newQuote(copy, type); });
    }

    void deliverTrade(bool immediately, const SymbolID& symbolID, const Quote& quote,
                      const Level3QuoteMessage& trade) {
        deliver(immediately, keyOf(symbolID, std::nullopt, KXSubscriptionType::quoteLevel3), quote,
                [&trade](IQuoteListener& listener, const QuoteSnapshot& copy) {
                    listener.newTrade(copy, trade);
                });
    }

    void flushWaitingQuotes() {
        sendPendingSubscribes();
        if (waitingQuotes.empty()) {
            return;
        }
        std::unordered_map<SubscriptionKey, const Quote*> waiting;
        waiting.swap(waitingQuotes);
        const auto data = env->dataCache();
        const auto dataSources = data->dataSourceSymbolIDsDictionary.get();
        for (const auto& [key, quote] : waiting) {
            const ListenerSet* set = listenersOf(key);
            if (!set) {
                continue;
            }
            const bool isDataSource = dataSources->containsKey(key.effectiveSymbol());
            const QuoteSnapshot copy = std::make_shared<const Quote>(*quote);
            const KXSubscriptionType type = typeOf(key);
            forEachListener(*set, [&](IQuoteListener& listener) {
                switch (type) {
                case KXSubscriptionType::quoteLevel1:
                case KXSubscriptionType::price:
                case KXSubscriptionType::idbm:
                    listener.quoteUpdated(copy, type);
                    if (isDataSource) {
                        listener.dataSourceQuoteUpdated(copy);
                    }
                    break;
                case KXSubscriptionType::quoteLevel3:
                    listener.tradeUpdated(copy, type);
                    if (isDataSource) {
                        listener.dataSourceTradeUpdated(copy);
                    }
                    break;
                default: break;
                }
            });
        }
    }

    // The route symbol of a message's tradable id on a trading route, and the
    // continuous symbol standing for it when the instrument is a futures.
    struct RouteSymbols {
        std::shared_ptr<const SymbolInfo> routeSymbol;
        std::shared_ptr<const SymbolInfo> continuous;
    };

    static RouteSymbols routeSymbols(const DataCache& cache, std::int32_t routeID, std::int64_t tradableID) {
        RouteSymbols found;
        found.routeSymbol = symbol(cache, SymbolID(routeID, tradableID, false, -1));
        if (found.routeSymbol && found.routeSymbol->isFuturesOrFuturesCfd()) {
            found.continuous = symbol(
                cache, SymbolID(routeID, tradableID, true, found.routeSymbol->instrument()->instrumentID));
        }
        return found;
    }

    // The data-source part of the level 1, trade and day price handlers: the
    // data-source quotes of the symbols fed by the message's symbol are
    // updated and queued for the tick, without immediate delivery.
    template <typename Update>
    void updateDataSourceQuotes(const DataCache& cache, const SymbolID& messageSymbol,
                                KXSubscriptionType type, Update&& update) {
        const auto dataSources = cache.dataSourceSymbolIDsDictionary.get();
        if (!dataSources->containsKey(messageSymbol)) {
            return;
        }
        const auto fed = dataSources->valueForKey(messageSymbol).value_or(std::unordered_set<SymbolID>{});
        for (const auto& symbolID : fed) {
            const auto found = symbol(cache, symbolID);
            if (!found) {
                continue;
            }
            const auto dataSource = found->dataSourceSymbolID();
            if (!dataSource) {
                continue;
            }
            Quote* quote = nullptr;
            {
                MutexLock lock(quotesMutex);
                quote = &liveQuotes(found).quoteDataSource;
                update(*quote, *found);
            }
            const SubscriptionKey key = keyOf(*dataSource, std::nullopt, type);
            if (listenersOf(key)) {
                waitingQuotes[key] = quote;
            }
        }
    }

    // Updates one symbol's quote and delivers it.
    template <typename Update, typename Deliver>
    void updateAndDeliver(const std::shared_ptr<const SymbolInfo>& symbol, Update&& update,
                          Deliver&& deliver) {
        const Quote* quote = nullptr;
        {
            MutexLock lock(quotesMutex);
            Quote& live = liveQuotes(symbol).quote;
            update(live, *symbol);
            quote = &live;
        }
        deliver(symbol->symbolID(), *quote);
    }

    void applyQuoteMessage(const QuoteMessage& message) {
        if (!message.symbolId) {
            return;
        }
        const auto data = cache();
        const SymbolID messageSymbol = *message.symbolId;
        const std::int64_t now = nowMilliseconds();
        auto update = [&](Quote& quote, const SymbolInfo& symbol) {
            QuoteUpdateRules::updateQuote(quote, message, context(*data, symbol, message.symbolId, now));
        };
        auto deliver = [&](const SymbolID& symbolID, const Quote& quote) {
            deliverQuote(true, symbolID, quote, KXSubscriptionType::quoteLevel1);
        };
        updateDataSourceQuotes(*data, messageSymbol, KXSubscriptionType::quoteLevel1, update);
        std::shared_ptr<const SymbolInfo> lastFound;
        for (const std::int32_t routeID : tradingRoutes(*data, messageSymbol.routeID())) {
            const auto found = routeSymbols(*data, routeID, messageSymbol.tradableID());
            if (!found.routeSymbol) {
                continue;
            }
            lastFound = found.routeSymbol;
            updateAndDeliver(found.routeSymbol, update, deliver);
            if (found.continuous && found.continuous->symbolID().tradableID() == messageSymbol.tradableID()) {
                updateAndDeliver(found.continuous, update, deliver);
            }
        }
        if (!lastFound) {
            return;
        }
        const auto level2 =
            infoSubscribeCounter.find(keyOf(messageSymbol, std::nullopt, KXSubscriptionType::quoteLevel2));
        if (level2 == infoSubscribeCounter.end() || level2->second.empty()) {
            return;
        }
        level2FromLevel1(lastFound);
    }

    // Feeds a book built from level 1 quotes with the symbol's quote: the ask
    // entry, then the bid entry.
    void level2FromLevel1(const std::shared_ptr<const SymbolInfo>& symbol) {
        Quote quote;
        {
            MutexLock lock(quotesMutex);
            quote = liveQuotes(symbol).quote;
        }
        const SymbolID marketData = marketDataSymbolID(symbol->symbolID());
        for (const auto side : {Level2QuoteSide::ask, Level2QuoteSide::bid}) {
            if (const auto entry = level2Message(side, quote, marketData)) {
                applyLevel2Message(*entry, true);
            }
        }
    }

    void applyTradeMessage(const Level3QuoteMessage& message) {
        if (!message.symbolId) {
            return;
        }
        const auto data = cache();
        const SymbolID messageSymbol = *message.symbolId;
        auto update = [&](Quote& quote, const SymbolInfo& symbol) {
            QuoteUpdateRules::updateQuote(quote, message, context(*data, symbol, message.symbolId, 0));
        };
        auto deliver = [&](const SymbolID& symbolID, const Quote& quote) {
            deliverTrade(true, symbolID, quote, message);
        };
        updateDataSourceQuotes(*data, messageSymbol, KXSubscriptionType::quoteLevel3, update);
        for (const std::int32_t routeID : tradingRoutes(*data, messageSymbol.routeID())) {
            const auto found = routeSymbols(*data, routeID, messageSymbol.tradableID());
            if (!found.routeSymbol) {
                continue;
            }
            updateAndDeliver(found.routeSymbol, update, deliver);
            if (found.continuous && found.continuous->symbolID().tradableID() == messageSymbol.tradableID()) {
                updateAndDeliver(found.continuous, update, deliver);
            }
        }
    }

    void applyInstrumentPrices(const InstrumentPricesMessage& message) {
        if (!message.symbolId) {
            return;
        }
        const auto data = cache();
        auto update = [&](Quote& quote, const SymbolInfo&) { QuoteUpdateRules::updateQuote(quote, message); };
        auto deliver = [&](const SymbolID& symbolID, const Quote& quote) {
            deliverQuote(true, symbolID, quote, KXSubscriptionType::price);
        };
        for (const std::int32_t routeID : tradingRoutes(*data, message.symbolId->routeID())) {
            const auto found = routeSymbols(*data, routeID, message.symbolId->tradableID());
            if (!found.routeSymbol) {
                continue;
            }
            updateAndDeliver(found.routeSymbol, update, deliver);
            if (found.continuous) {
                updateAndDeliver(found.continuous, update, deliver);
            }
        }
    }

    void applyDayPrices(const InstrumentDayPricesMessage& message) {
        if (!message.symbolId) {
            return;
        }
        const auto data = cache();
        const SymbolID messageSymbol = *message.symbolId;
        auto update = [&](Quote& quote, const SymbolInfo& symbol) {
            QuoteUpdateRules::updateQuote(quote, message, context(*data, symbol, message.symbolId, 0));
        };
        auto deliver = [&](const SymbolID& symbolID, const Quote& quote) {
            deliverQuote(true, symbolID, quote, KXSubscriptionType::idbm);
        };
        updateDataSourceQuotes(*data, messageSymbol, KXSubscriptionType::idbm, update);
        for (const std::int32_t routeID : tradingRoutes(*data, messageSymbol.routeID())) {
            const auto found = routeSymbols(*data, routeID, messageSymbol.tradableID());
            if (!found.routeSymbol) {
                continue;
            }
            updateAndDeliver(found.routeSymbol, update, deliver);
            if (found.continuous && found.continuous->symbolID().tradableID() == messageSymbol.tradableID()) {
                updateAndDeliver(found.continuous, update, deliver);
            }
        }
    }

    // ---- Level 2

    bool sortedFlag(const DataCache& data, const SymbolID& messageSymbol) const {
        const auto found = route(data, messageSymbol.routeID());
        return found && found->_isSortedMd;
    }

    void applyLevel2Message(const Level2QuoteMessage& message, bool fromLevel1) {
        if (!message.symbolId) {
            return;
        }
        const auto data = cache();
        for (const std::int32_t routeID : tradingRoutes(*data, message.symbolId->routeID())) {
            const auto found = routeSymbols(*data, routeID, message.symbolId->tradableID());
            if (!found.routeSymbol) {
                continue;
            }
            applyLevel2Entry(*data, message, found.routeSymbol->symbolID(), fromLevel1);
            if (found.continuous) {
                applyLevel2Entry(*data, message, found.continuous->symbolID(), fromLevel1);
            }
        }
    }

    // One depth message onto one book: a removal (closed, neither price nor
    // size, or no date) answers a closed copy of the removed record, or
    // nullptr when the book did not hold it; anything else answers the record
    // that now stands for the message.
    static QuoteLevel2Ptr applyToBook(QuoteLeve2Group& book, const Level2QuoteMessage& message,
                                      const SymbolID& symbolID, bool fromLevel1) {
        const bool removal = message.isClosed == true || (!message.price && !message.size) || !message.date;
        if (removal) {
            const auto removed = book.removeLevel(message);
            if (!removed) {
                return nullptr;
            }
            auto closed = std::make_shared<QuoteLevel2>(*removed);
            closed->isClosed = true;
            return closed;
        }
        if (fromLevel1 && book.isSorted()) {
            // In a positional book the level 1 price of a side is the side's
            // only record, at the top: a new price updates it in place.
            const auto current = book.snapshot();
            const auto& side = message.side == Level2QuoteSide::ask ? current->asks : current->bids;
            if (!side.empty()) {
                Level2QuoteMessage replacing = message;
                replacing.prevMDOrderID = 0;
                return book.applyLevel(replacing, symbolID);
            }
        }
        return book.applyLevel(message, symbolID);
    }

    void applyLevel2Entry(const DataCache& data, const Level2QuoteMessage& message, const SymbolID& symbolID,
                          bool fromLevel1) {
        const ListenerSet* set = listenersOf(keyOf(symbolID, std::nullopt, KXSubscriptionType::quoteLevel2));
        if (!set) {
            return;
        }
        QuoteLevel2Ptr changed;
        {
            MutexLock lock(quotesMutex);
            auto& book = books[symbolID];
            if (!book) {
                book = std::make_shared<QuoteLeve2Group>(fromLevel1, symbolID,
                                                         sortedFlag(data, *message.symbolId));
            }
            if (book->isFromQuote1() && !fromLevel1) {
                book->setIsFromQuote1(false);
            } else if (!book->isFromQuote1() && fromLevel1) {
                return;
            }
            changed = applyToBook(*book, message, symbolID, fromLevel1);
        }
        if (!changed) {
            return;
        }
        forEachListener(*set, [&](IQuoteListener& listener) { listener.level2Changed(changed); });
    }

    void applyLevel2Package(const Level2QuotePackageMessage& package) {
        if (!package.symbolId) {
            return;
        }
        if (package.type == Level2GroupType::incremental) {
            for (const auto* side : {&package.bids, &package.asks}) {
                for (Level2QuoteMessage entry : *side) {
                    entry.symbolId = package.symbolId;
                    applyLevel2Message(entry, false);
                }
            }
            return;
        }
        const auto data = cache();
        const bool sorted = sortedFlag(*data, *package.symbolId);
        for (const std::int32_t routeID : tradingRoutes(*data, package.symbolId->routeID())) {
            const auto found = routeSymbols(*data, routeID, package.symbolId->tradableID());
            for (const auto& symbol : {found.routeSymbol, found.continuous}) {
                if (!symbol) {
                    continue;
                }
                const ListenerSet* set =
                    listenersOf(keyOf(symbol->symbolID(), std::nullopt, KXSubscriptionType::quoteLevel2));
                if (!set) {
                    continue;
                }
                auto book = std::make_shared<QuoteLeve2Group>(package, symbol->symbolID(), sorted);
                const auto snapshot = book->snapshot();
                {
                    MutexLock lock(quotesMutex);
                    books[symbol->symbolID()] = std::move(book);
                }
                forEachListener(*set, [&](IQuoteListener& listener) { listener.level2Refreshed(snapshot); });
            }
        }
    }

    std::shared_ptr<const QuoteLevel2Book> bookSnapshot(const SymbolID& symbolID) const {
        MutexLock lock(quotesMutex);
        auto found = books.find(symbolID);
        if (found == books.end() || !found->second) {
            return nullptr;
        }
        return found->second->snapshot();
    }

    void subscribeLevel2(const SymbolID& symbolID, const std::shared_ptr<IQuoteListener>& listener,
                         bool purgeFirst) {
        performSubscriptionChange(symbolID, std::nullopt, false, KXSubscriptionType::quoteLevel2, listener,
                                  purgeFirst);
        const auto data = cache();
        auto book = bookSnapshot(symbolID);
        if (book && !book->isFromQuote1) {
            listener->level2Refreshed(book);
        } else if (const auto found = symbol(*data, symbolID)) {
            level2FromLevel1(found);
            if (auto refreshed = bookSnapshot(symbolID)) {
                listener->level2Refreshed(refreshed);
            }
        }
    }

    static std::optional<Level2QuoteMessage> level2Message(Level2QuoteSide side, const Quote& quote,
                                                           const SymbolID& marketDataSymbol) {
        if (!quote.symbol()) {
            return std::nullopt;
        }
        Level2QuoteMessage entry;
        entry.symbolId = marketDataSymbol;
        entry.date = millisecondsSince1970(quote.date);
        entry.quoteId = QuoteBox::kLevel1QuoteId;
        entry.side = side;
        entry.mdOrderId = 0;
        const auto fill = [&entry](double price, double size) {
            if (!std::isnan(price)) {
                entry.price = price;
            } else {
                entry.isClosed = true;
            }
            if (!std::isnan(size)) {
                entry.size = size;
            }
        };
        if (side == Level2QuoteSide::bid) {
            fill(quote.realBid(), quote.bidSize);
        } else if (side == Level2QuoteSide::ask) {
            fill(quote.realAsk(), quote.askSize);
        }
        return entry;
    }
};

QuoteBox::QuoteBox(std::shared_ptr<QuoteBoxEnvironment> environment)
    : state_(std::make_shared<State>(std::move(environment))) {
    auto& queue = GlobalQueues::shared().tradeQueue();
    state_->throttleTimer = TimerSource::create(queue.shared_from_this());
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
    auto& queue = GlobalQueues::shared().tradeQueue();
    if (!queue.isCurrent()) {
        // A work item or tick that is running now finishes before the store goes.
        queue.sync([] {});
    }
}

void QuoteBox::changeSubscription(const SymbolID& symbolID, const std::optional<SymbolID>& dataSourceSymbolID,
                                  bool unsubscribe, KXSubscriptionType type,
                                  const std::shared_ptr<IQuoteListener>& listener, bool purgeFirst) {
    state_->onQueue([=](State& state) {
        state.performSubscriptionChange(symbolID, dataSourceSymbolID, unsubscribe, type, listener,
                                        purgeFirst);
    });
}

void QuoteBox::subscribeQuotes(const SymbolID& symbolID, const std::optional<SymbolID>& dataSourceSymbolID,
                               const std::shared_ptr<IQuoteListener>& listener) {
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
    changeSubscription(symbolID, dataSourceSymbolID, true, KXSubscriptionType::quoteLevel3, listener, true);
}

void QuoteBox::subscribeLevel2(const SymbolID& symbolID, const std::shared_ptr<IQuoteListener>& listener,
                               bool purgeFirst) {
    state_->onQueue([symbolID, listener, purgeFirst](State& state) {
        state.subscribeLevel2(symbolID, listener, purgeFirst);
        state.onQueue([=](State& later) {
            later.performSubscriptionChange(symbolID, std::nullopt, false, KXSubscriptionType::idbm, listener,
                                            true);
        });
    });
}

void QuoteBox::unsubscribeLevel2(const SymbolID& symbolID, const std::shared_ptr<IQuoteListener>& listener) {
    changeSubscription(symbolID, std::nullopt, true, KXSubscriptionType::quoteLevel2, listener, true);
    changeSubscription(symbolID, std::nullopt, true, KXSubscriptionType::idbm, listener, true);
}

void QuoteBox::schedulePurge() {
    std::weak_ptr<State> weak = state_;
    GlobalQueues::shared().tradeQueue().after(std::chrono::milliseconds(1000), [weak] {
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
    state_->performSubscriptionChange(symbolID, dataSourceSymbolID, unsubscribe, type, listener, purgeFirst);
}

void QuoteBox::purgeReleasedListeners() { state_->purgeReleasedListeners(); }

void QuoteBox::flushWaitingQuotes() { state_->flushWaitingQuotes(); }

void QuoteBox::applySubscribeResponse(const std::shared_ptr<SubscribeResponseMessage>& message) {
    const auto setup = state_->env->setupDataCache();
    const auto requests = setup->responceSymbolIDsDictionary.get();
    const auto requestNumber = static_cast<std::int32_t>(message->requestId);
    const auto symbolID = requests->valueForKey(requestNumber);
    if (!symbolID) {
        return;
    }
    message->symbolID = *symbolID;
    const auto answer = std::make_shared<const SubscribeResponse>(*message);
    const SymbolID marketData = marketDataSymbolID(*symbolID);
    const KXSubscriptionType type = answer->subscriptionType();
    const auto data = state_->env->dataCache();
    for (const std::int32_t routeID : State::tradingRoutes(*data, marketData.routeID())) {
        const SymbolID routeSymbol(routeID, marketData.tradableID(), false, -1);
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
    requests->removeValue(requestNumber);
    state_->env->postSubscribeResponse(message);
}

void QuoteBox::applyQuoteMessage(const QuoteMessage& message) { state_->applyQuoteMessage(message); }

void QuoteBox::applyTradeMessage(const Level3QuoteMessage& message) { state_->applyTradeMessage(message); }

void QuoteBox::applyInstrumentPrices(const InstrumentPricesMessage& message) {
    state_->applyInstrumentPrices(message);
}

void QuoteBox::applyDayPrices(const InstrumentDayPricesMessage& message) { state_->applyDayPrices(message); }

void QuoteBox::applyLevel2Message(const Level2QuoteMessage& message, bool fromLevel1) {
    state_->applyLevel2Message(message, fromLevel1);
}

void QuoteBox::applyLevel2Package(const Level2QuotePackageMessage& message) {
    state_->applyLevel2Package(message);
}

void QuoteBox::applyCrossRates(const CrossRatesMessage& message) {
    const auto setup = state_->env->setupDataCache();
    for (const auto& group : message.crossRatesArray) {
        const auto first = setup->assetTypeDictionary.valueForKey(group.assetID1);
        const auto second = setup->assetTypeDictionary.valueForKey(group.assetID2);
        if (!first || !second) {
            continue;
        }
        setCrossRate(first->name, second->name, group.price);
    }
}

SymbolID QuoteBox::marketDataSymbolID(const SymbolID& symbolID) const {
    return state_->marketDataSymbolID(symbolID);
}

std::optional<Level2QuoteMessage> QuoteBox::level2Message(Level2QuoteSide side, const Quote& quote,
                                                          const SymbolID& marketDataSymbol) {
    return State::level2Message(side, quote, marketDataSymbol);
}

std::optional<Quote> QuoteBox::quote(const SymbolID& symbolID) const {
    MutexLock lock(state_->quotesMutex);
    auto found = state_->live.find(symbolID);
    if (found == state_->live.end()) {
        return std::nullopt;
    }
    return found->second.quote;
}

std::shared_ptr<const QuoteLevel2Book> QuoteBox::level2Book(const SymbolID& symbolID) const {
    return state_->bookSnapshot(symbolID);
}

std::size_t QuoteBox::marketDataCount(const SubscriptionKey& marketDataKey) const {
    return state_->count(marketDataKey);
}

bool QuoteBox::hasMarketDataKey(const SubscriptionKey& marketDataKey) const {
    return state_->infoSubscribeCounter.count(marketDataKey) > 0;
}

std::size_t QuoteBox::listenerCount(const SubscriptionKey& key) const {
    const auto* set = state_->listenersOf(key);
    return set ? set->size() : 0;
}

double QuoteBox::crossRate(const std::optional<std::string>& from,
                           const std::optional<std::string>& to) const {
    if (!from || !to) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (*from == *to) {
        return 1.0;
    }
    return state_->storedCrossRate(*from, *to);
}

void QuoteBox::setCrossRate(const std::string& from, const std::string& to, double rate) {
    state_->storeCrossRate(from, to, rate);
}

void QuoteBox::removeAllCrossRates() { state_->removeCrossRates(); }

} // namespace quantelo
