/*
 * Turns a flat list of accounts into a tree of groups and users for one subtype and one filter
 * text. build sorts the accounts by upper-cased name, drops those that admits or the filter
 * rejects, and hangs the rest under groups in tempGroups, copying a group from the source when an
 * account first needs it. GroupLinker then joins those copies to their super groups, adding
 * further copies on the way up. Both steps share tempGroups, which must hold the root from the
 * start because the linker falls back to it with at(). The finished root is wrapped last.
 */
#include "lookup/accounts/AccountLookupTree.h"

#include "accounts/Account.h"
#include "accounts/AssetType.h"
#include "accounts/UserGroup.h"
#include "cache/DataCache.h"

#include <QString>

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <utility>

namespace quantelo {

AccountLookupSource AccountLookupSource::fromCache(const DataCache& cache) {
    AccountLookupSource source;
    source.accounts = cache.allAccounts();
    for (auto& [id, group] : cache.userGroupDictionary.elements()) {
        source.groups.emplace(id, std::move(group));
    }
    source.mainAccount = cache.mainUsersAccount();
    source.portfolioInvestors = cache.portfolioInvestors.get();
    return source;
}

namespace {

// The account's currency in place; nullptr without one.
const std::string* currencyOf(const Account& account) {
    if (account.currentAsset && account.currentAsset->assetType &&
        !account.currentAsset->assetType->name.empty()) {
        return &account.currentAsset->assetType->name;
    }
    return nullptr;
}

} // namespace

std::string AccountLookupTree::currency(const Account& account) {
    const std::string* name = currencyOf(account);
    return name != nullptr ? *name : std::string();
}

// noMam and mam test the same flag in opposite ways, so an account passes exactly one of them. A
// value outside the enumeration falls through the switch and admits nothing.
bool AccountLookupTree::admits(AccountLookupSubType subtype, const Account& account,
                               const std::set<std::int64_t>& portfolioInvestors) {
    switch (subtype) {
    case AccountLookupSubType::noMam: return !account.hasVisibilityFlag3();
    case AccountLookupSubType::all: return true;
    case AccountLookupSubType::mam: return account.hasVisibilityFlag3();
    case AccountLookupSubType::withdrawal: return account.canWithdraw(false, portfolioInvestors);
    case AccountLookupSubType::own: return account.isOwnAccount();
    }
    return false;
}

namespace {

std::shared_ptr<UserGroup> copyOf(const UserGroup& group) {
    return std::make_shared<UserGroup>(UserGroup::copyWithoutMembers(group));
}

// Links the working set's groups to their parents (copies of the cache's
// super groups join the set as they are needed).
class GroupLinker {
public:
    GroupLinker(std::map<std::int64_t, std::shared_ptr<UserGroup>>& working,
                const std::map<std::int64_t, std::shared_ptr<const UserGroup>>& cache)
        : working_(working), cache_(cache) {}

    // Attaching a group can add its super groups to working_, so the loop runs over a snapshot.
    // The added copies are attached by the recursion itself and need no visit here.
    void linkAll() {
        std::vector<std::shared_ptr<UserGroup>> snapshot;
        snapshot.reserve(working_.size());
        for (const auto& [id, group] : working_) {
            snapshot.push_back(group);
        }
        for (const auto& group : snapshot) {
            attachToParent(group);
        }
    }

private:
    // Looks for the super group in the working set first, then in the cache, and falls back to the
    // root when neither has it. The working set must come first so that groups with the same super
    // group share one copy.
    void attachToParent(const std::shared_ptr<UserGroup>& group) {
        std::shared_ptr<UserGroup> parent;
        if (const auto found = working_.find(group->superGroupID); found != working_.end()) {
            parent = found->second;
        } else if (group->superGroupID == -1) {
            // The root carries -1 as its super group and normally ends here, without a parent.
            return;
        } else if (const auto known = cache_.find(group->superGroupID);
                   known != cache_.end() && known->second) {
            parent = copyOf(*known->second);
            // The copy joins the working set before its own parent is sought, which ends the
            // recursion on a cycle. If A and B name each other, attaching A copies B, B finds A in
            // the set and goes under it, and A, whose link to B would now close the loop, goes to
            // the root.
            working_.emplace(parent->groupID, parent);
            attachToParent(parent);
        } else {
            parent = working_.at(AccountLookupTree::kRootGroupID);
        }
        // A link that closes a loop (a group its own super group, or a cycle
        // of super groups) goes to the root instead.
        if (closesCycle(group.get(), parent.get())) {
            parent = working_.at(AccountLookupTree::kRootGroupID);
        }
        // Only the root can still be its own parent here, since any other such group was just
        // redirected to the root. Returning keeps the root out of its own dictionary.
        if (parent.get() == group.get()) {
            return;
        }
        parent->userGroupDictionary[group->groupID] = group;
        parentOf_[group.get()] = parent.get();
    }

