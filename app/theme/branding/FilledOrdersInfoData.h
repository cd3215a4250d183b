#pragma once

#include "theme/branding/RawTextEnum.h"

#include <cstdint>

namespace quantelo {

// The columns of the filled orders table, by which the branding hides them
// ("forbidden_filledOrders_columns").
enum class FilledOrdersInfoData : std::uint8_t {
    account,         // "ACCOUNT"
    login,           // "LOGIN"
    symbol,          // "SYMBOL"
    symbolType,      // "SYMBOL_TYPE"
    orderID,         // "ORDER_ID"
    tradeID,         // "TRADE_ID"
    dateTime,        // "DATE_TIME"
    execution,       // "EXECUTION"
    grossPL,         // "GROSS_PL"
    netPL,           // "NET_PL"
    price,           // "PRICE"
    quantity,        // "QUANTITY"
    side,            // "SIDE"
    orderType,       // "ORDER_TYPE"
    productType,     // "PRODUCT_TYPE"
    bought,          // "BOUGHT"
    sold,            // "SOLD"
    expirationDate,  // "EXPIRATION_DATE"
    strikePrice,     // "STRIKE_PRICE"
    exposure,        // "EXPOSURE"
    rebates,         // "REBATES"
    tradingExchange, // "TRADING_EXCHANGE"
    extOrderID,      // "EXT_ORDER_ID"
    extTradeID,      // "EXT_TRADE_ID"
    overview,        // "OVERVIEW"
    leverage,        // "LEVERAGE"
};

// The caption key of a column, which is also its identifier in the table.
// The two external ids share the captions of the order and trade ids.
const char* caption(FilledOrdersInfoData column);

template <>
struct RawTextEnumTraits<FilledOrdersInfoData> {
    static std::span<const std::string_view> rawValues() noexcept;
};

} // namespace quantelo
