#include "theme/branding/MarketDepthInfoData.h"

#include "foundation/locale/LanguageSwitch.h"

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

constexpr RawTextRow<MarketDepthInfoData> kMarketDepthInfoDataCaptionKeys[] = {
    {MarketDepthInfoData::time, "panel.Level2.Time"},
    {MarketDepthInfoData::price, "panel.Level2.Price"},
    {MarketDepthInfoData::size, "panel.Level2.Size"},
    {MarketDepthInfoData::source, "panel.Level2.Source"},
    {MarketDepthInfoData::mpid, "panel.Level2.MPID"},
    {MarketDepthInfoData::totalSize, "panel.Level2.TotalVol"},
    {MarketDepthInfoData::vwap, "panel.Level2.AvgPrice"},
    {MarketDepthInfoData::counterValue, "panel.Level2.Contr. CCY value"},
    {MarketDepthInfoData::counterTotalValue, "panel.Level2.Contr. CCY Total value"},
    {MarketDepthInfoData::numberOfOrders, "panel.Level2.NumberOfOrders"},
};

constexpr auto kMarketDepthInfoDataCaptionKeyTexts = rawTextsInOrder(kMarketDepthInfoDataCaptionKeys);

} // namespace

std::span<const std::string_view> RawTextEnumTraits<MarketDepthInfoData>::rawValues() noexcept {
    return kMarketDepthInfoDataRawValues;
}

std::string_view captionKey(MarketDepthInfoData value) noexcept {
    const auto position = static_cast<std::size_t>(value);
    return position < kMarketDepthInfoDataCaptionKeyTexts.size()
               ? kMarketDepthInfoDataCaptionKeyTexts[position]
               : std::string_view{};
}

std::string description(MarketDepthInfoData value) { return localized(captionKey(value)); }

std::string_view rawValueForCaptionKey(std::string_view key) noexcept {
    for (std::size_t i = 0; i < kMarketDepthInfoDataCaptionKeyTexts.size(); ++i) {
        if (!key.empty() && kMarketDepthInfoDataCaptionKeyTexts[i] == key) {
            return kMarketDepthInfoDataRawValues[i];
        }
    }
    return {};
}

} // namespace quantelo
