#pragma once

#include "accounts/AccountOperation.h"
#include "accounts/AssetType.h"
#include "messages/ReportMessages.h"
#include "platform/QueueChecker.h"
#include "session/stores/SessionStores.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quantelo {

class NotificationCenter;

class Instrument;

// The account store: turns the server's account, fund, managed-group, user
// group, asset, interest-plan, account-operation and close-account messages
// into the records of the setup cache it was made with.
//
// Every account message builds a new Account from the published one (or a new
// default one), merges the message into it field by field (a field the message
// lacks keeps its value; statistics, balances and asset accounts are merged
// entry by entry and never lose an entry), applies the account's rules and
// publishes the result whole in accountsDictionary and accountsByNameDictionary
// (and as the main or default account when it is that account). Then it
// follows up what changed: the user's visibility sets are rebuilt,
// "FUNCTION_TRADING_DID_CHANGED" is posted for every application of
// "FUNCTION_TRADING", "ALLOW_WITHDRAWAL_CHANGED" when the withdrawal right
// changed after the transfer, "ASSET_BALANCES_CHANGED" for a new list of share
// names, "CUSTOM_ACCOUNT_DATA_AVAILABLE" when the number of custom items
// changed, "RISK_PLAN_UPDATE" with the account for a new risk plan, and
// "ACCOUNT_UPDATE" with the account. All notifications go to the main queue.
//
// Rules are gathered by name: the user-group chain from its top (the group
// whose parent is -10, or the last known one) down to the account's own group,
// then the user's, then the account's, then the branding overrides, a later
// one replacing an earlier one; they are applied in ascending name order. They
// are applied for every account message, also after the transfer, so a right
// the server changes applies at once.
//
// Choices that depend on an order use ascending ids: the current asset of an
// account, the main account (the logged-on user's account of the lowest id)
// and the default account that is not a portfolio investor.
//
// Message paths run on "trade_queue" like every store; the queries read
// published records and are safe from any thread.
class AccountBox final : public IAccountBox {
public:
    using FinishLoading = std::function<bool()>;
    using BrandingRules = std::function<std::map<std::string, std::string>()>;
    // The event log store the session has at the moment of the call.
    using EventLogSource = std::function<std::shared_ptr<IEventLogBox>()>;
    using Row = ReportTableMessage::Row;

    // With the branding settings' rules.
    AccountBox(std::shared_ptr<DataCache> cache, FinishLoading finishLoading);
    // Its notifications go to `notifications` (none: it posts nothing).
    AccountBox(std::shared_ptr<DataCache> cache, FinishLoading finishLoading, BrandingRules brandingRules,
               EventLogSource eventLog = {}, std::shared_ptr<NotificationCenter> notifications = nullptr);

    // --- IAccountBox
    std::shared_ptr<const Account>
    applyAccountMessage(const std::shared_ptr<const AccountMessage>& message) override;
    void applyPammStatusMessage(const std::shared_ptr<const PammAccountStatusMessage>& message) override;
    void updateFundStartCapital() override;
    void applyMamGroupMessage(const std::shared_ptr<const MamGroupMessage>& message) override;
    void finishTransfer() override;
    // Rebuilds the user's visible routes and instrument groups once, after
    // the last account, not once per new account.
    void applyAccounts(const std::vector<std::shared_ptr<const AccountMessage>>& messages) override;
    // Files a new asset type under its id and its name, replacing an earlier
    // one, and posts "ASSET_TYPE_CHANGED".
    void applyAssetTypeMessage(const std::shared_ptr<const AssetTypeMessage>& message) override;
    // A group already known is kept as it is.
    void applyUserGroupMessage(const std::shared_ptr<const UserGroupMessage>& message) override;
    void
    applyInterestPlanMessage(const std::shared_ptr<const InterestsOnBalancePlanMessage>& message) override;
    // Posts "ACCOUNT_OPERATION_UPDATE" with the operation (an AccountOperation).
    void applyAccountOperationMessage(const std::shared_ptr<const AccountOperationMessage>& message) override;
    // Stores the answer under its user (a status outside 0 to 3 is new) and
    // posts "ACCOUNT_OPERATION_UPDATE" with it (a CloseAccountResponse).
    void
    applyCloseAccountResponse(const std::shared_ptr<const CloseAccountResponseMessage>& message) override;

    // --- Queries of the application
    // The instrument groups that any account's rules make visible.
    std::set<std::int64_t> visibleInstrumentGroups() const;
    // The asset type of the id; none without an instrument and for the ids -1 and -2.
    std::optional<AssetType> assetTypeForID(std::int64_t assetID, const Instrument* instrument) const;
    // Some account has another spread or commission plan than the others.
    bool accountsDifferInFeePlans() const;
    // Files a copy of the named asset type holding these trade symbol ids
    // under its id and its name, unless it holds ids already (an asset type
    // keeps its first ids), and makes every account's balances look their
    // asset type up again. Posts nothing. Safe from any thread: one step on
    // each dictionary. Answers whether the ids were filed.
    bool setAssetTradeSymbols(const std::string& name, const std::vector<SymbolID>& ids);

    // --- Account-operation reports (safe from any thread; nothing is stored)
    // The rows of a report, the last one first.
    static std::vector<Row> reportRowsReversed(const std::vector<Row>& rows);
    // The operations of the report layout with names ("account", "operationtype"...).
    static std::vector<AccountOperation> operationsFromReport(const ReportTableMessage& report);
    // The operations of the report layout with ids ("accountid", "operationtypeid"...).
    static std::vector<AccountOperation> operationsFromReportWithIDs(const ReportTableMessage& report);

    // Publishes the account whole in the cache: in accountsDictionary, in
    // accountsByNameDictionary and, when it is the main account or the default
    // account that does not invest in a portfolio, as that account.
    static void publish(DataCache& cache, const std::shared_ptr<const Account>& account);

private:
    // Applies the rules to the account; answers whether the trading rule was among them.
    bool applyRules(Account& account, std::int64_t userID) const;

    const std::shared_ptr<DataCache> cache_;
    const FinishLoading finishLoading_;
    const BrandingRules brandingRules_;
    const EventLogSource eventLog_;
    const std::shared_ptr<NotificationCenter> notifications_;
    // While applyAccounts runs: the visibility rebuilds wait for its end.
    bool batching_ = false;
    bool routesStale_ = false;
    bool groupsStale_ = false;
    // The queue its entries run on: the one its first entry ran on.
    QueueChecker queueChecker_;
};

} // namespace quantelo
