/*
 * Splits a duration into days, hours, minutes and seconds by successive division and remainder,
 * then appends the parts that count with their localized units. A caller's localizer is used when
 * given, else the language switch.
 */
#include "foundation/locale/PeriodText.h"

#include "foundation/locale/LanguageSwitch.h"

#include <string>

namespace quantelo {

namespace {

std::string localizedWith(const TextLocalizer& localize, const char* key) {
    return localize ? localize(key) : localized(key);
}

} // namespace

std::string shortPeriodText(int64_t milliseconds, const TextLocalizer& localize) {
    constexpr int64_t kDay = 86'400'000;
    constexpr int64_t kHour = 3'600'000;
    constexpr int64_t kMinute = 60'000;
    constexpr int64_t kSecond = 1'000;
    const int64_t days = milliseconds / kDay;
    const int64_t afterDays = milliseconds % kDay;
    const int64_t hours = afterDays / kHour;
    const int64_t afterHours = afterDays % kHour;
    const int64_t minutes = afterHours / kMinute;
    const int64_t seconds = (afterHours % kMinute) / kSecond;

    std::string text;
    auto part = [&](int64_t count, const char* key) {
        text += std::to_string(count);
        text += localizedWith(localize, key);
        text += ' ';
    };
    if (days != 0)
        part(days, "chart.shortPeriodName.D");
    if (hours != 0)
        part(hours, "chart.shortPeriodName.H");
    if (minutes != 0)
        part(minutes, "chart.shortPeriodName.m");
    // Seconds are written even when zero, so 0 ms still gives a text and 60000 ms gives one minute
    // and 0 seconds. For 90061000 ms the day, hour and minute appear and the last second is left
    // out.
    if (days == 0 && hours == 0)
        part(seconds, "chart.shortPeriodName.s");
    return text;
}

} // namespace quantelo
