#include "theme/branding/FilledOrdersInfoData.h"

namespace quantelo {

namespace {

constexpr RawTextRow<FilledOrdersInfoData> kFilledOrdersInfoDataRows[] = {
    {FilledOrdersInfoData::account, "ACCOUNT"},
    {FilledOrdersInfoData::login, "LOGIN"},
    {FilledOrdersInfoData::symbol, "SYMBOL"},
    {FilledOrdersInfoData::symbolType, "SYMBOL_TYPE"},
    {FilledOrdersInfoData::orderID, "ORDER_ID"},
    {FilledOrdersInfoData::tradeID, "TRADE_ID"},
    {FilledOrdersInfoData::dateTime, "DATE_TIME"},
    {FilledOrdersInfoData::execution, "EXECUTION"},
    {FilledOrdersInfoData::grossPL, "GROSS_PL"},
    {FilledOrdersInfoData::netPL, "NET_PL"},
    {FilledOrdersInfoData::price, "PRICE"},
    {FilledOrdersInfoData::quantity, "QUANTITY"},
    {FilledOrdersInfoData::side, "SIDE"},
    {FilledOrdersInfoData::orderType, "ORDER_TYPE"},
    {FilledOrdersInfoData::productType, "PRODUCT_TYPE"},
    {FilledOrdersInfoData::bought, "BOUGHT"},
    {FilledOrdersInfoData::sold, "SOLD"},
    {FilledOrdersInfoData::expirationDate, "EXPIRATION_DATE"},
    {FilledOrdersInfoData::strikePrice, "STRIKE_PRICE"},
    {FilledOrdersInfoData::exposure, "EXPOSURE"},
    {FilledOrdersInfoData::rebates, "REBATES"},
    {FilledOrdersInfoData::tradingExchange, "TRADING_EXCHANGE"},
    {FilledOrdersInfoData::extOrderID, "EXT_ORDER_ID"},
    {FilledOrdersInfoData::extTradeID, "EXT_TRADE_ID"},
    {FilledOrdersInfoData::overview, "OVERVIEW"},
    {FilledOrdersInfoData::leverage, "LEVERAGE"},
};

constexpr auto kFilledOrdersInfoDataRawValues = rawTextsInOrder(kFilledOrdersInfoDataRows);

} // namespace

std::span<const std::string_view> RawTextEnumTraits<FilledOrdersInfoData>::rawValues() noexcept {
    return kFilledOrdersInfoDataRawValues;
}

} // namespace quantelo
