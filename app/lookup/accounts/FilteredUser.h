#pragma once

#include "lookup/accounts/FilteredAccount.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quantelo {

struct User;

// A user row of the account lookup tree, with the user's account rows in the
// order the tree build added them.
class FilteredUser {
public:
    explicit FilteredUser(std::shared_ptr<const User> user) : user(std::move(user)) {}

    std::vector<std::unique_ptr<FilteredAccount>> accounts;
    const std::shared_ptr<const User> user;

    // The ids of the user's accounts, in row order.
    std::vector<std::int64_t> accountIDs() const;
};

} // namespace quantelo
