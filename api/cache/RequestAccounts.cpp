#include "cache/RequestAccounts.h"

#include "cache/DataCache.h"
#include "messages/LogonMessage.h"

namespace quantelo {

ServerRequests::AccountSource requestAccountsOf(std::function<std::shared_ptr<DataCache>()> cacheSource,
                                                std::function<std::shared_ptr<DataCache>()> setupSource) {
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
    accounts.account = [cacheSource](std::int64_t accountID) -> std::shared_ptr<const Account> {
        const auto cache = cacheSource ? cacheSource() : nullptr;
        return cache ? cache->accountWithID(accountID) : nullptr;
    };
    accounts.userID = [cacheSource]() -> std::optional<std::int64_t> {
        const auto cache = cacheSource ? cacheSource() : nullptr;
        return cache ? cache->loggedOnUserID() : std::nullopt;
    };
    accounts.useUnfixedList = [setupSource]() {
        const auto setup = setupSource ? setupSource() : nullptr;
        const auto user = setup ? setup->user.get() : nullptr;
        return user && user->isUseUnfixedList;
    };
    accounts.recordProductHistoryRequest = [cacheSource](std::int32_t requestID) {
        if (const auto cache = cacheSource ? cacheSource() : nullptr) {
            cache->productHistoryRequestIDs.modify([requestID](auto& ids) { ids.insert(requestID); });
        }
    };
    return accounts;
}

} // namespace quantelo
