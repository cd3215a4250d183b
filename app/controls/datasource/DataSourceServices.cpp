/*
 * Finds the cached symbol record of an id, either afresh through the services or through a keeper
 * that repeats its last answer until the cache, the dictionary or a version differs, and asks the
 * quote store for a symbol's delay.
 */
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

const std::shared_ptr<const SymbolInfo>& KeptDataSourceSymbol::symbol(const DataSourceServices& services,
                                                                      const SymbolID& symbolID) {
    const std::shared_ptr<const DataCache> cache = services.dataCache ? services.dataCache() : nullptr;
    if (!cache) {
        forget();
        return symbol_;
    }
    // The holder's version before its dictionary, the dictionary's before its
    // contents: a change made meanwhile shows at the next call.
    const std::uint64_t holderVersion = cache->symbolsDictionary.version();
    // Neither pointer ordering before the other means one shared owner, which is told without
    // locking the weak pointer.
    const bool sameCache = !cache_.owner_before(cache) && !cache.owner_before(cache_);
    if (kept_ && dictionary_ && sameCache && symbolID_ == symbolID && holderVersion_ == holderVersion &&
        static_cast<const DataCache::SymbolDictionary*>(dictionary_.get())->version() == dictionaryVersion_) {
        return symbol_;
    }
    const auto symbols = cache->symbolsDictionary.get();
    symbolID_ = symbolID;
    cache_ = cache;
    holderVersion_ = holderVersion;
    dictionaryVersion_ = symbols ? symbols->version() : 0;
    symbol_ = symbols ? symbols->valueForKey(symbolID).value_or(nullptr) : nullptr;
    // A symbol the dictionary lacks is kept as nullptr too: found missing at version 7, it is
    // looked up again only once a version, the id or the cache differs. Without a dictionary
    // nothing is kept.
    kept_ = symbols != nullptr;
    dictionary_ = symbols;
    return symbol_;
}

// Clears the record that earlier returned references still point to; the id and versions may stay,
// since kept_ alone forces a new lookup.
void KeptDataSourceSymbol::forget() {
    kept_ = false;
    symbol_.reset();
    cache_.reset();
    dictionary_.reset();
}

std::int64_t DataSourceServices::subscribedQuoteDelay(const SymbolID& symbolID) const {
    // Order matters: level 1 delay 0 and trades delay 15 give 15, but 10 and 15 give 10.
    static const std::vector<KXSubscriptionType> subscribed{KXSubscriptionType::quoteLevel1,
                                                            KXSubscriptionType::quoteLevel3};
    return quoteDelay(symbolID, subscribed);
}

} // namespace quantelo
