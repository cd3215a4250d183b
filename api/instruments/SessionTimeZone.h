#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// A time zone of a trading-session schedule: a named zone of the system's
// zone database or a fixed offset from GMT. A small immutable value over the
// platform's zone rules, shared freely between threads. Every instant is in
// milliseconds since 1970-01-01 UTC.
class SessionTimeZone {
public:
    // One calendar day in the zone (Gregorian calendar).
    struct CalendarDate {
        int year = 0;
        int month = 0;   // 1 to 12
        int day = 0;     // 1 to 31
        int weekday = 0; // 1 Sunday to 7 Saturday
    };

    // The zone of an identifier ("Europe/Berlin"); none for an unknown one.
    static std::optional<SessionTimeZone> named(const std::string& identifier);
    // The zone that is always `seconds` ahead of GMT; none beyond 18 hours.
    static std::optional<SessionTimeZone> fixedOffset(std::int64_t seconds);
    // The process's default zone (the device's zone).
    static SessionTimeZone deviceZone();
    // The identifiers of every zone the system knows, in the system's order.
    static std::vector<std::string> knownIdentifiers();

    const std::string& identifier() const;
    // The zone's whole offset from GMT at the instant, daylight saving included.
    std::int64_t offsetSeconds(std::int64_t atMilliseconds) const;
    // The daylight-saving part of that offset (0 outside daylight saving).
    std::int64_t daylightSavingOffsetSeconds(std::int64_t atMilliseconds) const;
    // The first change of the zone's offset strictly after the instant; none
    // when the zone has no further change.
    std::optional<std::int64_t> nextTransitionAfter(std::int64_t atMilliseconds) const;

    // The calendar date of the instant in the zone; none when the instant is
    // outside the calendar's range.
    std::optional<CalendarDate> calendarDate(std::int64_t atMilliseconds) const;
    // The first instant of the instant's calendar day in the zone; none outside
    // the calendar's range.
    std::optional<std::int64_t> startOfDay(std::int64_t atMilliseconds) const;

    // The same zone rules under the same identifier.
    friend bool operator==(const SessionTimeZone& a, const SessionTimeZone& b);

private:
    struct Rules;
    explicit SessionTimeZone(std::shared_ptr<const Rules> rules) : rules_(std::move(rules)) {}

    std::shared_ptr<const Rules> rules_;
};

} // namespace quantelo
