#pragma once

#include <cstdint>
#include <optional>

namespace quantelo {

// The period units of a time frame; raw values 0 to 7.
enum class TimePeriods : std::int8_t {
    tick = 0,
    second = 1,
    minute = 2,
    hour = 3,
    day = 4,
    week = 5,
    month = 6,
    year = 7,
};

// The unit of a raw value; none outside 0 to 7.
inline std::optional<TimePeriods> timePeriodsFromRaw(std::int64_t raw) {
    if (raw < 0 || raw > 7) {
        return std::nullopt;
    }
    return static_cast<TimePeriods>(raw);
}

} // namespace quantelo
