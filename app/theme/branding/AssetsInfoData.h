#pragma once

#include "theme/branding/RawTextEnum.h"

#include <cstdint>

namespace quantelo {

// The columns of the assets table, by which the branding hides them
// ("forbidden_assets_columns").
enum class AssetsInfoData : std::uint8_t {
    assetName,                     // "ASSET_NAME"
    defaultSymbol,                 // "DEFAULT_SYMBOL"
    exchange,                      // "EXCHANGE"
    account,                       // "ACCOUNT"
    startDayQty,                   // "START_DAY_QTY"
    startDayQtyForMarginAvailable, // "START_DAY_QTY_FOR_MARGIN_AVAILABLE"
    liquidityRate,                 // "LIQUIDITY_RATE"
    todayTradedQty,                // "TODAY_TRADED_QTY"
    availableQtyForSell,           // "AVAILABLE_QTY_FOR_SELL"
    currentQty,                    // "CURRENT_QTY"
    currentPrice,                  // "CURRENT_PRICE"
    currentValue,                  // "CURRENT_VALUE"
    currentValueForSell,           // "CURRENT_VALUE_FOR_SELL"
    sellExchange,                  // "SELL_EXCHANGE"
    sellAsset,                     // "SELL_ASSET"
};

template <>
struct RawTextEnumTraits<AssetsInfoData> {
    static std::span<const std::string_view> rawValues() noexcept;
};

} // namespace quantelo
