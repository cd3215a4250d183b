#pragma once

// What the account details tests share: the English string table, the light
// palette, a main queue drained by hand, a data cache and a panel context
// over it, accounts made in a few lines, and an owner of the adapter's rows
// that counts the visibility switches it hears of.

#include "account/AccountDetailsTableAdapter.h"
#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "support/ManualMainQueue.h"
#include "tables/engine/model/DualRow.h"
#include "workspace/PanelContext.h"

#include <QObject>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo::test {

// The owner of an adapter's rows.
class AccountDetailsRowOwner : public QObject, public DualRowDelegate {
public:
    void dualRowVisibilityChanged(DualRow& row) override { switched.push_back(row.key); }
    std::vector<std::string> switched;
};

// An asset account of the named currency (asset id `assetID`), its numbers
// as a fresh record has them.
std::shared_ptr<AssetAccount> accountDetailsAsset(std::int64_t assetID, const std::string& currency);

class AccountDetailsWorld {
public:
    AccountDetailsWorld();
    ~AccountDetailsWorld();
    AccountDetailsWorld(const AccountDetailsWorld&) = delete;
    AccountDetailsWorld& operator=(const AccountDetailsWorld&) = delete;

    // Puts the account into the cache (and its asset types by name).
    std::shared_ptr<const Account> store(std::shared_ptr<Account> account);
    // An account of the id with its asset accounts (the first is current).
    static std::shared_ptr<Account> account(std::int64_t accountID,
                                            std::vector<std::shared_ptr<AssetAccount>> assets,
                                            AccountType type = AccountType::singleCCY);
    // An adapter owned by `owner`, with the branding given.
    std::shared_ptr<AccountDetailsTableAdapter>
    adapter(AccountDetailsRowOwner& owner,
            AccountDetailsTableAdapter::Branding branding = AccountDetailsTableAdapter::Branding());
    // Binds the adapter and runs its posted update.
    void show(AccountDetailsTableAdapter& adapter, const std::shared_ptr<const Account>& account,
              const std::shared_ptr<const AssetAccount>& asset);
    void drain() { main.queue().drain(); }

    ScopedManualMainQueue main;
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    PanelContext context;
};

// The group titles of a rebuild's result and, under each, its rows' keys.
using AccountDetailsLayout = std::vector<std::pair<std::string, std::vector<std::string>>>;
AccountDetailsLayout accountDetailsLayout(const std::vector<TableGroup>& groups);

} // namespace quantelo::test
