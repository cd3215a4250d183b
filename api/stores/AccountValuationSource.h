#pragma once

#include "foundation/concurrency/Mutex.h"
#include "session/stores/ValuationSources.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace quantelo {

struct Account;
struct AssetAccount;
class DataCache;
class OrderBox;

// The accounts as the valuation engine sees them, over the accounts that the
// account store publishes in a cache.
//
// accounts() reads the published accounts; the asset accounts of each come in
// ascending asset id order, the index the engine writes back with. A write
// puts the figures into a copy of the asset account and the copy into a copy
// of the account; the copy is published whole (like the account store does)
// once the last asset account of the account has been written, or when the
// writes move on to another account, or at the next accounts(). So one pass
// publishes each account once, and a record already handed out never changes.
//
// The engine posts its own notification at the end of a pass; no account
// notification is posted here. Calls come on "trade_queue", like the account
// store's, which publishes in between passes; a write always starts from the
// account published at that moment.
class AccountValuationSource final : public IValuationAccounts {
public:
    // Without an order store every count is 0.
    AccountValuationSource(std::shared_ptr<DataCache> cache, std::shared_ptr<const OrderBox> orderBox);
    AccountValuationSource(const AccountValuationSource&) = delete;
    AccountValuationSource& operator=(const AccountValuationSource&) = delete;

    std::vector<ValuedAccount> accounts() const override;
    void writeAssetAccount(std::int64_t accountID, std::size_t assetIndex,
                           const AssetAccountFigures& figures) override;
    int orderCount(std::int64_t accountID, std::int64_t assetID, AccountType accountType) const override;

    // Publishes the account whose figures are still held back, if any.
    void flush();

    // Writes the figures into the asset account's fields. A ratio without a
    // value is written as 0, a stop-out value without one as NaN; orders are
    // left as they were when the figures have none.
    static void applyFigures(AssetAccount& asset, const AssetAccountFigures& figures);

private:
    struct Pending {
        std::int64_t accountID = -1;
        std::shared_ptr<Account> account;
    };

    void flushLocked() const REQUIRES(mutex_);

    const std::shared_ptr<DataCache> cache_;
    const std::shared_ptr<const OrderBox> orderBox_;
    mutable Mutex mutex_;
    // The asset ids of each account as the last accounts() listed them, by index.
    mutable std::map<std::int64_t, std::vector<std::int64_t>> listedAssets_ GUARDED_BY(mutex_);
    // The account being written, not yet published.
    mutable Pending pending_ GUARDED_BY(mutex_);
};

} // namespace quantelo
