/*
 * Answers instrument and account look-ups from the data cache fetched anew on each call; a missing
 * cache, dictionary or id gives nullptr.
 */
#include "properties/model/SessionLookups.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "instruments/SymbolInfo.h"

namespace quantelo {

// The lambda shares ownership, so the cache lives as long as any copy of these look-ups.
SessionLookups SessionLookups::over(std::shared_ptr<DataCache> cache) {
    return SessionLookups([cache = std::move(cache)] { return cache; });
}

std::shared_ptr<const SymbolInfo> SessionLookups::symbol(const SymbolID& symbolID) const {
    const std::shared_ptr<DataCache> cache = dataCache();
    const auto symbols = cache ? cache->symbolsDictionary.get() : nullptr;
    return symbols ? symbols->valueForKey(symbolID).value_or(nullptr) : nullptr;
}

std::shared_ptr<const Account> SessionLookups::account(std::int64_t accountID) const {
    const std::shared_ptr<DataCache> cache = dataCache();
    return cache ? cache->accountsDictionary.valueForKey(accountID).value_or(nullptr) : nullptr;
}

} // namespace quantelo
