#pragma once

#include "theme/branding/RawTextEnum.h"

#include <cstdint>

namespace quantelo {

// The columns of the working orders and orders history tables, by which the
// branding hides them ("forbidden_order_columns").
enum class OrderInfoData : std::uint8_t {
    currentPrice,     // "CURRENT_PRICE"
    tif,              // "TIF"
    stopPrice,        // "STOP_PRICE"
    price,            // "PRICE"
    boundTo,          // "BOUND_TO"
    sold,             // "SOLD"
    bought,           // "BOUGHT"
    mamGroupID,       // "MAM_GROUP_ID"
    stopLossPrice,    // "STOP_LOSS_PRICE"
    takeProfitPrice,  // "TAKE_PROFIT_PRICE"
    stopLossOffset,   // "STOP_LOSS_OFFSET"
    takeProfitOffset, // "TAKE_PROFIT_OFFSET"
    trailingSLOffset, // "TRAILING_SL_OFFSET"
    slLimitPrice,     // "STOP_LOSS_LIMIT_PRICE"
    slLimitOffset,    // "STOP_LOSS_LIMIT_OFFSET"
    remainingQty,     // "REMAINING_QTY"
    accountName,      // "ACCOUNT_NAME"
    orderID,          // "ORDER_ID"
    extOrderID,       // "EXT_ORDER_ID"
    extTradeID,       // "EXT_TRADE_ID"
    orderStatus,      // "ORDER_STATUS"
    date,             // "DATE"
    quantity,         // "QUANTITY"
    filledQty,        // "FILLED_QTY"
    orderType,        // "ORDER_TYPE"
    fullSymbolName,   // "FULL_SYMBOL_NAME"
    event,            // "EVENT"
    productType,      // "PRODUCT_TYPE"
    disclosedQty,     // "DISCLOSED_QUANTITY"
    tradingExchange,  // "TRADING_EXCHANGE"
    extOrderStatus,   // "EXT_ORDER_STATUS"
    expirationDate,   // "EXPIRATION_DATE"
    strikePrice,      // "STRIKE_PRICE"
    description,      // "DESCRIPTION"
    side,             // "SIDE"
    login,            // "LOGIN"
    instrumentType,   // "INSTRUMENT_TYPE"
    cancel,           // "CANCEL"
    modifiedByUser,   // "MODIFIED_BY_USER"
    dateHistory,      // "DATE_HISTORY"
    overview,         // "OVERVIEW"
    leverage,         // "LEVERAGE"
};

template <>
struct RawTextEnumTraits<OrderInfoData> {
    static std::span<const std::string_view> rawValues() noexcept;
};

} // namespace quantelo
