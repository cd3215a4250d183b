#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace quantelo {

class Instrument;
class PriceLimitsMessage;
class SourceInfo;
class SymbolInfo;
struct CustomInstrumentList;
struct Route;
struct TradeSession;
struct TradeSessionStatus;

// What the instrument model looks up in the session's data caches: routes,
// instruments, custom lists, session statuses, price limits and the symbols of
// a tradable id. Each session makes one that answers from its `dataCache`
// (and, where named, its `setupDataCache`) and hands it to the symbols,
// instruments and depth books it builds; tests hand in their own. A reader
// given none reads empty(), which knows nothing. Every answer is a published
// record or a copy; safe from any thread.
class InstrumentDirectory {
public:
    virtual ~InstrumentDirectory() = default;

    // The route of the data cache.
    virtual std::shared_ptr<const Route> route(std::int32_t routeID) const = 0;
    // The route of the setup data cache (the one a logon is filling).
    virtual std::shared_ptr<const Route> setupRoute(std::int32_t routeID) const = 0;
    virtual std::shared_ptr<const Instrument> instrument(std::int32_t instrumentID) const = 0;
    virtual std::shared_ptr<const CustomInstrumentList> customInstrumentList(std::int64_t listID) const = 0;
    virtual std::shared_ptr<const TradeSessionStatus> tradeSessionStatus(std::int64_t statusID) const = 0;
    // The last price-limits message of the tradable id, or nullptr.
    virtual std::shared_ptr<const PriceLimitsMessage> priceLimits(std::int64_t tradableID) const = 0;
    // The symbols of a tradable id in the setup data cache, in the cache's order.
    virtual std::vector<std::shared_ptr<const SymbolInfo>>
    setupSymbolsByTradableID(std::int64_t tradableID) const = 0;
    // The trading session of the id in the data cache; nullptr while unknown.
    virtual std::shared_ptr<const TradeSession> tradeSession(std::int64_t tradeSessionID) const {
        (void)tradeSessionID;
        return nullptr;
    }
    // The market-data source of a route by its id; nullptr while unknown.
    virtual std::shared_ptr<const SourceInfo> source(std::int32_t routeID, std::int16_t sourceID) const {
        (void)routeID;
        (void)sourceID;
        return nullptr;
    }

    // The directory that knows nothing; never null.
    static const std::shared_ptr<const InstrumentDirectory>& empty();
};

} // namespace quantelo
