#include "theme/branding/MarketDepthInfoData.h"

namespace quantelo {

namespace {

constexpr RawTextRow<MarketDepthInfoData> kMarketDepthInfoDataRows[] = {
    {MarketDepthInfoData::time, "TIME"},
    {MarketDepthInfoData::price, "PRICE"},
    {MarketDepthInfoData::size, "SIZE"},
    {MarketDepthInfoData::source, "SOURCE"},
    {MarketDepthInfoData::mpid, "MPID"},
    {MarketDepthInfoData::totalSize, "TOTAL_SIZE"},
    {MarketDepthInfoData::vwap, "VWAP"},
    {MarketDepthInfoData::counterValue, "COUNTER_VALUE"},
    {MarketDepthInfoData::counterTotalValue, "COUNTER_TOTAL_VALUE"},
    {MarketDepthInfoData::numberOfOrders, "NUMBER_OF_ORDERS"},
};

constexpr auto kMarketDepthInfoDataRawValues = rawTextsInOrder(kMarketDepthInfoDataRows);

} // namespace

std::span<const std::string_view> RawTextEnumTraits<MarketDepthInfoData>::rawValues() noexcept {
    return kMarketDepthInfoDataRawValues;
}

} // namespace quantelo
