#pragma once

#include <cstdint>
#include <optional>

namespace quantelo {

// The kind of chart aggregation a VWAP serves.
enum class AggregationType : std::int64_t {
    tick = 0,
    time = 1,
    renko = 2,
};

// None outside 0 to 2.
inline std::optional<AggregationType> aggregationTypeFromRaw(std::int64_t raw) {
    if (raw < 0 || raw > 2)
        return std::nullopt;
    return static_cast<AggregationType>(raw);
}

// A chart's raw aggregation as the VWAP takes it: 0 tick, 2 Renko, any
// other value time.
inline AggregationType vwapAggregationOf(std::int64_t raw) {
    return raw == 0 ? AggregationType::tick : raw == 2 ? AggregationType::renko : AggregationType::time;
}

} // namespace quantelo
