#pragma once

#include "protocol/ScannerEnums.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace quantelo {

// The period a historical scanner ranks over: a unit and a count. Equal, and
// hashed, by both values.
struct AlgorithmTimeRange {
    AlgorithmTimeRangeType type = AlgorithmTimeRangeType::none;
    std::int64_t number = 0;

    friend bool operator==(const AlgorithmTimeRange&, const AlgorithmTimeRange&) = default;
    std::size_t hash() const {
        std::size_t seed = std::hash<std::int64_t>()(static_cast<std::int64_t>(type));
        seed ^= std::hash<std::int64_t>()(number) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        return seed;
    }
};

} // namespace quantelo
