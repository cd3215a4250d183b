#include "cache/RequestAccounts.h"

#include "cache/DataCache.h"

namespace quantelo {

ServerRequests::AccountSource requestAccountsOf(std::function<std::shared_ptr<DataCache>()> cacheSource) {
    ServerRequests::AccountSource accounts;
    accounts.mainAccountID = [cacheSource]() -> std::int64_t {
        const auto cache = cacheSource ? cacheSource() : nullptr;
        const auto main = cache ? cache->mainUsersAccount() : nullptr;
        return main ? main->accountID : -1;
    };
    accounts.firstAccountID = [cacheSource]() -> std::int64_t {
        const auto cache = cacheSource ? cacheSource() : nullptr;
        const auto first = cache ? cache->accountsDictionary.firstElement() : std::nullopt;
        return first ? first->first : -1;
    };
    return accounts;
}

} // namespace quantelo
