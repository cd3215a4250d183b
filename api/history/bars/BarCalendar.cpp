/*
 * Finds the start of the year, month or week holding a time and steps times by months or years, in
 * one time zone, using ICU. The public methods delegate to Impl, which moves a single ICU calendar
 * about and remembers the last range found for each unit. Even const calls change that calendar
 * and those ranges, so threads must not share an object without locking; a copy has its own state.
 * A failed calculation gives an empty optional.
 */
#include "history/bars/BarCalendar.h"

#include <limits>

#include <unicode/gregocal.h>
#include <unicode/simpletz.h>

#include "foundation/dates/DateIcu.h"
#include "instruments/TradeSession.h"

namespace quantelo {

namespace {

std::optional<std::int64_t> barCalendarInstant(const icu::Calendar& calendar) {
    UErrorCode status = U_ZERO_ERROR;
    const UDate value = calendar.getTime(status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    const auto date = dateicu::fromUDate(value);
    if (!date) {
        return std::nullopt;
    }
    return date->time_since_epoch().count();
}

bool barCalendarSetTime(icu::Calendar& calendar, std::int64_t time) {
    UErrorCode status = U_ZERO_ERROR;
    // ICU takes a time as a double holding milliseconds since 1970 UTC, so that is the unit of the
    // times passed in.
    calendar.setTime(static_cast<UDate>(time), status);
    return U_SUCCESS(status);
}

// Sets the calendar to local midnight. ICU only notes the fields here and works out the instant
// when it is next asked for.
void barCalendarStartOfDay(icu::Calendar& calendar) {
    calendar.set(UCAL_HOUR_OF_DAY, 0);
    calendar.set(UCAL_MINUTE, 0);
    calendar.set(UCAL_SECOND, 0);
    calendar.set(UCAL_MILLISECOND, 0);
}

} // namespace

struct BarCalendar::Impl {
    // A range [start, next) of one calendar unit, remembered after a look-up.
    struct CalendarRange {
        std::int64_t start = 0;
        std::int64_t next = 0;
        bool valid = false;

        // The end is exclusive: the first instant of the next unit belongs to that unit. Until a
        // look-up succeeds, valid is false and no time matches.
        bool holds(std::int64_t time) const { return valid && start <= time && time < next; }
    };

    // Null if ICU could not create it, which callers check. Its position is left over from the
    // last calculation, so each use sets the time first.
    std::unique_ptr<icu::Calendar> calendar;
    // ICU numbering: 1 is Sunday, 2 Monday, 7 Saturday.
    int firstWeekday = 2;
    mutable CalendarRange year;
    mutable CalendarRange month;
    mutable CalendarRange week;

    Impl(std::unique_ptr<icu::TimeZone> zone, int weekday) : firstWeekday(weekday) {
        if (firstWeekday < 1 || firstWeekday > 7) {
            firstWeekday = 2;
        }
        if (!zone) {
            // Without a zone the calendar follows ICU's default one.
            zone.reset(icu::TimeZone::createDefault());
        }
        UErrorCode status = U_ZERO_ERROR;
        // The ICU constructor takes ownership of the zone, hence the release.
        auto gregorian = std::make_unique<icu::GregorianCalendar>(zone.release(), status);
        if (U_SUCCESS(status)) {
            gregorian->setFirstDayOfWeek(static_cast<UCalendarDaysOfWeek>(firstWeekday));
            calendar = std::move(gregorian);
        }
    }
    // The ICU calendar is cloned because calculations move it. The remembered ranges stay valid in
    // the copy, which has the same zone and first weekday.
    Impl(const Impl& other)
        : calendar(other.calendar ? other.calendar->clone() : nullptr), firstWeekday(other.firstWeekday),
          year(other.year), month(other.month), week(other.week) {}

    // The range of the unit that holds the time: `floor` moves the calendar
    // (set to the time) to the unit's start, `field` steps one unit on.
    template <typename Floor>
    std::optional<std::int64_t> rangeStart(CalendarRange& range, std::int64_t time, Floor floor,
                                           UCalendarDateFields field) const {
        // Times within the same unit, as with neighbouring bars, are answered here without
        // touching ICU.
        if (range.holds(time)) {
            return range.start;
        }
        if (!calendar || !barCalendarSetTime(*calendar, time)) {
            return std::nullopt;
        }
        floor(*calendar);
        const auto start = barCalendarInstant(*calendar);
        if (!start) {
            return std::nullopt;
        }
        UErrorCode status = U_ZERO_ERROR;
        // The calendar still stands at the unit's start, so one step on gives the end of the
        // range.
        calendar->add(field, 1, status);
        const auto next = U_SUCCESS(status) ? barCalendarInstant(*calendar) : std::nullopt;
        // Remember only a range that holds the time (a zone's odd midnight
        // could give one that does not).
        range.valid = next && *start <= time && time < *next;
        // If the range is not remembered, the start found is still returned and the next call
        // calculates afresh.
        if (range.valid) {
            range.start = *start;
            range.next = *next;
        }
        return start;
    }

