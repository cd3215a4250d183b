#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

struct TradeSession;

// The Gregorian calendar in which the bars of an instrument find the start of
// their year, month and week and add months and years: the first weekday and
// the calculation zone of the instrument's trading session.
//
// A value: copies are independent. It remembers the last ranges it computed
// (a series asks for the same month again and again), so one object must not
// be used by two threads at once; each owner keeps its own copy, as a series
// does on its queue.
class BarCalendar {
public:
    // Monday first, in the device's zone.
    BarCalendar();
    // The zone of an identifier ("Europe/Berlin", "GMT+02:00"); the device's
    // zone for one the calendar does not know. Weekdays 1 (Sunday) to 7
    // (Saturday); another value counts as Monday.
    BarCalendar(const std::string& zoneID, int firstWeekday);
    // The calendar of a trading session: its calculation zone (the device's
    // zone without one) and its start of week; the plain calendar without a
    // session.
    static BarCalendar forSession(const TradeSession* session);

    BarCalendar(const BarCalendar& other);
    BarCalendar& operator=(const BarCalendar& other);
    BarCalendar(BarCalendar&&) noexcept;
    BarCalendar& operator=(BarCalendar&&) noexcept;
    ~BarCalendar();

    // The first instant of the year, month or week holding the instant (ms
    // since 1970); none when the calendar cannot make it.
    std::optional<std::int64_t> startOfYear(std::int64_t time) const;
    std::optional<std::int64_t> startOfMonth(std::int64_t time) const;
    std::optional<std::int64_t> startOfWeek(std::int64_t time) const;
    // The instant so many calendar months (years) later; none when the
    // calendar cannot add them.
    std::optional<std::int64_t> addingMonths(std::int64_t time, std::int64_t months) const;
    std::optional<std::int64_t> addingYears(std::int64_t time, std::int64_t years) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace quantelo
