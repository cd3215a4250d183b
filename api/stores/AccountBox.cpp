/*
 * Merges the server's account messages, fund statuses, managed groups, asset types, user groups
 * and interest plans into the cache, and works out what follows from them: rules, the current
 * asset, the main account and the fund start capital. Published records are treated as fixed: a
 * change is made on a copy, which then replaces the record in the cache. An account message passes
 * through a merge, the choice of the current asset, the rules and the publishing, and
 * notifications go out last. The transfer calls applyAccounts first and finishTransfer after it,
 * since finishTransfer chooses among published accounts. User groups and rules must be in the
 * cache before an account message that is to take them into account.
 */
#include "stores/AccountBox.h"

#include "accounts/Account.h"
#include "accounts/CloseAccountResponse.h"
#include "accounts/InterestPlan.h"
#include "accounts/MammGroup.h"
#include "accounts/PammStatus.h"
#include "accounts/UserGroup.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/AccountMessages.h"
#include "messages/LogonMessage.h"
#include "messages/ManagedAccountMessages.h"
#include "messages/PlanMessages.h"
#include "messages/RuleMessages.h"
#include "messages/SessionMessages.h"
#include "platform/NotificationPosting.h"
#include "platform/QueueAffinity.h"
#include "protocol/LogonEnums.h"
#include "session/connection/BrandingSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace quantelo {

