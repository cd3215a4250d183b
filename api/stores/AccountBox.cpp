#include "stores/AccountBox.h"

#include "accounts/Account.h"
#include "accounts/MammGroup.h"
#include "accounts/PammStatus.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "foundation/concurrency/GlobalQueues.h"
#include "foundation/concurrency/NotificationPosting.h"
#include "messages/AccountMessages.h"
#include "messages/LogonMessage.h"
#include "messages/ManagedAccountMessages.h"
#include "messages/RuleMessages.h"
#include "platform/QueueAffinity.h"
#include "protocol/LogonEnums.h"
#include "session/connection/BrandingSettings.h"

#include <utility>

namespace quantelo {

namespace {

template <typename Field, typename Value>
void assign(Field& field, const std::optional<Value>& value) {
    if (value) {
        field = static_cast<Field>(*value);
    }
}

void fillAssetAccount(AssetAccount& asset, const AssetAccountGroup& group) {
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
    if (!group.customAccInfoDictionary.empty()) {
        asset.customAccInfoDictionary = group.customAccInfoDictionary;
    }
    if (!group.buyingPowerAvailableFundsForEquities.empty()) {
        asset.buyingPowerAvailableFundsForEquities = group.buyingPowerAvailableFundsForEquities;
    }
    if (!group.buyingPowerAvailableFundsForOptionsBuy.empty()) {
        asset.buyingPowerAvailableFundsForOptionsBuy = group.buyingPowerAvailableFundsForOptionsBuy;
    }
}

void fillFields(Account& account, const AccountMessage& message) {
    account.accountID = message.accountId;
    assign(account.tradeRoutes, message.tradeRouteNames);
    assign(account.assetSharesNames, message.assetSharesNames);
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
    if (!message.extendedFields.empty()) {
        account.extendedFields = message.extendedFields;
    }
    account.instrumentType = message.instrumentType;
}

std::shared_ptr<const AssetType> assetTypeOf(const DataCache& cache, std::int64_t assetID) {
    const auto found = cache.assetTypeDictionary.valueForKey(assetID);
    return found ? std::make_shared<const AssetType>(*found) : nullptr;
}

void fillAssets(Account& account, const AccountMessage& message, const DataCache& cache) {
    if (!message.assetAccounts) {
        return;
    }
    std::map<std::int64_t, std::shared_ptr<const AssetAccount>> assets;
    std::shared_ptr<const AssetAccount> first;
    for (const auto& group : *message.assetAccounts) {
        // A record the server sends again keeps what it does not repeat.
        const auto previous = account.assetAccounts.find(group.assetId);
        auto asset = previous != account.assetAccounts.end() && previous->second
                         ? std::make_shared<AssetAccount>(*previous->second)
                         : std::make_shared<AssetAccount>();
        fillAssetAccount(*asset, group);
        if (!asset->assetType) {
            asset->assetType = assetTypeOf(cache, group.assetId);
        }
        if (asset->assetType) {
            asset->assetPresission = asset->assetType->precision;
        }
        assets[group.assetId] = asset;
        if (!first) {
            first = asset;
        }
    }
    const auto current = account.currentAsset ? assets.find(account.currentAsset->assetID) : assets.end();
    account.currentAsset = current != assets.end() ? current->second : first;
    account.assetAccounts = std::move(assets);
}

void fillStatistics(Account& account, const AccountMessage& message) {
    if (!message.statistics) {
        return;
    }
    std::map<std::int8_t, AccountStatistic> statistics;
    for (const auto& group : *message.statistics) {
        AccountStatistic statistic;
        statistic.type = group.type.value_or(0);
        statistic.beginProjectedBalance = group.beginProjectedBalance.value_or(0.0);
        for (const auto& operation : group.accountOperations) {
            if (!operation.operationType) {
                continue;
            }
            AccountOperationStatistic sum;
            sum.operationType = *operation.operationType;
            sum.amount = operation.amount.value_or(0.0);
            statistic.accountOperations[sum.operationType] = sum;
        }
        statistics[statistic.type] = std::move(statistic);
    }
    account.accountStatistics = std::move(statistics);
}

// The balances refer to the account object that will be published.
void fillBalances(const std::shared_ptr<Account>& account, const AccountMessage& message) {
    if (!message.assetBalances) {
        Account::adoptAssetBalances(account);
        return;
    }
    std::map<std::string, std::shared_ptr<const AssetBalance>> balances;
    for (const auto& group : *message.assetBalances) {
        auto balance =
            std::make_shared<AssetBalance>(group.name, account, group.calculationMethod, group.tradingMode);
        balance->startDayQty = group.totalQty;
        balance->startDayQtyForMarginAvailable = group.totalQtyForMarginAvailable;
        balance->todayTradedQty = group.todayTradedQty;
        balance->loadTime = group.loadTime;
        balances[group.name] = std::move(balance);
    }
    account->assetBalances = std::move(balances);
}

void addRules(std::map<std::string, std::string>& gathered, const DataCache& cache, OwnerType owner,
              std::int64_t ownerID) {
    const auto tables = cache.rulesDictionary.get();
    const auto table = tables.find(static_cast<std::int32_t>(owner));
    if (table == tables.end() || !table->second) {
        return;
    }
    const auto rules = table->second->valueForKey(ownerID);
    if (!rules) {
        return;
    }
    for (const auto& [name, rule] : *rules) {
        if (rule) {
            gathered[name] = rule->value;
        }
    }
}

} // namespace

AccountBox::AccountBox(std::shared_ptr<DataCache> cache, FinishLoading finishLoading)
    : AccountBox(std::move(cache), std::move(finishLoading),
                 [] { return BrandingSettings::shared().values().accountRules; }) {}

AccountBox::AccountBox(std::shared_ptr<DataCache> cache, FinishLoading finishLoading,
                       BrandingRules brandingRules)
    : cache_(std::move(cache)), finishLoading_(std::move(finishLoading)),
      brandingRules_(std::move(brandingRules)) {}

void AccountBox::applyAccount(const std::shared_ptr<const AccountMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    const auto published = cache_->accountsDictionary.valueForKey(message->accountId).value_or(nullptr);
    auto account = published ? std::make_shared<Account>(*published) : std::make_shared<Account>();
    fillFields(*account, *message);
    fillAssets(*account, *message, *cache_);
    fillStatistics(*account, *message);
    fillBalances(account, *message);

    const AccountRules before = account->rules;
    const bool tradingApplied = applyRules(*account);
    publish(*cache_, account);

    const auto& after = account->rules;
    const auto userRules = cache_->userRules.get();
    const bool routesChanged = !published || before.visibilityRoutes != after.visibilityRoutes;
    const bool groupsChanged =
        !published || before.visibilityInstrumentGroup != after.visibilityInstrumentGroup;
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
    if (tradingApplied) {
        postNotification(StoreNotification::functionTradingDidChanged());
    }
    if (before.allowWithdrawal != after.allowWithdrawal && finishLoading_()) {
        postNotification(StoreNotification::allowWithdrawalChanged());
    }
    postNotificationWithObject(StoreNotification::accountUpdate(), std::shared_ptr<const Account>(account));
}

void AccountBox::applyAccounts(const std::vector<std::shared_ptr<const AccountMessage>>& messages) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    batching_ = true;
    for (const auto& message : messages) {
        applyAccount(message);
    }
    batching_ = false;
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

void AccountBox::updateAccount(const std::shared_ptr<const AccountMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    applyAccount(message);
}

bool AccountBox::applyRules(Account& account) const {
    std::map<std::string, std::string> gathered;
    if (account.groupID != -1) {
        addRules(gathered, *cache_, OwnerType::OWNER_USER_GROUP, account.groupID);
    }
    addRules(gathered, *cache_, OwnerType::OWNER_ACCOUNT, account.accountID);
    if (brandingRules_) {
        for (const auto& [name, value] : brandingRules_()) {
            gathered[name] = value;
        }
    }
    bool tradingApplied = false;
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

void AccountBox::publish(DataCache& cache, const std::shared_ptr<const Account>& account) {
    cache.accountsDictionary.setValue(account, account->accountID);
    cache.accountsByNameDictionary.modify([&](auto& accounts) { accounts[account->name] = account; });
    const auto main = cache.mainUsersAccount();
    if (main) {
        if (main->accountID == account->accountID) {
            cache.setMainUsersAccount(account);
        }
        return;
    }
    const auto user = cache.user.get();
    if (!user || account->userID == -1 || account->userID == user->userId) {
        cache.setMainUsersAccount(account);
    }
}

void AccountBox::applyPammStatus(const std::shared_ptr<const PammAccountStatusMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    const auto published = cache_->pammStatusDictionary.valueForKey(message->accountID).value_or(nullptr);
    auto status = published && message->mode != PammStatusMode::initial
                      ? std::make_shared<PammStatus>(*published)
                      : std::make_shared<PammStatus>();
    status->accountID = message->accountID;
    status->mode = message->mode;
    status->currency = message->currency;
    for (const auto& group : message->investors) {
        if (message->mode == PammStatusMode::removal) {
            status->investors.erase(group.investorID);
            continue;
        }
        PammInvestor investor;
        investor.investorID = group.investorID;
        investor.investorName = group.investorName;
        investor.email = group.email;
        investor.joinDate = group.joinDate;
        investor.exitDate = group.exitDate;
        investor.shareCount = group.shareCount;
        investor.joinPrice = group.joinPrice;
        investor.joinAmount = group.joinAmount;
        investor.exitPrice = group.exitPrice;
        investor.exitAmount = group.exitAmount;
        investor.reinvestCycles = group.reinvestCycles;
        investor.reinvestProfit = group.reinvestProfit;
        status->investors[investor.investorID] = investor;
    }
    cache_->pammStatusDictionary.setValue(status, status->accountID);
}

void AccountBox::updateFundInvestors() {}

void AccountBox::applyMamGroup(const std::shared_ptr<const MamGroupMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    auto group = std::make_shared<MammGroup>();
    group->activateFee = message->isActivateFee;
    group->mamGroupID = message->mamGroupID;
    group->counterAccountID = message->counterAccountID;
    group->userID = message->userID;
    group->assetID = message->assetID;
    for (const auto& sub : message->mamSubgroups) {
        MammSubAccount account;
        account.managmentFeeType = sub.managementFeeType;
        account.accountID = sub.accountID;
        account.managmentFee = sub.managementFee;
        account.performanceFee = sub.performanceFee;
        group->mammSubAccounts[account.accountID] = account;
    }
    cache_->mamGroupDictionary.setValue(group, group->mamGroupID);
}

void AccountBox::applyAssetTypeMessage(const std::shared_ptr<const AssetTypeMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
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
    postNotification(StoreNotification::assetTypeChanged());
}

} // namespace quantelo
