#pragma once

// The inside of the quote store (QuoteBox), shared by its sources: the store's
// state and the helpers its parts use. Subscriptions, delivery and its
// throttle, level 2 books and cross rates each live in a source of their own
// (QuoteBoxSubscriptions.cpp, QuoteBoxDelivery.cpp, QuoteBoxLevel2.cpp,
// QuoteBoxCrossRates.cpp); QuoteBox.cpp holds the store's life and the look-ups
// they share. Included by those sources only.

#include "cache/DataCache.h"
#include "cache/IQuoteListener.h"
#include "cache/QuoteBox.h"
#include "cache/QuoteUpdateRules.h"
#include "cache/SubscriptionKey.h"
#include "foundation/concurrency/Mutex.h"
#include "foundation/concurrency/RWLock.h"
#include "instruments/LiveQuote.h"
#include "instruments/QuoteLeve2Group.h"
#include "instruments/SymbolInfo.h"
#include "platform/QueueChecker.h"
#include "platform/SerialQueue.h"
#include "platform/TimerSource.h"
#include "protocol/MarketDataEnums.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace quantelo {

namespace quotebox {

using ListenerSet = std::vector<WeakQuoteListener>;

inline std::int32_t raw(KXSubscriptionType type) { return static_cast<std::int32_t>(type); }

inline KXSubscriptionType typeOf(const SubscriptionKey& key) {
    return static_cast<KXSubscriptionType>(key.subscriptionType);
}

inline SubscriptionKey keyOf(const SymbolID& symbolID, const std::optional<SymbolID>& dataSource,
                             KXSubscriptionType type) {
    return SubscriptionKey{symbolID, dataSource, raw(type)};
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

// A table by symbol id with open addressing (linear probing over a power of
// two of slots): one probe into one array for the look-up of every quote.
template <typename Value>
class SymbolTable {
public:
    Value* find(const SymbolID& key) {
        if (slots_.empty()) {
            return nullptr;
        }
        for (std::size_t at = index(key);; at = (at + 1) & mask()) {
            Slot& slot = slots_[at];
            if (!slot.used) {
                return nullptr;
            }
            if (slot.key == key) {
                return &slot.value;
            }
        }
    }
    // The key's value, inserted empty when it has none.
    Value& operator[](const SymbolID& key) {
        if (Value* found = find(key)) {
            return *found;
        }
        if ((size_ + 1) * 2 > slots_.size()) {
            grow();
        }
        return insert(key);
    }
    void clear() {
        slots_.clear();
        size_ = 0;
    }

private:
    struct Slot {
        SymbolID key;
        Value value{};
        bool used = false;
    };

    std::size_t mask() const { return slots_.size() - 1; }
    std::size_t index(const SymbolID& key) const {
        // Fibonacci hashing spreads the nearby tradable ids of one feed.
        return static_cast<std::size_t>((std::hash<SymbolID>{}(key)*0x9E3779B97F4A7C15ull) >> 20) & mask();
    }
    Value& insert(const SymbolID& key) {
        std::size_t at = index(key);
        while (slots_[at].used) {
            at = (at + 1) & mask();
        }
        Slot& slot = slots_[at];
        slot.key = key;
        slot.used = true;
        ++size_;
        return slot.value;
    }
    void grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.resize(old.empty() ? 64 : old.size() * 2);
        size_ = 0;
        for (Slot& slot : old) {
            if (slot.used) {
                insert(slot.key) = std::move(slot.value);
            }
        }
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

} // namespace quotebox

// Everything of the store. Queued work and the timer hold it weakly; all of it
// but the guarded members is used on "trade_queue" only.
struct QuoteBox::State : std::enable_shared_from_this<State> {
    using ListenerSet = quotebox::ListenerSet;
    using RouteList = quotebox::RouteList;

    // A live quote waiting for the next tick: the symbol's slot and which of
    // its two quotes; the tick hands out the latest snapshot of it.
    struct Waiting {
        std::shared_ptr<LiveQuote> slot;
        bool dataSource = false;
        QuoteSnapshot latest() const { return dataSource ? slot->dataSource() : slot->quote(); }
    };

    // What a level 1 quote of one market-data symbol writes, resolved once
    // from the cache and the listener registers and kept while neither
    // changes (see ResolvedStamp), so that a quote costs one look-up.
    struct ResolvedTarget {
        std::shared_ptr<const SymbolInfo> symbol;
        // The symbol's live-quote slot, which the record holds for its life.
        LiveQuote* slot = nullptr;
        // The key the symbol's listeners are under and their set; nullptr
        // when it has none. Sets under subscribeCounter are never erased.
        SubscriptionKey key;
        const ListenerSet* listeners = nullptr;
        // The set's listeners that were live when resolved, as roster slots
        // in the set's order.
        std::vector<std::uint32_t> listenerSlots;
        // The snapshot this target published last and the slot's write count
        // it left: the base of the next one while nothing else wrote the slot.
        QuoteSnapshot published;
        std::uint64_t publishedWrites = 0;
        // The rules' context but for its time.
        QuoteUpdateRules::Context context;
        // The tick epoch in which the key was last queued for the tick.
        std::uint64_t queuedEpoch = 0;
    };
    struct ResolvedFed {
        std::shared_ptr<const SymbolInfo> symbol;
        QuoteUpdateRules::Context context;
        SubscriptionKey key;
        bool hasListeners = false;
    };
    struct Resolved {
        // The symbols whose data-source quote the symbol feeds.
        std::vector<ResolvedFed> fed;
        // Route symbols and continuous symbols, in delivery order.
        std::vector<ResolvedTarget> targets;
        // The last route symbol found, for the level 2 book built from level 1.
        std::shared_ptr<const SymbolInfo> lastFound;
        bool level2 = false;
    };
    // What the resolved table was built from: the cache, the versions of the
    // dictionaries it read and of the listener registers. Versions are read
    // before the dictionaries, so a change made while resolving shows as a
    // newer version next time.
    struct ResolvedStamp {
        const DataCache* cache = nullptr;
        std::uint64_t symbolsValue = 0;
        std::uint64_t symbols = 0;
        std::uint64_t routes = 0;
        std::uint64_t routesByInfoRoute = 0;
        std::uint64_t dataSourcesValue = 0;
        std::uint64_t dataSources = 0;
        std::uint64_t subscriptions = 0;
        bool operator==(const ResolvedStamp&) const = default;
    };

    State(std::shared_ptr<QuoteBoxEnvironment> environment, std::shared_ptr<SerialQueue> queue)
        : env(std::move(environment)), tradeQueue(std::move(queue)), queueChecker(*tradeQueue) {}

    const std::shared_ptr<QuoteBoxEnvironment> env;
    // The session's "trade_queue": the store's work runs there only.
    const std::shared_ptr<SerialQueue> tradeQueue;
    const QueueChecker queueChecker;
    std::shared_ptr<TimerSource> throttleTimer;
    std::atomic<bool> alive{true};

    // ---- "trade_queue" only
    std::unordered_map<SubscriptionKey, ListenerSet> subscribeCounter;
    std::unordered_map<SubscriptionKey, std::unordered_map<SubscriptionKey, ListenerSet>>
        infoSubscribeCounter;
    // Market-data keys whose subscribe found the route's quote connection
    // still in its transfer; sent at the first tick that finds it ready.
    std::unordered_set<SubscriptionKey> pendingSubscribes;
    // Subscription changes since the last purge of every key.
    std::size_t changesSincePurge = 0;
    // The live quotes waiting for the next tick.
    std::unordered_map<SubscriptionKey, Waiting> waitingQuotes;
    // The cache the books were built from.
    const DataCache* liveCache = nullptr;
    // Level 1 quotes' targets by market-data symbol; rebuilt entry by entry
    // after the stamp changes.
    quotebox::SymbolTable<std::shared_ptr<Resolved>> resolved;
    // Level 1 messages being applied (more than one when a listener's call
    // leads to another), and the tables and entries dropped meanwhile, which
    // they may still read.
    int applyingQuotes = 0;
    std::vector<quotebox::SymbolTable<std::shared_ptr<Resolved>>> retiredTables;
    std::vector<std::shared_ptr<Resolved>> unfiledEntries;
    ResolvedStamp resolvedStamp;
    // The symbols and data-source dictionaries the stamp's versions belong to.
    std::shared_ptr<DataCache::SymbolDictionary> resolvedSymbols;
    DataCache::SharedDictionary<SymbolID, std::unordered_set<SymbolID>> resolvedDataSources;
    // Bumped by every change of the listener registers.
    std::uint64_t subscriptionsVersion = 0;
    // Bumped when the waiting quotes are handed out or cleared, or written
    // other than through a resolved target.
    std::uint64_t tickEpoch = 1;
    std::vector<std::shared_ptr<IQuoteListener>> scratch;
    int delivering = 0;
    // Every listener of the resolved targets, each in one slot however many
    // keys it listens to, so that a round locks it once. Slots stay while any
    // resolved target may point at them: the roster starts again, with the
    // table, only at the end of a round and once it has grown to
    // rosterRenewal slots.
    struct RosterEntry {
        std::weak_ptr<IQuoteListener> listener;
        // The listener as locked in round `round` (nullptr when it was gone),
        // held until that round ends.
        std::shared_ptr<IQuoteListener> held;
        std::uint64_t round = 0;
    };
    std::vector<RosterEntry> roster;
    std::map<std::weak_ptr<IQuoteListener>, std::uint32_t, std::owner_less<>> rosterSlots;
    std::size_t rosterRenewal = 64;

    // A delivery round: the level 1 messages of one "trade_queue" item (or
    // one message outside an item) share one reading of the clock, refreshed
    // every kRoundMessages messages, and lock each listener of the resolved
    // targets once. What a round locked is held until it ends, as a delivery
    // holds the listeners it calls; one whose owner let go meanwhile is not
    // called again.
    static constexpr std::uint32_t kRoundMessages = 64;
    std::uint64_t round = 0;
    bool roundOpen = false;
    std::uint32_t roundMessages = 0;
    std::int64_t roundNow = 0;
    // The slots the round locked, and a list to release them from.
    std::vector<std::uint32_t> roundLocked;
    std::vector<std::shared_ptr<IQuoteListener>> roundReleased;

    // ---- Written on "trade_queue" under the mutex, read anywhere under it
    mutable Mutex booksMutex;
    std::unordered_map<SymbolID, std::shared_ptr<QuoteLeve2Group>> books GUARDED_BY(booksMutex);

    // The listeners of each subscription key as last changed on
    // "trade_queue", for readers on other threads (the tables' info icons).
    mutable RWLock countsLock;
    std::unordered_map<SubscriptionKey, std::size_t> subscriberCounts GUARDED_BY(countsLock);

    mutable RWLock ratesLock;
    std::unordered_map<std::string, double> crossRates GUARDED_BY(ratesLock);

    // The stored rate "from/to", else the reciprocal of "to/from", else NaN.
    double storedCrossRate(const std::string& from, const std::string& to) const;
    void storeCrossRate(const std::string& from, const std::string& to, double rate);
    void removeCrossRates();

    // Runs the task on "trade_queue" while the store lives.
    void onQueue(std::function<void(State&)> task);

    // ---- Caches and symbols

    // The cache the application reads; a new one starts the books afresh (its
    // symbols bring their own live quotes).
    std::shared_ptr<DataCache> cache();

    static std::shared_ptr<const SymbolInfo> symbol(const DataCache& cache, const SymbolID& symbolID);

    static RouteList tradingRoutes(const DataCache& cache, std::int32_t quoteRouteID);

    static std::shared_ptr<const Route> route(const DataCache& cache, std::int32_t routeID);

    SymbolID marketDataSymbolID(const SymbolID& symbolID) const;

    // The next snapshot of one of a symbol's live quotes: `update` applied to
    // a copy of the latest, pointed at the record the cache holds now, and
    // published in the symbol's slot. Answers the published snapshot.
    template <typename Update>
    static QuoteSnapshot writeLive(const std::shared_ptr<const SymbolInfo>& symbol, bool dataSource,
                                   Update&& update);

    QuoteUpdateRules::Context context(const DataCache& cache, const SymbolInfo& symbol,
                                      const std::optional<SymbolID>& messageSymbol, std::int64_t now) const;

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

    const ListenerSet* listenersOf(const SubscriptionKey& key) const;
    // Copies the listener count of a key under subscribeCounter for readers
    // on other threads; on "trade_queue".
    void publishSubscriberCount(const SubscriptionKey& key);

    std::size_t count(const SubscriptionKey& marketDataKey) const;

    // ---- Requests

    // Sends a subscription request for a market-data key through the quote
    // connection of its market-data symbol's route. Answers whether it went
    // out; a route with a server whose connection is not ready yet keeps a
    // subscribe for the next tick.
    bool sendRequest(SubscriptionAction action, const SubscriptionKey& marketDataKey,
                     std::int32_t serverRoute, std::int64_t requestNumber);

    void rememberRequest(std::int64_t requestNumber, const SymbolID& symbolID);

    // ---- Subscriptions

    void performSubscriptionChange(const SymbolID& symbolID, const std::optional<SymbolID>& dataSource,
                                   bool unsubscribe, KXSubscriptionType type,
                                   const std::shared_ptr<IQuoteListener>& listener, bool purgeFirst);

    void unsubscribeMarketDataKey(const SubscriptionKey& marketDataKey, std::int32_t serverRoute);

    void purgeReleasedListeners();
    // The same for one market-data key's listeners.
    void purgeReleasedListeners(const SubscriptionKey& marketDataKey);

    void sendSubscriptions(const std::function<bool(const SymbolInfo&)>& productApplies);

    // Subscribes whose connection was not ready before.
    void sendPendingSubscribes();

    // ---- Delivery

    // Opens a round unless one is open, or counts one more message of it.
    // Answers whether the caller opened a round that it must end itself
    // (outside an item of a serial queue).
    bool enterRound();
    void endRound();
    // Hands a resolved target's new snapshot to its listeners at once and
    // queues it for the tick; `current`: the registers are as resolved.
    void deliverLevel1(ResolvedTarget& target, const QuoteSnapshot& quote, bool current);
    // The listener's roster slot, added when it has none.
    std::uint32_t rosterSlot(const std::weak_ptr<IQuoteListener>& listener);
    // Locks the slot's listener for the current round.
    void lockForRound(std::uint32_t slot);
    // The next snapshot of a resolved target's quote (writeLive without the
    // slot's load while the target's last snapshot is the slot's) and the
    // slot's write count after it.
    template <typename Update>
    std::pair<QuoteSnapshot, std::uint64_t> writeTarget(const ResolvedTarget& target, Update&& update);
    // Drops the resolved table; the next messages resolve again.
    void clearResolved();

    // Marks the quote for the key's next tick and, when `immediately`, hands
    // every listener of the key a snapshot of it through `call`.
    template <typename Call>
    void deliver(bool immediately, const SubscriptionKey& key, const SymbolInfo& symbol,
                 const QuoteSnapshot& quote, Call&& call);

    void queueForTick(const SubscriptionKey& key, const SymbolInfo& symbol, bool dataSource);

    void deliverQuote(bool immediately, const SymbolInfo& symbol, const QuoteSnapshot& quote,
                      KXSubscriptionType type);

    void deliverTrade(bool immediately, const SymbolInfo& symbol, const QuoteSnapshot& quote,
                      const Level3QuoteMessage& trade);

    void flushWaitingQuotes();

    // The route symbol of a message's tradable id on a trading route, and the
    // continuous symbol standing for it when the instrument is a futures.
    struct RouteSymbols {
        std::shared_ptr<const SymbolInfo> routeSymbol;
        std::shared_ptr<const SymbolInfo> continuous;
    };

    static RouteSymbols routeSymbols(const DataCache& cache, std::int32_t routeID, std::int64_t tradableID);

    // The data-source part of the level 1, trade and day price handlers: the
    // data-source quotes of the symbols fed by the message's symbol are
    // updated and queued for the tick, without immediate delivery.
    template <typename Update>
    void updateDataSourceQuotes(const DataCache& cache, const SymbolID& messageSymbol,
                                KXSubscriptionType type, Update&& update);

    // Updates one symbol's quote and delivers it.
    template <typename Update, typename Deliver>
    void updateAndDeliver(const std::shared_ptr<const SymbolInfo>& symbol, Update&& update,
                          Deliver&& deliver);

    void applyQuoteMessage(const QuoteMessage& message);

    // The resolved targets of a level 1 quote of the market-data symbol,
    // resolving them when the table is not current.
    // The entry stays while the message that asked for it is applied, even
    // if a listener's change drops the table meanwhile.
    Resolved* resolvedFor(const DataCache& cache, const SymbolID& messageSymbol);
    std::shared_ptr<Resolved> resolve(const DataCache& cache, const SymbolID& messageSymbol);
    ResolvedStamp stampOf(const DataCache& cache) const;

    // Feeds a book built from level 1 quotes with the symbol's quote: the ask
    // entry, then the bid entry.
    void level2FromLevel1(const std::shared_ptr<const SymbolInfo>& symbol);

    void applyTradeMessage(const Level3QuoteMessage& message);

    void applyInstrumentPrices(const InstrumentPricesMessage& message);

    void applyDayPrices(const InstrumentDayPricesMessage& message);

    // ---- Level 2

    bool sortedFlag(const DataCache& data, const SymbolID& messageSymbol) const;

    void applyLevel2Message(const Level2QuoteMessage& message, bool fromLevel1);

    // One depth message onto one book: a removal (closed, neither price nor
    // size, or no date) answers a closed copy of the removed record, or
    // nullptr when the book did not hold it; anything else answers the record
    // that now stands for the message.
    static QuoteLevel2Ptr applyToBook(QuoteLeve2Group& book, const Level2QuoteMessage& message,
                                      const SymbolID& symbolID, bool fromLevel1);

    void applyLevel2Entry(const DataCache& data, const Level2QuoteMessage& message, const SymbolID& symbolID,
                          bool fromLevel1);

    void applyLevel2Package(const Level2QuotePackageMessage& package);

    std::shared_ptr<const QuoteLevel2Book> bookSnapshot(const SymbolID& symbolID) const;

    void subscribeLevel2(const SymbolID& symbolID, const std::shared_ptr<IQuoteListener>& listener,
                         bool purgeFirst);

    // One level 2 entry from a level 1 quote of the symbol. Its date is the
    // quote's date; while that is still the symbol's build time (no level 1
    // message carried a date), the time the last message arrived
    // (`lastUpdate`) when one did.
    static Level2QuoteMessage level1Entry(Level2QuoteSide side, const Quote& quote, const SymbolInfo& symbol,
                                          const SymbolID& marketDataSymbol);
};

} // namespace quantelo
