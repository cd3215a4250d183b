/*
 * Builds accounts and user groups from short lists of values, so that a test names what matters to
 * it and leaves the rest to defaults. The objects come back as pointers to const and are ready to
 * go into a lookup source or a cache.
 */
#pragma once

// Accounts and user groups of the account lookup's tests.

#include "accounts/Account.h"
#include "accounts/AssetType.h"
#include "accounts/UserGroup.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quantelo::test {

struct AccountSpec {
    std::int64_t id;
    std::string name;
    std::int64_t groupID = 1;
    std::int64_t userID = 1;
    std::string currency = "USD";
    // Bits: 1 own, 4 linked, 8 MAM.
    std::int32_t visibility = 1;
    AccountType type = AccountType::singleCCY;
    bool allowWithdrawal = true;
};

inline std::shared_ptr<const Account> makeAccount(const AccountSpec& spec) {
    auto account = std::make_shared<Account>();
    account->accountID = spec.id;
    account->name = spec.name;
    account->groupID = spec.groupID;
    account->userID = spec.userID;
    account->userLogin = "user" + std::to_string(spec.userID);
    account->accountVisibilityFlag = spec.visibility;
    account->accountType = spec.type;
    account->rules.allowWithdrawal = spec.allowWithdrawal;
    // An empty currency leaves currentAsset unset, which is how a test gets an account without a
    // currency.
    if (!spec.currency.empty()) {
        auto asset = std::make_shared<AssetAccount>();
        asset->assetType = std::make_shared<AssetType>(spec.currency);
        account->currentAsset = asset;
    }
    return account;
}

// A superID of 0, the default, makes a top group; another value is the id of the group above it.
inline std::shared_ptr<const UserGroup> makeGroup(std::int64_t id, std::string name,
                                                  std::int64_t superID = 0) {
    return std::make_shared<UserGroup>(std::move(name), id, superID);
}

} // namespace quantelo::test
