/*
 * Answers questions about an account from its own maps, limits and flags. The methods that need
 * data from outside take it as a parameter: a cache for interest plans, a set of ids for portfolio
 * investors. The const methods leave the account untouched. adoptAssetBalances is the one that
 * writes, so it has to run before the account is shared.
 */
#include "accounts/Account.h"

#include "accounts/AccountLookups.h"
#include "accounts/InterestPlan.h"

#include <cmath>
#include <limits>

namespace quantelo {

bool Account::isPortfolioInvestor(const std::set<std::int64_t>& portfolioInvestors) const {
    return portfolioInvestors.count(accountID) != 0;
}

std::vector<std::shared_ptr<const AssetBalance>> Account::sharesBalances() const {
    std::vector<std::shared_ptr<const AssetBalance>> balances;
    // The list of names sets the order here, because iterating the map would give alphabetical
    // order.
    for (const auto& name : assetSharesNames) {
        if (const auto found = assetBalances.find(name); found != assetBalances.end()) {
            balances.push_back(found->second);
        }
    }
    return balances;
}

std::optional<double> Account::lossLimitPerTradeAmount() const {
    // NaN fails both comparisons, so it gives none too.
    if (!(dailyLossLimit >= 0) || !(lossLimitPerTrade >= 0)) {
        return std::nullopt;
    }
    // With a daily limit of 2000 and 5 percent per trade this gives 100.
    return dailyLossLimit * lossLimitPerTrade / 100;
}

std::shared_ptr<const AssetAccount> Account::assetAccountByAssetName(const std::string& assetName) const {
    for (const auto& [id, asset] : assetAccounts) {
        // Entries without a record or without an asset type have no name to compare and are passed
        // over.
        if (asset && asset->assetType && asset->assetType->name == assetName) {
            return asset;
        }
    }
    return nullptr;
}

// The reference points into this account, so it must not outlive it.
const std::string& Account::displayName() const {
    return aliasName && !aliasName->empty() ? *aliasName : name;
}

std::shared_ptr<const InterestPlan> Account::interestPlan(const AccountLookups& cache) const {
    return cache.interestPlanWithID(interestPlaId);
}

double Account::interestRateForAsset(const AccountLookups& cache, const AssetAccount& asset) const {
    const auto plan = interestPlan(cache);
    if (!plan) {
        return 0.0;
    }
    const auto found = plan->interestMap.find(asset.assetID);
    // The plan holds the rate as a fraction: 0.025 is returned as 2.5.
    return found == plan->interestMap.end() ? 0.0 : found->second.interest * 100;
}

bool Account::canWithdraw(bool investing, const std::set<std::int64_t>& portfolioInvestors) const {
    if (!(investing ? rules.allowInvestingWithdrawal : rules.allowWithdrawal)) {
        return false;
    }
    if (accountType == AccountType::closedFund || accountType == AccountType::openFund) {
        return false;
    }
    if (hasVisibilityFlag3() || hasVisibilityFlag2()) {
        return false;
    }
    return !isPortfolioInvestor(portfolioInvestors);
}

double Account::periodReturnPercent() const {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    std::shared_ptr<const AssetAccount> asset;
    if (currentAsset) {
        if (const auto found = assetAccounts.find(currentAsset->assetID); found != assetAccounts.end()) {
            asset = found->second;
        }
    }
    // Also reached when the current asset is set but has no entry in the map.
    if (!asset && !assetAccounts.empty()) {
        asset = assetAccounts.begin()->second;
    }
    if (!asset) {
        return kNaN;
    }
    const auto statistic = accountStatistics.find(0);
    if (statistic == accountStatistics.end()) {
        return kNaN;
    }
    const auto& operations = statistic->second.accountOperations;
    // An operation code the statistic lacks counts as 0, so it drops out of the sum.
    const auto amount = [&](std::int16_t code) {
        const auto found = operations.find(code);
        return found == operations.end() ? 0.0 : found->second.amount;
    };
    const double P = asset->projectedBalance;
    const double B = statistic->second.beginProjectedBalance;
    // Movements are taken back out of the projected balance. Those wrapped in fabs are added
    // whatever their sign: with P 1100, amount(2) 50 and amount(3) -20, adjusted is 1070.
    const double adjusted = P - amount(2) - amount(100) + std::fabs(amount(3)) + std::fabs(amount(101)) -
                            amount(17) - amount(12) + std::fabs(amount(96)) + std::fabs(amount(33));
    if (B != 0) {
        // With B 1000 and adjusted 1070 the return is 7 percent.
        return (adjusted - B) * 100 / B;
    }
    // Without an opening balance the net movement is the base: P 110 and adjusted 10 give D 100
    // and 10 percent.
    const double D = P - adjusted;
    return D == 0 ? 0.0 : adjusted * 100 / D;
}

void Account::adoptAssetBalances(const std::shared_ptr<Account>& account) {
    for (auto& [name, balance] : account->assetBalances) {
        if (!balance) {
            continue;
        }
        // The published balance is immutable and still belongs to the old account, so a copy is
        // redirected and put in its place.
        auto copy = std::make_shared<AssetBalance>(*balance);
        copy->account = std::shared_ptr<const Account>(account);
        balance = std::move(copy);
    }
}

} // namespace quantelo
