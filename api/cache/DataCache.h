#pragma once

#include "accounts/Account.h"
#include "accounts/AssetType.h"
#include "foundation/concurrency/ConcurrentDictionary.h"
#include "foundation/concurrency/Mutex.h"
#include "instruments/SymbolInfo.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace quantelo {

// The session's store of the trading data that the readers fill from the
// server's messages. Every map is safe to read and write from any thread and
// hands out copies.
class DataCache {
public:
    DataCache() = default;
    DataCache(const DataCache&) = delete;
    DataCache& operator=(const DataCache&) = delete;

    // The known assets by asset id.
    ConcurrentDictionary<std::int64_t, AssetType> assetTypeDictionary;
    // The user's accounts by account id.
    ConcurrentDictionary<std::int64_t, std::shared_ptr<const Account>> accountsDictionary;
    // The instruments on their routes.
    ConcurrentDictionary<SymbolID, std::shared_ptr<const SymbolInfo>> symbolsDictionary;

    // The main account of the logged-in user, when known.
    std::shared_ptr<const Account> mainUsersAccount() const {
        MutexLock lock(mainUsersAccountMutex_);
        return mainUsersAccount_;
    }
    void setMainUsersAccount(std::shared_ptr<const Account> account) {
        MutexLock lock(mainUsersAccountMutex_);
        mainUsersAccount_ = std::move(account);
    }

private:
    mutable Mutex mainUsersAccountMutex_;
    std::shared_ptr<const Account> mainUsersAccount_ GUARDED_BY(mainUsersAccountMutex_);
};

} // namespace quantelo