namespace {

// Writes a field when the message carries a value and leaves it alone otherwise, so a partial
// message keeps what is known. A present 0 does overwrite. The cast takes the value to the field's
// own type, which lets a raw number fill an enum field.
template <typename Field, typename Value>
void assign(Field& field, const std::optional<Value>& value) {
    if (value) {
        field = static_cast<Field>(*value);
    }
}

// Takes the group's figures into a record that may already hold earlier ones. Names differ on the
// two sides in places, as with availableFunds from availableMargin and tradesToday from
// tradesCount, so match the pairs by hand when adding one.
void mergeMoneyFields(AssetAccount& asset, const AssetAccountGroup& group) {
    asset.assetID = group.assetId;
    assign(asset.balance, group.balance);
    assign(asset.blockedSum, group.blockedSum);
    assign(asset.blockedForOrders, group.blockedForOrders);
    assign(asset.initMargin, group.initMargin);
    assign(asset.availableFunds, group.availableMargin);
    assign(asset.maintanceMargin, group.maintanceMargin);
    assign(asset.deficiencyMargin, group.deficiencyMargin);
    assign(asset.surplusMargin, group.surplusMargin);
    assign(asset.beginBalance, group.beginBalance);
    assign(asset.dailyPnL, group.dailyPnL);
    assign(asset.todayFee, group.todayFee);
    assign(asset.creditBalance, group.creditBalance);
    assign(asset.casheBalance, group.casheBalance);
    assign(asset.unsettledProfit, group.unsettledProfit);
    assign(asset.unsettledLossAvailableForWithdrawal, group.unsettledLossAvailableForWithdrawal);
    assign(asset.unsettledLoss, group.unsettledLoss);
    assign(asset.tradesToday, group.tradesCount);
    assign(asset.tradeAmount, group.tradeAmount);
    assign(asset.todayRebates, group.todayRebates);
    assign(asset.stocksOrderReq, group.stocksOrderReq);
    assign(asset.unsettledPositivePremium, group.unsettledPositivePremium);
    assign(asset.unsettledPremiumFromOpenSell, group.unsettledPremiumFromOpenSell);
    assign(asset.unsettledPositiveCashForStocks, group.unsettledPositiveCashForStocks);
    assign(asset.unusedUnsettledNegativePremium, group.unusedUnsettledNegativePremium);
    assign(asset.usedUnsettledNegativePremium, group.usedUnsettledNegativePremium);
    assign(asset.usedPremiumFromOpenSell, group.usedPremiumFromOpenSell);
    assign(asset.unusedPremiumFromOpenSell, group.unusedPremiumFromOpenSell);
    assign(asset.usedUnsettledNegativeCashForStocks, group.usedUnsettledNegativeCashForStocks);
    assign(asset.unusedUnsettledNegativeCashForStocks, group.unusedUnsettledNegativeCashForStocks);
    assign(asset.unsettledCash, group.unsettledCash);
    assign(asset.dailyLoss, group.dailyLoss);
    assign(asset.weeklyLoss, group.weeklyLoss);
    assign(asset.trailingDrawdownLevel, group.trailingDrawdownLevel);
    assign(asset.optionPremiumReq, group.optionPremiumReq);
    assign(asset.stocksLiquidity, group.stocksLiquidity);
    assign(asset.withdrawableCashForStocks, group.withdrawableCashForStocks);
    assign(asset.withdrowableUnsettledPnL, group.withdrowableUnsettledPnL);
    assign(asset.unsettledCollateral, group.unsettledCollateral);
    assign(asset.withdrawableUnsettledCollateral, group.withdrawableUnsettledCollateral);
    assign(asset.collateral, group.collateral);
    assign(asset.warnMarginReq, group.warnMarginReq);
    assign(asset.beforeWarnMarginReq, group.beforeWarnMarginReq);
    assign(asset.initMarginWithoutWaived, group.initMarginWithoutWaived);
    assign(asset.unusedSettledCashForStocks, group.unusedSettledCashForStocks);
    assign(asset.unusedSettledCollateral, group.unusedSettledCollateral);
    assign(asset.unusedIntradayInitMargin, group.unusedIntradayInitMargin);
    assign(asset.usedOvernightInitMarginForIntraday, group.usedOvernightInitMarginForIntraday);
    assign(asset.accruedDividends, group.accruedDividends);
    assign(asset.withdrawableOptionPremium, group.withdrawableOptionsPremium);
    assign(asset.unsettledDeposit, group.unsettledDeposit);
    assign(asset.withdrawalAvaiable, group.withdrawalAvailable);
    // The figures the server valued the open positions in: the next
    // valuation anchors them to its open profit.
    if (group.availableMargin) {
        asset.toldAvailableFunds = AssetAccount::ToldFigure{*group.availableMargin};
    }
    // Tested apart from availableMargin: a message with one of the two figures renews that anchor
    // and leaves the other as it was.
    if (group.withdrawalAvailable) {
        asset.toldWithdrawal = AssetAccount::ToldFigure{*group.withdrawalAvailable};
    }
    // These two are copied without a test for presence, unlike the figures above, so whatever the
    // group holds replaces the earlier value.
    asset.buyingPowerAvailableFundsForEquities = group.buyingPowerAvailableFundsForEquities;
    asset.buyingPowerAvailableFundsForOptionsBuy = group.buyingPowerAvailableFundsForOptionsBuy;
}

// Takes the plain fields of the message into the account. Rules, statistics, balances and asset
// accounts are merged by the other helpers. It overwrites riskPlanID and stopTradingReason, so a
// caller that compares old and new must read them beforehand.
void fillFields(Account& account, const AccountMessage& message) {
    account.accountID = message.accountId;
    assign(account.tradeRoutes, message.tradeRouteNames);
    assign(account.firstName, message.firstName);
    assign(account.lastName, message.lastName);
    assign(account.phone, message.phone);
    assign(account.email, message.email);
    assign(account.leverage, message.leverage);
    assign(account.mode, message.mode);
    assign(account.tradingLevel, message.tradingLevel);
    assign(account.stopOutLevel, message.stopOutLevel);
    assign(account.warningLevel, message.warningLevel);
    assign(account.spreadPlanID, message.spreadPlanId);
    assign(account.commissionPlanID, message.commissionPlanId);
    assign(account.groupID, message.groupId);
    assign(account.userID, message.userId);
    assign(account.riskPlanID, message.riskPlanID);
    assign(account.crossRatesPlanID, message.crossRatesPlanID);
    assign(account.state, message.state);
    assign(account.accountType, message.accountType);
    assign(account.tradingStatus, message.tradingStatus);
    assign(account.name, message.name);
    // The optional is copied as a whole, under a test, so a message without an alias does not
    // clear a known one.
    if (message.aliasName) {
        account.aliasName = message.aliasName;
    }
    assign(account.userLogin, message.userLogin);
    assign(account.accountVisibilityFlag, message.accountVisibilityFlag);
    assign(account.dailyLossLimit, message.dailyLossLimit);
    assign(account.weeklyLossLimit, message.weeklyLossLimit);
    assign(account.maxPositions, message.maxPositions);
    assign(account.maxPendingOrders, message.maxPendingOrders);
    assign(account.maxOrderCapital, message.maxOrderCapital);
    assign(account.interestPlaId, message.interestPlanId);
    assign(account.maxUnrealizedLossLimit, message.maxUnrealizedLossLimit);
    assign(account.totalMaxPositionQty, message.totalMaxPositionQty);
    assign(account.stopTradingReason, message.stopTradingReason);
    assign(account.maxTrailingDrawdown, message.maxTrailingDrawdown);
    assign(account.maxOrderAmount, message.maxOrderAmount);
    assign(account.maxOrdersPerDay, message.maxOrdersPerDay);
    if (message.waivedMargin) {
        account.waivedMargin = message.waivedMargin;
    }
    assign(account.custodialPlanID, message.custodialPlanID);
    assign(account.dayTraderPattern, message.dayTraderPattern);
    assign(account.dayTraderPatternProtection, message.dayTraderPatternProtection);
    assign(account.availableDayTrades, message.availableDayTrades);
    assign(account.maxRelativeDrawdownLevel, message.maxRelativeDrawdownLevel);
    assign(account.lossLimitPerTrade, message.lossLimitPerTrade);
    assign(account.fundingRateMarkupPlanID, message.fundingRateMarkupPlanID);
    // An empty set counts as not sent. One with entries replaces the earlier set whole, so fields
    // it does not repeat are gone.
    if (!message.extendedFields.empty()) {
        account.extendedFields = message.extendedFields;
    }
}

// Answers a copy of its own, made from the dictionary's value. A later change of the asset type in
// the cache therefore does not reach an account until a merge gives it a new copy. Null when the
// id is unknown.
std::shared_ptr<const AssetType> assetTypeOf(const DataCache& cache, std::int64_t assetID) {
    const auto found = cache.assetTypeDictionary.valueForKey(assetID);
    return found ? std::make_shared<const AssetType>(*found) : nullptr;
}

// What a merge changed that the store announces.
struct MergeResult {
    // Set whenever the message carries names, even if they equal the ones held.
    bool sharesNamesChanged = false;
    // Set when an asset account gained an item; a new value for an item it already shows does not
    // count.
    bool customItemsChanged = false;
    // Compares the plan id before and after the merge, so a new account counts too when its plan
    // differs from the default id.
    bool riskPlanChanged = false;
};

// The custom items of the group that have a translation, under their key; an
// item translated under both prefixes takes the asset-balances text.
void mergeCustomItems(AssetAccount& asset, const AssetAccountGroup& group) {
    for (const std::string_view prefix :
         {"panel.accountDetails.BrennRisk.", "panel.accountDetails.assetBalances."}) {
        for (const auto& [key, item] : group.customAccInfoDictionary) {
            const std::string lookup = std::string(prefix) + item.key;
            std::string text = localized(lookup);
            // A text equal to its lookup key means that there is no translation, and the item is
            // skipped for this prefix. An item without a translation under either prefix is not
            // stored at all.
            if (text == lookup) {
                continue;
            }
            asset.customAccInfoDictionary[item.key] =
                CustomAccountItem{std::move(text), item.value, item.key};
        }
    }
}

// Merges the asset accounts and answers whether one of them gained a custom item. A copied Account
// still shares its AssetAccount records with the published one, so each record is copied before it
// is written; writing through the slot would change what readers of the published account see.
bool mergeAssetAccounts(Account& account, const AccountMessage& message, const DataCache& cache) {
    static const std::vector<AssetAccountGroup> kNone;
    bool customItemsChanged = false;
    for (const auto& group : message.assetAccounts ? *message.assetAccounts : kNone) {
        // A record the server sends again keeps what it does not repeat.
        auto& slot = account.assetAccounts[group.assetId];
        // The slot is null for an asset the account did not have yet, because looking it up in the
        // map has just created it. Such a record starts from the defaults.
        auto asset = slot ? std::make_shared<AssetAccount>(*slot) : std::make_shared<AssetAccount>();
        asset->assetID = group.assetId;
        mergeMoneyFields(*asset, group);
        if (!group.customAccInfoDictionary.empty()) {
            const auto before = asset->customAccInfoDictionary.size();
            mergeCustomItems(*asset, group);
            // Merging can add or overwrite items but not remove them, so a different size means
            // that something was added. The earlier flag is kept in the expression so that a later
            // group cannot clear it.
            customItemsChanged = customItemsChanged || asset->customAccInfoDictionary.size() != before;
        }
        // The precision is read before the pointer is moved away. With an unknown asset id the
        // record keeps the type and precision it had.
        if (auto type = assetTypeOf(cache, group.assetId)) {
            asset->assetPresission = type->precision;
            asset->assetType = std::move(type);
        }
        slot = std::move(asset);
    }
    // An asset account the message does not name takes its asset type once
    // the cache knows it.
    for (auto& [assetID, asset] : account.assetAccounts) {
        if (asset && !asset->assetType) {
            if (auto type = assetTypeOf(cache, assetID)) {
                // Copied for the same reason as above: this record may still be the one in the
                // published account. Only the value of the map entry is replaced, so the loop's
                // position stays valid.
                auto typed = std::make_shared<AssetAccount>(*asset);
                typed->assetPresission = type->precision;
                typed->assetType = std::move(type);
                asset = std::move(typed);
            }
        }
    }
    return customItemsChanged;
}

void mergeStatistics(Account& account, const AccountMessage& message) {
    if (!message.statistics) {
        return;
    }
    for (const auto& group : *message.statistics) {
        const std::int8_t lookup = group.type.value_or(std::int8_t{-1});
        AccountStatistic statistic;
        if (const auto found = account.accountStatistics.find(lookup);
            found != account.accountStatistics.end()) {
            statistic = found->second;
        } else {
            statistic.type = 0;
            // NaN stands for a starting balance the server has not told, which keeps it apart from
            // a true 0.
            statistic.beginProjectedBalance = std::numeric_limits<double>::quiet_NaN();
        }
        if (group.type) {
            statistic.type = *group.type;
        }
        if (group.beginProjectedBalance) {
            statistic.beginProjectedBalance = *group.beginProjectedBalance;
        }
        for (const auto& operation : group.accountOperations) {
            AccountOperationStatistic sum;
            sum.operationType = operation.operationType.value_or(std::int16_t{0});
            sum.amount = operation.amount.value_or(0.0);
            // The message's amount replaces the one held for that operation type; it is not added
            // to it. If the account holds 100 for a type and 130 arrives, the result is 130, and
            // types the message leaves out keep their amounts.
            statistic.accountOperations[sum.operationType] = sum;
        }
        const auto type = statistic.type;
        account.accountStatistics[type] = std::move(statistic);
    }
}

// The balances refer to the account object that will be published; one the
// account holds keeps its calculation method and trading mode.
void mergeBalances(const std::shared_ptr<Account>& account, const AccountMessage& message) {
    // Done before the early return, because a copied account needs its balances to refer to itself
    // even when the message brings none.
    Account::adoptAssetBalances(account);
    if (!message.assetBalances) {
        return;
    }
    for (const auto& group : *message.assetBalances) {
        auto& slot = account->assetBalances[group.name];
        const auto calculationMethod = slot ? slot->calculationMethod : group.calculationMethod;
        const auto tradingMode = slot ? slot->tradingMode : group.tradingMode;
        auto balance =
            slot ? std::make_shared<AssetBalance>(*slot)
                 : std::make_shared<AssetBalance>(group.name, account, calculationMethod, tradingMode);
        // A copied balance carries over its reference to an account, so it is set to the object
        // being built here.
        balance->account = account;
        balance->startDayQty = group.totalQty;
        balance->startDayQtyForMarginAvailable = group.totalQtyForMarginAvailable;
        balance->todayTradedQty = group.todayTradedQty;
        balance->loadTime = group.loadTime;
        slot = std::move(balance);
    }
}

// Runs all the merges on an account that is not published yet and reports what the caller has to
// announce. The order matters: the risk plan id is read before fillFields overwrites it, and the
// trading status is looked at after fillFields has taken the new one.
MergeResult mergeAccountMessage(const std::shared_ptr<Account>& account, const AccountMessage& message,
                                const DataCache& cache) {
    MergeResult result;
    const auto riskPlanID = account->riskPlanID;
    fillFields(*account, message);
    mergeStatistics(*account, message);
    mergeBalances(account, message);
    if (message.assetSharesNames) {
        account->assetSharesNames = *message.assetSharesNames;
        result.sharesNamesChanged = true;
    }
    // An active account has no reason for being stopped. This comes after fillFields, so it also
    // drops a reason sent along with the active status, and no trading-disabled event follows.
    if (account->tradingStatus == AccountTradingStatus::active) {
        account->stopTradingReason = StopTradingReason::none;
    }
    result.customItemsChanged = mergeAssetAccounts(*account, message, cache);
    result.riskPlanChanged = account->riskPlanID != riskPlanID;
    return result;
}

bool isZeroBalance(const AssetAccount& asset) { return asset.balance == 0.0; }

// The first asset account (lowest id); when its balance is 0, the last one
// with a balance that is not 0 (NaN counts as not 0), else still the first.
std::shared_ptr<const AssetAccount> chooseCurrentAsset(const Account& account) {
    if (account.assetAccounts.empty()) {
        // Without asset accounts there is nothing to choose from, and the account keeps the
        // current asset it had, which may be null.
        return account.currentAsset;
    }
    auto chosen = account.assetAccounts.begin()->second;
    if (chosen && isZeroBalance(*chosen)) {
        // The loop runs to the end, so the last match wins. With balances 0, 50 and 20 for ids 1,
        // 2 and 3 the choice is 3; with 10, 50 and 20 the loop is not entered and the choice is 1.
        for (const auto& [id, asset] : account.assetAccounts) {
            if (asset && !isZeroBalance(*asset)) {
                chosen = asset;
            }
        }
    }
    return chosen;
}

// The current asset points at the record of its id in the account's map.
void refreshCurrentAsset(Account& account) {
    if (!account.currentAsset) {
        return;
    }
    const auto found = account.assetAccounts.find(account.currentAsset->assetID);
    if (found != account.assetAccounts.end()) {
        account.currentAsset = found->second;
    }
}

// Adds the rules of one owner to those gathered so far. A name already present is overwritten, so
// the order of the calls decides which owner prevails. An owner type without a table, or an owner
// without rules, adds nothing.
void addRules(std::map<std::string, std::string>& gathered,
              const std::unordered_map<std::int32_t, std::shared_ptr<DataCache::RuleOwnerRules>>& tables,
              OwnerType owner, std::int64_t ownerID) {
    const auto table = tables.find(static_cast<std::int32_t>(owner));
    if (table == tables.end() || !table->second) {
        return;
    }
    // Read in place: every account of a group reads the group's rules.
    table->second->readValue(ownerID, [&gathered](const auto* rules) {
        if (!rules) {
            return;
        }
        for (const auto& [name, rule] : *rules) {
            if (rule) {
                gathered[name] = rule->value;
            }
        }
    });
}

// The group of the account and its parents up to -10 (the root) or the first
// group the cache does not know; a chain that comes back to a group it has
// passed ends there.
std::vector<std::int64_t> groupChain(const DataCache& cache, std::int64_t groupID) {
    constexpr std::int64_t kRootGroup = -10;
    std::vector<std::int64_t> chain{groupID};
    std::set<std::int64_t> visited{groupID};
    while (chain.back() != kRootGroup) {
        const auto group = cache.userGroupDictionary.valueForKey(chain.back()).value_or(nullptr);
        // The insertion fails for a group already passed, which is what ends a loop of parents;
        // without it the walk would not stop.
        if (!group || !visited.insert(group->superGroupID).second) {
            break;
        }
        chain.push_back(group->superGroupID);
    }
    return chain;
}

} // namespace

