#pragma once

#include "cache/AlgorithmDelegate.h"
#include "foundation/concurrency/ConcurrentDictionary.h"
#include "instruments/AlgorithmAvailable.h"
#include "instruments/AlgorithmInfo.h"
#include "instruments/AlgorithmSubTypeID.h"
#include "instruments/AlgorithmTimeRange.h"
#include "instruments/CountryExchange.h"
#include "instruments/HeatmapInfo.h"
#include "messages/ScannerMessages.h"
#include "platform/QueueChecker.h"
#include "protocol/RouteEnums.h"
#include "protocol/ScannerEnums.h"
#include "protocol/SymbolID.h"
#include "session/stores/SessionStores.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quantelo {

class StoreContext;
struct ProductDefinitionGroup;

// The scanner store: the client side of the platform's market scanners
// (algorithms). It keeps the panels subscribed to each algorithm, weakly, so a
// closed panel drops out by itself; asks the server once per algorithm when
// its first subscriber comes and tells it to stop when the last one goes;
// hands a new subscriber the results already held; answers which algorithms
// are available; and takes the availability and result messages, keeping the
// latest results per algorithm, sub-type and time range, filtered by the
// user's market-data rights, and the heatmaps.
//
// What it keeps lives in the session's caches (read through the context at
// every call): the availability records, the result rows and latest lists in
// the setup cache, the heatmaps in the cache the application reads.
//
// Threads: subscriptions and questions come on any thread; each change of a
// subscriber list is one locked update of the table. Messages come on
// "trade_queue", which is the only writer of the results. Subscribers are
// called on "trade_queue" with no lock held: the first delivery of a
// subscription made elsewhere is queued there, and reaches the subscriber
// only while it is still alive and still subscribed. Records handed out are
// immutable: a message stores new ones under the same keys.
//
// Own it by shared_ptr: queued deliveries hold it weakly.
class AlgorithmBox final : public IAlgorithmBox, public std::enable_shared_from_this<AlgorithmBox> {
public:
    using Infos = AlgorithmDelegate::Infos;
    using Available = std::shared_ptr<const AlgorithmAvailable>;
    using Delegate = std::shared_ptr<AlgorithmDelegate>;
    // Sends one subscription request of an algorithm; without a server or a
    // connected quote connection it sends nothing.
    using RequestSender = std::function<void(std::int64_t algorithmID, SubscriptionAction action)>;
    // The market-data rights of an instrument: the product definition group
    // that covers it, or nullptr.
    using DefinitionGroupLookup = std::function<std::shared_ptr<const ProductDefinitionGroup>(
        std::int32_t instrumentID, std::int32_t instrumentGroupID, const std::string& tradingExchange)>;

    struct Dependencies {
        // The session's caches and its "trade_queue".
        std::shared_ptr<const StoreContext> context;
        // Empty: nothing is sent; the table changes all the same.
        RequestSender sendRequest;
        // Empty: no rights, so every filtered entry is dropped.
        DefinitionGroupLookup definitionGroup;
    };

    // The largest number of entries each high list and each low list keeps.
    static constexpr std::size_t kMaxHighLowCache = 100;

    explicit AlgorithmBox(Dependencies dependencies);
    AlgorithmBox(const AlgorithmBox&) = delete;
    AlgorithmBox& operator=(const AlgorithmBox&) = delete;

    // --- subscriptions (any thread)

    // A subscribe request for every available algorithm; the table stays.
    void subscribeAllAvailable();
    // An unsubscribe request for every available algorithm, then an empty
    // table and no latest results (heatmaps stay).
    void unsubscribeAllAvailable();
    // Takes the delegate, and every released entry, out of every list; an
    // algorithm whose list becomes empty is unsubscribed and its results and
    // heatmap dropped. nullptr takes out released entries only.
    void removeDelegate(const Delegate& delegate);
    // subscribeToAlgorithms with every available algorithm of the type.
    void subscribeToType(AlgorithmType type, const Delegate& delegate);
    // Adds the delegate to each algorithm's list (once), asks the server for
    // an algorithm whose list was missing or empty, and hands the delegate,
    // for each algorithm it was added to, the latest lists of the sub-types
    // the algorithm produces (or its heatmap, when one is held). Ends by
    // taking released entries out everywhere.
    void subscribeToAlgorithms(const std::vector<std::int64_t>& ids, const Delegate& delegate);
    // Takes released entries out of the lists of the type's algorithms and
    // sends an unsubscribe request for every one whose list is empty; the
    // results stay.
    void dropReleasedDelegates(AlgorithmType type);
    // Adds the delegate to the lists of the type's algorithms, with no
    // request and no delivery (a delegate already there is added again).
    void attachDelegate(AlgorithmType type, const Delegate& delegate);

