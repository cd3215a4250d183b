#pragma once

// The instruments the terminal used in this run, kept for the next logon: the
// ids gathered from the settings' current symbol, the registered owners and
// the panels' selected symbols go to "InitDataSymbols.json" in the data
// folder, and the logon hands that file's ids to the session as its initial
// instruments. Ids are only ever added during a run. The application root
// owns the run's one. Main thread only.

#include "controls/views/MulticastDelegate.h"
#include "properties/model/SessionLookups.h"
#include "settings/connection/InitialSymbolsOwner.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quantelo {

class DataCache;
class Settings;

class InitialSymbolsManager {
public:
    // Owners asked for their symbols at each collection; held weakly, an
    // owner that is gone is dropped at the next collection.
    MulticastDelegate<InitialSymbolsOwner> subscribers;
    // Every instrument id gathered since the process started.
    std::set<std::int32_t> instrumentIDs;
    // The file's name without ".json".
    const std::string fileName = "InitDataSymbols";
    // The session's cache and the settings the collections without them look
    // in; the shell sets both. Without either they add nothing.
    SessionLookups lookups;
    Settings* settings = nullptr;

    void addSubscriber(std::weak_ptr<InitialSymbolsOwner> owner);

    // Adds the instruments of the current symbol and of every owner's symbols
    // that the cache knows, and answers everything gathered so far. The
    // cache of the look-ups and the settings above unless given.
    const std::set<std::int32_t>& collectInstrumentIDs();
    const std::set<std::int32_t>& collectInstrumentIDs(const DataCache& cache, Settings& settings);

    // Collects, then writes the set to the file in the data folder, at most
    // the ids one initial-data request carries (the lowest). Answers whether
    // the file was written.
    bool save();
    bool save(const DataCache& cache, Settings& settings);

    // The ids of the file in the data folder, each once, in the file's order,
    // at most what one initial-data request carries; nothing when it is
    // missing or does not hold a list of 32-bit ids. A file that does not, or
    // holds more distinct ids than the cap (the first of them are used), is
    // moved aside to "InitDataSymbols.json.bad".
    std::optional<std::vector<std::int32_t>> readInstrumentIDs() const;
    // Hands the file's ids to the session's initial instruments (the setter
    // given); an unreadable file leaves them as they are. Answers whether the
    // file was read.
    bool loadInto(const std::function<void(std::vector<std::int32_t>)>& setInitialInstrumentIDs) const;
};

} // namespace quantelo
