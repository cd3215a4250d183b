#pragma once

#include <cstdint>
#include <set>

namespace quantelo {

// The user's visibility rules: the routes and instrument groups the user may
// see; -1 stands for all of them.
struct UserRules {
    std::set<std::int64_t> visibilityRoutes;
    std::set<std::int64_t> visibilityInstrumentGroup;
};

} // namespace quantelo
