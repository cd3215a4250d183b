/*
 * Turns scanner messages into rows and lists in the shared caches and tells each algorithm's
 * subscribers what changed. Most apply methods build rows, file them with storeLatestInfos by
 * algorithm, sub-type and time range, and call notify last, because it reads the stored lists
 * back. Subscribers are weak delegates per algorithm id: the first one added through
 * subscribeToAlgorithms sends a subscribe request, and removing the last sends an unsubscribe.
 * Readers may hold rows, records and heatmaps for long, so an update publishes a new object
 * instead of changing the one handed out.
 */
#include "cache/AlgorithmBox.h"

#include "accounts/UserRules.h"
#include "cache/DataCache.h"
#include "cache/StoreContext.h"
#include "foundation/collections/FlatHashMap.h"
#include "messages/ProductDefinitionGroups.h"
#include "messages/ScannerMessages.h"
#include "platform/SerialQueue.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <limits>
#include <unordered_set>
#include <utility>

namespace quantelo {

namespace {

// The rank of the next high/low entry: one counter for the whole process, so
// a store made after a reset goes on from where the one before it stopped.
// Only "trade_queue" advances it.
std::atomic<std::uint64_t> highLowPriorityCounter{0};

// The sub-types an algorithm of the type produces, in the order a new
// subscriber receives them.
std::vector<AlgorithmSubType> producedSubTypes(AlgorithmType type) {
    switch (type) {
    case AlgorithmType::highLow: return {AlgorithmSubType::high, AlgorithmSubType::low};
    case AlgorithmType::gainersLosers: return {AlgorithmSubType::gainers, AlgorithmSubType::losers};
    case AlgorithmType::marketConsensus:
        return {AlgorithmSubType::marketConsensusLong, AlgorithmSubType::marketConsensusShort};
    case AlgorithmType::topVolume: return {AlgorithmSubType::topVolume};
    case AlgorithmType::historicalGainersLosers:
        return {AlgorithmSubType::historicalGainers, AlgorithmSubType::historicalLosers};
    case AlgorithmType::mostTraded: return {AlgorithmSubType::mostTraded};
    // A heatmap has no row lists: deliverFirst hands it out on a path of its own before it asks
    // for sub-types.
    case AlgorithmType::none:
    case AlgorithmType::heatmap: break;
    }
    return {};
}

// A time range's unit from its raw value; an unknown one is none.
AlgorithmTimeRange timeRangeOf(const AlgorithmHistoricalGainerLoserTimeRangeGroup& group) {
    return AlgorithmTimeRange(group.type, group.number);
}

bool contains(const std::vector<std::int64_t>& ids, std::int64_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool typeAccepted(const std::vector<AlgorithmType>& types, AlgorithmType type) {
    // An empty list means no filter, so each type passes.
    return types.empty() || std::find(types.begin(), types.end(), type) != types.end();
}

// The rows one message builds. Each listing gets a row of its own, copied
// from the one the table holds (a row listed before in the same message
// included) before it is changed: the held one may be in a list someone
// reads, and a list that names one instrument twice shows each listing's own
// values. The table keeps the last. Runs under the row table's lock.
class ScannerRows {
public:
    using Table = FlatHashMap<AlgorithmSymbolID, std::shared_ptr<const AlgorithmInfo>>;

    ScannerRows(Table& table, std::size_t) : table_(table) {}

    // The row of the key to change, listed as `listed`. `keepNew`: a row the
    // table does not hold is added to it; otherwise only held rows are
    // replaced there.
    AlgorithmInfo& row(const AlgorithmSymbolID& key, bool keepNew,
                       std::shared_ptr<const AlgorithmInfo>& listed) {
        std::shared_ptr<AlgorithmInfo> made;
        const auto held = table_.find(key);
        if (held != table_.end() && held->second) {
            // The copy keeps the values of fields the caller does not set, so a row gathers what
            // successive messages of its algorithm brought.
            made = std::make_shared<AlgorithmInfo>(*held->second);
            held->second = made;
        } else if (!keepNew) {
            // Not kept: a second listing in this message starts from this one.
            auto& unkept = unkept_[key];
            made = unkept ? std::make_shared<AlgorithmInfo>(*unkept)
                          : std::make_shared<AlgorithmInfo>(key.algorithmID(), key.symbolID());
            unkept = made;
        } else {
            made = std::make_shared<AlgorithmInfo>(key.algorithmID(), key.symbolID());
            table_.insert_or_assign(key, made);
        }
        // The reference is taken before the move empties `made`. The row itself lives on, owned by
        // `listed` and by the table or unkept_, so the caller can still fill it in.
        AlgorithmInfo& row = *made;
        listed = std::move(made);
        return row;
    }

private:
    // Refers to the table that modify() lends to its callback, so an object of this class must not
    // outlive that callback.
    Table& table_;
    std::unordered_map<AlgorithmSymbolID, std::shared_ptr<AlgorithmInfo>> unkept_;
};

// Counts the instruments over all exchange groups. applyGainersLosers reserves this much for both
// of its lists, since an instrument goes into at most one of them.
std::size_t instrumentCount(const std::vector<AlgorithmGainersLosersExchangeGroup>& groups) {
    std::size_t count = 0;
    for (const auto& group : groups) {
        count += group.algorithmGainersLosersInstrumentGroups.size();
    }
    return count;
}

// The row fields a gainers/losers instrument sets (the current and the
// historical lists alike); the delayed flag and the market-data exchange
// come from the caller.
void setGainerLoserFields(AlgorithmInfo& row, const AlgorithmGainersLosersInstrumentGroup& group,
                          const std::string& algorithmName, std::int64_t algorithmTop) {
    row.algorithmName = algorithmName;
    row.changeInPercent = group.interestChange;
    row.lastPrice = group.lastPrice;
    row.instrumentID = group.instrumentID;
    row.instrumentGroupID = group.instrumentGroupID;
    row.algorithmTop = algorithmTop;
    row.tradingExchange = group.tradingExchange;
    row.instrumentName = group.instrumentName;
}

// Appends the row to the list of its behaviour; none lists it nowhere.
void listByBehaviour(GainerLoserBehavior behaviour, std::shared_ptr<const AlgorithmInfo> row,
                     AlgorithmBox::Infos& gainers, AlgorithmBox::Infos& losers) {
    if (behaviour == GainerLoserBehavior::gainer) {
        gainers.push_back(std::move(row));
    } else if (behaviour == GainerLoserBehavior::loser) {
        losers.push_back(std::move(row));
    }
}

} // namespace

// The queue is read from deps_, not from the parameter, which has been moved from by then. Members
// are initialized in declaration order, so deps_ has to stay declared before queueChecker_.
AlgorithmBox::AlgorithmBox(Dependencies dependencies)
    : deps_(std::move(dependencies)), queueChecker_(deps_.context->tradeQueue()) {}

// --- subscriptions

void AlgorithmBox::send(std::int64_t algorithmID, SubscriptionAction action) const {
    // Without a request callback the subscriptions are still recorded and delivered locally; only
    // the request is left out.
    if (deps_.sendRequest) {
        deps_.sendRequest(algorithmID, action);
    }
}

// Runs the work at once when already on the trade queue, otherwise queues it. The queued task
// holds the box weakly and locks it for the duration of the work, so work that captured `this`
// runs only while the box exists. The box must be owned by a shared_ptr, or the weak pointer is
// empty and queued work is dropped.
void AlgorithmBox::onTradeQueue(std::function<void()> work) {
    SerialQueue& queue = deps_.context->tradeQueue();
    if (queue.isCurrent()) {
        work();
        return;
    }
    queue.async([box = weak_from_this(), work = std::move(work)] {
        if (const auto alive = box.lock()) {
            work();
        }
    });
}

// Sends a request for each known algorithm but records no delegate, so the subscriber lists that
// decide about later requests stay as they are.
void AlgorithmBox::subscribeAllAvailable() {
    for (const auto& [id, record] : deps_.context->setupDataCache()->algorithmsAvailableByID.get()) {
        send(id, SubscriptionAction::subscribe);
    }
}

void AlgorithmBox::unsubscribeAllAvailable() {
    const auto cache = deps_.context->setupDataCache();
    for (const auto& [id, record] : cache->algorithmsAvailableByID.get()) {
        send(id, SubscriptionAction::unsubscribe);
    }
    // With the lists gone, the next subscribeToAlgorithms call for an id finds no subscribers and
    // sends its subscribe request again.
    algorithmCounterByID_.removeAll();
    cache->latestAlgorithmsBySubID.removeAll();
}

// Removes the delegate from each algorithm, along with entries whose delegate no longer exists.
// Called with nullptr it serves as a sweep for those released entries.
void AlgorithmBox::removeDelegate(const Delegate& delegate) {
    for (const std::int64_t id : algorithmCounterByID_.allKeys()) {
        bool becameEmpty = false;
        algorithmCounterByID_.update(id, [&](std::optional<std::vector<WeakAlgorithmDelegate>>& list) {
            if (!list) {
                return;
            }
            const bool wasEmpty = list->empty();
            std::erase_if(*list, [&](const WeakAlgorithmDelegate& entry) {
                return entry.isReleased() || entry.holds(delegate);
            });
            // An emptied list stays in the map under its id. Checking that it held something
            // before keeps later sweeps from repeating the request: [A] losing A sends one
            // unsubscribe, and the next pass over the empty list sends none.
            becameEmpty = !wasEmpty && list->empty();
        });
        if (becameEmpty) {
            // Done after update() has returned, so neither the other caches nor the request
            // callback is used from inside the change to the subscriber list. Dropping the results
            // keeps a later subscriber from receiving lists that stopped being updated.
            dropResults(id);
            send(id, SubscriptionAction::unsubscribe);
        }
    }
}

void AlgorithmBox::dropResults(std::int64_t algorithmID) const {
    const auto setup = deps_.context->setupDataCache();
    // One algorithm can own several keys, for instance a gainers and a losers list for each time
    // range, so the keys are compared by ID alone.
    for (const auto& key : setup->latestAlgorithmsBySubID.allKeys()) {
        if (key.ID == algorithmID) {
            setup->latestAlgorithmsBySubID.removeValue(key);
        }
    }
    deps_.context->dataCache()->heatmapDictionary.modify(
        [&](auto& heatmaps) { heatmaps.erase(algorithmID); });
}

// The type is resolved to ids at the time of the call; an algorithm of this type that is announced
// later is not covered until the caller subscribes again.
void AlgorithmBox::subscribeToType(AlgorithmType type, const Delegate& delegate) {
    std::vector<std::int64_t> ids;
    for (const auto& record : availableAlgorithms(type, {})) {
        ids.push_back(record->id);
    }
    subscribeToAlgorithms(ids, delegate);
}

// Adds the delegate to each id once, requests the ids that had no entry, and then queues the
// current results for the ids that are new to this delegate. Asking again for an id it already has
// neither adds a second entry nor delivers again.
void AlgorithmBox::subscribeToAlgorithms(const std::vector<std::int64_t>& ids, const Delegate& delegate) {
    if (!delegate) {
        removeDelegate(nullptr);
        return;
    }
    std::vector<std::int64_t> added;
    for (const std::int64_t id : ids) {
        bool wasEmpty = false;
        bool isNew = false;
        algorithmCounterByID_.update(id, [&](std::optional<std::vector<WeakAlgorithmDelegate>>& list) {
            // A list that holds only released delegates does not count as empty: its subscription
            // was not ended yet, so no new request is needed.
            wasEmpty = !list || list->empty();
            if (!wasEmpty && std::any_of(list->begin(), list->end(), [&](const WeakAlgorithmDelegate& entry) {
                    return entry.holds(delegate);
                })) {
                return;
            }
            if (!list) {
                list.emplace();
            }
            list->push_back(WeakAlgorithmDelegate{delegate});
            isNew = true;
        });
        if (wasEmpty) {
            send(id, SubscriptionAction::subscribe);
        }
        if (isNew) {
            added.push_back(id);
        }
    }
    if (!added.empty()) {
        // The delegate is captured weakly, so waiting work does not keep a subscriber alive that
        // has been let go in the meantime.
        onTradeQueue([this, added = std::move(added), weak = std::weak_ptr<AlgorithmDelegate>(delegate)] {
            for (const std::int64_t id : added) {
                deliverFirst(id, weak);
            }
        });
    }
    // The sweep comes after the adding. With a list of one released entry, the new delegate is
    // appended first and the sweep then leaves [new]. Sweeping first would empty the list, send an
    // unsubscribe, drop the cached results and force a new subscribe.
    removeDelegate(nullptr);
}

bool AlgorithmBox::isSubscribed(std::int64_t algorithmID, const Delegate& delegate) const {
    return algorithmCounterByID_.readValue(algorithmID, [&](const std::vector<WeakAlgorithmDelegate>* list) {
        return list && std::any_of(list->begin(), list->end(),
                                   [&](const WeakAlgorithmDelegate& entry) { return entry.holds(delegate); });
    });
}

// Gives a new subscriber the state already in the cache, so it need not wait for the next message.
// An algorithm that is not in the available list delivers nothing.
void AlgorithmBox::deliverFirst(std::int64_t algorithmID,
                                const std::weak_ptr<AlgorithmDelegate>& weak) const {
    const auto cache = deps_.context->dataCache();
    const auto record = cache->algorithmsAvailableByID.read([&](const auto& records) -> Available {
        const auto found = records.find(algorithmID);
        return found == records.end() ? nullptr : found->second;
    });
    if (!record) {
        return;
    }
    // Asked again before each delivery, because the delegate may unsubscribe or be released while
    // it handles the one before.
    const auto live = [&]() -> Delegate {
        auto delegate = weak.lock();
        // A subscriber that left before its turn came gets nothing.
        return delegate && isSubscribed(algorithmID, delegate) ? delegate : nullptr;
    };
    if (record->type == AlgorithmType::heatmap) {
        const auto heatmap = cache->heatmapDictionary.read([&](const auto& heatmaps) {
            const auto found = heatmaps.find(algorithmID);
            return found == heatmaps.end() ? nullptr : found->second;
        });
        if (heatmap) {
            if (const auto delegate = live()) {
                delegate->heatmapChanged(heatmap);
            }
        }
        return;
    }
    for (const AlgorithmSubType subType : producedSubTypes(record->type)) {
        if (const auto delegate = live()) {
            // The list covers the whole sub-type, so it can contain rows of other algorithms too.
            // It is delivered even when empty.
            delegate->algorithmInfosChanged(latestInfos(subType), subType);
        }
    }
}

// Purges released entries for one type and sends an unsubscribe for each id whose list exists and
// is empty afterwards, also when it was empty before. Ids without a list send nothing, and cached
// results stay.
void AlgorithmBox::dropReleasedDelegates(AlgorithmType type) {
    for (const auto& record : availableAlgorithms(type, {})) {
        const std::int64_t id = record->id;
        bool isEmpty = false;
        algorithmCounterByID_.update(id, [&](std::optional<std::vector<WeakAlgorithmDelegate>>& list) {
            if (!list) {
                return;
            }
            std::erase_if(*list, [](const WeakAlgorithmDelegate& entry) { return entry.isReleased(); });
            isEmpty = list->empty();
        });
        if (isEmpty) {
            send(id, SubscriptionAction::unsubscribe);
        }
    }
}

// Only records the delegate: no request is sent, nothing is delivered at once, and no check is
// made for an entry it already has, so a delegate attached twice is called twice for each change.
void AlgorithmBox::attachDelegate(AlgorithmType type, const Delegate& delegate) {
    if (!delegate) {
        return;
    }
    for (const auto& record : availableAlgorithms(type, {})) {
        algorithmCounterByID_.update(record->id,
                                     [&](std::optional<std::vector<WeakAlgorithmDelegate>>& list) {
                                         if (!list) {
                                             list.emplace();
                                         }
                                         list->push_back(WeakAlgorithmDelegate{delegate});
                                     });
    }
}

std::optional<std::vector<WeakAlgorithmDelegate>> AlgorithmBox::subscribers(std::int64_t algorithmID) const {
    return algorithmCounterByID_.valueForKey(algorithmID);
}

// --- questions

bool AlgorithmBox::hasAvailableAlgorithms(AlgorithmType type) const {
    return !availableAlgorithms(type, {}).empty();
}

std::vector<AlgorithmBox::Available>
AlgorithmBox::availableAlgorithmsOfTypes(const std::vector<AlgorithmType>& types) const {
    // The result follows the order of `types`; a type named twice contributes its algorithms
    // twice.
    std::vector<Available> result;
    for (const AlgorithmType type : types) {
        auto ofType = availableAlgorithms(type, {});
        result.insert(result.end(), ofType.begin(), ofType.end());
    }
    return result;
}

std::vector<AlgorithmBox::Available>
AlgorithmBox::availableAlgorithms(AlgorithmType type, const std::vector<std::int64_t>& ids) const {
    return deps_.context->setupDataCache()->algorithmsAvailableByID.read([&](const auto& records) {
        std::vector<Available> result;
        for (const auto& [id, record] : records) {
            // An empty id list means no restriction by id.
            if (record->type == type && (ids.empty() || contains(ids, id))) {
                result.push_back(record);
            }
        }
        return result;
    });
}

AlgorithmBox::Infos AlgorithmBox::latestInfos(AlgorithmSubType subType) const {
    // Both passes run inside one read, so the count still matches when the rows are copied. The
    // lists of different algorithms are joined, not merged: highs with priorities [9, 7] and [8]
    // come out as [9, 7, 8] or [8, 9, 7], depending on the order of the keys.
    return deps_.context->setupDataCache()->latestAlgorithmsBySubID.read([&](const auto& lists) {
        std::size_t count = 0;
        for (const auto& [key, list] : lists) {
            if (key.type == subType) {
                count += list.size();
            }
        }
        Infos result;
        result.reserve(count);
        for (const auto& [key, list] : lists) {
            if (key.type == subType) {
                result.insert(result.end(), list.begin(), list.end());
            }
        }
        return result;
    });
}

std::vector<AlgorithmType> AlgorithmBox::algorithmTypes(const std::vector<std::int64_t>& ids) const {
    std::vector<AlgorithmType> result;
    // Here an empty id list means no types, unlike availableAlgorithms, where it lifts the
    // restriction.
    if (ids.empty()) {
        return result;
    }
    deps_.context->setupDataCache()->algorithmsAvailableByID.read([&](const auto& records) {
        for (const auto& [id, record] : records) {
            // Each type is reported once, however many of the ids share it.
            if (contains(ids, id) && std::find(result.begin(), result.end(), record->type) == result.end()) {
                result.push_back(record->type);
            }
        }
    });
    return result;
}

std::unordered_map<CountryExchange, std::vector<std::int64_t>, CountryExchangeHash>
AlgorithmBox::countryAlgorithmIDs(const std::vector<AlgorithmType>& types) const {
    std::unordered_map<CountryExchange, std::vector<std::int64_t>, CountryExchangeHash> result;
    deps_.context->setupDataCache()->algorithmsAvailableByID.read([&](const auto& records) {
        for (const auto& [id, record] : records) {
            if (!typeAccepted(types, record->type) ||
                record->containerType != AlgorithmContainerType::country) {
                continue;
            }
            CountryExchange country;
            // A countryID of -1 is not looked up but filed under an entry with that id. Other ids
            // must be known to CountryExchange, and a record with an unknown one is left out of
            // the result.
            if (record->countryID == -1) {
                country.id = -1;
            } else if (const CountryExchange* known = CountryExchange::find(record->countryID)) {
                country = *known;
            } else {
                continue;
            }
            result[country].push_back(record->id);
        }
    });
    return result;
}

std::unordered_map<std::string, std::vector<std::int64_t>>
AlgorithmBox::customAlgorithmIDs(const std::vector<AlgorithmType>& types) const {
    std::unordered_map<std::string, std::vector<std::int64_t>> result;
    deps_.context->setupDataCache()->algorithmsAvailableByID.read([&](const auto& records) {
        for (const auto& [id, record] : records) {
            // Algorithms that share a filter name end up in one id list; a custom record without a
            // name has no key and is left out.
            if (typeAccepted(types, record->type) &&
                record->containerType == AlgorithmContainerType::custom && record->filterName) {
                result[*record->filterName].push_back(record->id);
            }
        }
    });
    return result;
}

std::shared_ptr<const ProductDefinitionGroup>
AlgorithmBox::rightsOf(std::int32_t instrumentID, std::int64_t instrumentGroupID,
                       const std::string& tradingExchange) const {
    // Without the callback there are no rights to check: isAllowed then refuses each row, and
    // visibleHeatmapEntries stays empty.
    if (!deps_.definitionGroup) {
        return nullptr;
    }
    // Product definitions name groups by 32-bit ids: a group id beyond them
    // asks for the root (-1), as the product store does.
    const std::int32_t groupID = instrumentGroupID < std::numeric_limits<std::int32_t>::min() ||
                                         instrumentGroupID > std::numeric_limits<std::int32_t>::max()
                                     ? -1
                                     : static_cast<std::int32_t>(instrumentGroupID);
    // A group id of 3000000000 is above 2147483647 and is asked for as -1; a plain cast would wrap
    // it to -1294967296, the number of a different group.
    return deps_.definitionGroup(instrumentID, groupID, tradingExchange);
}

bool AlgorithmBox::isAllowed(const AlgorithmInfo& entry) const {
    const auto group = rightsOf(entry.instrumentID, entry.instrumentGroupID, entry.tradingExchange);
    if (!group) {
        return false;
    }
    // A row is shown at exactly one speed. With isL3 set only real-time rows pass, even if isDelay
    // is set as well; with isDelay alone only delayed rows pass; with neither, none do. An
    // instrument listed in both forms therefore does not appear twice.
    return entry.isDelay ? !group->isL3 && group->isDelay : group->isL3;
}

// Spreads each heatmap cell over the trade routes that its info route serves and keeps it where
// the rights match. The result is keyed by the trade symbol, while the copied entry still carries
// the info symbol in its own symbolID.
std::unordered_map<SymbolID, HeatmapEntry> AlgorithmBox::visibleHeatmapEntries() const {
    std::unordered_map<SymbolID, HeatmapEntry> result;
    const auto cache = deps_.context->dataCache();
    const auto heatmaps = cache->heatmapDictionary.get();
    // Each trade route that serves the entry's info route and holds its
    // symbol, with the rights of the symbol's instrument.
    const auto expand = [&](const HeatmapEntry& entry, const auto& take) {
        for (const std::int32_t route : cache->routesServedBy(entry.symbolID.routeID())) {
            const SymbolID symbolID(route, entry.symbolID.tradableID());
            const auto symbol = cache->symbolWithID(symbolID);
            const auto instrument = symbol ? symbol->instrument() : nullptr;
            // A route is passed over when the cache has no symbol for it or the symbol has no
            // instrument, since the rights are looked up by instrument.
            if (!instrument) {
                continue;
            }
            if (const auto group = rightsOf(instrument->instrumentID, instrument->instrumentGroupID,
                                            instrument->tradingEx)) {
                take(symbolID, *group);
            }
        }
    };
    for (const auto& [id, heatmap] : heatmaps) {
        for (const auto& cell : heatmap->realtimeEntries) {
            const HeatmapEntry& entry = cell.second;
            expand(entry, [&](const SymbolID& symbolID, const ProductDefinitionGroup& group) {
                if (group.isL3) {
                    // When several heatmaps hold the same symbol, the real-time entry visited last
                    // wins, whereas try_emplace below keeps the delayed entry visited first.
                    result.insert_or_assign(symbolID, entry);
                }
            });
        }
        for (const auto& cell : heatmap->delayEntries) {
            const HeatmapEntry& entry = cell.second;
            expand(entry, [&](const SymbolID& symbolID, const ProductDefinitionGroup& group) {
                if (!group.isL3 && group.isDelay) {
                    result.try_emplace(symbolID, entry);
                }
            });
        }
    }
    return result;
}

// --- messages

void AlgorithmBox::applyAlgorithmAvailable(const AlgorithmAvailableMessage& message) {
    queueChecker_.check();
    // A new record each time: the one handed out before stays as it was.
    auto record = std::make_shared<AlgorithmAvailable>();
    // The record is filled from this message alone and then replaces the stored one whole; nothing
    // is carried over from the earlier record.
    record->id = message.algorithmId;
    record->type = message.algorithmType;
    record->name = message.algorithmName;
    record->status = message.algorithmStatus;
    record->countryID = message.countryID;
    record->containerType = message.containerType;
    record->filterName = message.filterName;
    record->timeRanges.reserve(message.rangeGroups.size());
    for (const auto& range : message.rangeGroups) {
        record->timeRanges.push_back(timeRangeOf(range));
    }
    record->routeIDs = message.routeIDs;
    record->instrumentGroupIDs = message.instrumentGroupIDs;
    deps_.context->setupDataCache()->algorithmsAvailableByID.modify(
        [&](auto& records) { records.insert_or_assign(message.algorithmId, std::move(record)); });
}

// Files one list under algorithm, sub-type and time range, after dropping the rows the user has no
// rights to when `filter` is set. The rights are looked up before the list is locked. High and low
// entries are added to the held list; for the other sub-types the new list replaces it, even when
// it is empty.
void AlgorithmBox::storeLatestInfos(bool filter, std::int64_t algorithmID, AlgorithmSubType subType,
                                    AlgorithmTimeRange timeRange, const Infos& entries) {
    queueChecker_.check();
    Infos kept;
    if (filter) {
        kept.reserve(entries.size());
        for (const auto& entry : entries) {
            if (isAllowed(*entry)) {
                kept.push_back(entry);
            }
        }
    } else {
        kept = entries;
    }
    const AlgorithmSubTypeID key{algorithmID, subType, timeRange};
    auto& lists = deps_.context->setupDataCache()->latestAlgorithmsBySubID;
    if (subType != AlgorithmSubType::high && subType != AlgorithmSubType::low) {
        // The list replaced goes after the lock: the last owners of its rows
        // free them outside it.
        lists.update(key, [&](std::optional<Infos>& held) {
            if (held) {
                held->swap(kept);
            } else {
                held = std::move(kept);
            }
        });
        return;
    }
    // The new entries before the held ones, highest priority first (of
    // equal ones, the new first), trimmed: one write, so nothing comes between
    // the read and the store.
    lists.update(key, [&](std::optional<Infos>& held) {
        if (held) {
            kept.insert(kept.end(), held->begin(), held->end());
        }
        // For example, held priorities [5, 4] and new ones [6, 7] become [7, 6, 5, 4].
        std::stable_sort(kept.begin(), kept.end(),
                         [](const auto& a, const auto& b) { return a->priority > b->priority; });
        // After the sort the lowest priorities are at the end, so the cut removes the oldest
        // events.
        if (kept.size() > kMaxHighLowCache) {
            kept.resize(kMaxHighLowCache);
        }
        held = std::move(kept);
    });
}

// Works on a copy of the subscriber list, so a delegate can subscribe or unsubscribe from its
// callback. Each delegate first gets the added rows of all sub-types and then the complete lists.
// The weak pointer is locked anew for each call, since a callback may release a delegate.
void AlgorithmBox::notify(std::int64_t algorithmID, std::initializer_list<Added> added) const {
    const auto list = algorithmCounterByID_.valueForKey(algorithmID);
    if (!list) {
        return;
    }
    for (const WeakAlgorithmDelegate& entry : *list) {
        for (const Added& one : added) {
            if (const auto delegate = entry.value.lock()) {
                delegate->algorithmInfosAdded(*one.infos, one.subType);
            }
        }
        for (const Added& one : added) {
            if (const auto delegate = entry.value.lock()) {
                delegate->algorithmInfosChanged(latestInfos(one.subType), one.subType);
            }
        }
    }
}

void AlgorithmBox::applyGainersLosers(const AlgorithmGainersLosersMessage& message) {
    queueChecker_.check();
    const std::int64_t id = message.algorithmId;
    const std::size_t count = instrumentCount(message.algorithmGainersLosersExchangeGroups) +
                              instrumentCount(message.algorithmGainersLosersDelayGroups);
    Infos gainers;
    Infos losers;
    gainers.reserve(count);
    losers.reserve(count);
    deps_.context->setupDataCache()->algorithmsDictionary.modify([&](auto& table) {
        ScannerRows rows(table, count);
        for (const auto* groups :
             {&message.algorithmGainersLosersExchangeGroups, &message.algorithmGainersLosersDelayGroups}) {
            for (const auto& exchange : *groups) {
                for (const auto& instrument : exchange.algorithmGainersLosersInstrumentGroups) {
                    // A row is keyed by its symbol, so an instrument without one cannot be stored
                    // or listed.
                    if (!instrument.symbolID) {
                        continue;
                    }
                    std::shared_ptr<const AlgorithmInfo> listed;
                    // The delayed flag is part of the key, so the real-time and the delayed row of
                    // one symbol are kept side by side and do not overwrite each other.
                    AlgorithmInfo& row = rows.row(
                        AlgorithmSymbolID(id, *instrument.symbolID, exchange.isDelayed), true, listed);
                    setGainerLoserFields(row, instrument, message.algorithmName, message.algorithmTop);
                    row.mdExchangeName = exchange.mdExchangeName;
                    row.isDelay = exchange.isDelayed;
                    listByBehaviour(instrument.behavior, std::move(listed), gainers, losers);
                }
            }
        }
    });
    // Both sides are stored before anyone is notified, so a delegate that reads the other list
    // from its callback already sees this message's result. Storing also waits until modify() has
    // returned, so the row table is not held while rights are looked up.
    storeLatestInfos(true, id, AlgorithmSubType::losers, {}, losers);
    storeLatestInfos(true, id, AlgorithmSubType::gainers, {}, gainers);
    notify(id, {{&losers, AlgorithmSubType::losers}, {&gainers, AlgorithmSubType::gainers}});
}

void AlgorithmBox::applyMostTraded(const AlgorithmMostTradedMessage& message) {
    queueChecker_.check();
    const std::int64_t id = message.algorithmId;
    Infos list;
    deps_.context->setupDataCache()->algorithmsDictionary.modify([&](auto& table) {
        ScannerRows rows(table, 0);
        for (const auto* groups : {&message.algorithmRTGroups, &message.algorithmDelayGroups}) {
            for (const auto& group : *groups) {
                for (const auto& instrument : group.instrumentGroups) {
                    // This message carries route and tradable ids separately, so the symbol is put
                    // together here and each instrument has one.
                    const SymbolID symbol(instrument.routeId, instrument.tradableId);
                    std::shared_ptr<const AlgorithmInfo> listed;
                    AlgorithmInfo& row =
                        rows.row(AlgorithmSymbolID(id, symbol, group.isDelayed), true, listed);
                    row.algorithmName = message.algorithmName;
                    row.lastPrice = instrument.lastPrice;
                    row.instrumentID = instrument.instrumentId;
                    row.instrumentName = instrument.instrumentName;
                    row.instrumentGroupID = instrument.instrumentGroupId;
                    row.algorithmTop = message.algorithmTop;
                    row.tradingExchange = instrument.tradingExchange;
                    row.trades = instrument.ticks;
                    row.changeInPercent = instrument.changeInPercent;
                    row.isDelay = group.isDelayed;
                    list.push_back(std::move(listed));
                }
            }
        }
    });
    storeLatestInfos(true, id, AlgorithmSubType::mostTraded, {}, list);
    notify(id, {{&list, AlgorithmSubType::mostTraded}});
}

void AlgorithmBox::applyTopVolume(const AlgorithmTopVolumeMessage& message) {
    queueChecker_.check();
    const std::int64_t id = message.algorithmId;
    Infos list;
    list.reserve(message.algorithmGroups.size() + message.algorithmDelayGroups.size());
    for (const auto* groups : {&message.algorithmGroups, &message.algorithmDelayGroups}) {
        for (const auto& group : *groups) {
            // These rows start from nothing and do not go through algorithmsDictionary, so a field
            // not set here, such as instrumentName, keeps its default instead of an earlier value.
            auto row = std::make_shared<AlgorithmInfo>(id, SymbolID(group.routeId, group.tradableId));
            row->algorithmName = message.algorithmName;
            row->lastPrice = group.lastPrice;
            row->volumeTotal = group.volumeTotal;
            row->instrumentID = group.instrumentId;
            row->instrumentGroupID = group.instrumentGroupId;
            row->algorithmTop = message.algorithmTop;
            row->tradingExchange = group.tradingExchange;
            row->isDelay = group.isDelayed;
            list.push_back(std::move(row));
        }
    }
    storeLatestInfos(true, id, AlgorithmSubType::topVolume, {}, list);
    notify(id, {{&list, AlgorithmSubType::topVolume}});
}

// Works in two steps: it first sorts the instruments into time ranges, then builds and stores a
// pair of lists for each range. Groups with the same range are joined, so the second one does not
// replace the list stored for the first.
void AlgorithmBox::applyHistoricalGainersLosers(const AlgorithmHistoricalGainersLosersMessage& message) {
    queueChecker_.check();
    const std::int64_t id = message.algorithmId;
    // The instruments by the first time range of their group, in the order the
    // ranges first appear; a delayed group's instruments count as delayed.
    struct Listed {
        // Points into the message, which outlives this call, so no instrument is copied while
        // sorting.
        const AlgorithmGainersLosersInstrumentGroup* instrument;
        bool isDelayed;
    };
    std::vector<std::pair<AlgorithmTimeRange, std::vector<Listed>>> byRange;
    for (const auto* groups : {&message.algorithmRTGroups, &message.algorithmDelayGroups}) {
        const bool delayedGroups = groups == &message.algorithmDelayGroups;
        for (const auto& group : *groups) {
            // Without a range there is no key to store the group's instruments under.
            if (group.rangeGroups.empty()) {
                continue;
            }
            const AlgorithmTimeRange range = timeRangeOf(group.rangeGroups.front());
            auto slot = std::find_if(byRange.begin(), byRange.end(),
                                     [&](const auto& entry) { return entry.first == range; });
            if (slot == byRange.end()) {
                byRange.emplace_back(range, std::vector<Listed>{});
                slot = std::prev(byRange.end());
            }
            for (const auto& instrument : group.instrumentGroups) {
                // An instrument in a delayed group counts as delayed even if its own flag is
                // false; in a real-time group its own flag decides.
                slot->second.push_back({&instrument, delayedGroups || instrument.isDelayed});
            }
        }
    }
    Infos gainers;
    Infos losers;
    const auto cache = deps_.context->setupDataCache();
    for (const auto& filed : byRange) {
        const AlgorithmTimeRange& range = filed.first;
        const std::vector<Listed>& listed = filed.second;
        // Emptied for each range, or the rows of one range would be stored again under the next.
        gainers.clear();
        losers.clear();
        cache->algorithmsDictionary.modify([&](auto& table) {
            // Made anew for each range, so a symbol that the table does not hold starts from a
            // blank row in each range instead of inheriting values from the one before.
            ScannerRows rows(table, listed.size());
            for (const Listed& one : listed) {
                const auto& instrument = *one.instrument;
                if (!instrument.symbolID) {
                    continue;
                }
                std::shared_ptr<const AlgorithmInfo> entry;
                AlgorithmInfo& row =
                    rows.row(AlgorithmSymbolID(id, *instrument.symbolID, one.isDelayed), false, entry);
                setGainerLoserFields(row, instrument, message.algorithmName, message.algorithmTop);
                row.mdExchangeName = instrument.marketDataExchange;
                row.isDelay = one.isDelayed;
                row.timeRange = range;
                listByBehaviour(instrument.behavior, std::move(entry), gainers, losers);
            }
        });
        storeLatestInfos(true, id, AlgorithmSubType::historicalLosers, range, losers);
        storeLatestInfos(true, id, AlgorithmSubType::historicalGainers, range, gainers);
    }
    notify(id,
           {{&losers, AlgorithmSubType::historicalLosers}, {&gainers, AlgorithmSubType::historicalGainers}});
}

void AlgorithmBox::applyHighLow(const AlgorithmHighLowMessage& message) {
    queueChecker_.check();
    const std::int64_t id = message.algorithmId;
    Infos highs;
    Infos lows;
    for (const auto* groups : {&message.algorithmHighLowGroups, &message.algorithmHighLowDelayGroups}) {
        for (const auto& group : *groups) {
            if (!group.symbolID) {
                continue;
            }
            // Each event gets an entry of its own, so one symbol can appear several times in the
            // high or low list, once for each event.
            auto entry = std::make_shared<AlgorithmInfo>(id, *group.symbolID);
            entry->changeInPercent = group.interestChange;
            entry->lastPrice = group.lastPrice;
            entry->instrumentName = group.instrumentName;
            entry->instrumentID = group.instrumentID;
            entry->instrumentGroupID = group.instrumentGroupID;
            // Later events rank higher: if the counter stands at 10, three events get 10, 11 and
            // 12, and the one with 12 is listed first. Relaxed order is enough because only the
            // number itself matters. An event that is filed in neither list below still uses one
            // up, which leaves a harmless gap.
            entry->priority = highLowPriorityCounter.fetch_add(1, std::memory_order_relaxed);
            entry->absoluteChange = group.absoluteChange;
            entry->lastTradeDate = group.lastTradeDate;
            entry->volumeTotal = group.volumeTotal;
            entry->lastSize = group.lastSize;
            entry->mdExchangeName = group.mdExchangeName;
            entry->tradingExchange = group.tradingExchange;
            entry->isDelay = group.isDelayed;
            // Touching and breaking a level go into the same list; an event of another kind is
            // dropped.
            switch (group.highLowEvent) {
            case HighLowType::touchHigh:
            case HighLowType::breakingHigh: highs.push_back(std::move(entry)); break;
            case HighLowType::touchLow:
            case HighLowType::breakingLow: lows.push_back(std::move(entry)); break;
            default: break;
            }
        }
    }
    storeLatestInfos(true, id, AlgorithmSubType::low, {}, lows);
    storeLatestInfos(true, id, AlgorithmSubType::high, {}, highs);
    notify(id, {{&lows, AlgorithmSubType::low}, {&highs, AlgorithmSubType::high}});
}

void AlgorithmBox::applyMarketConsensus(const AlgorithmMarketConsensusMessage& message) {
    queueChecker_.check();
    // Without an id there is no algorithm to file the lists under or to notify for.
    if (!message.algorithmId) {
        return;
    }
    const std::int64_t id = *message.algorithmId;
    // Fetched once before the table is locked, so the whole message is judged by the same rules
    // object.
    const auto rules = deps_.context->dataCache()->userRules.get();
    Infos longs;
    Infos shorts;
    deps_.context->setupDataCache()->algorithmsDictionary.modify([&](auto& table) {
        ScannerRows rows(table, message.algorithmLongShortGroups.size());
        for (const auto& group : message.algorithmLongShortGroups) {
            const auto symbol = group.symbolID();
            // Without rules nothing is visible. The lists are still stored afterwards, so empty
            // ones then replace those held.
            if (!symbol || !rules || !rules->isRouteVisible(symbol->routeID())) {
                continue;
            }
            // A listing that names no instrument group is judged by its route alone.
            if (group.instrumentGroupId && !rules->isInstrumentGroupVisible(*group.instrumentGroupId)) {
                continue;
            }
            std::shared_ptr<const AlgorithmInfo> listed;
            AlgorithmInfo& row = rows.row(AlgorithmSymbolID(id, *symbol, false), false, listed);
            row.algorithmName = message.algorithmName;
            row.changeInPercent = group.percent;
            // The message brings no instrument id, and the algorithm's name stands in for the
            // trading exchange below.
            row.instrumentID = -1;
            row.instrumentGroupID = group.instrumentGroupId.value_or(-1);
            row.tradingExchange = message.algorithmName;
            row.instrumentName = group.instrumentName.value_or("");
            row.expertChoice = group.expertChoice;
            // A symbol can be listed long and short in one message, and the
            // table keeps one row per symbol: each list takes the row as it
            // stands now, so the later listing does not rewrite the earlier.
            if (group.percentType == 0) {
                // percentType 0 lists the row as long and 1 as short; another value leaves it in
                // neither list.
                longs.push_back(std::make_shared<const AlgorithmInfo>(row));
            } else if (group.percentType == 1) {
                shorts.push_back(std::make_shared<const AlgorithmInfo>(row));
            }
        }
    });
    // Stored without the rights filter, which looks rights up by instrument id and these rows have
    // none; the visibility checks in the loop above have already chosen the rows.
    storeLatestInfos(false, id, AlgorithmSubType::marketConsensusLong, {}, longs);
    storeLatestInfos(false, id, AlgorithmSubType::marketConsensusShort, {}, shorts);
    notify(id, {{&longs, AlgorithmSubType::marketConsensusLong},
                {&shorts, AlgorithmSubType::marketConsensusShort}});
}

// Heatmap messages are partial updates. The held heatmap is copied, the message is merged into the
// copy, and the copy takes its place, so readers of the earlier one see no change.
void AlgorithmBox::applyHeatmap(const AlgorithmHeatmapMessage& message) {
    queueChecker_.check();
    const std::int64_t id = message.algorithmId;
    std::shared_ptr<const HeatmapInfo> stored;
    deps_.context->dataCache()->heatmapDictionary.modify([&](auto& heatmaps) {
        const auto held = heatmaps.find(id);
        auto heatmap = std::make_shared<HeatmapInfo>();
        if (held != heatmaps.end() && held->second) {
            *heatmap = *held->second;
        } else {
            heatmap->instrumentListId = 0;
        }
        heatmap->algorithmID = id;
        // A message without a name or list id leaves the held value in place.
        if (message.algorithmName) {
            heatmap->algorithmName = *message.algorithmName;
        }
        if (message.instrumentListID) {
            heatmap->instrumentListId = *message.instrumentListID;
        }
        const auto merge = [](std::unordered_map<SymbolID, HeatmapEntry>& entries,
                              const std::vector<AlgorithmHeatmapGroup>& groups) {
            for (const auto& group : groups) {
                // Adds the cell if the symbol is new and otherwise updates it. A change the
                // message leaves out keeps its value: a cell with absoluteChange 1.5 and
                // interestChange 0.2 that receives only an interestChange of 0.3 ends as 1.5 and
                // 0.3.
                HeatmapEntry& entry = entries[group.symbolID];
                entry.symbolID = group.symbolID;
                if (group.absoluteChange) {
                    entry.absoluteChange = *group.absoluteChange;
                }
                if (group.interestChange) {
                    entry.interestChange = *group.interestChange;
                }
            }
        };
        merge(heatmap->delayEntries, message.delayGroups);
        merge(heatmap->realtimeEntries, message.realtimeGroups);
        // Has to come before the move in the next statement, which would leave nothing to hand to
        // the delegates.
        stored = heatmap;
        heatmaps.insert_or_assign(id, std::move(heatmap));
    });
    // The delegates are called after modify() has returned, so they can read the heatmap cache
    // themselves, and all of them get the same object that was just stored.
    const auto list = algorithmCounterByID_.valueForKey(id);
    if (!list) {
        return;
    }
    for (const WeakAlgorithmDelegate& entry : *list) {
        if (const auto delegate = entry.value.lock()) {
            delegate->heatmapChanged(stored);
        }
    }
}

} // namespace quantelo