    std::optional<std::int64_t> adding(const CalendarRange& range, std::int64_t time, std::int64_t amount,
                                       UCalendarDateFields field) const {
        // Serves the usual pair of calls: after startOfMonth, adding one month to its result is
        // answered from the remembered range.
        if (amount == 1 && range.valid && range.start == time) {
            return range.next;
        }
        // ICU takes a 32-bit amount, so a larger one is refused rather than cut down by the cast.
        if (!calendar || amount < std::numeric_limits<std::int32_t>::min() ||
            amount > std::numeric_limits<std::int32_t>::max() || !barCalendarSetTime(*calendar, time)) {
            return std::nullopt;
        }
        UErrorCode status = U_ZERO_ERROR;
        // ICU keeps the day of the month where it can and otherwise takes the last one: 31 January
        // plus one month is the last day of February.
        calendar->add(field, static_cast<std::int32_t>(amount), status);
        if (U_FAILURE(status)) {
            return std::nullopt;
        }
        return barCalendarInstant(*calendar);
    }
};

BarCalendar::BarCalendar() : impl_(std::make_unique<Impl>(nullptr, 2)) {}

BarCalendar::BarCalendar(const std::string& zoneID, int firstWeekday)
    : impl_(std::make_unique<Impl>(dateicu::makeZone(zoneID), firstWeekday)) {}

// No session gives the default calendar, Monday first; a session without a time zone keeps its own
// week start in the default zone.
BarCalendar BarCalendar::forSession(const TradeSession* session) {
    if (!session) {
        return BarCalendar();
    }
    if (!session->calculationTimeZone) {
        BarCalendar calendar;
        calendar.impl_ = std::make_unique<Impl>(nullptr, session->startOfWeek);
        return calendar;
    }
    const SessionTimeZone& zone = *session->calculationTimeZone;
    auto icuZone = dateicu::makeZone(zone.identifier());
    if (!icuZone) {
        // A fixed offset the zone database does not name.
        icuZone = std::make_unique<icu::SimpleTimeZone>(static_cast<int32_t>(zone.offsetSeconds(0) * 1000),
                                                        dateicu::toUnicode(zone.identifier()));
    }
    BarCalendar calendar;
    calendar.impl_ = std::make_unique<Impl>(std::move(icuZone), session->startOfWeek);
    return calendar;
}

// Reads through the other's impl_, which is null after a move, so a moved-from calendar may only
// be assigned to or destroyed.
BarCalendar::BarCalendar(const BarCalendar& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}

BarCalendar& BarCalendar::operator=(const BarCalendar& other) {
    if (this != &other) {
        impl_ = std::make_unique<Impl>(*other.impl_);
    }
    return *this;
}

// These are defaulted here, below the definition of Impl, because destroying an Impl needs its
// full type.
BarCalendar::BarCalendar(BarCalendar&&) noexcept = default;
BarCalendar& BarCalendar::operator=(BarCalendar&&) noexcept = default;
BarCalendar::~BarCalendar() = default;

std::optional<std::int64_t> BarCalendar::startOfYear(std::int64_t time) const {
    return impl_->rangeStart(
        impl_->year, time,
        [](icu::Calendar& calendar) {
            // Month and day are both set before ICU recalculates, so 31 March goes straight to 1
            // January of the same year.
            calendar.set(UCAL_MONTH, UCAL_JANUARY);
            calendar.set(UCAL_DATE, 1);
            barCalendarStartOfDay(calendar);
        },
        UCAL_YEAR);
}

std::optional<std::int64_t> BarCalendar::startOfMonth(std::int64_t time) const {
    return impl_->rangeStart(
        impl_->month, time,
        [](icu::Calendar& calendar) {
            calendar.set(UCAL_DATE, 1);
            barCalendarStartOfDay(calendar);
        },
        UCAL_MONTH);
}

std::optional<std::int64_t> BarCalendar::startOfWeek(std::int64_t time) const {
    const int firstWeekday = impl_->firstWeekday;
    return impl_->rangeStart(
        impl_->week, time,
        [firstWeekday](icu::Calendar& calendar) {
            UErrorCode status = U_ZERO_ERROR;
            const int weekday = calendar.get(UCAL_DAY_OF_WEEK, status);
            barCalendarStartOfDay(calendar);
            if (U_SUCCESS(status)) {
                // Steps back to the latest first weekday: with Monday (2) first, Wednesday (4)
                // goes back (4 - 2 + 7) % 7 = 2 days and Sunday (1) goes back 6. Moving by
                // calendar days keeps local midnight across a clock change, where subtracting
                // 24-hour blocks would not.
                calendar.add(UCAL_DATE, -((weekday - firstWeekday + 7) % 7), status);
            }
        },
        UCAL_WEEK_OF_YEAR);
}

std::optional<std::int64_t> BarCalendar::addingMonths(std::int64_t time, std::int64_t months) const {
    return impl_->adding(impl_->month, time, months, UCAL_MONTH);
}

std::optional<std::int64_t> BarCalendar::addingYears(std::int64_t time, std::int64_t years) const {
    return impl_->adding(impl_->year, time, years, UCAL_YEAR);
}

} // namespace quantelo