    // The algorithm's subscriber list, released entries included; none when
    // nobody subscribed to it since the table was made.
    std::optional<std::vector<WeakAlgorithmDelegate>> subscribers(std::int64_t algorithmID) const;

    // --- questions (any thread)

    bool hasAvailableAlgorithms(AlgorithmType type) const;
    // The available algorithms of each type in turn.
    std::vector<Available> availableAlgorithmsOfTypes(const std::vector<AlgorithmType>& types) const;
    // The available algorithms of the type; with ids, only those listed.
    std::vector<Available> availableAlgorithms(AlgorithmType type,
                                               const std::vector<std::int64_t>& ids) const;
    // The latest entries of every algorithm and time range of the sub-type.
    Infos latestInfos(AlgorithmSubType subType) const;
    // The distinct types of the available algorithms listed.
    std::vector<AlgorithmType> algorithmTypes(const std::vector<std::int64_t>& ids) const;
    // The available country algorithms (of the types; every type when empty)
    // by country: -1 is the country without texts, an id the country table
    // does not know is left out.
    std::unordered_map<CountryExchange, std::vector<std::int64_t>, CountryExchangeHash>
    countryAlgorithmIDs(const std::vector<AlgorithmType>& types) const;
    // The available custom algorithms with a filter name (of the types;
    // every type when empty) by filter name.
    std::unordered_map<std::string, std::vector<std::int64_t>>
    customAlgorithmIDs(const std::vector<AlgorithmType>& types) const;
    // The heatmap entry of each tradable symbol the user has market-data
    // rights for, across every held heatmap: real-time entries under
    // real-time rights, delayed ones under delayed rights where no real-time
    // one is.
    std::unordered_map<SymbolID, HeatmapEntry> visibleHeatmapEntries() const;

    // --- messages (on "trade_queue")

    // Stores the record of the algorithm, replacing an earlier one whole.
    void applyAlgorithmAvailable(const AlgorithmAvailableMessage& message) override;
    // Stores a received list under its key: with `filter`, only the entries
    // the user has market-data rights for. High and low lists merge with the
    // stored one, highest priority first, up to kMaxHighLowCache entries;
    // any other list replaces the stored one.
    void storeLatestInfos(bool filter, std::int64_t algorithmID, AlgorithmSubType subType,
                          AlgorithmTimeRange timeRange, const Infos& entries);
    void applyGainersLosers(const AlgorithmGainersLosersMessage& message) override;
    void applyHighLow(const AlgorithmHighLowMessage& message) override;
    void applyTopVolume(const AlgorithmTopVolumeMessage& message) override;
    void applyMostTraded(const AlgorithmMostTradedMessage& message) override;
    void applyHistoricalGainersLosers(const AlgorithmHistoricalGainersLosersMessage& message) override;
    void applyMarketConsensus(const AlgorithmMarketConsensusMessage& message) override;
    void applyHeatmap(const AlgorithmHeatmapMessage& message) override;

private:
    struct Added {
        const Infos* infos;
        AlgorithmSubType subType;
    };

    void send(std::int64_t algorithmID, SubscriptionAction action) const;
    // Runs the work on "trade_queue": now when already there, else queued.
    void onTradeQueue(std::function<void()> work);
    void deliverFirst(std::int64_t algorithmID, const std::weak_ptr<AlgorithmDelegate>& delegate) const;
    bool isSubscribed(std::int64_t algorithmID, const Delegate& delegate) const;
    void dropResults(std::int64_t algorithmID) const;
    bool isAllowed(const AlgorithmInfo& entry) const;
    std::shared_ptr<const ProductDefinitionGroup> rightsOf(std::int32_t instrumentID,
                                                           std::int64_t instrumentGroupID,
                                                           const std::string& tradingExchange) const;
    // Tells every live subscriber of the algorithm: the added lists, then the
    // latest list of each of their sub-types, in order.
    void notify(std::int64_t algorithmID, std::initializer_list<Added> added) const;

    const Dependencies deps_;
    // The subscribers of each algorithm, in the order they subscribed.
    ConcurrentDictionary<std::int64_t, std::vector<WeakAlgorithmDelegate>> algorithmCounterByID_;
    // The queue its message entries run on.
    const QueueChecker queueChecker_;
};

} // namespace quantelo
