/*
 * Turns the record of what a chart shows into ordered JSON, encoding bars and indicators one by
 * one, and then into compact text.
 */
#include "chart/view/ChartTestObject.h"

namespace quantelo {

nlohmann::ordered_json ChartTestObject::toJson() const {
    nlohmann::ordered_json bars = nlohmann::ordered_json::array();
    for (const VisibleBarData& bar : visibleBarData) {
        bars.push_back(bar.encode());
    }
    nlohmann::ordered_json indicators = nlohmann::ordered_json::array();
    for (const VisibleIndicator& shown : visibleIndicators) {
        indicators.push_back(shown.encode());
    }
    // An ordered object keeps its keys as inserted, so the order of these assignments is the order
    // in the text.
    nlohmann::ordered_json json;
    json["currentPrice"] = currentPrice;
    json["visibleBarData"] = std::move(bars);
    json["visiblePositions"] = visiblePositions;
    json["visibleOrders"] = visibleOrders;
    json["visibleIndicators"] = std::move(indicators);
    json["chartStyle"] = chartStyle;
    json["chartAggregation"] = chartAggregation;
    json["chartWatermark"] = chartWatermark;
    return json;
}

std::string ChartTestObject::toJsonString() const {
    // Only the JSON library's own exceptions become empty text; others still reach the caller.
    try {
        return toJson().dump();
    } catch (const nlohmann::json::exception&) {
        return {};
    }
}

} // namespace quantelo
