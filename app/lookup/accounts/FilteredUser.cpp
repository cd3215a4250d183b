/*
 * Gathers the ids of a user row's accounts, one per row, with order and duplicates kept.
 */
#include "lookup/accounts/FilteredUser.h"

#include "accounts/Account.h"

namespace quantelo {

std::vector<std::int64_t> FilteredUser::accountIDs() const {
    std::vector<std::int64_t> ids;
    ids.reserve(accounts.size());
    for (const auto& node : accounts) {
        ids.push_back(node->account->accountID);
    }
    return ids;
}

} // namespace quantelo