// The branding rules are given as a function, so they are read from the shared settings each time
// rules are applied and not once at construction. The event log and the notification centre are
// left to the defaults of the longer constructor.
AccountBox::AccountBox(std::shared_ptr<DataCache> cache, FinishLoading finishLoading)
    : AccountBox(std::move(cache), std::move(finishLoading),
                 [] { return BrandingSettings::shared().values().accountRules; }) {}

AccountBox::AccountBox(std::shared_ptr<DataCache> cache, FinishLoading finishLoading,
                       BrandingRules brandingRules, EventLogSource eventLog,
                       std::shared_ptr<NotificationCenter> notifications)
    : cache_(std::move(cache)), finishLoading_(std::move(finishLoading)),
      brandingRules_(std::move(brandingRules)), eventLog_(std::move(eventLog)),
      notifications_(std::move(notifications)) {}

// Builds the next version of one account and makes it visible. A known account is copied from the
// cache, a new one starts from the defaults. Everything up to publish works on an object that
// nobody else has seen; the visible routes and groups, the event and the notifications come after
// it, so those who react find the new account in the cache.
std::shared_ptr<const Account>
AccountBox::applyAccountMessage(const std::shared_ptr<const AccountMessage>& message) {
    queueChecker_.check();
    // Read once, so that every decision about this message takes the same view of whether the
    // transfer has ended.
    const bool finishLoading = finishLoading_();
    const auto published = cache_->accountsDictionary.valueForKey(message->accountId).value_or(nullptr);
    auto account = published ? std::make_shared<Account>(*published) : std::make_shared<Account>();
    if (!published) {
        account->name = message->name.value_or("");
    }
    // Kept from before the merge. A trading-disabled event is due when the reason has changed to
    // something other than none, so a server that repeats the same reason does not cause a second
    // event.
    const auto stopTradingReason = account->stopTradingReason;
    const MergeResult merged = mergeAccountMessage(account, *message, *cache_);
    // After the transfer a new balance must not switch the account to another asset, so the
    // current one is just pointed at its new record.
    if (finishLoading) {
        refreshCurrentAsset(*account);
    } else {
        // The accounts of the transfer take their current asset with each message.
        account->currentAsset = chooseCurrentAsset(*account);
    }

    // A copy of the rules as they were, needed because applyRules changes the account's rules in
    // place. The comparisons of routes, groups and withdrawal below rest on it.
    const AccountRules before = account->rules;
    const bool tradingApplied = applyRules(*account, message->userId.value_or(-1));
    publish(*cache_, account);

    if (account->stopTradingReason != StopTradingReason::none &&
        account->stopTradingReason != stopTradingReason && finishLoading && eventLog_) {
        if (const auto log = eventLog_()) {
            log->addTradingDisabledEvent(*account);
        }
    }
    const auto& after = account->rules;
    const auto userRules = cache_->userRules.get();
    // A new account counts as a change even if its sets equal the defaults, since it adds to what
    // the accounts together make visible.
    const bool routesChanged = !published || before.visibilityRoutes != after.visibilityRoutes;
    const bool groupsChanged =
        !published || before.visibilityInstrumentGroup != after.visibilityInstrumentGroup;
    // In a batch the need for a rebuild is just noted, and applyAccounts does the work at its end.
    // Outside a batch the rebuild follows at once; it is handed the cache, so the account must
    // have been published before.
    if (batching_) {
        routesStale_ = routesStale_ || routesChanged;
        groupsStale_ = groupsStale_ || groupsChanged;
    } else {
        if (userRules && routesChanged) {
            userRules->rebuildVisibleRoutes(*cache_);
        }
        if (userRules && groupsChanged) {
            userRules->rebuildVisibleInstrumentGroups(*cache_);
        }
    }
    const std::shared_ptr<const Account> result = account;
    if (merged.sharesNamesChanged) {
        postNotification(notifications_, StoreNotification::assetBalancesChanged());
    }
    if (merged.customItemsChanged) {
        postNotification(notifications_, StoreNotification::customAccountDataAvailable());
    }
    if (merged.riskPlanChanged) {
        postNotificationWithObject(notifications_, StoreNotification::riskPlanUpdate(), result);
    }
    // Posted when the trading rule was applied, whether or not its value differs from the one
    // before.
    if (tradingApplied) {
        postNotification(notifications_, StoreNotification::functionTradingDidChanged());
    }
    // Posted for a real change and after the transfer only, so loading the accounts does not
    // announce it.
    if (before.allowWithdrawal != after.allowWithdrawal && finishLoading) {
        postNotification(notifications_, StoreNotification::allowWithdrawalChanged());
    }
    postNotificationWithObject(notifications_, StoreNotification::accountUpdate(), result);
    return result;
}

