#pragma once

#include "session/stores/SessionStores.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace quantelo {

struct Account;

// The account store: turns the server's account, fund and managed-group
// messages into the accounts of the setup cache it was made with.
//
// Every account message builds a new Account from the published one (or a new
// default one), applies the message's fields, asset accounts, balances and
// statistics, applies the account's rules and publishes the result whole in
// accountsDictionary, accountsByNameDictionary and, for the logged-on user's
// first account, as the main account. Then it follows up what the rules
// changed: the user's visibility sets are rebuilt, "FUNCTION_TRADING_DID_CHANGED"
// is posted for every application of "FUNCTION_TRADING", "ALLOW_WITHDRAWAL_CHANGED"
// when the withdrawal right changed after the transfer, and "ACCOUNT_UPDATE"
// with the account. All notifications go to the main queue.
//
// Rules are gathered by name (the account's user group, then the account, then
// the branding overrides, a later one replacing an earlier one) and applied in
// ascending name order, so a result never depends on a hash map's order. They
// are applied for every account message, also after the transfer, so a right
// the server revokes is gone at once.
//
// Runs on "trade_queue" like every store.
class AccountBox final : public IAccountBox {
public:
    using FinishLoading = std::function<bool()>;
    using BrandingRules = std::function<std::map<std::string, std::string>()>;

    // With the branding settings' rules.
    AccountBox(std::shared_ptr<DataCache> cache, FinishLoading finishLoading);
    AccountBox(std::shared_ptr<DataCache> cache, FinishLoading finishLoading, BrandingRules brandingRules);

    void applyAccount(const std::shared_ptr<const AccountMessage>& message) override;
    // Rebuilds the user's visible routes and instrument groups once, after
    // the last account, not once per new account.
    void applyAccounts(const std::vector<std::shared_ptr<const AccountMessage>>& messages) override;
    void applyPammStatus(const std::shared_ptr<const PammAccountStatusMessage>& message) override;
    void updateFundInvestors() override;
    void applyMamGroup(const std::shared_ptr<const MamGroupMessage>& message) override;
    void updateAccount(const std::shared_ptr<const AccountMessage>& message) override;
    // Files a new asset type under its id and its name, replacing an earlier
    // one, and posts "ASSET_TYPE_CHANGED".
    void applyAssetTypeMessage(const std::shared_ptr<const AssetTypeMessage>& message) override;

    // Publishes the account whole in the cache: in accountsDictionary, in
    // accountsByNameDictionary and, when it is the main account (or there is
    // none yet and it belongs to the logged-on user), as the main account.
    static void publish(DataCache& cache, const std::shared_ptr<const Account>& account);

private:
    // Applies the rules to the account; answers whether the trading rule was among them.
    bool applyRules(Account& account) const;

    const std::shared_ptr<DataCache> cache_;
    const FinishLoading finishLoading_;
    const BrandingRules brandingRules_;
    // While applyAccounts runs: the visibility rebuilds wait for its end.
    bool batching_ = false;
    bool routesStale_ = false;
    bool groupsStale_ = false;
};

} // namespace quantelo
