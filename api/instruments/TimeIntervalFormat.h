#pragma once

#include <string>

namespace quantelo {

// The layouts in which a span of seconds is written.
enum class TimeIntervalFormat {
    all,
    yearDay,
    dayHour,
    hourMinute,
    minuteSecond,
    millisecondSecondMinute,
    advancedAllTime,
    hourMinuteSecond,
};

// The span (truncated to whole seconds) in the layout, with the localized unit
// suffixes "timeSpanTimePeriodsString.y", ".d", ".h", ".m" and ".s". A year
// counts 364 days. A span that is not finite or does not fit 64 bits gives "".
std::string formatTimeInterval(TimeIntervalFormat format, double seconds);

// The layout chosen by the span's length: from 366 days yearDay, from one day
// dayHour, from one hour hourMinute, from one minute minuteSecond, else all.
TimeIntervalFormat timeIntervalFormatFor(double seconds);
std::string formatTimeIntervalAuto(double seconds);

// The time left of a countdown (truncated to whole seconds): under a minute
// the seconds with their unit, "" for 0 or less; then "m:s" and, from an
// hour, "h:m" (neither zero-padded: 61 s is "1:1"); from a day the days and,
// when a whole hour remains, the hours with their units; from 366 days the
// years of 364 days and the remaining days. "" when not finite.
std::string formatRemaining(double seconds);

} // namespace quantelo
