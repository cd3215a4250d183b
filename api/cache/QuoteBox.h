#pragma once

#include "cache/IQuoteListener.h"
#include "cache/SubscriptionKey.h"
#include "instruments/Quote.h"
#include "protocol/MarketDataEnums.h"
#include "protocol/RouteEnums.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quantelo {

class Api;
class CrossRatesMessage;
class DataCache;
class InstrumentDayPricesMessage;
class InstrumentDirectory;
class InstrumentPricesMessage;
class Level2QuoteMessage;
class Level2QuotePackageMessage;
class Level3QuoteMessage;
class QuoteMessage;
class SerialQueue;
class SubscribeResponseMessage;
class SymbolInfo;

// What the quote store needs of the session: its two data caches, its quote
// servers and their connections. Every call may come from "trade_queue".
class NotificationCenter;

class QuoteBoxEnvironment {
public:
    virtual ~QuoteBoxEnvironment() = default;
    // The cache the application reads: symbols, routes, data sources.
    virtual std::shared_ptr<DataCache> dataCache() const = 0;
    // The cache the current logon fills (the same object once its transfer ended).
    virtual std::shared_ptr<DataCache> setupDataCache() const = 0;
    // Whether the session knows a quote server for the route.
    virtual bool hasQuoteServer(std::int32_t routeID) const = 0;
    // The route's quote connection once its initial transfer has finished;
    // nullptr otherwise.
    virtual std::shared_ptr<Api> quoteConnection(std::int32_t routeID) const = 0;
    // The centre the store's notifications go to (the session's); none: it
    // posts nothing.
    virtual std::shared_ptr<NotificationCenter> notifications() const { return nullptr; }
    // The directory the depth books name their records' sources from (the
    // session's); none: the empty one.
    virtual std::shared_ptr<const InstrumentDirectory> directory() const { return nullptr; }
    // Posts the answer on the main thread, on notifications().
    virtual void postSubscribeResponse(const std::shared_ptr<const SubscribeResponseMessage>& message) const;
};

// The library's quote store. Panels register IQuoteListener objects for a
// symbol and a kind of market data; the store counts the listeners of each
// subscription, asks the quote server to start sending when the first one
// arrives and to stop when the last one goes (one server subscription per
// market-data key, however many listeners and symbols stand behind it), merges
// the quote connections' messages into the symbols' live quotes (each
// symbol's LiveQuote slot, which SymbolInfo::quote() reads) and delivers them:
// the new immutable snapshot at once for every message, and the latest one
// again at most once per 300 ms tick per subscription. It also keeps the level 2
// books of watched symbols and the cross rates between currencies.
//
// Threads: subscription calls, schedulePurge() and sendSubscriptionsAsync()
// may come from any thread; they queue their work on "trade_queue" and return.
// The apply…() handlers, the timer and every listener call run on
// "trade_queue"; the work entries check it. quote(), level2Book(),
// quoteDelay(), subscriberCount() and crossRate() may be called from any thread and answer
// copies.
//
// The listener registers belong to the store, which lives as long as the
// session: a renewed login keeps them, and keys added while its transfer runs
// are sent when it ends. Live quotes belong to the symbols of a data cache,
// books to the data cache they were built from; both start again with a new
// one.
class QuoteBox {
public:
    // The delivery period in milliseconds.
    static constexpr int throttleTime = 300;
    // The quote id of level 2 entries built from level 1 quotes; server quote
    // ids never start with a control character.
    static constexpr const char* kLevel1QuoteId = "\x01level1";

    // The store of a session whose "trade_queue" is the one handed.
    QuoteBox(std::shared_ptr<QuoteBoxEnvironment> environment, std::shared_ptr<SerialQueue> tradeQueue);
    ~QuoteBox();
    QuoteBox(const QuoteBox&) = delete;
    // Ends the timer and all queued work for good; a running item finishes
    // first. The destructor does the same.
    void stop();
    QuoteBox& operator=(const QuoteBox&) = delete;

