/*
 * Hands the valuation engine a snapshot of the published accounts and carries its figures back
 * into new account records. accounts() remembers which asset id stood at which index, and
 * writeAssetAccount() uses that list to find its target, so a write has an effect only after a
 * listing that contained the account. Figures gather in one pending copy of an account until
 * flushLocked() publishes it. One mutex guards both the index list and the pending copy, and is
 * held while publishing.
 */
#include "stores/AccountValuationSource.h"

#include "accounts/Account.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "stores/AccountBox.h"
#include "stores/OrderBox.h"

#include <limits>
#include <utility>

namespace quantelo {

namespace {

// Gives nothing for a missing asset account or for one whose asset type has not been resolved, so
// the engine must expect accounts without a current asset.
std::optional<ValuedAsset> valuedAsset(const AssetAccount* asset) {
    if (!asset || !asset->assetType) {
        return std::nullopt;
    }
    return ValuedAsset{asset->assetType->assetID, asset->assetType->name};
}

// None of the fields copied here is written by applyFigures, so a valuation does not feed on the
// results of the previous one.
AssetAccountInputs inputsOf(const AssetAccount& asset) {
    AssetAccountInputs in;
    in.balance = asset.balance;
    in.dailyPnL = asset.dailyPnL;
    in.todayFee = asset.todayFee;
    in.blockedForOrders = asset.blockedForOrders;
    in.initMargin = asset.initMargin;
    in.deficiencyMargin = asset.deficiencyMargin;
    in.usedUnsettledNegativeCashForStocks = asset.usedUnsettledNegativeCashForStocks;
    in.unsettledPositiveCashForStocks = asset.unsettledPositiveCashForStocks;
    in.usedUnsettledNegativePremium = asset.usedUnsettledNegativePremium;
    in.unsettledPositivePremium = asset.unsettledPositivePremium;
    in.unsettledPremiumFromOpenSell = asset.unsettledPremiumFromOpenSell;
    in.unsettledLoss = asset.unsettledLoss;
    in.unsettledProfit = asset.unsettledProfit;
    in.unusedPremiumFromOpenSell = asset.unusedPremiumFromOpenSell;
    in.unsettledCollateral = asset.unsettledCollateral;
    in.unusedSettledCashForStocks = asset.unusedSettledCashForStocks;
    in.unusedSettledCollateral = asset.unusedSettledCollateral;
    in.unsettledDeposit = asset.unsettledDeposit;
    in.maintanceMargin = asset.maintanceMargin;
    in.stocksOrderReq = asset.stocksOrderReq;
    in.stocksLiquidity = asset.stocksLiquidity;
    in.optionPremiumReq = asset.optionPremiumReq;
    in.unsettledCash = asset.unsettledCash;
    in.collateral = asset.collateral;
    in.warnMarginReq = asset.warnMarginReq;
    return in;
}

} // namespace

AccountValuationSource::AccountValuationSource(std::shared_ptr<DataCache> cache,
                                               std::shared_ptr<const OrderBox> orderBox)
    : cache_(std::move(cache)), orderBox_(std::move(orderBox)) {}

std::vector<ValuedAccount> AccountValuationSource::accounts() const {
    MutexLock lock(mutex_);
    // Held-back figures are published first, so the snapshot already contains them. It also has to
    // happen before the index list they were written with is replaced.
    flushLocked();
    std::vector<ValuedAccount> result;
    std::map<std::int64_t, std::vector<std::int64_t>> listed;
    for (const auto& account : cache_->accountsDictionary.allValues()) {
        if (!account) {
            continue;
        }
        ValuedAccount valued;
        valued.accountID = account->accountID;
        valued.accountType = account->accountType;
        valued.serverCurrency = account->rules.serverCurrency;
        valued.crossRatesPlanID = account->crossRatesPlanID;
        valued.warningLevel = account->warningLevel;
        valued.stopOutLevel = account->stopOutLevel;
        valued.currentAsset = valuedAsset(account->currentAsset.get());
        // The ids must grow in step with valued.assetAccounts, which is why an empty entry is
        // skipped for both. With assets 3, 5 (empty) and 9 the list is [3, 9], and index 1 means
        // asset 9.
        auto& ids = listed[account->accountID];
        for (const auto& [assetID, asset] : account->assetAccounts) {
            if (!asset) {
                continue;
            }
            valued.assetAccounts.push_back(ValuedAssetAccount{valuedAsset(asset.get()), inputsOf(*asset)});
            ids.push_back(assetID);
        }
        result.push_back(std::move(valued));
    }
    // The list is replaced whole, so an account no longer in the cache loses its entry and later
    // writes to it are ignored.
    listedAssets_ = std::move(listed);
    return result;
}

void AccountValuationSource::writeAssetAccount(std::int64_t accountID, std::size_t assetIndex,
                                               const AssetAccountFigures& figures) {
    MutexLock lock(mutex_);
    // Runs before the target is checked, so the previous account is published even when this write
    // turns out to have no valid target.
    if (pending_.account && pending_.accountID != accountID) {
        flushLocked();
    }
    const auto listed = listedAssets_.find(accountID);
    if (listed == listedAssets_.end() || assetIndex >= listed->second.size()) {
        return;
    }
    const std::int64_t assetID = listed->second[assetIndex];
    if (!pending_.account) {
        // The copy starts from the record published now, not from the one accounts() saw, so
        // changes published between the listing and the first write are kept.
        const auto published = cache_->accountsDictionary.valueForKey(accountID).value_or(nullptr);
        if (!published) {
            return;
        }
        pending_.accountID = accountID;
        pending_.account = std::make_shared<Account>(*published);
    }
    Account& account = *pending_.account;
    const auto found = account.assetAccounts.find(assetID);
    // The asset may be absent from the account copied above although it was listed. Its figures
    // are then dropped, but the check for the last index below still runs.
    if (found != account.assetAccounts.end() && found->second) {
        auto asset = std::make_shared<AssetAccount>(*found->second);
        applyFigures(*asset, figures);
        // The current asset and the map entry must be the same record. Without this step the
        // current asset would keep showing the old figures. It has to precede the move below,
        // which empties the local pointer.
        if (account.currentAsset && account.currentAsset->assetID == assetID) {
            account.currentAsset = asset;
        }
        found->second = std::move(asset);
    }
    // Completion is judged by index alone: with the ids [3, 9], writing index 1 publishes the
    // account. Indexes therefore have to be written in ascending order for one publication to
    // carry them all.
    if (assetIndex + 1 == listed->second.size()) {
        flushLocked();
    }
}

void AccountValuationSource::flush() {
    MutexLock lock(mutex_);
    flushLocked();
}

void AccountValuationSource::flushLocked() const {
    // Taking the pending account out and resetting it in one step means it is published once; a
    // further flush finds nothing and returns.
    const Pending pending = std::exchange(pending_, Pending{});
    if (!pending.account) {
        return;
    }
    // Must come before publishing, because from then on readers on other threads may hold the
    // record.
    Account::adoptAssetBalances(pending.account);
    AccountBox::publish(*cache_, pending.account);
}

// Touches neither the index list nor the pending account, so it needs no lock.
int AccountValuationSource::orderCount(std::int64_t accountID, std::int64_t assetID,
                                       AccountType accountType) const {
    return orderBox_ ? orderBox_->countOrdersForAsset(accountID, assetID, accountType) : 0;
}

void AccountValuationSource::applyFigures(AssetAccount& asset, const AssetAccountFigures& f) {
    asset.blockedForStocks = f.blockedForStocks;
    asset.positionValue = f.positionValue;
    asset.positions = f.positions;
    asset.grossPL = f.grossPL;
    // The server's funds, anchored at the first valuation since they came
    // that priced every position, then carried by the open profit each
    // valuation moved.
    for (auto* told : {&asset.toldAvailableFunds, &asset.toldWithdrawal}) {
        // An anchor is set once and then left alone, and figures that lack a price for some
        // position do not set it. It must be set before the two reads below, so that this
        // valuation can already use it.
        if (*told && !(*told)->valued() && f.grossPLWhole) {
            (*told)->atGrossPL = f.grossPL;
        }
    }
    // Without a result the asset keeps its earlier available funds; the same holds for the
    // withdrawal amount below.
    if (const std::optional<double> funds = asset.availableFundsAt(f.grossPL)) {
        asset.availableFunds = *funds;
    }
    if (const std::optional<double> withdrawal = asset.withdrawalAt(f.grossPL)) {
        asset.withdrawalAvaiable = *withdrawal;
    }
    asset.netPL = f.netPL;
    asset.PnLForMargin = f.PnLForMargin;
    asset.optionPremium = f.optionPremium;
    asset.optionValue = f.optionValue;
    asset.stockValue = f.stockValue;
    if (f.orders) {
        asset.orders = *f.orders;
    }
    asset.accountEquity = f.accountEquity;
    asset.dailyGrossPL = f.dailyGrossPL;
    asset.initialMarginReq = f.initialMarginReq;
    asset.unsettledCashForStocks = f.unsettledCashForStocks;
    asset.unsettledOptionPremium = f.unsettledOptionPremium;
    asset.balancePlusAllRisks = f.balancePlusAllRisks;
    asset.marginAvailable = f.marginAvailable;
    asset.projectedBalance = f.projectedBalance;
    asset.marginWarning = f.marginWarning;
    asset.initialMarginReqPercents = f.initialMarginReqPercents.value_or(0.0);
    asset.maintMarginReqPercent = f.maintMarginReqPercent.value_or(0.0);
    asset.warnMarginReqPercent = f.warnMarginReqPercent.value_or(0.0);
    // NaN keeps "no stop-out value" apart from a real 0. Every ordering comparison with it is
    // false, so readers have to test for it explicitly.
    asset.stopOutValue = f.stopOutValue.value_or(std::numeric_limits<double>::quiet_NaN());
}

} // namespace quantelo
