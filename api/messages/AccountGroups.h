#pragma once

// The per-account records of the account state message (asset sub-accounts,
// held asset balances, statistics blocks) and of the managed-account messages
// (MAM sub-accounts, PAMM investors). Each record is created with these
// defaults, then filled by its group decoder. An amount the server did not send
// stays absent, which is not the same as zero.

#include "messages/CustomAccountItem.h"
#include "protocol/AssetEnums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quantelo {

// One named entry of buying power for equities.
struct BuyingPowerAvailableFundsForEquitiesGroup {
    std::optional<std::string> name;
    std::optional<double> availableMargin;
};

// One named entry of buying power for buying options.
struct BuyingPowerAvailableFundsForOptionsBuyGroup {
    std::optional<std::string> name;
    std::optional<double> availableMargin;
};

// The state of one asset (currency) sub-account; amounts in that asset.
struct AssetAccountGroup {
    std::int64_t assetId = 0;
    std::optional<double> balance;
    std::optional<double> blockedSum;
    std::optional<double> blockedForOrders;
    std::optional<double> initMargin;
    std::optional<double> availableMargin;
    std::optional<double> maintanceMargin;
    std::optional<double> deficiencyMargin;
    std::optional<double> surplusMargin;
    std::optional<double> beginBalance;
    std::optional<double> dailyPnL;
    std::optional<double> todayFee;
    std::optional<double> creditBalance;
    std::optional<double> casheBalance;
    std::optional<double> unsettledProfit;
    std::optional<double> unsettledLossAvailableForWithdrawal;
    std::optional<double> unsettledLoss;
    std::optional<std::int32_t> tradesCount;
    std::optional<double> tradeAmount;
    std::optional<double> todayRebates;
    std::optional<double> stocksOrderReq;
    std::optional<double> unsettledPositivePremium;
    std::optional<double> unsettledPremiumFromOpenSell;
    std::optional<double> unsettledPositiveCashForStocks;
    std::optional<double> unusedUnsettledNegativePremium;
    std::optional<double> usedUnsettledNegativePremium;
    std::optional<double> usedPremiumFromOpenSell;
    std::optional<double> unusedPremiumFromOpenSell;
    std::optional<double> usedUnsettledNegativeCashForStocks;
    std::optional<double> unusedUnsettledNegativeCashForStocks;
    std::optional<double> unsettledCash;
    std::optional<double> dailyLoss;
    std::optional<double> weeklyLoss;
    std::optional<double> trailingDrawdownLevel;
    std::optional<double> optionPremiumReq;
    std::optional<double> stocksLiquidity;
    std::optional<double> withdrawableCashForStocks;
    std::optional<double> withdrowableUnsettledPnL;
    // The broker's extra account items by key.
    std::unordered_map<std::string, CustomAccountItem> customAccInfoDictionary;
    std::optional<double> unsettledCollateral;
    std::optional<double> withdrawableUnsettledCollateral;
    std::optional<double> collateral;
    std::optional<double> warnMarginReq;
    std::optional<double> beforeWarnMarginReq;
    std::optional<double> initMarginWithoutWaived;
    std::optional<double> unusedSettledCashForStocks;
    std::optional<double> unusedSettledCollateral;
    std::optional<double> unusedIntradayInitMargin;
    std::optional<double> usedOvernightInitMarginForIntraday;
    std::optional<double> accruedDividends;
    std::optional<double> withdrawableOptionsPremium;
    std::optional<double> unsettledDeposit;
    std::vector<BuyingPowerAvailableFundsForEquitiesGroup> buyingPowerAvailableFundsForEquities;
    std::vector<BuyingPowerAvailableFundsForOptionsBuyGroup> buyingPowerAvailableFundsForOptionsBuy;
    std::optional<double> withdrawalAvailable;
};

// The balance of one held asset.
struct AssetBalanceGroup {
    std::string name;
    double totalQty = 0.0;
    double totalQtyForMarginAvailable = 0.0;
    CalculationMethod calculationMethod = CalculationMethod::last;
    double todayTradedQty = 0.0;
    double loadTime = 0.0;
    AssetTradingMode tradingMode = AssetTradingMode::general;
};

// The total of one account operation type within a statistics block.
struct AccountOperationStatisticGroup {
    // The account operation type code.
    std::optional<std::int16_t> operationType;
    std::optional<double> amount;
};

// One block of account statistics.
struct StatisticGroup {
    std::optional<std::int8_t> type;
    std::optional<double> beginProjectedBalance;
    std::vector<AccountOperationStatisticGroup> accountOperations;
};

// One sub-account of a managed account group and its fees.
struct MamSubAccountGroup {
    std::int8_t managementFeeType = 0;
    std::int64_t accountID = 0;
    double managementFee = 0.0;
    double performanceFee = 0.0;
};

// One investor of a managed (PAMM) account. Dates as received, -1 = none.
struct PammInvestorGroup {
    std::int64_t investorID = 0;
    std::string investorName;
    std::string email;
    std::int64_t joinDate = -1;
    std::int64_t exitDate = -1;
    std::int64_t shareCount = 0;
    double joinPrice = 0.0;
    double joinAmount = 0.0;
    double exitPrice = 0.0;
    double exitAmount = 0.0;
    std::int64_t reinvestCycles = 0;
    bool reinvestProfit = false;
};

} // namespace quantelo
