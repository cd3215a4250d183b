#include "cache/DataCacheDirectory.h"

#include "cache/DataCache.h"
#include "instruments/CustomInstrumentList.h"
#include "messages/InstrumentMessages.h"

namespace quantelo {

namespace {

std::shared_ptr<const Route> findRoute(const DataCache& cache, std::int32_t routeID) {
    return cache.routesDictionary.read([&](const auto& all) {
        const auto found = all.find(routeID);
        return found == all.end() ? std::shared_ptr<const Route>() : found->second;
    });
}

} // namespace

DataCacheDirectory::DataCacheDirectory(CacheSource dataCache, CacheSource setupDataCache)
    : dataCache_(std::move(dataCache)), setupDataCache_(std::move(setupDataCache)) {}

std::shared_ptr<const Route> DataCacheDirectory::route(std::int32_t routeID) const {
    return findRoute(*dataCache_(), routeID);
}

std::shared_ptr<const Route> DataCacheDirectory::setupRoute(std::int32_t routeID) const {
    return findRoute(*setupDataCache_(), routeID);
}

std::shared_ptr<const Instrument> DataCacheDirectory::instrument(std::int32_t instrumentID) const {
    const auto find = [&](const DataCache& cache) {
        return cache.instrumentsDictionary.read([&](const auto& all) {
            const auto found = all.find(instrumentID);
            return found == all.end() ? std::shared_ptr<const Instrument>() : found->second;
        });
    };
    if (auto found = find(*dataCache_())) {
        return found;
    }
    return find(*setupDataCache_());
}

std::shared_ptr<const CustomInstrumentList>
DataCacheDirectory::customInstrumentList(std::int64_t listID) const {
    const auto message =
        dataCache_()->customInstrumentsDictionary.get()->valueForKey(listID).value_or(nullptr);
    if (!message) {
        return nullptr;
    }
    auto list = std::make_shared<CustomInstrumentList>();
    list->id = message->id.value_or(-1);
    list->name = message->name.value_or("");
    list->overview = message->overview.value_or("");
    list->imageData = message->imageData;
    if (message->localizationMap) {
        list->localizationMap = *message->localizationMap;
    }
    if (message->tradableIDs) {
        list->tradableIDs = *message->tradableIDs;
    }
    if (message->type) {
        list->type = *message->type;
    }
    return list;
}

std::shared_ptr<const TradeSessionStatus>
DataCacheDirectory::tradeSessionStatus(std::int64_t statusID) const {
    return dataCache_()->tradeSessionStatuses.valueForKey(statusID).value_or(nullptr);
}

std::shared_ptr<const TradeSession> DataCacheDirectory::tradeSession(std::int64_t tradeSessionID) const {
    return dataCache_()->tradeSessionsDictionary.valueForKey(tradeSessionID).value_or(nullptr);
}

std::shared_ptr<const PriceLimitsMessage> DataCacheDirectory::priceLimits(std::int64_t tradableID) const {
    return dataCache_()->priceLimitsByTradableID.valueForKey(tradableID).value_or(nullptr);
}

std::vector<std::shared_ptr<const SymbolInfo>>
DataCacheDirectory::setupSymbolsByTradableID(std::int64_t tradableID) const {
    return setupDataCache_()->symbolsByTradableID.read([&](const auto& all) {
        const auto found = all.find(tradableID);
        return found == all.end() ? std::vector<std::shared_ptr<const SymbolInfo>>{} : found->second;
    });
}

} // namespace quantelo
