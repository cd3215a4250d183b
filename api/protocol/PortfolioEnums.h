#pragma once

// The values of managed portfolios, market-data products, strategy subscriptions, trading unlock and
// withdrawal commissions.

#include "protocol/EnumForm.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quantelo {

enum class PortfolioInvestorStatus : std::int32_t {
    assigned = 0,
    unassigned = 1,
};
QUANTELO_PROTOCOL_ENUM(PortfolioInvestorStatus)

// The statistic that a real-time portfolio statistics message carries.
enum class PortfolioRequestType : std::int8_t {
    portfolioGrowth = 0,
    dailyPortfolioReturn = 1,
    monthlyPortfolioReturn = 2,
    monthlyStatistics = 3,
    dailyInstrumentReturn = 4,
    dailyCashReturn = 5,
    monthlyInstrumentReturn = 6,
    monthlyCashReturn = 7,
    drawdowns = 8,
    maxDrawdown = 9,
    monthlyBestWorstInstrumentReturn = 10,
    montylyBestWorstCashReturn = 11,
    investedAmount = 12,
    portfolioAllocation = 13,
    totalReturn = 14,
};
QUANTELO_PROTOCOL_ENUM(PortfolioRequestType)

enum class PortfolioStatisticType : std::int8_t {
    worst = 0,
    best = 1,
};
QUANTELO_PROTOCOL_ENUM(PortfolioStatisticType)

enum class PortfolioSystemStatus : std::int32_t {
    new_ = 0,
    update = 1,
    remove = 2,
};
QUANTELO_PROTOCOL_ENUM(PortfolioSystemStatus)

// What a product definition is based on.
enum class ProductBasisType : std::int8_t {
    tradingExchange = 0,
    instrumentGroup = 1,
    instrument = 2,
};
QUANTELO_PROTOCOL_ENUM(ProductBasisType)

// The state of a product subscription request.
enum class ProductRequestStatus : std::int8_t {
    processing = 0,
    approved = 1,
    rejected = 2,
    canceled = 3,
};
QUANTELO_PROTOCOL_ENUM(ProductRequestStatus)

// What a product subscription request asks for.
enum class ProductRequestType : std::int8_t {
    subscribe = 0,
    unsubscribe = 1,
    cancel = 2,
};
QUANTELO_PROTOCOL_ENUM(ProductRequestType)

enum class TradingStrategySubscriptionStatus : std::int8_t {
    needConfirmation = 0,
    needSubsribed = 1,
    removed = 2,
};
QUANTELO_PROTOCOL_ENUM(TradingStrategySubscriptionStatus)

// How trading is unlocked.
enum class TradingUnlockLogic : std::int8_t {
    withoutPassword = 0,
    unlockPassword = 1,
    oneTimePassword = 2,
    externalOneTimePassword = 3,
};
QUANTELO_PROTOCOL_ENUM(TradingUnlockLogic)

// How the commission on a withdrawal is charged.
enum class TransferCommissionType : std::int8_t {
    none = 0,
    fixedFee = 1,
    percentage = 2,
    fixedAndPercentage = 3,
};
QUANTELO_PROTOCOL_ENUM(TransferCommissionType)

// The localization key of a product request's state or kind, and its localized
// text (which is also its description).
std::string_view localizationKey(ProductRequestStatus status);
std::string_view localizationKey(ProductRequestType type);
std::string localizedName(ProductRequestStatus status);
std::string localizedName(ProductRequestType type);

// The report tables use this only as a name.
class ReportTableDefines {};

} // namespace quantelo
