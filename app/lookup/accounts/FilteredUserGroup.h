#pragma once

#include "lookup/accounts/FilteredAccount.h"
#include "lookup/accounts/FilteredUser.h"

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

namespace quantelo {

struct UserGroup;
class FilteredUserGroup;

// One row of the account lookup tree: a group, a user or an account node.
using AccountLookupNode = std::variant<FilteredUserGroup*, FilteredUser*, FilteredAccount*>;

// A user group row of the account lookup tree. Made from a group, it builds
// its whole subtree: a group with no users and exactly one subgroup stands for
// that subgroup (once per node); the accounts of a group's only user hang
// directly under the group, other users get user rows. The children are shown
// in sortedArray: account rows, then user rows, then group rows, each run by
// name (ordinal, case-sensitive). Nodes do not change after the build, except
// that the tree build appends the "Linked accounts" node to the root.
class FilteredUserGroup {
public:
    explicit FilteredUserGroup(std::shared_ptr<const UserGroup> group);

    // The group the node stands for (after the one-subgroup rule).
    const std::shared_ptr<const UserGroup> userGroup;
    std::vector<std::unique_ptr<FilteredUserGroup>> userGroups;
    std::vector<std::unique_ptr<FilteredUser>> users;
    std::vector<std::unique_ptr<FilteredAccount>> accounts;
    bool isLinkedGroup = false;
    std::vector<AccountLookupNode> sortedArray;

    // The group with no users and a single subgroup is shown as that subgroup.
    static std::shared_ptr<const UserGroup> effectiveGroup(const std::shared_ptr<const UserGroup>& group);

    // Every account below the node: its own rows, its users' rows, then each
    // subgroup's, in list order; duplicates kept.
    std::vector<std::int64_t> allAccountIDs() const;
    void sortChildren();
};

// The ids of the accounts under a row: a group's allAccountIDs, a user's
// accountIDs, an account's own id.
std::vector<std::int64_t> accountIDsOfNode(const AccountLookupNode& node);

} // namespace quantelo
