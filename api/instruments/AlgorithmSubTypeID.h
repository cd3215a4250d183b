#pragma once

#include "instruments/AlgorithmTimeRange.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace quantelo {

// The list a scanner's result belongs to.
enum class AlgorithmSubType : std::int32_t {
    high = 0,
    low = 1,
    gainers = 2,
    losers = 3,
    mostTraded = 4,
    topVolume = 5,
    marketConsensusLong = 6,
    marketConsensusShort = 7,
    historicalGainers = 8,
    historicalLosers = 9,
    heatmap = 10,
};

// The kind of algorithm a sub-type's lists come from.
constexpr AlgorithmType algorithmTypeOf(AlgorithmSubType subType) {
    switch (subType) {
    case AlgorithmSubType::high:
    case AlgorithmSubType::low: return AlgorithmType::highLow;
    case AlgorithmSubType::gainers:
    case AlgorithmSubType::losers: return AlgorithmType::gainersLosers;
    case AlgorithmSubType::mostTraded: return AlgorithmType::mostTraded;
    case AlgorithmSubType::topVolume: return AlgorithmType::topVolume;
    case AlgorithmSubType::marketConsensusLong:
    case AlgorithmSubType::marketConsensusShort: return AlgorithmType::marketConsensus;
    case AlgorithmSubType::historicalGainers:
    case AlgorithmSubType::historicalLosers: return AlgorithmType::historicalGainersLosers;
    case AlgorithmSubType::heatmap: return AlgorithmType::heatmap;
    }
    return AlgorithmType::none;
}

// The key of one algorithm's latest results of one sub-type and time range.
// Equal when the algorithm id, the sub-type and the time range's contents are.
struct AlgorithmSubTypeID {
    std::int64_t ID = -1;
    AlgorithmSubType type = AlgorithmSubType::high;
    AlgorithmTimeRange timeRange;

    friend bool operator==(const AlgorithmSubTypeID&, const AlgorithmSubTypeID&) = default;
    // Combines the id, the sub-type, the time range's type and its number, in that order.
    std::size_t hash() const {
        std::size_t seed = 0;
        const auto mix = [&seed](std::int64_t value) {
            seed ^= std::hash<std::int64_t>()(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        };
        mix(ID);
        mix(static_cast<std::int64_t>(type));
        mix(static_cast<std::int64_t>(timeRange.type));
        mix(timeRange.number);
        return seed;
    }
};

} // namespace quantelo

template <>
struct std::hash<quantelo::AlgorithmSubTypeID> {
    std::size_t operator()(const quantelo::AlgorithmSubTypeID& id) const noexcept { return id.hash(); }
};