    // Climbs from the proposed parent through the links made so far. It ends because no recorded
    // link ever closes a loop, and it also catches a group proposed as its own parent, at the
    // first step.
    bool closesCycle(const UserGroup* group, const UserGroup* parent) const {
        for (const UserGroup* step = parent; step != nullptr;) {
            if (step == group) {
                return true;
            }
            const auto up = parentOf_.find(step);
            step = up == parentOf_.end() ? nullptr : up->second;
        }
        return false;
    }

    std::map<std::int64_t, std::shared_ptr<UserGroup>>& working_;
    const std::map<std::int64_t, std::shared_ptr<const UserGroup>>& cache_;
    // Child to parent, only for links already made. The raw pointers stay valid because working_
    // owns the groups.
    std::unordered_map<const UserGroup*, const UserGroup*> parentOf_;
};

void appendAccount(UserGroup& group, const Account& account, const std::shared_ptr<const Account>& shared) {
    // The first account of a user creates the entry, so the user's login comes from the first of
    // its accounts in name order.
    auto& user = group.userDictionary[account.userID];
    if (!user) {
        user = std::make_shared<User>(account.userLogin, account.userID);
    }
    user->accouns.push_back(shared);
}

} // namespace

AccountLookupTree AccountLookupTree::build(const AccountLookupSource& source, AccountLookupSubType subtype,
                                           const std::string& filterText,
                                           const std::string& linkedGroupName) {
    AccountLookupTree tree;
    const bool isBOAdmin = source.mainAccount && source.mainAccount->rules.functionBOAdmin;
    const QString filter = QString::fromStdString(filterText).toUpper();

    auto root = std::make_shared<UserGroup>("root", kRootGroupID, -1);
    // This group stays out of tempGroups, so the linker never places it; it is added to the
    // finished tree below.
    auto linkedGroup = std::make_shared<UserGroup>(linkedGroupName, kLinkedGroupID, kRootGroupID);
    auto linkedUser = std::make_shared<User>("linked", -1);
    linkedGroup->userDictionary[-1] = linkedUser;
    tree.tempGroups[kRootGroupID] = root;

    // The accounts by upper-cased name, each key made once; stable for equal names.
    std::vector<std::pair<QString, const std::shared_ptr<const Account>*>> ordered;
    ordered.reserve(source.accounts.size());
    for (const auto& account : source.accounts) {
        if (account) {
            ordered.emplace_back(QString::fromStdString(account->name).toUpper(), &account);
        }
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    const std::string* previousCurrency = nullptr;
    for (const auto& [upperName, pointer] : ordered) {
        const std::shared_ptr<const Account>& shared = *pointer;
        const Account& account = *shared;
        if (!admits(subtype, account, source.portfolioInvestors)) {
            continue;
        }
        const std::string* own = currencyOf(account);
        // Each admitted account is compared with the one before it in name order: USD, USD, EUR
        // sets the flag at the third. This runs before the text filter, so typing in the filter
        // does not change whether currencies show.
        if (!account.isMultiAsset() && previousCurrency != nullptr &&
            (own == nullptr || *own != *previousCurrency)) {
            tree.showCurrency = true;
        }
        previousCurrency = own;
        if (!filter.isEmpty() && !upperName.contains(filter)) {
            continue;
        }
        const bool linked = account.hasVisibilityFlag2();
        if (linked) {
            linkedUser->accouns.push_back(shared);
            // For a back-office administrator a linked account is also placed in its own group, so
            // it can appear twice in the tree. For others it appears only among the linked
            // accounts.
            if (!isBOAdmin) {
                continue;
            }
        }
        std::shared_ptr<UserGroup> group;
        if (const auto found = tree.tempGroups.find(account.groupID); found != tree.tempGroups.end()) {
            group = found->second;
        } else if (const auto known = source.groups.find(account.groupID);
                   known != source.groups.end() && known->second) {
            group = copyOf(*known->second);
            // Later accounts with the same group id now find this copy instead of making another.
            tree.tempGroups.emplace(group->groupID, group);
        } else if (linked) {
            continue;
        } else {
            group = root;
        }
        appendAccount(*group, account, shared);
    }

    // Must follow the loop, when all groups that hold accounts are known, and precede the wrapping
    // of the root, after which nothing here adds ordinary groups to the nodes.
    GroupLinker(tree.tempGroups, source.groups).linkAll();

    tree.entryPoint = std::make_unique<FilteredUserGroup>(root);
    if (!linkedUser->accouns.empty()) {
        auto linkedNode = std::make_unique<FilteredUserGroup>(linkedGroup);
        linkedNode->isLinkedGroup = true;
        // sortedArray takes a plain pointer and userGroups the ownership. The pointer has to be
        // read before the move, which leaves the node at the same address.
        tree.entryPoint->sortedArray.emplace_back(linkedNode.get());
        tree.entryPoint->userGroups.push_back(std::move(linkedNode));
    }
    return tree;
}

} // namespace quantelo
