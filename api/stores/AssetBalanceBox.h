#pragma once

#include "accounts/AssetBalance.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace quantelo {

class DataCache;

// Gathers the asset balances of a set of accounts for the assets panel.
// Safe from any thread: it reads published accounts only.
class AssetBalanceBox {
public:
    // The cache to read at each call (the session's current one).
    using CacheSource = std::function<std::shared_ptr<const DataCache>()>;

    explicit AssetBalanceBox(CacheSource dataCache) : dataCache_(std::move(dataCache)) {}

    // For each id in order, the balances of the account the cache holds under
    // it, in the order of the account's asset names; ids without an account
    // add nothing.
    std::vector<std::shared_ptr<const AssetBalance>>
    assetBalancesForAccounts(const std::vector<std::int64_t>& accountIDs) const;

private:
    const CacheSource dataCache_;
};

} // namespace quantelo
