/*
 * Creates aggregation modes and compares them by value: hashing and equality read the same three
 * virtual accessors, so equal modes hash alike whatever their classes.
 */
#include "history/TFAggregationMode.h"

#include <functional>

#include "history/TFAggregationModeRenko.h"

namespace quantelo {

std::size_t TFAggregationMode::hashValue() const {
    std::size_t seed = 0;
    // The running seed enters each step, so the order of the three calls below is part of the
    // result.
    const auto mix = [&seed](std::size_t value) {
        seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    };
    mix(std::hash<std::int64_t>{}(static_cast<std::int64_t>(chartDataType())));
    mix(std::hash<std::int64_t>{}(static_cast<std::int64_t>(tradeAnalysisType())));
    mix(std::hash<std::string>{}(additionalKey()));
    return seed;
}

std::shared_ptr<const TFAggregationMode> TFAggregationMode::make(ChartDataType chartDataType,
                                                                 std::string_view additionalKey) {
    // The requested type picks only the class: outside Renko it is not handed on, so only the key
    // tells such modes apart.
    if (chartDataType == ChartDataType::renko) {
        return std::make_shared<const TFAggregationModeRenko>(additionalKey);
    }
    return std::make_shared<const TFAgregationModeDefault>(std::string(additionalKey));
}

bool operator==(const TFAggregationMode& a, const TFAggregationMode& b) {
    return a.chartDataType() == b.chartDataType() && a.tradeAnalysisType() == b.tradeAnalysisType() &&
           a.additionalKey() == b.additionalKey();
}

} // namespace quantelo
