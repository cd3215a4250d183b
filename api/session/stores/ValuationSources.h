#pragma once

#include "protocol/AccountEnums.h"
#include "protocol/InstrumentEnums.h"
#include "protocol/OptionEnums.h"
#include "protocol/OrderEnums.h"
#include "protocol/PositionEnums.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// What the valuation engine (Scheduler) reads of the stores above the session
// and where it writes its results. The stores implement these interfaces; all
// calls come on "trade_queue".

// The part of a risk-plan entry the valuation uses.
struct ValuationRiskEntry {
    InstrumentMarginType marginType = InstrumentMarginType::none;
    MarginMode marginMode = MarginMode::useProfitLoss;
    bool useSameCrossPriceforCloseOpen = false;
};

// A symbol as the valuation sees it.
class IValuedSymbol {
public:
    virtual ~IValuedSymbol() = default;
    // The currency of the instrument's prices (its exp2).
    virtual std::string currency() const = 0;
    // The asset id of the instrument's quote asset, when it has one.
    virtual std::optional<std::int64_t> quoteAssetID() const = 0;
    virtual std::int64_t instrumentGroupID() const = 0;
    virtual bool isOption() const = 0;
    virtual OptionTradingStyle optionTradingStyle() const = 0;
    virtual double lotSize() const = 0;
    // Money per unit of price for one lot (the symbol's point cost).
    virtual double priceMultiplier() const = 0;
    // The whole number of ticks of a price.
    virtual double ticksForPrice(double price) const = 0;
    // The entry of the account's risk plan for the product type, exactly.
    virtual std::optional<ValuationRiskEntry> riskEntry(std::int64_t accountID,
                                                        ProductType productType) const = 0;
};

struct ValuationCurrentPrice {
    double price = std::numeric_limits<double>::quiet_NaN();
    std::optional<int> direction;
};

// An open position as the valuation sees it.
class IValuedPosition {
public:
    virtual ~IValuedPosition() = default;
    virtual std::int64_t accountID() const = 0;
    virtual std::int64_t positionID() const = 0;
    virtual std::optional<std::int64_t> superPositionID() const = 0;
    virtual ProductType productType() const = 0;
    virtual MarketOperationType operationType() const = 0;
    // Quantity in lots and open price.
    virtual double amount() const = 0;
    virtual double price() const = 0;
    virtual double openCrossPrice() const = 0;
    virtual double commission() const = 0;
    virtual double swap() const = 0;
    // The price of the stop-loss order, when the position has one.
    virtual std::optional<double> stopLossPrice() const = 0;
    virtual std::shared_ptr<const IValuedSymbol> symbol() const = 0;
    // The price the position would close at now, with its direction.
    virtual ValuationCurrentPrice currentPrice() const = 0;
};

// The figures one pass writes into a position. All money is in the asset
// account's currency unless its name says server currency.
struct PositionValuation {
    double exposure = 0;
    double exposureValueServCurr = 0;
    double grossPnL = 0;
    double grossPnLServCurr = 0;
    double netPnL = 0;
    // None: left as it was (prices unknown this pass).
    std::optional<double> netPnLServerCurr;
    double positionValueAccCurr = 0;
    double positionValueServCurr = 0;
    // None without a stop-loss order.
    std::optional<double> SLValue;
    double PnLTicks = 0;
    // None: left as it was (a sub-position, or prices unknown this pass).
    std::optional<double> stockValueAccCurr;
};

class IValuationPositions {
public:
    virtual ~IValuationPositions() = default;
    // Every open position at this moment.
    virtual std::vector<std::shared_ptr<const IValuedPosition>> positions() const = 0;
    virtual void writeCurrentPrice(const IValuedPosition& position, const ValuationCurrentPrice& price) = 0;
    virtual void writeValuation(const IValuedPosition& position, const PositionValuation& valuation) = 0;
    // Recomputes every net position balance.
    virtual void recalculatePositionBalances() = 0;
};

struct ValuedAsset {
    std::int64_t assetID = 0;
    // The currency name.
    std::string name;
};

