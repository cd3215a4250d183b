#include "cache/AlgorithmSymbol.h"

#include "cache/DataCache.h"
#include "instruments/SymbolInfo.h"

namespace quantelo {

namespace {

// Keeps the first id found; a second finder keeps what the first stored.
SymbolID keepResolved(const AlgorithmInfo& info, const SymbolID& found) {
    return info.resolvedSymbolID.keep(found);
}

} // namespace

SymbolID algorithmSymbolID(const AlgorithmInfo& info, const DataCache& cache) {
    if (const auto resolved = info.resolvedSymbolID.get()) {
        return *resolved;
    }
    if (const auto symbol = cache.symbolWithID(info.infoSymbolID)) {
        return keepResolved(info, symbol->symbolID());
    }
    for (const std::int32_t route : cache.routesServedBy(info.infoSymbolID.routeID())) {
        if (const auto symbol =
                cache.symbolWithID(SymbolID(route, info.infoSymbolID.tradableID(), false, -1))) {
            return keepResolved(info, symbol->symbolID());
        }
    }
    return info.infoSymbolID;
}

std::shared_ptr<const SymbolInfo> algorithmSymbol(const AlgorithmInfo& info, const DataCache& cache) {
    return cache.symbolWithID(algorithmSymbolID(info, cache));
}

} // namespace quantelo
