#pragma once

#include <cstdint>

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

} // namespace quantelo