// The balances of an asset account that the valuation reads.
struct AssetAccountInputs {
    double balance = 0;
    double dailyPnL = 0;
    double todayFee = 0;
    double blockedForOrders = 0;
    double initMargin = 0;
    double deficiencyMargin = 0;
    double usedUnsettledNegativeCashForStocks = 0;
    double unsettledPositiveCashForStocks = 0;
    double usedUnsettledNegativePremium = 0;
    double unsettledPositivePremium = 0;
    double unsettledPremiumFromOpenSell = 0;
    double unsettledLoss = 0;
    double unsettledProfit = 0;
    double unusedPremiumFromOpenSell = 0;
    double unsettledCollateral = 0;
    double unusedSettledCashForStocks = 0;
    double unusedSettledCollateral = 0;
    double unsettledDeposit = 0;
    double maintanceMargin = 0;
    double stocksOrderReq = 0;
    double stocksLiquidity = 0;
    double optionPremiumReq = 0;
    double unsettledCash = 0;
    double collateral = 0;
    double warnMarginReq = 0;
};

// The figures one pass writes into an asset account. A ratio whose divisor is
// zero has no value.
struct AssetAccountFigures {
    double blockedForStocks = 0;
    double positionValue = 0;
    int positions = 0;
    double grossPL = 0;
    // Whether grossPL holds every position's open profit (each one priced).
    bool grossPLWhole = true;
    double netPL = 0;
    double PnLForMargin = 0;
    double optionPremium = 0;
    double optionValue = 0;
    double stockValue = 0;
    // None without an asset type.
    std::optional<int> orders;
    double accountEquity = 0;
    double dailyGrossPL = 0;
    double initialMarginReq = 0;
    double unsettledCashForStocks = 0;
    double unsettledOptionPremium = 0;
    double balancePlusAllRisks = 0;
    double marginAvailable = 0;
    double projectedBalance = 0;
    double marginWarning = 0;
    std::optional<double> initialMarginReqPercents;
    std::optional<double> maintMarginReqPercent;
    std::optional<double> warnMarginReqPercent;
    std::optional<double> stopOutValue;
};

struct ValuedAssetAccount {
    std::optional<ValuedAsset> assetType;
    AssetAccountInputs inputs;
};

struct ValuedAccount {
    std::int64_t accountID = 0;
    AccountType accountType = AccountType::singleCCY;
    // The rules' server currency.
    std::string serverCurrency;
    std::int64_t crossRatesPlanID = -1;
    double warningLevel = 0;
    double stopOutLevel = 0;
    std::vector<ValuedAssetAccount> assetAccounts;
    // The asset of the account's current asset account, when it has one.
    std::optional<ValuedAsset> currentAsset;
};

class IValuationAccounts {
public:
    virtual ~IValuationAccounts() = default;
    virtual std::vector<ValuedAccount> accounts() const = 0;
    // The figures of the asset account at that index of the account's list.
    virtual void writeAssetAccount(std::int64_t accountID, std::size_t assetIndex,
                                   const AssetAccountFigures& figures) = 0;
    // The number of the account's orders (of a multi-asset account: for the asset).
    virtual int orderCount(std::int64_t accountID, std::int64_t assetID, AccountType accountType) const = 0;
};

struct ValuedTrade {
    std::int64_t tradeID = 0;
    std::int64_t accountID = 0;
    std::shared_ptr<const IValuedSymbol> symbol;
    double price = 0;
    double amount = 0;
};

class IValuationTrades {
public:
    virtual ~IValuationTrades() = default;
    virtual std::vector<ValuedTrade> trades() const = 0;
    virtual void writeTradeExposure(std::int64_t tradeID, double exposure) = 0;
};

// A cross-rate markup entry of a cross-rates plan.
class ICrossRateMarkup {
public:
    virtual ~ICrossRateMarkup() = default;
    virtual int markupType() const = 0;
    // The markup (a fraction) from one currency to another.
    virtual double markup(const std::string& from, const std::string& to) const = 0;
};

class IValuationRates {
public:
    virtual ~IValuationRates() = default;
    // The price of one unit of `from` in `to`; 1 for equal names; NaN unknown.
    virtual double crossRate(const std::string& from, const std::string& to) const = 0;
    // The markup entry of the plan for the instrument group (or its parents).
    virtual std::shared_ptr<const ICrossRateMarkup> crossRateMarkup(std::int64_t crossRatesPlanID,
                                                                    std::int64_t instrumentGroupID) const = 0;
};

// The sources of one valuation pass; a missing one counts as empty.
struct ValuationSources {
    std::shared_ptr<IValuationAccounts> accounts;
    std::shared_ptr<IValuationPositions> positions;
    std::shared_ptr<IValuationTrades> trades;
    std::shared_ptr<IValuationRates> rates;
};

} // namespace quantelo
