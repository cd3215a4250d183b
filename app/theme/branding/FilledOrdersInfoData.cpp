/*
 * Gives the filled orders columns their raw texts for the branding and their caption keys for the
 * table. Raw texts are paired with enumerators row by row, while captions sit in a plain array
 * indexed by the enumerator's number. Both tables follow the declaration order of the enum, so a
 * column is added or moved in all three places together.
 */
#include "theme/branding/FilledOrdersInfoData.h"

#include <iterator>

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

// Position alone links a caption to its column: grossPL is enumerator 8 and takes the entry at
// index 8, "panel.NewTrades.RealizedProfitLoss".
constexpr const char* kFilledOrdersCaptions[] = {
    "panel.NewTrades.Account",     "panel.NewTrades.Login",         "panel.NewTrades.Instrument",
    "panel.NewTrades.instrType",   "panel.NewTrades.OrderId",       "panel.NewTrades.TradeID",
    "panel.NewTrades.Time/Date",   "panel.NewTrades.Commission",    "panel.NewTrades.RealizedProfitLoss",
    "panel.NewTrades.Net_PL",      "panel.NewTrades.Price",         "panel.NewTrades.Amount",
    "panel.NewTrades.Operation",   "panel.NewTrades.OrderType",     "panel.NewTrades.productType",
    "panel.NewTrades.Bought",      "panel.NewTrades.Sold",          "panel.NewTrades.ExpirationDate",
    "panel.NewTrades.StrikePrice", "panel.NewTrades.PurchasePrice", "panel.NewTrades.Rebates",
    "common.trading.exchange",     "panel.NewTrades.OrderId",       "panel.NewTrades.TradeID",
    "panel.NewTrades.overview",    "panel.NewTrades.leverage",
};
// Holds the array to 26 entries, as leverage is number 25 and must stay the last enumerator. It
// compares the count only; two captions in swapped places would still compile.
static_assert(std::size(kFilledOrdersCaptions) ==
              static_cast<std::size_t>(FilledOrdersInfoData::leverage) + 1);

constexpr auto kFilledOrdersInfoDataRawValues = rawTextsInOrder(kFilledOrdersInfoDataRows);

} // namespace

// The column must be a declared enumerator, because its number indexes the array without a range
// check.
const char* caption(FilledOrdersInfoData column) {
    return kFilledOrdersCaptions[static_cast<std::size_t>(column)];
}

std::span<const std::string_view> RawTextEnumTraits<FilledOrdersInfoData>::rawValues() noexcept {
    return kFilledOrdersInfoDataRawValues;
}

} // namespace quantelo
