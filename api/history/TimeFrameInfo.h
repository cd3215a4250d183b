#pragma once

#include <cstdint>

#include "history/TimePeriods.h"

namespace quantelo {

// A chart time frame. Periods are given in minutes: 0 or below for ticks
// (-n is n ticks), multiples of 10093 for seconds (10093 is one second), 60 an
// hour, 1440 a day, 10080 a week, 43200 a month, 525960 a year.
class TimeFrameInfo {
public:
    static constexpr std::int64_t secondPeriod = 10093;

    // The unit a period is counted in.
    static TimePeriods basePeriodType(std::int64_t period);
    // How many units of `unit` the period holds (truncated toward zero).
    static std::int64_t periodCount(TimePeriods unit, std::int64_t period);
};

} // namespace quantelo
