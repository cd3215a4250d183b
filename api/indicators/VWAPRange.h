#pragma once

#include <cstdint>

namespace quantelo {

// A counted time window of the VWAP: the times t with leftTime <= t < rightTime.
struct VWAPRange {
    std::int64_t leftTime = 0;
    std::int64_t rightTime = 0;
    bool holds(std::int64_t time) const { return leftTime <= time && time < rightTime; }
};

} // namespace quantelo
