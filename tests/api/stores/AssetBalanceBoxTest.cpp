/*
 * Checks which asset balances AssetBalanceBox gives for a list of account ids, and in what order.
 * Accounts are put into a DataCache that the box reaches through a callback, and the names of the
 * returned balances are compared.
 */
#include "stores/AssetBalanceBox.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

std::shared_ptr<const Account> accountWithShares(std::int64_t id, const std::vector<std::string>& names) {
    auto account = std::make_shared<Account>();
    account->accountID = id;
    for (const auto& name : names) {
        account->assetBalances[name] = std::make_shared<const AssetBalance>(
            name, nullptr, CalculationMethod::last, AssetTradingMode::general);
    }
    // Listed in the reverse of the map's order: the listing decides.
    account->assetSharesNames = std::vector<std::string>(names.rbegin(), names.rend());
    return account;
}

TEST(AssetBalanceBox, BalancesOfTheAccountsInOrder) {
    const auto cache = std::make_shared<DataCache>();
    cache->accountsDictionary.setValue(accountWithShares(1, {"AAA", "BBB"}), 1);
    cache->accountsDictionary.setValue(accountWithShares(2, {"CCC"}), 2);
    const AssetBalanceBox box([cache] { return cache; });

    std::vector<std::string> names;
    // Account 7 is not in the cache and is skipped without leaving a gap. The ids 2, 7, 1 give CCC
    // from account 2, then BBB and AAA, as account 1 lists them.
    for (const auto& balance : box.assetBalancesForAccounts({2, 7, 1})) {
        names.push_back(balance->assetName.value_or(""));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"CCC", "BBB", "AAA"}));
    EXPECT_TRUE(box.assetBalancesForAccounts({}).empty());
    EXPECT_TRUE(box.assetBalancesForAccounts({7}).empty());
}

} // namespace
} // namespace quantelo
