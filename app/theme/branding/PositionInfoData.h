#pragma once

#include "theme/branding/RawTextEnum.h"

#include <cstdint>

namespace quantelo {

// The columns of the positions table, by which the branding hides them
// ("forbidden_position_columns").
enum class PositionInfoData : std::uint8_t {
    openPrice,         // "OPEN_PRICE"
    currentPrice,      // "CURRENT_PRICE"
    stopLoss,          // "STOP_LOSS"
    slLimitPrice,      // "STOP_LOSS_LIMIT_PRICE"
    takeProfit,        // "TAKE_PROFIT"
    fee,               // "FEE"
    date,              // "DATE"
    accountName,       // "ACCOUNT_NAME"
    positionID,        // "POSITION_ID"
    fullSymbolName,    // "FULL_SYMBOL_NAME"
    quantity,          // "QUANTITY"
    netPL,             // "NET_PL"
    grossPL,           // "GROSS_PL"
    productType,       // "PRODUCT_TYPE"
    tradingExchange,   // "TRADING_EXCHANGE"
    exposure,          // "POSITION_EXPOSURE"
    swaps,             // "SWAPS"
    mamGroupID,        // "MAM_GROUP_ID"
    expirationDate,    // "EXPIRATION_DATE"
    strikePrice,       // "STRIKE_PRICE"
    symbolDescription, // "SYMBOL_DESCRIPTION"
    asset,             // "ASSET"
    side,              // "SIDE"
    login,             // "LOGIN"
    symbolType,        // "SYMBOL_TYPE"
    positionValue,     // "POSITION_VALUE"
    slValue,           // "SL_VALUE"
    plTicks,           // "PL_TICKS"
    close,             // "CLOSE"
    orderType,         // "ORDER_TYPE"
    leverage,          // "LEVERAGE"
};

template <>
struct RawTextEnumTraits<PositionInfoData> {
    static std::span<const std::string_view> rawValues() noexcept;
};

} // namespace quantelo
