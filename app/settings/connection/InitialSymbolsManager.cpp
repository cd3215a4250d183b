/*
 * Gathers instrument ids during a run, writes them to a JSON file and reads them back for the next
 * logon. Collecting resolves symbols to ids through the data cache and adds them to one growing
 * set, which both save variants write after a fresh collection. Reading is independent of that
 * set: it validates the file's list and passes it to the caller's setter. The request's id limit
 * is applied on writing and again on reading, since the file may hold more than was written here.
 */
#include "settings/connection/InitialSymbolsManager.h"

#include "cache/DataCache.h"
#include "codec/requests/MessageBuilder.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "platform/AppFolders.h"
#include "platform/JsonFileStore.h"
#include "settings/Settings.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <limits>

namespace quantelo {

namespace {

// A symbol adds nothing when the dictionary is absent, the symbol is unknown, or it has no
// instrument. Two symbols of the same instrument leave one id in the set.
void insertKnownInstrument(std::set<std::int32_t>& ids, const DataCache& cache, const SymbolID& symbolID) {
    const auto symbols = cache.symbolsDictionary.get();
    if (!symbols) {
        return;
    }
    const std::optional<DataCache::SymbolPtr> symbol = symbols->valueForKey(symbolID);
    if (symbol && *symbol && (*symbol)->instrument()) {
        ids.insert((*symbol)->instrument()->instrumentID);
    }
}

// The ids the file keeps: as many as one initial-data request carries.
std::vector<std::int32_t> storedIDs(const std::set<std::int32_t>& ids) {
    // The set iterates in ascending order, so the cut keeps the lowest ids: with room for two, {3,
    // 7, 9} would store 3 and 7. Taking the minimum also keeps std::next from running past the
    // end.
    const std::size_t count = std::min(ids.size(), MessageBuilder::kMaxInitDataInstrumentIDs);
    return std::vector<std::int32_t>(ids.begin(), std::next(ids.begin(), static_cast<std::ptrdiff_t>(count)));
}

} // namespace

void InitialSymbolsManager::addSubscriber(std::weak_ptr<InitialSymbolsOwner> owner) {
    subscribers.add(owner.lock());
}

// The answer refers to the member set itself, so later collections show through it; copy it if a
// snapshot is needed.
const std::set<std::int32_t>& InitialSymbolsManager::collectInstrumentIDs() {
    const std::shared_ptr<DataCache> cache = lookups.dataCache();
    if (!cache || settings == nullptr) {
        return instrumentIDs;
    }
    return collectInstrumentIDs(*cache, *settings);
}

const std::set<std::int32_t>& InitialSymbolsManager::collectInstrumentIDs(const DataCache& cache,
                                                                          Settings& settings) {
    if (const std::optional<SymbolID> current = settings.currentSymbol(cache)) {
        insertKnownInstrument(instrumentIDs, cache, *current);
    }
    // Owners that went are dropped; one registered meanwhile is asked next time.
    subscribers.invoke([&](InitialSymbolsOwner& owner) {
        for (const SymbolID& symbolID : owner.initialSymbols()) {
            insertKnownInstrument(instrumentIDs, cache, symbolID);
        }
    });
    return instrumentIDs;
}

bool InitialSymbolsManager::save() {
    collectInstrumentIDs();
    return saveJsonFile(storedIDs(instrumentIDs), dataFolder(), fileName);
}

bool InitialSymbolsManager::save(const DataCache& cache, Settings& settings) {
    collectInstrumentIDs(cache, settings);
    return saveJsonFile(storedIDs(instrumentIDs), dataFolder(), fileName);
}

std::optional<std::vector<std::int32_t>> InitialSymbolsManager::readInstrumentIDs() const {
    // Read wide: the JSON reader would wrap an id beyond 32 bits silently.
    const JsonFileRead<std::vector<std::int64_t>> read =
        readJsonFile<std::vector<std::int64_t>>(std::string(), dataFolder(), fileName);
    // What the next save would overwrite is kept aside first.
    const auto keepAside = [&read] {
        if (!read.fromBundle) {
            keepJsonFileAside(read.path);
        }
    };
    if (!read.value) {
        // Only a file that exists but cannot be decoded is moved aside; other read failures just
        // answer nothing.
        if (read.state == JsonFileState::undecodable) {
            keepAside();
        }
        return std::nullopt;
    }
    std::vector<std::int32_t> ids;
    std::set<std::int32_t> seen;
    for (const std::int64_t id : *read.value) {
        // One id outside 32 bits, such as 2147483648, rejects the whole list rather than being
        // skipped, and ids already accepted are discarded.
        if (id < std::numeric_limits<std::int32_t>::min() || id > std::numeric_limits<std::int32_t>::max()) {
            json_store_detail::printDecodeFailure(JsonTypeText<std::vector<std::int32_t>>::text(), read.path);
            keepAside();
            return std::nullopt;
        }
        // Duplicates are skipped before the limit is tested, so repeats never count towards it: 5,
        // 5, 7 reads as 5, 7.
        if (!seen.insert(static_cast<std::int32_t>(id)).second) {
            continue;
        }
        // Reached only by a further distinct id once the list is full, so a file with exactly the
        // limit is used without a message and stays in place.
        if (ids.size() == MessageBuilder::kMaxInitDataInstrumentIDs) {
            std::printf("%s holds more instruments than one logon requests; the first %zu are used\n",
                        read.path.c_str(), ids.size());
            std::fflush(stdout);
            keepAside();
            break;
        }
        ids.push_back(static_cast<std::int32_t>(id));
    }
    return ids;
}

bool InitialSymbolsManager::loadInto(
    const std::function<void(std::vector<std::int32_t>)>& setInitialInstrumentIDs) const {
    std::optional<std::vector<std::int32_t>> ids = readInstrumentIDs();
    if (!ids) {
        return false;
    }
    // An empty list is still a successful read and is handed on as such; without a setter the
    // answer is true as well.
    if (setInitialInstrumentIDs) {
        setInitialInstrumentIDs(std::move(*ids));
    }
    return true;
}

} // namespace quantelo
