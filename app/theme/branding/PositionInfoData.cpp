#include "theme/branding/PositionInfoData.h"

namespace quantelo {

namespace {

constexpr RawTextRow<PositionInfoData> kPositionInfoDataRows[] = {
    {PositionInfoData::openPrice, "OPEN_PRICE"},
    {PositionInfoData::currentPrice, "CURRENT_PRICE"},
    {PositionInfoData::stopLoss, "STOP_LOSS"},
    {PositionInfoData::slLimitPrice, "STOP_LOSS_LIMIT_PRICE"},
    {PositionInfoData::takeProfit, "TAKE_PROFIT"},
    {PositionInfoData::fee, "FEE"},
    {PositionInfoData::date, "DATE"},
    {PositionInfoData::accountName, "ACCOUNT_NAME"},
    {PositionInfoData::positionID, "POSITION_ID"},
    {PositionInfoData::fullSymbolName, "FULL_SYMBOL_NAME"},
    {PositionInfoData::quantity, "QUANTITY"},
    {PositionInfoData::netPL, "NET_PL"},
    {PositionInfoData::grossPL, "GROSS_PL"},
    {PositionInfoData::productType, "PRODUCT_TYPE"},
    {PositionInfoData::tradingExchange, "TRADING_EXCHANGE"},
    {PositionInfoData::exposure, "POSITION_EXPOSURE"},
    {PositionInfoData::swaps, "SWAPS"},
    {PositionInfoData::mamGroupID, "MAM_GROUP_ID"},
    {PositionInfoData::expirationDate, "EXPIRATION_DATE"},
    {PositionInfoData::strikePrice, "STRIKE_PRICE"},
    {PositionInfoData::symbolDescription, "SYMBOL_DESCRIPTION"},
    {PositionInfoData::asset, "ASSET"},
    {PositionInfoData::side, "SIDE"},
    {PositionInfoData::login, "LOGIN"},
    {PositionInfoData::symbolType, "SYMBOL_TYPE"},
    {PositionInfoData::positionValue, "POSITION_VALUE"},
    {PositionInfoData::slValue, "SL_VALUE"},
    {PositionInfoData::plTicks, "PL_TICKS"},
    {PositionInfoData::close, "CLOSE"},
    {PositionInfoData::orderType, "ORDER_TYPE"},
    {PositionInfoData::leverage, "LEVERAGE"},
};

constexpr auto kPositionInfoDataRawValues = rawTextsInOrder(kPositionInfoDataRows);

} // namespace

std::span<const std::string_view> RawTextEnumTraits<PositionInfoData>::rawValues() noexcept {
    return kPositionInfoDataRawValues;
}

} // namespace quantelo
