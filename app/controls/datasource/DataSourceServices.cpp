#include "controls/datasource/DataSourceServices.h"

#include "cache/DataCache.h"
#include "instruments/SymbolInfo.h"

#include <vector>

namespace quantelo {

std::shared_ptr<const SymbolInfo> DataSourceServices::symbol(const SymbolID& symbolID) const {
    const std::shared_ptr<const DataCache> cache = dataCache ? dataCache() : nullptr;
    const auto symbols = cache ? cache->symbolsDictionary.get() : nullptr;
    return symbols ? symbols->valueForKey(symbolID).value_or(nullptr) : nullptr;
}

std::int64_t DataSourceServices::subscribedQuoteDelay(const SymbolID& symbolID) const {
    static const std::vector<KXSubscriptionType> subscribed{KXSubscriptionType::quoteLevel1,
                                                            KXSubscriptionType::quoteLevel3};
    return quoteDelay(symbolID, subscribed);
}

} // namespace quantelo
