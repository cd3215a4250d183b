/*
 * Ties the assets table columns to the raw texts that name them in the branding, through one
 * constant table whose texts the trait hands to the generic raw text lookup.
 */
#include "theme/branding/AssetsInfoData.h"

namespace quantelo {

namespace {

// The rows follow the declaration order of the enum; a new column needs its enumerator and its row
// at the same place.
constexpr RawTextRow<AssetsInfoData> kAssetsInfoDataRows[] = {
    {AssetsInfoData::assetName, "ASSET_NAME"},
    {AssetsInfoData::defaultSymbol, "DEFAULT_SYMBOL"},
    {AssetsInfoData::exchange, "EXCHANGE"},
    {AssetsInfoData::account, "ACCOUNT"},
    {AssetsInfoData::startDayQty, "START_DAY_QTY"},
    {AssetsInfoData::startDayQtyForMarginAvailable, "START_DAY_QTY_FOR_MARGIN_AVAILABLE"},
    {AssetsInfoData::liquidityRate, "LIQUIDITY_RATE"},
    {AssetsInfoData::todayTradedQty, "TODAY_TRADED_QTY"},
    {AssetsInfoData::availableQtyForSell, "AVAILABLE_QTY_FOR_SELL"},
    {AssetsInfoData::currentQty, "CURRENT_QTY"},
    {AssetsInfoData::currentPrice, "CURRENT_PRICE"},
    {AssetsInfoData::currentValue, "CURRENT_VALUE"},
    {AssetsInfoData::currentValueForSell, "CURRENT_VALUE_FOR_SELL"},
    {AssetsInfoData::sellExchange, "SELL_EXCHANGE"},
    {AssetsInfoData::sellAsset, "SELL_ASSET"},
};

constexpr auto kAssetsInfoDataRawValues = rawTextsInOrder(kAssetsInfoDataRows);

} // namespace

// The span views a constant with static storage, so a caller may keep it.
std::span<const std::string_view> RawTextEnumTraits<AssetsInfoData>::rawValues() noexcept {
    return kAssetsInfoDataRawValues;
}

} // namespace quantelo
