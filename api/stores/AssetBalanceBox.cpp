/*
 * Flattens the balances of several accounts into one list, in a single pass over the requested
 * ids.
 */
#include "stores/AssetBalanceBox.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"

namespace quantelo {

std::vector<std::shared_ptr<const AssetBalance>>
AssetBalanceBox::assetBalancesForAccounts(const std::vector<std::int64_t>& accountIDs) const {
    std::vector<std::shared_ptr<const AssetBalance>> balances;
    // Fetched once, so the whole call reads the same cache; an unset source counts as no cache.
    const auto cache = dataCache_ ? dataCache_() : nullptr;
    if (!cache) {
        return balances;
    }
    for (const std::int64_t accountID : accountIDs) {
        if (const auto account = cache->accountWithID(accountID)) {
            for (auto& balance : account->sharesBalances()) {
                balances.push_back(std::move(balance));
            }
        }
    }
    return balances;
}

} // namespace quantelo
