#pragma once

#include "chart/core/VisibleBarData.h"
#include "chart/indicators/VisibleIndicator.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace quantelo {

// What a chart shows, for automated tests of the user interface: the bars
// its main price renderer drew last, the indicators of the pane whose
// storage drew last, its drawing style, aggregation and watermark. Made only
// in test mode; the chart's drawing code writes the fields in place and the
// chart publishes the JSON text at the end of every pass. The current price,
// positions and orders are never filled (empty text and lists).
struct ChartTestObject {
    std::string currentPrice;
    std::vector<VisibleBarData> visibleBarData;
    // Never filled; written as empty lists.
    std::vector<nlohmann::ordered_json> visiblePositions;
    std::vector<nlohmann::ordered_json> visibleOrders;
    std::vector<VisibleIndicator> visibleIndicators;
    std::string chartStyle;
    std::string chartAggregation;
    std::string chartWatermark;

    // The eight keys "currentPrice", "visibleBarData", "visiblePositions",
    // "visibleOrders", "visibleIndicators", "chartStyle", "chartAggregation",
    // "chartWatermark" in that order.
    nlohmann::ordered_json toJson() const;
    // Compact JSON text; empty when the record cannot be written (a text that
    // is not UTF-8).
    std::string toJsonString() const;
};

} // namespace quantelo
