#pragma once

#include "cache/DataCache.h"
#include "cache/DataCacheDirectory.h"
#include "instruments/CustomInstrumentList.h"
#include "instruments/Instrument.h"
#include "instruments/InstrumentDirectory.h"
#include "instruments/Route.h"
#include "instruments/SourceInfo.h"
#include "instruments/SymbolEnvironment.h"
#include "instruments/SymbolInfo.h"
#include "instruments/TradeSession.h"
#include "instruments/TradeSessionStatus.h"
#include "messages/InstrumentMessages.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace quantelo::test {

// An instrument directory over plain maps that a test fills and hands to the
// instruments, routes and symbols it builds. Tests run on one thread, so the
// maps are unguarded.
class FakeInstrumentDirectory final : public InstrumentDirectory {
public:
    std::map<std::int32_t, std::shared_ptr<const Route>> routes;
    std::map<std::int32_t, std::shared_ptr<const Route>> setupRoutes;
    std::map<std::int32_t, std::shared_ptr<const Instrument>> instruments;
    std::map<std::int64_t, std::shared_ptr<const CustomInstrumentList>> customLists;
    std::map<std::int64_t, std::shared_ptr<const TradeSessionStatus>> statuses;
    std::map<std::int64_t, std::shared_ptr<const TradeSession>> sessions;
    std::map<std::int64_t, std::shared_ptr<const PriceLimitsMessage>> limits;
    std::map<std::int64_t, std::vector<std::shared_ptr<const SymbolInfo>>> setupSymbols;
    // Sources by (route id, source id).
    std::map<std::pair<std::int32_t, std::int16_t>, std::shared_ptr<const SourceInfo>> sources;

    std::shared_ptr<const Route> route(std::int32_t id) const override { return find(routes, id); }
    std::shared_ptr<const Route> setupRoute(std::int32_t id) const override { return find(setupRoutes, id); }
    std::shared_ptr<const Instrument> instrument(std::int32_t id) const override {
        return find(instruments, id);
    }
    std::shared_ptr<const CustomInstrumentList> customInstrumentList(std::int64_t id) const override {
        return find(customLists, id);
    }
    std::shared_ptr<const TradeSessionStatus> tradeSessionStatus(std::int64_t id) const override {
        return find(statuses, id);
    }
    std::shared_ptr<const TradeSession> tradeSession(std::int64_t id) const override {
        return find(sessions, id);
    }
    std::shared_ptr<const PriceLimitsMessage> priceLimits(std::int64_t id) const override {
        return find(limits, id);
    }
    std::vector<std::shared_ptr<const SymbolInfo>> setupSymbolsByTradableID(std::int64_t id) const override {
        const auto found = setupSymbols.find(id);
        return found == setupSymbols.end() ? std::vector<std::shared_ptr<const SymbolInfo>>{} : found->second;
    }
    std::shared_ptr<const SourceInfo> source(std::int32_t routeID, std::int16_t sourceID) const override {
        return find(sources, std::make_pair(routeID, sourceID));
    }

    // Lets go of everything filed (what it holds may hold the directory).
    void clear() {
        routes.clear();
        setupRoutes.clear();
        instruments.clear();
        customLists.clear();
        statuses.clear();
        sessions.clear();
        limits.clear();
        setupSymbols.clear();
        sources.clear();
    }

private:
    template <typename Map, typename Key>
    static typename Map::mapped_type find(const Map& map, Key key) {
        const auto found = map.find(key);
        return found == map.end() ? nullptr : found->second;
    }
};

// A symbol environment whose symbols read the directory.
inline std::shared_ptr<SymbolEnvironment>
environmentWith(std::shared_ptr<const InstrumentDirectory> directory) {
    auto environment = std::make_shared<SymbolEnvironment>();
    environment->setDirectory(std::move(directory));
    return environment;
}

// A symbol environment over one cache, as a session's over its caches. The
// cache holds the symbols and they the environment, so the directory holds
// the cache weakly (an empty one once it has gone).
inline std::shared_ptr<SymbolEnvironment> environmentOver(const std::shared_ptr<DataCache>& cache) {
    const auto read = [weak = std::weak_ptr<DataCache>(cache), empty = std::make_shared<DataCache>()] {
        auto held = weak.lock();
        return held ? held : empty;
    };
    return environmentWith(std::make_shared<DataCacheDirectory>(read, read));
}

// A fake directory and an environment pointed at it: instruments take
// `directory`, symbols `environment`.
// Instruments hold the directory and symbols built over `environment` hold
// it and it the directory, so what the directory holds is let go with it:
// otherwise they hold each other and outlive the test.
struct FakeDirectory {
    FakeDirectory() = default;
    FakeDirectory(const FakeDirectory&) = delete;
    FakeDirectory& operator=(const FakeDirectory&) = delete;
    ~FakeDirectory() { directory->clear(); }

    std::shared_ptr<FakeInstrumentDirectory> directory = std::make_shared<FakeInstrumentDirectory>();
    std::shared_ptr<SymbolEnvironment> environment = environmentWith(directory);
    FakeInstrumentDirectory* operator->() { return directory.get(); }
};

} // namespace quantelo::test
