#pragma once

#include <cstdint>
#include <optional>

namespace quantelo {

// How the bars of a series are drawn from their base bars; raw values 0 to 5.
enum class ChartDataType : std::int64_t {
    default_ = 0, // "default" (a keyword)
    renko = 1,
    heikinAshi = 2,
    kagi = 3,
    threeLinesBreek = 4,
    ticTac = 5,
};

// The kind of a raw value; none outside 0 to 5.
inline std::optional<ChartDataType> chartDataTypeFromRaw(std::int64_t raw) {
    if (raw < 0 || raw > 5) {
        return std::nullopt;
    }
    return static_cast<ChartDataType>(raw);
}

// The trade analysis a series carries beside its bars; raw values 0 to 2.
enum class TradeAnalysisType : std::int64_t {
    none = 0,
    cluster = 1,
    marketProfile = 2,
};

inline std::optional<TradeAnalysisType> tradeAnalysisTypeFromRaw(std::int64_t raw) {
    if (raw < 0 || raw > 2) {
        return std::nullopt;
    }
    return static_cast<TradeAnalysisType>(raw);
}

} // namespace quantelo
