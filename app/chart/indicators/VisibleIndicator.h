#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace quantelo {

class ChartIndicatorRenderer;

// The record of one indicator in the chart's test snapshot: its short name
// and, for each of its lines and then for each edge of its filled areas
// (upper, then lower), the texts of the values on screen.
struct VisibleIndicator {
    std::string shortName;
    std::vector<std::vector<std::string>> lines;

    // What the renderer's indicator shows now, from its screen series. A
    // value is formatted with the indicator's precision (a missing one is the
    // localized "nothing"), or, for an indicator rounded to the instrument's
    // ticks, as a price of the chart's instrument (empty without chart or
    // instrument). An element whose series is not there lists no values.
    static VisibleIndicator make(const ChartIndicatorRenderer& renderer);

    // The keys "shortName" and "lines" in order.
    nlohmann::ordered_json encode() const;
    // Throws nlohmann::json::exception for a missing key or a value of
    // another kind.
    static VisibleIndicator decode(const nlohmann::json& json);

    friend bool operator==(const VisibleIndicator&, const VisibleIndicator&) = default;
};

} // namespace quantelo