    // ---- Subscriptions (any thread; the work runs on "trade_queue", in order)
    void changeSubscription(const SymbolID& symbolID, const std::optional<SymbolID>& dataSourceSymbolID,
                            bool unsubscribe, KXSubscriptionType type,
                            const std::shared_ptr<IQuoteListener>& listener, bool purgeFirst);
    // Level 1 and day prices.
    void subscribeQuotes(const SymbolID& symbolID, const std::optional<SymbolID>& dataSourceSymbolID,
                         const std::shared_ptr<IQuoteListener>& listener);
    void unsubscribeQuotes(const SymbolID& symbolID, const std::optional<SymbolID>& dataSourceSymbolID,
                           const std::shared_ptr<IQuoteListener>& listener);
    void subscribeTrades(const SymbolID& symbolID, const std::optional<SymbolID>& dataSourceSymbolID,
                         const std::shared_ptr<IQuoteListener>& listener);
    void unsubscribeTrades(const SymbolID& symbolID, const std::optional<SymbolID>& dataSourceSymbolID,
                           const std::shared_ptr<IQuoteListener>& listener);
    // Level 2 (and day prices); the listener first receives the current book.
    void subscribeLevel2(const SymbolID& symbolID, const std::shared_ptr<IQuoteListener>& listener,
                         bool purgeFirst = true);
    void unsubscribeLevel2(const SymbolID& symbolID, const std::shared_ptr<IQuoteListener>& listener);
    // Drops released listeners about one second from now.
    void schedulePurge();
    // Sends every subscription that still has listeners again: after an
    // initial transfer (no filter), or, with a filter, unsubscribes and
    // subscribes again the keys whose first route symbol it accepts (a
    // product whose state changed).
    void sendSubscriptionsAsync(std::function<bool(const SymbolInfo&)> productApplies = {});
    // The delay of the first answer with a positive delay among the types; 0 for none.
    std::int64_t quoteDelay(const SymbolID& symbolID, const std::vector<KXSubscriptionType>& types) const;
    // The listeners of the first of the kinds, in the order given, that has
    // any for the symbol; 0 when none has (an unknown symbol, no kinds).
    std::size_t subscriberCount(const SymbolID& symbolID, const std::vector<KXSubscriptionType>& kinds) const;

    // ---- Work on "trade_queue"
    void performSubscriptionChange(const SymbolID& symbolID,
                                   const std::optional<SymbolID>& dataSourceSymbolID, bool unsubscribe,
                                   KXSubscriptionType type, const std::shared_ptr<IQuoteListener>& listener,
                                   bool purgeFirst);
    void purgeReleasedListeners();
    void flushWaitingQuotes();
    void applySubscribeResponse(const std::shared_ptr<SubscribeResponseMessage>& message);
    void applyQuoteMessage(const QuoteMessage& message);
    void applyTradeMessage(const Level3QuoteMessage& message);
    void applyInstrumentPrices(const InstrumentPricesMessage& message);
    void applyDayPrices(const InstrumentDayPricesMessage& message);
    void applyLevel2Message(const Level2QuoteMessage& message, bool fromLevel1);
    void applyLevel2Package(const Level2QuotePackageMessage& message);
    void applyCrossRates(const CrossRatesMessage& message);

    // The symbol id under which the symbol's market data is requested: same
    // tradable id, instrument id -1, the route serving its market data, not
    // continuous.
    SymbolID marketDataSymbolID(const SymbolID& symbolID) const;
    // One level 2 entry built from a level 1 quote; none for a quote without
    // its symbol.
    static std::optional<Level2QuoteMessage> level2Message(Level2QuoteSide side, const Quote& quote,
                                                           const SymbolID& marketDataSymbol);

    // ---- Reads (any thread)
    // A copy of the symbol's live quote in the data cache; none before any
    // market data came.
    std::optional<Quote> quote(const SymbolID& symbolID) const;
    // The symbol's depth book as last published; nullptr while it has none.
    std::shared_ptr<const QuoteLevel2Book> level2Book(const SymbolID& symbolID) const;
    // The listener wrappers (released ones included) under a market-data key
    // and under a key; for inspection on "trade_queue".
    std::size_t marketDataCount(const SubscriptionKey& marketDataKey) const;
    bool hasMarketDataKey(const SubscriptionKey& marketDataKey) const;
    std::size_t listenerCount(const SubscriptionKey& key) const;
    // The symbols of every subscription that still has a listener, each once;
    // on "trade_queue".
    std::vector<SymbolID> subscribedSymbols() const;

    // ---- Cross rates (any thread)
    // The price of one unit of `from` in `to`: NaN when either name is absent,
    // 1.0 for equal names, else the stored rate "from/to", else the reciprocal
    // of the stored rate "to/from", else NaN.
    double crossRate(const std::optional<std::string>& from, const std::optional<std::string>& to) const;
    // Stores the rate under "from/to", replacing an earlier one.
    void setCrossRate(const std::string& from, const std::string& to, double rate);
    void removeAllCrossRates();

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace quantelo
