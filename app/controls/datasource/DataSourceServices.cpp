#include "controls/datasource/DataSourceServices.h"

#include "cache/DataCache.h"
#include "instruments/SymbolInfo.h"

namespace quantelo {

std::shared_ptr<const SymbolInfo> DataSourceServices::symbol(const SymbolID& symbolID) const {
    const std::shared_ptr<const DataCache> cache = dataCache ? dataCache() : nullptr;
    const auto symbols = cache ? cache->symbolsDictionary.get() : nullptr;
    return symbols ? symbols->valueForKey(symbolID).value_or(nullptr) : nullptr;
}

} // namespace quantelo