// Applies the accounts one by one but rebuilds the visible routes and instrument groups at most
// once each. For 200 new accounts that is one rebuild of each instead of 200. The accounts' own
// notifications still go out during the loop, before these rebuilds.
void AccountBox::applyAccounts(const std::vector<std::shared_ptr<const AccountMessage>>& messages) {
    queueChecker_.check();
    batching_ = true;
    for (const auto& message : messages) {
        applyAccountMessage(message);
    }
    batching_ = false;
    // Reads and clears the flags in one step, so that the next batch starts without a leftover
    // need for a rebuild.
    const bool routes = std::exchange(routesStale_, false);
    const bool groups = std::exchange(groupsStale_, false);
    const auto userRules = cache_->userRules.get();
    if (userRules && routes) {
        userRules->rebuildVisibleRoutes(*cache_);
    }
    if (userRules && groups) {
        userRules->rebuildVisibleInstrumentGroups(*cache_);
    }
}

// Gathers the effective value of each rule name and then applies the result to the account. Values
// are laid over each other from the general to the particular: root group down to the account's
// own group, the user, the account, and the branding rules on top of all. If group 3 says 0 and
// the account says 1, the result is 1, unless branding sets that name too. The account's present
// rules are not reset first, so a name that is not gathered leaves its setting as it was.
bool AccountBox::applyRules(Account& account, std::int64_t userID) const {
    std::map<std::string, std::string> gathered;
    const auto tables = cache_->rulesDictionary.get();
    const auto chain = groupChain(*cache_, account.groupID);
    // The chain begins at the account's own group, so it is walked backwards to let the nearer
    // group overwrite its parents.
    for (auto group = chain.rbegin(); group != chain.rend(); ++group) {
        addRules(gathered, tables, OwnerType::OWNER_USER_GROUP, *group);
    }
    addRules(gathered, tables, OwnerType::OWNER_USER, userID);
    addRules(gathered, tables, OwnerType::OWNER_ACCOUNT, account.accountID);
    if (brandingRules_) {
        for (const auto& [name, value] : brandingRules_()) {
            gathered[name] = value;
        }
    }
    bool tradingApplied = false;
    // One value per name is left at this point, so a value that was overruled is not applied even
    // for a moment. The names come in alphabetical order, not in order of owner.
    for (const auto& [name, value] : gathered) {
        RuleMessage rule;
        rule.name = name;
        rule.value = value;
        rule.ownerId = account.accountID;
        if (account.rules.applyRule(rule) && name == AccountRules::kTradingRule) {
            tradingApplied = true;
        }
    }
    return tradingApplied;
}

