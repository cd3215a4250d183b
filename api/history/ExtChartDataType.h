#pragma once

#include <cstdint>

namespace quantelo {

// The chart data kinds a history node can aggregate; raw values 0 to 9.
enum class ExtChartDataType : std::int8_t {
    time = 0,
    tick = 1,
    priceRange = 2,
    pointsAndFigures = 3,
    renko = 4,
    kagi = 5,
    lineBreak = 6,
    heikinAshi = 7,
    cluster = 8,
    profile = 9,
};

} // namespace quantelo
