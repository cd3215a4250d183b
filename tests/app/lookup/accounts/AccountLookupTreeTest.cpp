/*
 * Checks the tree of groups, users and accounts that AccountLookupTree::build makes from accounts,
 * groups, a subtype and a filter text. The first test turns the tree into one line of text with
 * describe, so placement, order and left-out levels show up in a single comparison. The second
 * looks at what comes with the rows: the flag for showing currencies, which depends on the order
 * of the accounts, and the id lists of a group and a user.
 */
#include "AccountTestWorld.h"

#include "lookup/accounts/AccountLookupTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quantelo {
namespace {

using test::AccountSpec;
using test::makeAccount;
using test::makeGroup;

// The rows below a node: groups "G:name{…}", users "U:name{…}", accounts by name.
std::string describe(const std::vector<AccountLookupNode>& nodes);

// Picks the form by the type the node holds and calls the list overload for the rows below, so the
// text nests as deep as the tree. A node that is neither group nor user must be an account, or
// std::get throws.
std::string describe(const AccountLookupNode& node) {
    if (const auto* group = std::get_if<FilteredUserGroup*>(&node)) {
        return "G:" + (*group)->userGroup->groupName + "{" + describe((*group)->sortedArray) + "}";
    }
    if (const auto* user = std::get_if<FilteredUser*>(&node)) {
        // A user owns its accounts through smart pointers; wrapping the raw pointers as nodes lets
        // the list overload print them too.
        std::vector<AccountLookupNode> accounts;
        for (const auto& account : (*user)->accounts) {
            accounts.emplace_back(account.get());
        }
        return "U:" + (*user)->user->name + "{" + describe(accounts) + "}";
    }
    return std::get<FilteredAccount*>(node)->account->name;
}

std::string describe(const std::vector<AccountLookupNode>& nodes) {
    std::string text;
    for (const auto& node : nodes) {
        text += (text.empty() ? "" : " ") + describe(node);
    }
    return text;
}

// One input for build and the text describe must give for it. backOffice comes last with a
// default, so a case names it just when the main account is to be an administrator.
struct TreeCase {
    const char* what;
    std::vector<AccountSpec> accounts;
    std::vector<std::shared_ptr<const UserGroup>> groups;
    AccountLookupSubType subtype;
    std::string filter;
    std::string tree;
    bool backOffice = false;
};

// Accounts read as id, name, group, user, then whatever differs from the defaults. In the first
// case both accounts of group 1 belong to user 1 and sit right under it: G:One{x y}. Group 2 has
// users 2 and 3, so user rows come between: U:user2{a2 B1} and U:user3{c}.
TEST(AccountLookupTreeTest, PlacementFiltersAndOrder) {
    // In the chain case L2, L3 and L4 are each the one subgroup of the group above. L2 appears in
    // the place of L1 and L4 in the place of L3, which leaves G:L2{G:L4{deep}}. In the cycle case
    // A and B name each other as super group; the text has B on top with A inside it, so neither
    // is lost or repeated.
    const std::vector<TreeCase> cases{
        {"one-user group: accounts under the group; two users: user rows (a2 before B1 there)",
         {{1, "x", 1, 1}, {2, "B1", 2, 2}, {3, "a2", 2, 2}, {4, "c", 2, 3}, {5, "y", 1, 1}},
         {makeGroup(1, "One"), makeGroup(2, "Two")},
         AccountLookupSubType::all,
         "",
         "G:One{x y} G:Two{U:user2{a2 B1} U:user3{c}}"},
        {"directly under a group, B1 before a2 (case-sensitive)",
         {{2, "B1", 2, 2}, {3, "a2", 2, 2}, {4, "z", 3, 3}},
         {makeGroup(2, "Two"), makeGroup(3, "Three")},
         AccountLookupSubType::all,
         "",
         "G:Three{z} G:Two{B1 a2}"},
        {"the filter ab admits xABy, not a b",
         {{1, "xABy", 1, 1}, {2, "a b", 1, 1}, {3, "q", 2, 2}},
         {makeGroup(1, "One"), makeGroup(2, "Two")},
         AccountLookupSubType::all,
         "ab",
         "xABy"},
        {"withdrawal: no funds, MAM, linked or barred accounts",
         {{1, "plain", 1, 1},
          {2, "closed", 1, 1, "USD", 1, AccountType::closedFund},
          {3, "open", 1, 1, "USD", 1, AccountType::openFund},
          {4, "mam", 1, 1, "USD", 9},
          {5, "linked", 1, 1, "USD", 5},
          {6, "barred", 1, 1, "USD", 1, AccountType::singleCCY, false},
          {7, "other", 2, 2}},
         {makeGroup(1, "One"), makeGroup(2, "Two")},
         AccountLookupSubType::withdrawal,
         "",
         "G:One{plain} G:Two{other}"},
        {"noMam (the root stands for its one group, whose one user gets no row)",
         {{1, "mine", 1, 1}, {2, "mam", 1, 1, "USD", 8}, {3, "theirs", 1, 1, "USD", 0}},
         {makeGroup(1, "One")},
         AccountLookupSubType::noMam,
         "",
         "mine theirs"},
        {"mam",
         {{1, "mine", 1, 1}, {2, "mam", 1, 1, "USD", 8}},
         {makeGroup(1, "One")},
         AccountLookupSubType::mam,
         "",
         "mam"},
        {"own",
         {{1, "mine", 1, 1}, {3, "theirs", 1, 1, "USD", 0}},
         {makeGroup(1, "One")},
         AccountLookupSubType::own,
         "",
         "mine"},
        {"a group without accounts whose two subgroups hold some: once, both under it",
         {{1, "a", 11, 1}, {2, "b", 12, 2}, {3, "c", 3, 3}},
         {makeGroup(10, "Super"), makeGroup(11, "Sub A", 10), makeGroup(12, "Sub B", 10),
          makeGroup(3, "Else")},
         AccountLookupSubType::all,
         "",
         "G:Else{c} G:Super{G:Sub A{a} G:Sub B{b}}"},
        {"linked accounts only under Linked accounts, the last top row",
         {{1, "a", 1, 1}, {2, "lnk", 1, 1, "USD", 5}, {3, "z", 2, 2}},
         {makeGroup(1, "One"), makeGroup(2, "Two")},
         AccountLookupSubType::all,
         "",
         "G:One{a} G:Two{z} G:Linked accounts{lnk}"},
        {"a back-office administrator sees a linked account under its group as well",
         {{1, "a", 1, 1}, {2, "lnk", 1, 1, "USD", 5}, {3, "z", 2, 2}},
         {makeGroup(1, "One"), makeGroup(2, "Two")},
         AccountLookupSubType::all,
         "",
         "G:One{a lnk} G:Two{z} G:Linked accounts{lnk}",
         true},
        {"no linked account passes the filter: no Linked accounts row",
         {{1, "a", 1, 1}, {2, "lnk", 1, 1, "USD", 5}, {3, "az", 2, 2}},
         {makeGroup(1, "One"), makeGroup(2, "Two")},
         AccountLookupSubType::all,
         "a",
         "G:One{a} G:Two{az}"},
        {"a chain of single-subgroup groups shows every other level",
         {{1, "deep", 4, 1}, {2, "top", 9, 2}},
         {makeGroup(1, "L1"), makeGroup(2, "L2", 1), makeGroup(3, "L3", 2), makeGroup(4, "L4", 3),
          makeGroup(9, "Other")},
         AccountLookupSubType::all,
         "",
         "G:L2{G:L4{deep}} G:Other{top}"},
        {"a group the cache does not know: its account hangs under the root's (only) user",
         {{1, "lost", 77, 5}, {2, "a", 1, 1}},
         {makeGroup(1, "One")},
         AccountLookupSubType::all,
         "",
         "lost G:One{a}"},
        {"super-group cycles and a group its own super group stay finite",
         {{1, "a", 1, 1}, {2, "b", 2, 2}, {3, "s", 3, 3}},
         {makeGroup(1, "A", 2), makeGroup(2, "B", 1), makeGroup(3, "Self", 3)},
         AccountLookupSubType::all,
         "",
         "G:B{b G:A{a}} G:Self{s}"},
        {"nothing admitted: a root without children",
         {{1, "a", 1, 1}},
         {makeGroup(1, "One")},
         AccountLookupSubType::mam,
         "",
         ""},
    };
    for (const auto& c : cases) {
        AccountLookupSource source;
        for (const auto& spec : c.accounts) {
            source.accounts.push_back(makeAccount(spec));
        }
        for (const auto& group : c.groups) {
            source.groups[group->groupID] = group;
        }
        if (c.backOffice) {
            // Without this the source has no main account set, and a linked account stays out of
            // its ordinary group.
            auto main = std::make_shared<Account>();
            main->rules.functionBOAdmin = true;
            source.mainAccount = main;
        }
        const auto tree = AccountLookupTree::build(source, c.subtype, c.filter, "Linked accounts");
        EXPECT_EQ(describe(tree.entryPoint->sortedArray), c.tree) << c.what;
    }
}

TEST(AccountLookupTreeTest, CurrencyFlagAndAccountIDs) {
    struct Case {
        const char* what;
        std::vector<AccountSpec> accounts;
        bool flag;
    };
    // The order of the accounts matters, as each is compared with the one before it. USD, USD, EUR
    // sets the flag at the third. USD, multi-asset EUR, EUR does not: the multi-asset account is
    // passed over, yet its EUR is what the third is compared with. USD then none sets it, none
    // then USD does not.
    const std::vector<Case> cases{
        {"the same currency", {{1, "a"}, {2, "b"}}, false},
        {"another currency", {{1, "a"}, {2, "b"}, {3, "c", 1, 1, "EUR"}}, true},
        {"multi-asset never sets it", {{1, "a"}, {2, "b", 1, 1, "EUR", 1, AccountType::multiAsset}}, false},
        {"after a multi-asset one the next compares with its currency",
         {{1, "a"}, {2, "b", 1, 1, "EUR", 1, AccountType::multiAsset}, {3, "c", 1, 1, "EUR"}},
         false},
        {"an account without a currency after one with", {{1, "a"}, {2, "b", 1, 1, ""}}, true},
        {"an account with a currency after one without", {{1, "a", 1, 1, ""}, {2, "b"}}, false},
        {"filtered-out accounts still count", {{1, "a"}, {2, "zz", 1, 1, "EUR"}}, true},
    };
    for (const auto& c : cases) {
        AccountLookupSource source;
        for (const auto& spec : c.accounts) {
            source.accounts.push_back(makeAccount(spec));
        }
        const auto tree = AccountLookupTree::build(source, AccountLookupSubType::all, "", "Linked accounts");
        // The same accounts again with a filter. In the last case zz is filtered out, but its EUR
        // must still set the flag, so the currencies are compared before or apart from the
        // filtering.
        const auto filtered =
            AccountLookupTree::build(source, AccountLookupSubType::all, "a", "Linked accounts");
        EXPECT_EQ(tree.showCurrency, c.flag) << c.what;
        EXPECT_EQ(filtered.showCurrency, c.flag) << c.what << " (filtered)";
    }

    // allAccountIDs: own rows, users' rows, then subgroups'; a user's in row order.
    AccountLookupSource source;
    // Group 10 has users 1 and 2 and the subgroups 11 and 12. With the root in its place the four
    // rows are user1 {1}, user2 {2, 3}, H {4} and I {5}, which gives the ids 1 to 5 in that order.
    for (const AccountSpec& spec : std::vector<AccountSpec>{
             {1, "b", 10, 1}, {2, "a", 10, 2}, {3, "c", 10, 2}, {4, "d", 11, 3}, {5, "e", 12, 4}}) {
        source.accounts.push_back(makeAccount(spec));
    }
    source.groups = {{10, makeGroup(10, "G")}, {11, makeGroup(11, "H", 10)}, {12, makeGroup(12, "I", 10)}};
    const auto tree = AccountLookupTree::build(source, AccountLookupSubType::all, "", "Linked accounts");
    ASSERT_EQ(tree.entryPoint->sortedArray.size(), 4U) << "the root stands for G";
    EXPECT_EQ(tree.entryPoint->allAccountIDs(), (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
    // Index 1 is user2's row; the size assertion above keeps the access in range, and std::get
    // throws if the row is not a user.
    const auto* user = std::get<FilteredUser*>(tree.entryPoint->sortedArray[1]);
    EXPECT_EQ(user->accountIDs(), (std::vector<std::int64_t>{2, 3}));
}

} // namespace
} // namespace quantelo