// Puts the account in each place of the cache that refers to it: by id, by name, and as the main
// or default account if it has that role. Those last two hold pointers of their own and would go
// on showing the previous object if they were not replaced here.
void AccountBox::publish(DataCache& cache, const std::shared_ptr<const Account>& account) {
    cache.accountsDictionary.setValue(account, account->accountID);
    cache.accountsByNameDictionary.modify([&](auto& accounts) { accounts[account->name] = account; });
    if (const auto main = cache.mainUsersAccount(); main && main->accountID == account->accountID) {
        cache.setMainUsersAccount(account);
    }
    if (const auto other = cache.defaultNoInvestorAccount.get();
        other && other->accountID == account->accountID) {
        cache.defaultNoInvestorAccount.set(account);
    }
}

// Chooses the main account and the default one once the transfer's accounts, fund statuses and
// groups are in the cache. With accounts 11, 12 and 13, of which 12 and 13 belong to the user, the
// main account is 12. If 12 is among the portfolio investors and 11 is not, the default is 11; if
// 12 is not an investor, the default is 12 as well.
void AccountBox::finishTransfer() {
    queueChecker_.check();
    auto accounts = cache_->accountsDictionary.allValues();
    // The sort and the searches below read through each pointer, so null entries have to go first.
    std::erase(accounts, nullptr);
    // Sorted by id, so that the searches find the lowest matching id whatever order the dictionary
    // answers in.
    std::sort(accounts.begin(), accounts.end(),
              [](const auto& a, const auto& b) { return a->accountID < b->accountID; });

    if (const auto user = cache_->user.get()) {
        const auto main = std::find_if(accounts.begin(), accounts.end(),
                                       [&](const auto& account) { return account->userID == user->userId; });
        // Without a logged-in user, or without an account of that user, the main account stays as
        // it was.
        if (main != accounts.end()) {
            cache_->setMainUsersAccount(*main);
        }
    }
    const auto main = cache_->mainUsersAccount();
    const std::int64_t mainID = main ? main->accountID : -1;
    const auto investors = cache_->portfolioInvestors.get();
    if (!investors.empty() && investors.count(mainID) != 0) {
        const auto other = std::find_if(accounts.begin(), accounts.end(), [&](const auto& account) {
            return investors.count(account->accountID) == 0;
        });
        // When every account invests in a portfolio there is no candidate, and the earlier default
        // stays.
        if (other != accounts.end()) {
            cache_->defaultNoInvestorAccount.set(*other);
        }
    } else {
        cache_->defaultNoInvestorAccount.set(main);
    }
    // Last, because it reads the fund statuses and accounts of the whole transfer. Accounts it
    // changes go through publish, which also renews the main and default accounts just chosen.
    updateFundStartCapital();
}

