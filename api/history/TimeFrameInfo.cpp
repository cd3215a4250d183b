#include "history/TimeFrameInfo.h"

#include <limits>

namespace quantelo {

TimePeriods TimeFrameInfo::basePeriodType(std::int64_t period) {
    if (period <= 0 && period != -1) {
        return TimePeriods::tick;
    }
    if (period > 0 && period % secondPeriod == 0) {
        return TimePeriods::second;
    }
    if (period % 525960 == 0) {
        return TimePeriods::year;
    }
    if (period % 43200 == 0) {
        return TimePeriods::month;
    }
    if (period % 10080 == 0) {
        return TimePeriods::week;
    }
    if (period % 1440 == 0) {
        return TimePeriods::day;
    }
    if (period % 60 == 0) {
        return TimePeriods::hour;
    }
    return TimePeriods::minute;
}

std::int64_t TimeFrameInfo::periodCount(TimePeriods unit, std::int64_t period) {
    switch (unit) {
    case TimePeriods::tick:
        if (period == 0) {
            return 1;
        }
        if (period == std::numeric_limits<std::int64_t>::min()) {
            return std::numeric_limits<std::int64_t>::max();
        }
        return period < 0 ? -period : period;
    case TimePeriods::second: return period / secondPeriod;
    case TimePeriods::minute: return period;
    case TimePeriods::hour: return period / 60;
    case TimePeriods::day: return period / 1440;
    case TimePeriods::week: return period / 10080;
    case TimePeriods::month: return period / 43200;
    case TimePeriods::year: return period / 525960;
    }
    return period;
}

} // namespace quantelo
