#pragma once

#include <optional>
#include <string_view>

namespace quantelo {

// A chart trading layout that the broker's branding can forbid; buttons, menu
// items and settings rows carry one to be hidden with it.
enum class ViewInfoData {
    chartBuyBidSellAsk, // "CHART_BUY_BID_SELL_ASK"
    chartBuyAskSellBid, // "CHART_BUY_ASK_SELL_BID"
};

std::string_view rawValue(ViewInfoData value) noexcept;

// The case with exactly this raw text (letter case included); nothing otherwise.
std::optional<ViewInfoData> viewInfoDataFromRaw(std::string_view raw) noexcept;

} // namespace quantelo
