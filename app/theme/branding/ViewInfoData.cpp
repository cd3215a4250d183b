/*
 * Converts the chart layouts to and from their raw texts.
 */
#include "theme/branding/ViewInfoData.h"

namespace quantelo {

std::string_view rawValue(ViewInfoData value) noexcept {
    switch (value) {
    case ViewInfoData::chartBuyBidSellAsk: return "CHART_BUY_BID_SELL_ASK";
    case ViewInfoData::chartBuyAskSellBid: return "CHART_BUY_ASK_SELL_BID";
    }
    return {};
}

std::optional<ViewInfoData> viewInfoDataFromRaw(std::string_view raw) noexcept {
    // Compares through rawValue(), so the texts are written only once; a new case must be added to
    // this list as well as to the switch.
    for (ViewInfoData value : {ViewInfoData::chartBuyBidSellAsk, ViewInfoData::chartBuyAskSellBid}) {
        if (rawValue(value) == raw) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace quantelo
