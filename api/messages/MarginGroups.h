#pragma once

// Margin requirements of a prospective order (the reply to a margin check) and
// the rules of a risk plan. Each record is created with these defaults, then
// filled by its group decoder.

#include "messages/CommissionGroups.h"
#include "protocol/InstrumentEnums.h"
#include "protocol/OrderEnums.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {

class CommissionConversion;

// The commissions of an order summed per commission kind, and the sum of all.
struct CommissionTotals {
    std::map<KXCommissionType, double> byType;
    double total = 0;
};

// One entry of the reply to a margin check: the margins for buying and
// selling, the swaps and the commissions that the order would cost.
struct MarginGroup {
    SymbolID symbolID{0, 0, false, -1};
    std::int64_t marginID = 0;
    std::int64_t accountID = 0;
    std::int64_t assetID = 0;
    std::optional<double> amount;
    OrderType orderType = OrderType::null;
    OperationMode operationMode = OperationMode::buy;
    MarginMode marginMode = MarginMode::doNotUseProfit;
    std::optional<double> buyInitMargin;
    std::optional<double> sellInitMargin;
    std::optional<double> buySuppMargin;
    std::optional<double> sellSuppMargin;
    std::optional<double> buyWarnMargin;
    std::optional<double> sellWarnMargin;
    std::optional<double> trailingOffset;
    std::optional<double> price;
    std::optional<double> stopPrice;
    MarketOperationType operationType = MarketOperationType::null;
    std::optional<double> availableMargin;
    std::optional<double> swapBuy;
    std::optional<double> swapSell;
    std::vector<CommissionResponseGroup> commissionResponses;
    std::optional<std::string> buyingPowerName;

    // The commissions in `currency` (an asset's name, "USD"), as costs (negative),
    // summed per kind and in total, converted with `conversion` (a session's
    // assets and cross rates).
    // Entries without a kind, an amount or an asset are left out; an asset the
    // data cache does not know converts from an empty currency name, and an
    // unknown rate makes its kind's sum and the total NaN.
    CommissionTotals commissionTotals(const std::string& currency,
                                      const CommissionConversion& conversion) const;
};

// Margin-call sizes of a risk-plan rule for one expiry.
struct MarginCoefficientGroup {
    std::optional<std::int8_t> expDay;
    std::optional<std::int8_t> expMonth;
    std::optional<std::int16_t> expYear;
    std::optional<double> initMarginCallSize;
    std::optional<double> warnMarginCallSize;
    std::optional<double> holdMarginCallSize;
    std::optional<double> initMarginCallSizeShort;
    std::optional<double> warnMarginCallSizeShort;
    std::optional<double> holdMarginCallSizeShort;
    std::optional<double> initMarginCallSizeOvernight;
    std::optional<double> warnMarginCallSizeOvernight;
    std::optional<double> holdMarginCallSizeOvernight;
    std::optional<double> initMarginCallSizeOvernightShort;
    std::optional<double> warnMarginCallSizeOvernightShort;
    std::optional<double> holdMarginCallSizeOvernightShort;
};

// The leverage of short positions.
struct MarginPriceBasedMultipleLeverageGroup {
    std::optional<std::int16_t> leverageShort;
};

// One rule of a risk plan, for a route, an instrument type, an instrument or a
// contract (-1: not restricted by that id).
struct RiskPlanEntryGroup {
    std::optional<bool> allowWithdrawalUnrealizedProfit;
    std::int32_t routeID = -1;
    std::int64_t instrumentTypeID = -1;
    std::int64_t tradableID = -1;
    std::int32_t instrumentID = -1;
    std::int64_t contractID = -1;
    std::optional<double> marginCoef;
    std::optional<bool> isShortable;
    std::optional<InstrumentMarginType> marginType;
    std::optional<std::int8_t> hedgeMargin;
    std::optional<double> hedgedMarginCallCoef;
    std::optional<MarginMode> marginMode;
    // The asset id of the margin currency.
    std::optional<std::int32_t> marginCCY;
    std::optional<bool> isUseOvernightMargin;
    std::optional<bool> isUseLongShortMargin;
    std::optional<bool> isOpenPriceInMargin;
    std::optional<double> minimalLot;
    std::optional<std::int32_t> maxLot;
    std::optional<std::int32_t> maxPositionQtyPerSymbol;
    std::vector<MarginCoefficientGroup> marginCoefficients;
    std::optional<bool> isUseSameCrossPriceforCloseOpen;
    // The product type's raw number.
    std::optional<std::int8_t> productType;
    std::optional<bool> useUnsettledCollateralInMA;
    std::optional<bool> useUnsettledCollateralInWA;
    std::optional<bool> positionCloseOnly;
    std::optional<bool> allowOvernightTrading;
    std::optional<bool> useSettledCashForStocksForOpenedPositionsInMA;
    std::optional<bool> useSettledCollateralForOpenedPositionsInMA;
    std::vector<MarginPriceBasedMultipleLeverageGroup> marginLeverageGroups;
};

} // namespace quantelo
