#pragma once

// The fixed rows of the symbol information table: one entry per row, in
// declaration order, with its group, the localisation key of its label and
// that of its tooltip (none for rows without one). The table's adapter makes
// one row object per entry when it is created.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace quantelo {

enum class SymbolInfoGroup { general, tradingInfo, marginRequirements, fees, rebates, tradingSchedule };

enum class SymbolInfoRow : int {
    // General information
    generalSymbol,
    generalDesctiption,
    generalTradingExchange,
    generalMarketDataExchange,
    generalSymbolType,
    generalUnderlier,
    generalDeliveryMethod,
    generalContractMonth,
    generalFirstTradeDate,
    generalLastTradeDate,
    generalNoticeDate,
    generalSettlementDate,
    generalStrikePrice,
    generalSettlementSystem,
    generalMaturityDate,
    generalFaceValue,
    generalCouponRate,
    generalCouponCycle,
    generalYTM,
    generalYield,
    generalAccuredInterest,
    generalPreviousYieldPayment,
    generalNextYieldPayment,
    generalISIN,
    generalIndustry,
    generalSector,
    generalExerciseStyle,
    generalAsset,
    generalGSMFlag,
    generalESMFlag,
    generalLongTermASMFlag,
    generalShortTermASMFlag,
    // Trading information
    tradingInfoTradingStatus,
    tradingInfoAllowedOperations,
    tradingInfoAllowedOrderTypes,
    tradingInfoProductType,
    tradingInfoDeliveryStatus,
    tradingInfoCurrentSession,
    tradingInfoTradingBlockedOnSession,
    tradingInfoNextHoliday,
    tradingInfoQuotingCurrency,
    tradingInfoLotSize,
    tradingInfoMinimalLot,
    tradingInfoMaximumLot,
    tradingInfoMaxPositionQty,
    tradingInfoLotStep,
    tradingInfoHighLimit,
    tradingInfoLowLimit,
    tradingInfoHighLimitWarn,
    tradingInfoLowLimitWarn,
    tradingInfoAllowShortPositions,
    tradingInfoEtbIndicator,
    tradingInfoTickSize,
    tradingInfoTickCost,
    tradingInfoAllowOvernightTrading,
    tradingInfoExtFieldTradingUnit,
    tradingInfoExtFieldPriceQuoteUnit,
    tradingInfoExtFieldDelivaryUnit,
    tradingInfoExtFieldLotSize,
    tradingInfoExtFieldTenderPeriodStartDate,
    tradingInfoExtFieldTenderPeriodEndDate,
    // Margin requirements
    marginInfoMarginReq,
    // Fees
    feeInfoPerLot,
    feeInfoPerFill,
    feeInfoPerTransaction,
    feeInfoPerPhoneTransaction,
    feeInfoPerVolume,
    feeInfoPerVolumePercent,
    feeInfoVAT,
    feeInfoVolumeWIthMinPD,
    feeInfoOrderPerLot,
    feeInfoSwapBuy,
    feeInfoSwapSell,
    feeInfoCustody,
    feeShortPositionInterest,
    feeInfoOptionExerciset,
    feeInfoLatestHistoricalLongSwap,
    feeInfoLatestHistoricalShortSwap,
    feeInfoHistoricalSwapLastUpdatedOn,
    // Rebates
    rebatesAddLiquidityRebatePerLot,
    rebatesAddLiquidityRebatePerVolume,
    rebatesRemoveLiquidityRebatePerLot,
    rebatesRemoveLiquidityRebatePerVolume,
};

inline constexpr std::size_t kSymbolInfoRowCount = 83;

struct SymbolInfoRowSpec {
    SymbolInfoRow row;
    SymbolInfoGroup group;
    std::string_view labelKey;
    std::optional<std::string_view> tooltipKey;
};

// Every fixed row, in declaration order (entry i is the row of raw value i).
const std::array<SymbolInfoRowSpec, kSymbolInfoRowCount>& symbolInfoRowSpecs();

} // namespace quantelo
