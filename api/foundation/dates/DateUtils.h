#pragma once

// Dates of the library and the calendar arithmetic on them.
//
// A `Date` is an instant in milliseconds since 1 January 1970 UTC, the
// protocol's own time unit, held in a std::chrono time point so that the type
// says what the number means. Millisecond precision is all the protocol and
// the panels use; finer fractions (hours or minutes given as a Double) are
// rounded to the nearest millisecond.
//
// "The current calendar" below is a Gregorian calendar in the process's
// default time zone with the week rules (weekend days) of the current
// formatting locale (`FormatType::currentLocale()`). Times shown to the user
// use the global zone of `FormatType` instead.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

using Date = std::chrono::sys_time<std::chrono::milliseconds>;

// Changeable: trading-session, indicator and panel code read it.
inline std::atomic<int64_t> millisecondsInDay{86'400'000};
inline constexpr int64_t millisecondsInSecond = 1000;
inline constexpr double millisecondsInSecondDouble = 1000.0;

Date dateFromMilliseconds(int64_t milliseconds);
int64_t millisecondsSince1970(Date date);

// The current instant, to the millisecond.
Date dateNow();

// date + count hours / minutes; saturates at the ends of the Date range.
Date addingHours(Date date, double count);
Date addingMinutes(Date date, double count);

bool isToday(Date date);
bool isYesterday(Date date);
bool isTomorrow(Date date);
bool isWeekend(Date date);

// Parsers of the server's text forms. They read with a fixed POSIX locale and
// the Gregorian calendar whatever the user's settings, and keep only the
// calendar fields named (in the current calendar): the day for the day string,
// day, hour and minute for ISO 8601, day and hour for RFC 822.
std::optional<Date> dateFromDayString(std::string_view text);     // "yyyy-MM-dd"
std::optional<Date> dateFromISO8601String(std::string_view text); // 2024-03-01T10:20:30Z
std::optional<Date> dateFromRFC822String(std::string_view text);  // Fri, 01 Mar 2024 10:20:30 +0000

// Steps day by day, counting only days that are not weekend days; the time of
// day is kept. 0 returns the date unchanged. No value when a step cannot be made.
std::optional<Date> addingWorkdays(Date date, int count);

// The date's day at 23:59:59.000 in the current calendar; none when the
// calendar cannot form it.
std::optional<Date> endOfDay(Date date);
// The day of the month (1 to 31) of the date in the current calendar; 0 when
// it cannot be read.
int dayOfMonth(Date date);
// date + count months / years by the current calendar (a day past the end of
// the target month becomes its last day); none when it cannot be made.
std::optional<Date> addingMonths(Date date, int count);
std::optional<Date> addingYears(Date date, int count);
// Start of the date's day plus `days` days, in milliseconds; 0 when it cannot be made.
int64_t startOfDayPlusDaysMilliseconds(int days, Date date);
// Monday 00:00 of the date's week (weeks start on Monday, so a Sunday belongs to
// the Monday before it) plus `weeks` weeks; 0 on failure.
int64_t weekStartMilliseconds(int weeks, Date date);
// The first day of the date's month plus `months` months; 0 on failure.
int64_t monthStartMilliseconds(int months, Date date);

// The process's default time zone (the zone of the current calendar), starting
// as the system's zone. Setting an unknown zone id fails and changes nothing.
std::string systemTimeZone();
bool setSystemTimeZone(const std::string& zoneID);

} // namespace quantelo
