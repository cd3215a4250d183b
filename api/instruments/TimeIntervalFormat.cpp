/*
 * Writes a span of seconds as text, either in a given layout, in a layout chosen by length, or as
 * a countdown. Each path first cuts the span to whole seconds through one range check, then splits
 * it by integer division. The automatic form only picks a layout and hands the same span to
 * formatTimeInterval. The countdown has its own branches and does not use the layouts.
 */
#include "instruments/TimeIntervalFormat.h"

#include "foundation/locale/LanguageSwitch.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace quantelo {

namespace {

constexpr std::int64_t kDay = 86'400;
constexpr std::int64_t kHour = 3'600;
constexpr std::int64_t kMinute = 60;
// The leftover days are taken with a literal 364 in formatTimeInterval and formatRemaining, so
// those must change together with this constant.
constexpr std::int64_t kYear = 364 * kDay;

std::optional<std::int64_t> intervalWholeSeconds(double seconds) {
    // 2^63 as a double; every double below it converts exactly.
    constexpr double limit = 9223372036854775808.0;
    // Casting a double outside the 64-bit range is undefined, so it is refused first. The lower
    // bound itself is allowed because -2^63 fits. The cast drops the fraction: 59.9 becomes 59.
    if (!std::isfinite(seconds) || seconds >= limit || seconds < -limit)
        return std::nullopt;
    return static_cast<std::int64_t>(seconds);
}

std::string part(std::int64_t value, const char* unit) {
    return std::to_string(value) + localized(std::string("timeSpanTimePeriodsString.") + unit);
}

} // namespace

std::string formatTimeInterval(TimeIntervalFormat format, double secondsIn) {
    const auto whole = intervalWholeSeconds(secondsIn);
    if (!whole)
        return {};
    const std::int64_t s = *whole;
    const std::int64_t days = s / kDay;
    // Each remainder feeds the next smaller unit: 93,784 s gives 1 day with r = 7,384, then 2
    // hours with q = 184, then 3 minutes and 4 seconds.
    const std::int64_t r = s - days * kDay;
    const std::int64_t hours = r / kHour;
    const std::int64_t q = r - hours * kHour;
    const std::int64_t minutes = q / kMinute;
    const std::int64_t seconds = q - minutes * kMinute;

    std::string out;
    switch (format) {
    case TimeIntervalFormat::all:
        if (s >= kDay)
            out += part(days, "d");
        // This layout leaves out units that are zero, so a day and one minute shows no hours, and
        // a span under one second gives an empty text.
        if (r >= kHour)
            out += part(hours, "h");
        if (q >= kMinute)
            out += part(minutes, "m");
        if (seconds >= 1)
            out += part(seconds, "s");
        break;
    case TimeIntervalFormat::yearDay:
        if (s >= kDay) {
            // 400 days become 1 year and 36 days. A span under a day leaves the text empty.
            out += part(s / kYear, "y");
            out += part(days % 364, "d");
        }
        break;
    case TimeIntervalFormat::dayHour:
        if (s >= kDay)
            out += part(days, "d");
        if (r >= kHour)
            out += part(hours, "h");
        break;
    case TimeIntervalFormat::hourMinute:
        // Zero parts are written in this layout and only negative ones dropped. The hours exclude
        // whole days, so 25 hours show as 1.
        if (hours >= 0)
            out += part(hours, "h");
        if (minutes >= 0)
            out += part(minutes, "m");
        break;
    case TimeIntervalFormat::minuteSecond:
        if (minutes >= 0)
            out += part(minutes, "m");
        if (seconds >= 0)
            out += part(seconds, "s");
        break;
    case TimeIntervalFormat::hourMinuteSecond: {
        char text[80];
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(hours),
                      static_cast<long long>(minutes), static_cast<long long>(seconds));
        out = text;
        break;
    }
    case TimeIntervalFormat::millisecondSecondMinute:
    case TimeIntervalFormat::advancedAllTime: break;
    }
    return out;
}

TimeIntervalFormat timeIntervalFormatFor(double secondsIn) {
    // A span out of range counts as 0 here and selects the layout for all units;
    // formatTimeInterval then rejects the span itself.
    const std::int64_t s = intervalWholeSeconds(secondsIn).value_or(0);
    // 31,622,399 is one second less than 366 days, so years appear only from 366 full days,
    // although a year counts 364.
    if (s > 31'622'399)
        return TimeIntervalFormat::yearDay;
    if (s > 86'399)
        return TimeIntervalFormat::dayHour;
    if (s >= kHour)
        return TimeIntervalFormat::hourMinute;
    if (s >= kMinute)
        return TimeIntervalFormat::minuteSecond;
    return TimeIntervalFormat::all;
}

std::string formatTimeIntervalAuto(double seconds) {
    return formatTimeInterval(timeIntervalFormatFor(seconds), seconds);
}

std::string formatRemaining(double secondsIn) {
    const auto whole = intervalWholeSeconds(secondsIn);
    if (!whole || *whole <= 0)
        return {};
    const std::int64_t s = *whole;
    if (s < kMinute)
        return part(s, "s");
    if (s < kHour)
        return std::to_string(s / kMinute) + ":" + std::to_string(s % kMinute);
    // The seconds are dropped from an hour upwards: 3,725 s reads "1:2".
    if (s < kDay)
        return std::to_string(s / kHour) + ":" + std::to_string(s % kHour / kMinute);
    if (s <= 31'622'399) {
        std::string out = part(s / kDay, "d");
        if (s % kDay >= kHour)
            out += part(s % kDay / kHour, "h");
        return out;
    }
    // At the first span that gets here, exactly 366 days, this gives 1 year and 2 days.
    return part(s / kYear, "y") + part(s / kDay % 364, "d");
}

} // namespace quantelo
