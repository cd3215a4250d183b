#pragma once

#include "protocol/ScannerEnums.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace quantelo {

// The period a historical scanner ranks over: a unit and a count. Equal, and
// hashed, by both values.
struct AlgorithmTimeRange {
    AlgorithmTimeRangeType type = AlgorithmTimeRangeType::none;
    std::int64_t number = 0;

    AlgorithmTimeRange() = default;
    AlgorithmTimeRange(AlgorithmTimeRangeType rangeType, std::int64_t count)
        : type(rangeType), number(count) {}
    // From the server's raw unit: one that names no unit is none.
    AlgorithmTimeRange(std::int8_t rawType, std::int32_t count);

    // The shared range of a row that is not historical: none, 0.
    static const AlgorithmTimeRange& intraday();

    // "gainersLosers.timeRange.intraday" for none, else the count and the unit's
    // name run together ("2week").
    std::string key() const;
    // The text a panel lists the range by ("4 Weeks").
    std::string localizedName() const;

    // Stored as {"type": raw unit, "number": count}. Reading fails only when a
    // key is missing or is no integer; an unknown unit reads as none.
    nlohmann::json toJson() const;
    static AlgorithmTimeRange fromJson(const nlohmann::json& value);

    friend bool operator==(const AlgorithmTimeRange&, const AlgorithmTimeRange&) = default;
    std::size_t hash() const {
        std::size_t seed = std::hash<std::int64_t>()(static_cast<std::int64_t>(type));
        seed ^= std::hash<std::int64_t>()(number) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        return seed;
    }
};

// The localization key of a range's unit: empty for none,
// "gainersLosers.timeRange.Day", ".Week" or ".Month".
std::string timeRangeTypeKey(AlgorithmTimeRangeType type);

} // namespace quantelo