// Merges a fund's status and its investors into the cache. A removal drops the fund, an initial
// status starts the list of investors anew, and the other modes update the list held. The start
// capital of the accounts is not recomputed here; that takes a call of updateFundStartCapital.
void AccountBox::applyPammStatusMessage(const std::shared_ptr<const PammAccountStatusMessage>& message) {
    queueChecker_.check();
    if (message->mode == PammStatusMode::removal) {
        cache_->pammStatusDictionary.removeValue(message->accountID);
        return;
    }
    const auto published = cache_->pammStatusDictionary.valueForKey(message->accountID).value_or(nullptr);
    auto status = published ? std::make_shared<PammStatus>(*published) : std::make_shared<PammStatus>();
    status->accountID = message->accountID;
    status->mode = message->mode;
    if (message->mode == PammStatusMode::initial) {
        status->investors.clear();
    }
    status->currency = message->currency;
    // The join price, amount and date are taken in these two modes alone. Other modes leave them,
    // so their groups cannot overwrite what the investor came in with.
    const bool joins = status->mode == PammStatusMode::initial || status->mode == PammStatusMode::incremental;
    for (const auto& group : message->investors) {
        auto found = status->investors.find(group.investorID);
        if (found == status->investors.end()) {
            PammInvestor fresh;
            fresh.investorID = -1;
            fresh.joinDate = -1;
            fresh.exitDate = -1;
            // Figures not told yet are NaN. An investor who first appears in a mode without join
            // figures keeps a NaN join amount, and this carries through the sums of
            // updateFundStartCapital.
            fresh.joinPrice = fresh.joinAmount = fresh.exitPrice = fresh.exitAmount =
                std::numeric_limits<double>::quiet_NaN();
            found = status->investors.emplace(group.investorID, fresh).first;
        }
        PammInvestor& investor = found->second;
        if (joins) {
            investor.joinPrice = group.joinPrice;
            investor.joinAmount = group.joinAmount;
            // A date of -1 means that none was given, here and for the exit date below, and leaves
            // the known one.
            if (group.joinDate != -1) {
                investor.joinDate = group.joinDate;
            }
        }
        investor.investorID = group.investorID;
        // The name guards the email as well: a group without a name changes neither.
        if (!group.investorName.empty()) {
            investor.investorName = group.investorName;
            investor.email = group.email;
        }
        if (group.exitDate != -1) {
            investor.exitDate = group.exitDate;
        }
        investor.exitPrice = group.exitPrice;
        investor.exitAmount = group.exitAmount;
        investor.reinvestCycles = group.reinvestCycles;
        investor.reinvestProfit = group.reinvestProfit;
    }
    cache_->pammStatusDictionary.setValue(status, message->accountID);
}

