/*
 * Builds the subtree under a group row and gathers the account ids below a row. The constructor
 * picks the group to stand for, makes the child nodes, which build their own subtrees in turn, and
 * ends in sortChildren. The child vectors own the nodes, while sortedArray only points at them, so
 * it has to be refilled once those vectors change.
 */
#include "lookup/accounts/FilteredUserGroup.h"

#include "accounts/Account.h"
#include "accounts/UserGroup.h"

#include <algorithm>

namespace quantelo {

std::shared_ptr<const UserGroup>
FilteredUserGroup::effectiveGroup(const std::shared_ptr<const UserGroup>& group) {
    // A null subgroup is not followed, so the result is null only for a null group, and
    // sortChildren can read the group name of the child nodes made below.
    if (group && group->userDictionary.empty() && group->userGroupDictionary.size() == 1 &&
        group->userGroupDictionary.begin()->second) {
        return group->userGroupDictionary.begin()->second;
    }
    return group;
}

FilteredUserGroup::FilteredUserGroup(std::shared_ptr<const UserGroup> group)
    : userGroup(effectiveGroup(group)) {
    if (!userGroup) {
        return;
    }
    // Each child applies effectiveGroup afresh. If A holds only B, B holds only C, and C has
    // users, the node made from A stands for B and has one group row, C.
    for (const auto& [id, subgroup] : userGroup->userGroupDictionary) {
        if (subgroup) {
            userGroups.push_back(std::make_unique<FilteredUserGroup>(subgroup));
        }
    }
    const auto addAccounts = [](const User& user, std::vector<std::unique_ptr<FilteredAccount>>& into) {
        for (const auto& account : user.accouns) {
            if (account) {
                into.push_back(std::make_unique<FilteredAccount>(account));
            }
        }
    };
    // The size counts null entries too: a lone null user yields no account rows, while a real user
    // beside a null one still gets a user row.
    if (userGroup->userDictionary.size() == 1) {
        if (const auto& user = userGroup->userDictionary.begin()->second) {
            addAccounts(*user, accounts);
        }
    } else {
        for (const auto& [id, user] : userGroup->userDictionary) {
            if (user) {
                auto node = std::make_unique<FilteredUser>(user);
                addAccounts(*user, node->accounts);
                users.push_back(std::move(node));
            }
        }
    }
    sortChildren();
}

std::vector<std::int64_t> FilteredUserGroup::allAccountIDs() const {
    std::vector<std::int64_t> ids;
    for (const auto& node : accounts) {
        ids.push_back(node->account->accountID);
    }
    for (const auto& user : users) {
        const auto own = user->accountIDs();
        ids.insert(ids.end(), own.begin(), own.end());
    }
    for (const auto& group : userGroups) {
        const auto below = group->allAccountIDs();
        ids.insert(ids.end(), below.begin(), below.end());
    }
    return ids;
}

// The sorts are stable, so children of equal name keep their previous order.
void FilteredUserGroup::sortChildren() {
    // Names compare by their UTF-8 bytes, which is code-point order.
    std::stable_sort(accounts.begin(), accounts.end(),
                     [](const auto& a, const auto& b) { return a->account->name < b->account->name; });
    std::stable_sort(users.begin(), users.end(),
                     [](const auto& a, const auto& b) { return a->user->name < b->user->name; });
    std::stable_sort(userGroups.begin(), userGroups.end(), [](const auto& a, const auto& b) {
        return a->userGroup->groupName < b->userGroup->groupName;
    });
    sortedArray.clear();
    sortedArray.reserve(accounts.size() + users.size() + userGroups.size());
    for (const auto& node : accounts) {
        sortedArray.emplace_back(node.get());
    }
    for (const auto& node : users) {
        sortedArray.emplace_back(node.get());
    }
    for (const auto& node : userGroups) {
        sortedArray.emplace_back(node.get());
    }
}

std::vector<std::int64_t> accountIDsOfNode(const AccountLookupNode& node) {
    if (const auto* group = std::get_if<FilteredUserGroup*>(&node)) {
        return (*group)->allAccountIDs();
    }
    if (const auto* user = std::get_if<FilteredUser*>(&node)) {
        return (*user)->accountIDs();
    }
    return {std::get<FilteredAccount*>(node)->account->accountID};
}

} // namespace quantelo
