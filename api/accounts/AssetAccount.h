#pragma once

#include "messages/AccountGroups.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quantelo {

struct Account;
struct AssetType;
class AccountLookups;

// The balances, margins, profits and withdrawal figures of one asset (one
// currency) of an account, as the server computes and sends them. A value
// record: the account store builds it and publishes it inside its Account.
struct AssetAccount {
    std::int64_t assetID = -1;
    double balance = 0.0;
    double blockedSum = 0.0;
    double blockedForOrders = 0.0;
    double availableFunds = 0.0;
    double maintanceMargin = 0.0;
    double deficiencyMargin = 0.0;
    double surplusMargin = 0.0;
    double beginBalance = 0.0;
    double dailyPnL = 0.0;
    double todayFee = 0.0;
    double creditBalance = 0.0;
    double casheBalance = 0.0;
    double unsettledProfit = 0.0;
    double unsettledLoss = 0.0;
    double unsettledLossAvailableForWithdrawal = 0.0;
    double initMargin = 0.0;
    std::optional<std::int64_t> tradesToday;
    double tradeAmount = std::numeric_limits<double>::quiet_NaN();
    double initialMarginReqPercents = 0.0;
    double maintMarginReqPercent = 0.0;
    double stockValue = 0.0;
    double todayRebates = 0.0;
    double stocksOrderReq = 0.0;
    double unsettledPositivePremium = 0.0;
    double unsettledPremiumFromOpenSell = 0.0;
    double unsettledPositiveCashForStocks = 0.0;
    double usedUnsettledNegativePremium = 0.0;
    double unusedUnsettledNegativePremium = 0.0;
    double usedPremiumFromOpenSell = 0.0;
    double unusedPremiumFromOpenSell = 0.0;
    double usedUnsettledNegativeCashForStocks = 0.0;
    double unusedUnsettledNegativeCashForStocks = 0.0;
    double weeklyLoss = 0.0;
    double dailyLoss = 0.0;
    double trailingDrawdownLevel = 0.0;
    double optionPremiumReq = 0.0;
    double stocksLiquidity = 0.0;
    double optionPremium = 0.0;
    double optionValue = 0.0;
    double unsettledCash = 0.0;
    double unsettledCashForStocks = 0.0;
    double unsettledOptionPremium = 0.0;
    double initialMarginReq = 0.0;
    double blockedForStocks = 0.0;
    std::int64_t orders = 0;
    std::int64_t positions = 0;
    double positionValue = 0.0;
    double grossPL = 0.0;
    double netPL = 0.0;
    double balancePlusAllRisks = 0.0;
    double marginAvailable = 0.0;
    double stopOutValue = 0.0;
    double withdrawalAvaiable = 0.0;
    double PnLForMargin = 0.0;
    double accountEquity = 0.0;
    double startFundCapital = 0.0;
    double dailyGrossPL = 0.0;
    double marginWarning = 0.0;
    // Decimal places in which amounts of the asset are shown.
    std::int64_t assetPresission = 2;
    double projectedBalance = 0.0;
    std::shared_ptr<const AssetType> assetType;
    double withdrawableCashForStocks = 0.0;
    double withdrowableUnsettledPnL = 0.0;
    std::unordered_map<std::string, CustomAccountItem> customAccInfoDictionary;
    double unsettledCollateral = 0.0;
    double withdrawableUnsettledCollateral = 0.0;
    double collateral = 0.0;
    double warnMarginReq = 0.0;
    double warnMarginReqPercent = 0.0;
    double beforeWarnMarginReq = 0.0;
    double initMarginWithoutWaived = 0.0;
    double unusedSettledCashForStocks = 0.0;
    double unusedSettledCollateral = 0.0;
    double unusedIntradayInitMargin = 0.0;
    double usedOvernightInitMarginForIntraday = 0.0;
    double accruedDividends = 0.0;
    double withdrawableOptionPremium = 0.0;
    double unsettledDeposit = 0.0;
    std::vector<BuyingPowerAvailableFundsForEquitiesGroup> buyingPowerAvailableFundsForEquities;
    std::vector<BuyingPowerAvailableFundsForOptionsBuyGroup> buyingPowerAvailableFundsForOptionsBuy;

    // A figure the server values the open positions in, as it last told it,
    // and the open gross profit (grossPL) this terminal's valuation had when
    // it came (NaN until a valuation that priced every position has run
    // since). The server tells at its
    // own pace, at most once a second; the terminal values every few hundred
    // milliseconds: each valuation carries the figure by the open profit
    // moved since, so that it and the projected balance come from one
    // valuation.
    struct ToldFigure {
        double value = 0.0;
        double atGrossPL = std::numeric_limits<double>::quiet_NaN();
        bool valued() const { return atGrossPL == atGrossPL; }
    };
    // availableFunds as told; none before the server told it.
    std::optional<ToldFigure> toldAvailableFunds;
    // withdrawalAvaiable as told, which counts an open loss and no open gain.
    std::optional<ToldFigure> toldWithdrawal;
    // Each told figure carried to the open gross profit `grossPL` (as told
    // while no valuation has anchored it); the withdrawal never below 0.
    // None before the server told it.
    std::optional<double> availableFundsAt(double grossPL) const;
    std::optional<double> withdrawalAt(double grossPL) const;

    // What the available funds buy under the first default entry of the
    // account's risk plan: 0 without funds, NaN when the entry has no margin
    // coefficient or a margin of 0; none without the plan or a default entry.
    std::optional<double> buyingPower(const Account& account, const AccountLookups& cache) const;
    // 1 / the initial margin of the plan's entry for every instrument (product
    // type 0); NaN for a margin of 0 or none; none without the plan or entry.
    std::optional<double> leverage(const Account& account, const AccountLookups& cache) const;
};

} // namespace quantelo
