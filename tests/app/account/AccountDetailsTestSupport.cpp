/*
 * Builds the fixtures that the account details tests run on. The world's constructor sets
 * process-wide state (resource root, theme, theme reader) and fills one panel context whose
 * lookups read the world's own cache, so an account passed to store is what an adapter finds.
 * Tests build accounts from asset accounts, store them, make an adapter over the context and show
 * an account in it. The resulting groups are then flattened into plain strings for comparison.
 */
#include "AccountDetailsTestSupport.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "settings/Settings.h"
#include "support/TestApplication.h"
#include "tables/engine/model/DualRowItem.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <utility>

namespace quantelo::test {

// The id is written to the asset account and to its type, so both records agree on it.
std::shared_ptr<AssetAccount> accountDetailsAsset(std::int64_t assetID, const std::string& currency) {
    auto asset = std::make_shared<AssetAccount>();
    asset->assetID = assetID;
    auto type = std::make_shared<AssetType>(currency);
    type->assetID = assetID;
    asset->assetType = type;
    return asset;
}

AccountDetailsWorld::AccountDetailsWorld() {
    testApplication();
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    ColorManager::applyTheme(ColorTheme::light);
    // The reader is installed globally and outlives this object unless the destructor takes it out
    // again.
    installColorThemeReader([] { return ColorTheme::light; });
    context.lookups = SessionLookups::over(cache);
    context.settings = Settings::makeForTesting();
    auto workspaces = std::make_shared<WorkspaceManager>();
    workspaces->workspaces = {std::make_shared<Workspace>()};
    context.workspaces = workspaces;
}

AccountDetailsWorld::~AccountDetailsWorld() {
    // Posted updates run first, while the context and cache they may use still exist; only then is
    // the context emptied.
    main.queue().drain();
    context = PanelContext();
    installColorThemeReader(nullptr);
}

std::shared_ptr<const Account> AccountDetailsWorld::store(std::shared_ptr<Account> account) {
    for (const auto& [id, asset] : account->assetAccounts) {
        (void)id;
        // An entry without an asset or a type is skipped, as there is no name to file it under.
        if (asset && asset->assetType) {
            cache->assetTypeByNameDictionary.setValue(asset->assetType, asset->assetType->name);
        }
    }
    cache->accountsDictionary.setValue(account, account->accountID);
    return account;
}

std::shared_ptr<Account> AccountDetailsWorld::account(std::int64_t accountID,
                                                      std::vector<std::shared_ptr<AssetAccount>> assets,
                                                      AccountType type) {
    auto account = std::make_shared<Account>();
    account->accountID = accountID;
    account->name = "ACC-" + std::to_string(accountID);
    account->accountType = type;
    account->accountVisibilityFlag = Account::kOwnAccountFlag;
    for (const auto& asset : assets) {
        // Assets are keyed by id, so of two with the same id the later one stays in the map, while
        // the current asset is still the first of the list.
        account->assetAccounts[asset->assetID] = asset;
    }
    if (!assets.empty()) {
        account->currentAsset = assets.front();
    }
    return account;
}

std::shared_ptr<AccountDetailsTableAdapter>
AccountDetailsWorld::adapter(AccountDetailsRowOwner& owner, AccountDetailsTableAdapter::Branding branding) {
    return AccountDetailsTableAdapter::initWithRowDelegate(&owner, &owner, context.lookups,
                                                           std::move(branding));
}

void AccountDetailsWorld::show(AccountDetailsTableAdapter& adapter,
                               const std::shared_ptr<const Account>& account,
                               const std::shared_ptr<const AssetAccount>& asset) {
    adapter.setAccount(account, asset);
    // The adapter's update waits in the manual queue, so without this call a test would look at
    // the state before the binding.
    drain();
}

AccountDetailsLayout accountDetailsLayout(const std::vector<TableGroup>& groups) {
    AccountDetailsLayout layout;
    for (const TableGroup& group : groups) {
        std::vector<std::string> keys;
        for (const auto& row : group.objects) {
            const auto* item = dynamic_cast<const DualRowItem*>(row.get());
            // A row of another kind, or one without a line, becomes "?" and so keeps its place in
            // the list.
            keys.push_back(item && item->line() ? item->line()->key : std::string("?"));
        }
        layout.emplace_back(group.name.toStdString(), std::move(keys));
    }
    return layout;
}

} // namespace quantelo::test
