#pragma once

#include "instruments/AlgorithmInfo.h"
#include "protocol/SymbolID.h"

#include <memory>

namespace quantelo {

class DataCache;
class SymbolInfo;

// The id under which a scanner row's instrument is known in the data cache. A
// row names its instrument on a market-data route, the cache keys symbols by
// their trading route: the row's own id is tried first, then the row's
// tradable on each trading route the cache maps to that market-data route, in
// the map's order. A found id is kept in the row; when nothing is found the
// row's own id is returned and a later call looks again.
SymbolID algorithmSymbolID(const AlgorithmInfo& info, const DataCache& cache);

// The symbol stored under algorithmSymbolID, or null.
std::shared_ptr<const SymbolInfo> algorithmSymbol(const AlgorithmInfo& info, const DataCache& cache);

} // namespace quantelo
