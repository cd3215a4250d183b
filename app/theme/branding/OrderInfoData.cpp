#include "theme/branding/OrderInfoData.h"

namespace quantelo {

namespace {

constexpr RawTextRow<OrderInfoData> kOrderInfoDataRows[] = {
    {OrderInfoData::currentPrice, "CURRENT_PRICE"},
    {OrderInfoData::tif, "TIF"},
    {OrderInfoData::stopPrice, "STOP_PRICE"},
    {OrderInfoData::price, "PRICE"},
    {OrderInfoData::boundTo, "BOUND_TO"},
    {OrderInfoData::sold, "SOLD"},
    {OrderInfoData::bought, "BOUGHT"},
    {OrderInfoData::mamGroupID, "MAM_GROUP_ID"},
    {OrderInfoData::stopLossPrice, "STOP_LOSS_PRICE"},
    {OrderInfoData::takeProfitPrice, "TAKE_PROFIT_PRICE"},
    {OrderInfoData::stopLossOffset, "STOP_LOSS_OFFSET"},
    {OrderInfoData::takeProfitOffset, "TAKE_PROFIT_OFFSET"},
    {OrderInfoData::trailingSLOffset, "TRAILING_SL_OFFSET"},
    {OrderInfoData::slLimitPrice, "STOP_LOSS_LIMIT_PRICE"},
    {OrderInfoData::slLimitOffset, "STOP_LOSS_LIMIT_OFFSET"},
    {OrderInfoData::remainingQty, "REMAINING_QTY"},
    {OrderInfoData::accountName, "ACCOUNT_NAME"},
    {OrderInfoData::orderID, "ORDER_ID"},
    {OrderInfoData::extOrderID, "EXT_ORDER_ID"},
    {OrderInfoData::extTradeID, "EXT_TRADE_ID"},
    {OrderInfoData::orderStatus, "ORDER_STATUS"},
    {OrderInfoData::date, "DATE"},
    {OrderInfoData::quantity, "QUANTITY"},
    {OrderInfoData::filledQty, "FILLED_QTY"},
    {OrderInfoData::orderType, "ORDER_TYPE"},
    {OrderInfoData::fullSymbolName, "FULL_SYMBOL_NAME"},
    {OrderInfoData::event, "EVENT"},
    {OrderInfoData::productType, "PRODUCT_TYPE"},
    {OrderInfoData::disclosedQty, "DISCLOSED_QUANTITY"},
    {OrderInfoData::tradingExchange, "TRADING_EXCHANGE"},
    {OrderInfoData::extOrderStatus, "EXT_ORDER_STATUS"},
    {OrderInfoData::expirationDate, "EXPIRATION_DATE"},
    {OrderInfoData::strikePrice, "STRIKE_PRICE"},
    {OrderInfoData::description, "DESCRIPTION"},
    {OrderInfoData::side, "SIDE"},
    {OrderInfoData::login, "LOGIN"},
    {OrderInfoData::instrumentType, "INSTRUMENT_TYPE"},
    {OrderInfoData::cancel, "CANCEL"},
    {OrderInfoData::modifiedByUser, "MODIFIED_BY_USER"},
    {OrderInfoData::dateHistory, "DATE_HISTORY"},
    {OrderInfoData::overview, "OVERVIEW"},
    {OrderInfoData::leverage, "LEVERAGE"},
};

constexpr auto kOrderInfoDataRawValues = rawTextsInOrder(kOrderInfoDataRows);

} // namespace

std::span<const std::string_view> RawTextEnumTraits<OrderInfoData>::rawValues() noexcept {
    return kOrderInfoDataRawValues;
}

} // namespace quantelo
