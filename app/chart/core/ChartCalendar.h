#pragma once

#include "foundation/concurrency/Mutex.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace quantelo {

// The calendar bar times are split in: an ICU Gregorian calendar in a time
// zone with a locale's week rules (first day of the week, minimal days of the
// first week). Safe from any thread: each split works on its own copy.
class ChartCalendar {
public:
    struct Parts {
        int year = 0;
        int month = 0; // 1 to 12
        int day = 0;
        int weekOfYear = 0;

        bool operator==(const Parts&) const = default;
    };
    // A calendar day: its parts and the moments [start, end), in
    // milliseconds since 1970, that all split to them.
    struct Day {
        Parts parts;
        std::int64_t start = 0;
        std::int64_t end = 0;
    };

    // An unknown zone id falls back to UTC; an empty locale is the default one.
    ChartCalendar(const std::string& zoneId, const std::string& locale);
    virtual ~ChartCalendar();
    ChartCalendar(const ChartCalendar&) = delete;
    ChartCalendar& operator=(const ChartCalendar&) = delete;

    // The four parts of a moment in milliseconds since 1970; none when the
    // calendar cannot supply one of them.
    virtual std::optional<Parts> split(double millisecondsSince1970) const;
    // The day of a moment, when the zone keeps one offset from the day's
    // first moment to its last: every moment of it then splits to the same
    // parts, so a caller splits a day once rather than each time in it.
    // None for a day the zone changes its offset in (its moments are to be
    // split one by one), or when split answers none.
    virtual std::optional<Day> dayOf(std::int64_t millisecondsSince1970) const;

protected:
    // For stand-ins of the tests.
    ChartCalendar();

private:
    // A copy of the calendar to work on (none when it could not be made).
    std::unique_ptr<icu::Calendar> copyCalendar() const;

    mutable Mutex mutex_;
    std::unique_ptr<icu::Calendar> calendar_ GUARDED_BY(mutex_);
};

} // namespace quantelo
