#pragma once

#include "accounts/AccountRules.h"
#include "accounts/AccountStatistic.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetBalance.h"
#include "instruments/AccountTradingRules.h"
#include "protocol/AccountEnums.h"
#include "protocol/InstrumentEnums.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quantelo {

class AccountLookups;
struct InterestPlan;

// One trading account: identity and owner, plans, limits and states as the
// server sends them, its asset accounts, asset balances, statistics and rule
// set. The account store builds a new Account for every change (copying the
// published one) and publishes it whole; it is shared between queues as
// std::shared_ptr<const Account> and not changed once shared. A copy is a full
// value: maps and lists are copied, the published asset records inside them
// (immutable) are shared.
//
// The -1 defaults stand for values the server has not sent.
struct Account {
    // Bit 0 of accountVisibilityFlag: the account is the user's own.
    static constexpr std::int32_t kOwnAccountFlag = 1;

    std::vector<std::string> tradeRoutes;
    // The current asset account; the name of its asset type is the account currency.
    std::shared_ptr<const AssetAccount> currentAsset;
    // Asset accounts by assetID, in ascending id order.
    std::map<std::int64_t, std::shared_ptr<const AssetAccount>> assetAccounts;
    // Balances of assets (shares and the like) by asset name.
    std::map<std::string, std::shared_ptr<const AssetBalance>> assetBalances;
    // The share assets, in the order in which they are listed.
    std::vector<std::string> assetSharesNames;
    AccountRules rules;
    // The rules that decide what a symbol lets this account trade.
    AccountTradingRules tradingRules() const {
        return {rules.allowTradingOutOfSession, rules.allowTrailing, rules.allowOCOOrders};
    }
    std::string firstName;
    std::string lastName;
    std::string phone;
    std::string email;
    double leverage = 0.0;
    std::int64_t accountID = -1;
    AccountMode mode = AccountMode::none;
    double tradingLevel = 0.0;
    double stopOutLevel = 0.0;
    double warningLevel = 0.0;
    // The spread plan that prices this account's quotes; -1 for none.
    std::int64_t spreadPlanID = -1;
    std::int64_t commissionPlanID = -1;
    std::int64_t groupID = -1;
    std::int64_t userID = -1;
    std::int64_t riskPlanID = -1;
    std::int64_t crossRatesPlanID = -1;
    AccountState state = AccountState::offline;
    AccountType accountType = AccountType::singleCCY;
    AccountTradingStatus tradingStatus = AccountTradingStatus::none;
    std::string name;
    // Shown instead of the name when not empty.
    std::optional<std::string> aliasName;
    std::string userLogin;
    // Bits 0, 2 and 3 are read (see the hasVisibilityFlag functions).
    std::int32_t accountVisibilityFlag = 0;
    double dailyLossLimit = -1.0;
    double weeklyLossLimit = -1.0;
    std::int64_t maxPositions = -1;
    std::int64_t maxPendingOrders = -1;
    double maxOrderCapital = -1.0;
    std::int64_t interestPlaId = -1;
    // 0.0, not -1.0, while not sent.
    double maxUnrealizedLossLimit = 0.0;
    double totalMaxPositionQty = -1.0;
    StopTradingReason stopTradingReason = StopTradingReason::none;
    double maxTrailingDrawdown = -1.0;
    std::int64_t maxOrderAmount = -1;
    std::int64_t maxOrdersPerDay = -1;
    std::optional<double> waivedMargin;
    std::int64_t custodialPlanID = -1;
    bool dayTraderPattern = false;
    bool dayTraderPatternProtection = false;
    std::int32_t availableDayTrades = 0;
    double maxRelativeDrawdownLevel = -1.0;
    // Percent of dailyLossLimit; negative for none.
    double lossLimitPerTrade = -1.0;
    std::int64_t fundingRateMarkupPlanID = -1;
    std::map<AccountExternalFieldType, std::string> extendedFields;
    KXInstrumentType instrumentType = KXInstrumentType::unknown;
    // Statistics by statistic type.
    std::map<std::int8_t, AccountStatistic> accountStatistics;

    // The account is among the portfolio investors (the data cache's
    // portfolioInvestors).
    bool isPortfolioInvestor(const std::set<std::int64_t>& portfolioInvestors) const;

    // The balances of assetSharesNames, in order; names without a balance are left out.
    std::vector<std::shared_ptr<const AssetBalance>> sharesBalances() const;
    // The interest plan of interestPlaId in the cache; nullptr for none.
    std::shared_ptr<const InterestPlan> interestPlan(const AccountLookups& cache) const;
    // The plan's rate of the asset account's asset in percent; 0 without a
    // plan or a rate for that asset.
    double interestRateForAsset(const AccountLookups& cache, const AssetAccount& asset) const;
    // dailyLossLimit × lossLimitPerTrade / 100; none when either is negative or NaN.
    std::optional<double> lossLimitPerTradeAmount() const;
    bool isMultiAsset() const { return accountType == AccountType::multiAsset; }
    bool isLiquidationOnly() const { return tradingStatus == AccountTradingStatus::liquidationOnly; }
    bool hasVisibilityFlag3() const { return (accountVisibilityFlag & 8) != 0; }
    bool updatesMAMSummaryOnly() const { return rules.allowUpdateMAMsummaryOnly; }
    bool hasVisibilityFlag2() const { return (accountVisibilityFlag & 4) != 0; }
    bool hasVisibilityFlag0() const { return (accountVisibilityFlag & kOwnAccountFlag) != 0; }
    bool isOwnAccount() const { return hasVisibilityFlag0(); }
    // The asset account whose asset type is named `name`, the lowest asset id
    // first; nullptr for none.
    std::shared_ptr<const AssetAccount> assetAccountByAssetName(const std::string& name) const;
    // aliasName when it is a non-empty text, else name.
    const std::string& displayName() const;
    // The rule (investing withdrawal or withdrawal) allows it, the account is
    // not a fund, has neither visibility bit 2 nor 3, and is none of the
    // portfolio investors (the data cache's portfolioInvestors).
    bool canWithdraw(bool investing, const std::set<std::int64_t>& portfolioInvestors) const;
    // The return over statistic period 0 in percent, with deposits, withdrawals
    // and similar movements taken out; NaN without an asset account or that
    // statistic. Of several asset accounts it reads the current asset's one
    // when listed, else the one of the lowest asset id.
    double periodReturnPercent() const;

    // An asset balance refers to its account weakly: a changed copy of an
    // account about to be published takes its balances over, so that they
    // point at the copy and not at the record it replaces.
    static void adoptAssetBalances(const std::shared_ptr<Account>& account);
};

} // namespace quantelo