// Sums the join amounts of all funds and writes each sum as startFundCapital into the matching
// asset account. An investor id is compared with an account id, and the fund's currency with the
// name of the asset type. If investor 12345 joined two USD funds with 100 and 250, the entry
// "12345USD" holds 350, and that goes to the USD asset account of account 12345.
void AccountBox::updateFundStartCapital() {
    queueChecker_.check();
    // Summed join amounts by investor id and fund currency ("12345USD").
    struct FundInvestorTemp {
        std::int64_t accId = 0;
        double currPammCapital = 0.0;
        double startPammCapital = 0.0;
    };
    std::unordered_map<std::string, FundInvestorTemp> capital;
    for (const auto& status : cache_->pammStatusDictionary.allValues()) {
        if (!status) {
            continue;
        }
        for (const auto& [id, investor] : status->investors) {
            auto& entry = capital[std::to_string(investor.investorID) + status->currency];
            entry.accId = investor.investorID;
            entry.startPammCapital += investor.joinAmount;
        }
    }
    for (const auto& account : cache_->accountsDictionary.allValues()) {
        if (!account) {
            continue;
        }
        std::shared_ptr<Account> changed;
        for (const auto& [assetID, asset] : account->assetAccounts) {
            if (!asset) {
                continue;
            }
            // An asset account that no fund investment matches, or whose type is not known yet,
            // gets 0. This also takes back the figure of an investment that is gone.
            double start = 0.0;
            if (asset->assetType) {
                const auto found = capital.find(std::to_string(account->accountID) + asset->assetType->name);
                start = found == capital.end() ? 0.0 : found->second.startPammCapital;
            }
            // NaN is unequal to itself, so two NaN values are compared by name; otherwise such an
            // account would be published again on every call.
            if (asset->startFundCapital == start ||
                (std::isnan(start) && std::isnan(asset->startFundCapital))) {
                continue;
            }
            // The account is copied at its first difference and that copy serves for its other
            // assets. The loop goes on over the published account's map, which is not touched.
            if (!changed) {
                changed = std::make_shared<Account>(*account);
            }
            auto copy = std::make_shared<AssetAccount>(*asset);
            copy->startFundCapital = start;
            changed->assetAccounts[assetID] = std::move(copy);
        }
        // Only accounts whose figures moved are published again.
        if (changed) {
            // The copy needs its current asset and its balances pointed at its own objects before
            // others can see it.
            refreshCurrentAsset(*changed);
            Account::adoptAssetBalances(changed);
            publish(*cache_, changed);
        }
    }
}

// Updates a managed group from the message. The group's own fields are replaced, while the
// sub-accounts are merged by account id.
void AccountBox::applyMamGroupMessage(const std::shared_ptr<const MamGroupMessage>& message) {
    queueChecker_.check();
    const auto published = cache_->mamGroupDictionary.valueForKey(message->mamGroupID).value_or(nullptr);
    auto group = published ? std::make_shared<MammGroup>(*published) : std::make_shared<MammGroup>();
    if (!published) {
        group->mamGroupID = group->counterAccountID = group->userID = group->assetID = -1;
    }
    group->activateFee = message->isActivateFee;
    group->mamGroupID = message->mamGroupID;
    group->counterAccountID = message->counterAccountID;
    group->userID = message->userID;
    group->assetID = message->assetID;
    // A sub-account the message names replaces the one held under that id. One it does not name
    // stays, as nothing is removed here.
    for (const auto& sub : message->mamSubgroups) {
        MammSubAccount account;
        account.managmentFeeType = sub.managementFeeType;
        account.accountID = sub.accountID;
        account.managmentFee = sub.managementFee;
        account.performanceFee = sub.performanceFee;
        group->mammSubAccounts[account.accountID] = account;
    }
    cache_->mamGroupDictionary.setValue(group, message->mamGroupID);
}

// Builds the asset type afresh and files it by id and by name. Nothing of an earlier record is
// carried over, the trade symbols included. Accounts are not touched: they take the type with
// their next account message, through mergeAssetAccounts.
void AccountBox::applyAssetTypeMessage(const std::shared_ptr<const AssetTypeMessage>& message) {
    queueChecker_.check();
    AssetType asset;
    asset.assetID = message->assetId;
    asset.overview = message->overview;
    asset.liquidityRate = message->liquidityRate;
    asset.minChange = message->minChange;
    asset.name = message->name;
    // After minChange: the type sets the precision from it.
    asset.setType(message->type);
    asset.pricingSymbolID = message->symbolId;
    cache_->assetTypeDictionary.setValue(asset, asset.assetID);
    cache_->assetTypeByNameDictionary.setValue(std::make_shared<const AssetType>(asset), asset.name);
    postNotification(notifications_, StoreNotification::assetTypeChanged());
}

