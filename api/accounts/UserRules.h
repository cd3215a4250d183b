#pragma once

#include "foundation/concurrency/Mutex.h"

#include <cstdint>
#include <set>

namespace quantelo {

class AccountLookups;

// The routes and instrument groups the logged-in user may see: the union over
// the user's accounts of their rule sets' visibility lists; -1 stands for all.
// The account store rebuilds it whenever an account's visibility rules change.
// It has its own lock; readers get copies.
class UserRules {
public:
    std::set<std::int32_t> visibilityRoutes() const;
    std::set<std::int64_t> visibilityInstrumentGroup() const;

    // The union of the visibility sets of the cache's accounts whose userID is
    // the id of the cache's logged-on user (-1 without one).
    void rebuildVisibleRoutes(const AccountLookups& cache);
    void rebuildVisibleInstrumentGroups(const AccountLookups& cache);

    bool isInstrumentGroupVisible(std::int64_t groupID) const;
    bool isRouteVisible(std::int32_t routeID) const;

private:
    mutable Mutex mutex_;
    std::set<std::int32_t> visibilityRoutes_ GUARDED_BY(mutex_);
    std::set<std::int64_t> visibilityInstrumentGroup_ GUARDED_BY(mutex_);
};

} // namespace quantelo
