#include "services/FundamentalInfo.h"

#include "cache/DataCache.h"
#include "instruments/Quote.h"
#include "instruments/SymbolInfo.h"

namespace quantelo {

namespace {

std::shared_ptr<const SymbolInfo> symbolUnder(const DataCache& cache, const SymbolID& id) {
    const auto symbols = cache.symbolsDictionary.get();
    return symbols ? symbols->valueForKey(id).value_or(nullptr) : nullptr;
}

} // namespace

FundamentalInfo::FundamentalInfo(std::int64_t tradable, std::optional<std::int32_t> route)
    : tradableID(tradable), routeID(route), listingDate(dateNow()) {}

std::pair<SymbolID, bool> FundamentalInfo::lookUp(const DataCache& cache) const {
    if (symbolID_)
        return {*symbolID_, true};
    if (routeID) {
        const SymbolID id(*routeID, tradableID);
        if (const auto symbol = symbolUnder(cache, id))
            return {symbol->symbolID(), true};
        const auto tradingRoutes =
            cache.routeByInfoRouteDictionary.read([&](const auto& routes) -> std::vector<std::int32_t> {
                const auto found = routes.find(*routeID);
                return found == routes.end() ? std::vector<std::int32_t>{} : found->second;
            });
        for (const auto route : tradingRoutes) {
            if (const auto symbol = symbolUnder(cache, SymbolID(route, tradableID)))
                return {symbol->symbolID(), true};
        }
        return {id, false};
    }
    const auto first = cache.symbolsByTradableID.read([&](const auto& byTradable) -> DataCache::SymbolPtr {
        const auto found = byTradable.find(tradableID);
        return found == byTradable.end() || found->second.empty() ? nullptr : found->second.front();
    });
    if (first)
        return {first->symbolID(), true};
    return {SymbolID(-1, -1, false, -1), false};
}

SymbolID FundamentalInfo::findSymbolID(const DataCache& cache) const { return lookUp(cache).first; }

SymbolID FundamentalInfo::symbolID(const DataCache& cache) {
    const auto [id, found] = lookUp(cache);
    if (found)
        symbolID_ = id;
    return id;
}

std::shared_ptr<const SymbolInfo> FundamentalInfo::symbolInfo(const DataCache& cache) {
    return symbolUnder(cache, symbolID(cache));
}

std::optional<double> FundamentalInfo::lastPrice(const DataCache& cache) {
    const auto symbol = symbolInfo(cache);
    if (!symbol)
        return std::nullopt;
    const auto quote = symbol->quote();
    return quote ? quote->lastPrice() : std::numeric_limits<double>::quiet_NaN();
}

std::optional<double> FundamentalInfo::priceChangePercent(const DataCache& cache) {
    const auto last = lastPrice(cache);
    // No change against a high of 0: it would be infinite or undefined.
    if (!last || !high || *high == 0.0)
        return std::nullopt;
    return (*last - *high) / *high * 100.0;
}

bool FundamentalInfo::isListed() const {
    const auto now = dateNow();
    const std::int64_t start = startOfDayPlusDaysMilliseconds(0, now);
    // The current time when the calendar cannot form today's start.
    const Date dayStart = start != 0 ? dateFromMilliseconds(start) : now;
    return listingDate < dayStart;
}

} // namespace quantelo