// Gives an asset its trade symbols once. The answer is false, with nothing changed, when the name
// is unknown or the asset already has its symbols, even if the ids differ.
bool AccountBox::setAssetTradeSymbols(const std::string& name, const std::vector<SymbolID>& ids) {
    std::shared_ptr<const AssetType> filed;
    cache_->assetTypeByNameDictionary.update(name,
                                             [&](std::optional<std::shared_ptr<const AssetType>>& slot) {
                                                 if (!slot || !*slot || (*slot)->tradeSymbolsID) {
                                                     return;
                                                 }
                                                 auto copy = std::make_shared<AssetType>(**slot);
                                                 copy->tradeSymbolsID = ids;
                                                 // Keeps hold of the new record for the steps after
                                                 // the update; a null pointer there tells that the
                                                 // update changed nothing.
                                                 filed = copy;
                                                 *slot = std::move(copy);
                                             });
    if (!filed) {
        return false;
    }
    // The dictionary by id holds a separate value, so it needs the ids as well. Symbols it already
    // has are kept.
    cache_->assetTypeDictionary.updateValue(filed->assetID, [&](const AssetType& kept) {
        AssetType copy = kept;
        if (!copy.tradeSymbolsID) {
            copy.tradeSymbolsID = ids;
        }
        return copy;
    });
    for (const auto& account : cache_->accountsDictionary.allValues()) {
        if (!account) {
            continue;
        }
        for (const auto& [assetName, balance] : account->assetBalances) {
            if (balance) {
                // The balances are reset in place, on the objects the published accounts hold, and
                // no account is published again for it.
                balance->resetAssetType();
            }
        }
    }
    return true;
}

void AccountBox::applyUserGroupMessage(const std::shared_ptr<const UserGroupMessage>& message) {
    queueChecker_.check();
    // The first message about a group stands; later ones with the same id are ignored, so its name
    // and parent stay the same. The rules of accounts depend on these parents through groupChain.
    if (cache_->userGroupDictionary.containsKey(message->groupID)) {
        return;
    }
    cache_->userGroupDictionary.setValue(
        std::make_shared<const UserGroup>(message->groupName, message->groupID, message->superID),
        message->groupID);
}

void AccountBox::applyInterestPlanMessage(
    const std::shared_ptr<const InterestsOnBalancePlanMessage>& message) {
    queueChecker_.check();
    const auto published =
        cache_->interestsOnBalancePlans.valueForKey(message->interestsOnBalanceId).value_or(nullptr);
    // The update runs on a copy, so whoever holds the published plan does not see it change
    // halfway.
    auto plan = published ? std::make_shared<InterestPlan>(*published) : std::make_shared<InterestPlan>();
    plan->update(*message);
    cache_->interestsOnBalancePlans.setValue(plan, message->interestsOnBalanceId);
}

void AccountBox::applyAccountOperationMessage(const std::shared_ptr<const AccountOperationMessage>& message) {
    queueChecker_.check();
    postNotificationWithObject(
        notifications_, StoreNotification::accountOperationUpdate(),
        std::make_shared<const AccountOperation>(AccountOperation::fromMessage(*message)));
}

void AccountBox::applyCloseAccountResponse(
    const std::shared_ptr<const CloseAccountResponseMessage>& message) {
    queueChecker_.check();
    auto response = std::make_shared<const CloseAccountResponse>(*message);
    // Filed by user, so a further answer for the same user replaces the earlier one, whichever
    // account it was about.
    cache_->responceCloseAccountsDictionary.setValue(response, message->userID);
    // The same notification as for an account operation but with another type of object, so a
    // receiver has to tell the two apart by the object.
    postNotificationWithObject(notifications_, StoreNotification::accountOperationUpdate(), response);
}

// The union over all accounts: a group is listed once, and it is enough that one account's rules
// name it.
std::set<std::int64_t> AccountBox::visibleInstrumentGroups() const {
    std::set<std::int64_t> groups;
    for (const auto& account : cache_->accountsDictionary.allValues()) {
        if (account) {
            groups.insert(account->rules.visibilityInstrumentGroup.begin(),
                          account->rules.visibilityInstrumentGroup.end());
        }
    }
    return groups;
}

std::optional<AssetType> AccountBox::assetTypeForID(std::int64_t assetID,
                                                    const Instrument* instrument) const {
    // The instrument is tested for presence and not read further. The ids -1 and -2 are answered
    // with no value before the dictionary is asked.
    if (!instrument || assetID == -1 || assetID == -2) {
        return std::nullopt;
    }
    return cache_->assetTypeDictionary.valueForKey(assetID);
}

// Tells whether the accounts have more than one pair of spread and commission plan. Comparing each
// with the first is enough, since accounts that all equal the first also equal each other. Pairs
// 3/5, 3/5 and 3/6 give true at the third account; with one account or none the answer is false.
bool AccountBox::accountsDifferInFeePlans() const {
    std::shared_ptr<const Account> reference;
    for (const auto& account : cache_->accountsDictionary.allValues()) {
        if (!account) {
            continue;
        }
        if (!reference) {
            reference = account;
        } else if (account->spreadPlanID != reference->spreadPlanID ||
                   account->commissionPlanID != reference->commissionPlanID) {
            return true;
        }
    }
    return false;
}

} // namespace quantelo
