#pragma once

// The values of the market scanners: the kind of an algorithm, its state, what
// it is grouped by and the unit of its time ranges.

#include "protocol/EnumForm.h"

#include <cstdint>

namespace quantelo {

// The kind of a scanner algorithm.
enum class AlgorithmType : std::int32_t {
    none = -1,
    highLow = 0,
    gainersLosers = 1,
    marketConsensus = 2,
    topVolume = 3,
    historicalGainersLosers = 4,
    mostTraded = 5,
    heatmap = 6,
};
QUANTELO_PROTOCOL_ENUM(AlgorithmType)

enum class AlgorithmStatus : std::int32_t {
    running = 0,
    stopped = 1,
    inactive = 2,
};
QUANTELO_PROTOCOL_ENUM(AlgorithmStatus)

// What the results of an algorithm are grouped by.
enum class AlgorithmContainerType : std::int8_t {
    none = 0,
    country = 1,
    custom = 2,
};
QUANTELO_PROTOCOL_ENUM(AlgorithmContainerType)

// The unit of a historical scanner's time range.
enum class AlgorithmTimeRangeType : std::int8_t {
    none = -1,
    day = 0,
    week = 1,
    month = 2,
};
QUANTELO_PROTOCOL_ENUM(AlgorithmTimeRangeType)

} // namespace quantelo
