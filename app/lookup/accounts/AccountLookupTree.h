#pragma once

#include "lookup/accounts/FilteredUserGroup.h"
#include "properties/model/AccountLookupSubType.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quantelo {

struct Account;
class DataCache;
struct UserGroup;

// What one build of the account lookup tree reads: one copy of the cache's
// accounts and groups, taken once.
struct AccountLookupSource {
    std::vector<std::shared_ptr<const Account>> accounts;
    std::map<std::int64_t, std::shared_ptr<const UserGroup>> groups;
    // The logged-in user's main account (a back-office administrator's decides placement).
    std::shared_ptr<const Account> mainAccount;
    std::set<std::int64_t> portfolioInvestors;

    // The copy of the cache's accounts, groups, main account and portfolio investors.
    static AccountLookupSource fromCache(const DataCache& cache);
};

// The tree of the account lookup: the accounts a subtype admits and the
// filter text lets through, placed by user group and user, the linked
// accounts apart in "Linked accounts" at the end of the top level. Groups are
// linked to their super groups through copies (the cache's groups are never
// changed); a super-group link that would close a cycle is made to the root
// instead, so the tree stays finite. Built whole, main thread.
class AccountLookupTree {
public:
    static constexpr std::int64_t kRootGroupID = -10;
    static constexpr std::int64_t kLinkedGroupID = -100;

    // `filterText` is upper-cased here; `linkedGroupName` names the linked accounts' group.
    static AccountLookupTree build(const AccountLookupSource& source, AccountLookupSubType subtype,
                                   const std::string& filterText, const std::string& linkedGroupName);

    // The root node; its sortedArray is the top level.
    std::unique_ptr<FilteredUserGroup> entryPoint;
    // The account rows show their currency (the admitted accounts mix currencies).
    bool showCurrency = false;
    // The working set: the root and every group copy made by the build, by id.
    std::map<std::int64_t, std::shared_ptr<UserGroup>> tempGroups;

    // Whether the subtype admits the account.
    static bool admits(AccountLookupSubType subtype, const Account& account,
                       const std::set<std::int64_t>& portfolioInvestors);
    // The name of the account's current asset type; empty when either is missing.
    static std::string currency(const Account& account);
};

} // namespace quantelo
