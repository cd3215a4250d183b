#pragma once

#include <cstdint>
#include <optional>

namespace quantelo {

// The chart data kinds a history node can aggregate; raw values 0 to 9.
enum class ExtChartDataType : std::uint8_t {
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

// The kind of a raw value; none outside 0 to 9.
inline std::optional<ExtChartDataType> extChartDataTypeFromRaw(std::int64_t raw) {
    if (raw < 0 || raw > 9) {
        return std::nullopt;
    }
    return static_cast<ExtChartDataType>(raw);
}

} // namespace quantelo
