/*
 * Answers which routes and instrument groups the logged-on user may see. Each rebuild gathers a
 * fresh union from the cache's accounts and swaps it in under the lock, and the queries read the
 * result under the same lock.
 */
#include "accounts/UserRules.h"

#include "accounts/Account.h"
#include "accounts/AccountLookups.h"

namespace quantelo {

namespace {

std::int64_t loggedOnUserID(const AccountLookups& cache) { return cache.loggedOnUserID().value_or(-1); }

// `field` is a pointer to the AccountRules set to gather, so one loop serves both rebuilds. Null
// accounts and other users' accounts are skipped; with no match the union is empty and nothing is
// visible.
template <typename T, typename Field>
std::set<T> unionOverUserAccounts(const AccountLookups& cache, Field field) {
    const std::int64_t userID = loggedOnUserID(cache);
    std::set<T> ids;
    for (const auto& account : cache.allAccounts()) {
        if (account && account->userID == userID) {
            const auto& set = account->rules.*field;
            ids.insert(set.begin(), set.end());
        }
    }
    return ids;
}

} // namespace

std::set<std::int32_t> UserRules::visibilityRoutes() const {
    MutexLock lock(mutex_);
    return visibilityRoutes_;
}

std::set<std::int64_t> UserRules::visibilityInstrumentGroup() const {
    MutexLock lock(mutex_);
    return visibilityInstrumentGroup_;
}

void UserRules::rebuildVisibleRoutes(const AccountLookups& cache) {
    // Gathered before the lock is taken, so the walk over the accounts does not hold up readers
    // and the cache is not called with mutex_ held.
    auto routes = unionOverUserAccounts<std::int32_t>(cache, &AccountRules::visibilityRoutes);
    MutexLock lock(mutex_);
    visibilityRoutes_ = std::move(routes);
}

void UserRules::rebuildVisibleInstrumentGroups(const AccountLookups& cache) {
    auto groups = unionOverUserAccounts<std::int64_t>(cache, &AccountRules::visibilityInstrumentGroup);
    MutexLock lock(mutex_);
    visibilityInstrumentGroup_ = std::move(groups);
}

bool UserRules::isInstrumentGroupVisible(std::int64_t groupID) const {
    MutexLock lock(mutex_);
    // With {-1} in the set group 42 is visible; with {7, 9} it is not.
    return visibilityInstrumentGroup_.count(-1) != 0 || visibilityInstrumentGroup_.count(groupID) != 0;
}

bool UserRules::isRouteVisible(std::int32_t routeID) const {
    MutexLock lock(mutex_);
    return visibilityRoutes_.count(-1) != 0 || visibilityRoutes_.count(routeID) != 0;
}

} // namespace quantelo
