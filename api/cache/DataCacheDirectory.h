#pragma once

#include "instruments/InstrumentDirectory.h"

#include <functional>
#include <memory>

namespace quantelo {

class DataCache;

// The instrument model's look-ups answered from the session's two caches: the
// cache the application reads and the setup cache a logon fills. Routes and
// instruments fall back to the setup cache while the transfer is under way.
// Every answer is a published record or a copy; safe from any thread.
class DataCacheDirectory final : public InstrumentDirectory {
public:
    using CacheSource = std::function<std::shared_ptr<DataCache>()>;

    // Reads the caches the sources answer at every look-up.
    DataCacheDirectory(CacheSource dataCache, CacheSource setupDataCache);

    std::shared_ptr<const Route> route(std::int32_t routeID) const override;
    std::shared_ptr<const Route> setupRoute(std::int32_t routeID) const override;
    std::shared_ptr<const Instrument> instrument(std::int32_t instrumentID) const override;
    std::shared_ptr<const CustomInstrumentList> customInstrumentList(std::int64_t listID) const override;
    std::shared_ptr<const TradeSessionStatus> tradeSessionStatus(std::int64_t statusID) const override;
    std::shared_ptr<const TradeSession> tradeSession(std::int64_t tradeSessionID) const override;
    std::shared_ptr<const PriceLimitsMessage> priceLimits(std::int64_t tradableID) const override;
    std::vector<std::shared_ptr<const SymbolInfo>>
    setupSymbolsByTradableID(std::int64_t tradableID) const override;

private:
    const CacheSource dataCache_;
    const CacheSource setupDataCache_;
};

} // namespace quantelo
