#include "foundation/dates/DateUtils.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include <unicode/gregocal.h>

#include "foundation/dates/DateFormatter.h"
#include "foundation/dates/DateIcu.h"
#include "foundation/dates/FormatType.h"

namespace quantelo {

namespace {

using Calendar = std::unique_ptr<icu::Calendar>;

// The current calendar: Gregorian, the process's default zone, the week rules
// of the current formatting locale. Building one reads the locale's calendar
// data, so each thread keeps the last one built and hands out copies while
// the locale and the zone stay those it was built for. Every caller sets the
// calendar's time (or clears it) before reading it.
Calendar currentCalendar() {
    struct Kept {
        std::string locale;
        std::unique_ptr<icu::TimeZone> zone;
        Calendar calendar;
    };
    thread_local Kept kept;
    std::string locale = FormatType::currentLocale();
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    if (!zone) {
        return nullptr;
    }
    if (!kept.calendar || kept.locale != locale || *kept.zone != *zone) {
        UErrorCode status = U_ZERO_ERROR;
        auto calendar =
            std::make_unique<icu::GregorianCalendar>(zone->clone(), icu::Locale(locale.c_str()), status);
        if (U_FAILURE(status)) {
            kept = Kept{};
            return nullptr;
        }
        kept = Kept{std::move(locale), std::move(zone), std::move(calendar)};
    }
    return Calendar(kept.calendar->clone());
}

// Gregorian, default zone, weeks starting on Sunday.
Calendar plainGregorian() {
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::createDefault(),
                                                             icu::Locale::getRoot(), status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    calendar->setFirstDayOfWeek(UCAL_SUNDAY);
    calendar->setMinimalDaysInFirstWeek(1);
    return calendar;
}

bool setDate(icu::Calendar& calendar, Date date) {
    UErrorCode status = U_ZERO_ERROR;
    calendar.setTime(dateicu::toUDate(date), status);
    return U_SUCCESS(status);
}

std::optional<Date> getDate(icu::Calendar& calendar) {
    UErrorCode status = U_ZERO_ERROR;
    const UDate value = calendar.getTime(status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return dateicu::fromUDate(value);
}

void clearTimeOfDay(icu::Calendar& calendar) {
    calendar.set(UCAL_HOUR_OF_DAY, 0);
    calendar.set(UCAL_MINUTE, 0);
    calendar.set(UCAL_SECOND, 0);
    calendar.set(UCAL_MILLISECOND, 0);
}

std::optional<Date> startOfDay(icu::Calendar& calendar, Date date) {
    if (!setDate(calendar, date)) {
        return std::nullopt;
    }
    clearTimeOfDay(calendar);
    return getDate(calendar);
}

bool addDays(icu::Calendar& calendar, int64_t days) {
    if (days < std::numeric_limits<int32_t>::min() || days > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    calendar.add(UCAL_DATE, static_cast<int32_t>(days), status);
    return U_SUCCESS(status);
}

// Whether the day `offset` days from today contains the date.
bool isDayFromToday(Date date, int offset) {
    Calendar calendar = currentCalendar();
    if (!calendar) {
        return false;
    }
    auto day = startOfDay(*calendar, date);
    auto today = startOfDay(*calendar, dateNow());
    if (!day || !today || !addDays(*calendar, offset)) {
        return false;
    }
    return getDate(*calendar) == day;
}

Date addingSeconds(Date date, double seconds) {
    const double value = static_cast<double>(date.time_since_epoch().count()) + seconds * 1000.0;
    if (std::isnan(value)) {
        return date;
    }
    if (value >= 9.2e18) {
        return Date(std::chrono::milliseconds(std::numeric_limits<int64_t>::max()));
    }
    if (value <= -9.2e18) {
        return Date(std::chrono::milliseconds(std::numeric_limits<int64_t>::min()));
    }
    return Date(std::chrono::milliseconds(std::llround(value)));
}

// The instant of the named calendar fields, read in `source`, rebuilt in the
// current calendar.
std::optional<Date> rebuild(icu::Calendar& source, Date instant, bool keepTime) {
    Calendar target = currentCalendar();
    if (!target || !setDate(source, instant)) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    const int32_t year = source.get(UCAL_EXTENDED_YEAR, status);
    const int32_t month = source.get(UCAL_MONTH, status);
    const int32_t day = source.get(UCAL_DATE, status);
    const int32_t hour = keepTime ? source.get(UCAL_HOUR_OF_DAY, status) : 0;
    const int32_t minute = keepTime ? source.get(UCAL_MINUTE, status) : 0;
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    target->clear();
    target->set(UCAL_EXTENDED_YEAR, year);
    target->set(UCAL_MONTH, month);
    target->set(UCAL_DATE, day);
    target->set(UCAL_HOUR_OF_DAY, hour);
    target->set(UCAL_MINUTE, minute);
    return getDate(*target);
}

std::optional<Date> parseWith(const char* pattern, const char* zone, std::string_view text) {
    return FormatType::makeDateFormatter(FormatType(std::nullopt, std::string(pattern),
                                                    FormatType::Style::none, FormatType::Style::none,
                                                    FormatType::posixLocale, zone))
        ->date(text);
}

} // namespace

Date dateFromMilliseconds(int64_t milliseconds) { return Date(std::chrono::milliseconds(milliseconds)); }

int64_t millisecondsSince1970(Date date) { return date.time_since_epoch().count(); }

Date dateNow() {
    return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

Date addingHours(Date date, double count) { return addingSeconds(date, count * 3600.0); }

Date addingMinutes(Date date, double count) { return addingSeconds(date, count * 60.0); }

bool isToday(Date date) { return isDayFromToday(date, 0); }

bool isYesterday(Date date) { return isDayFromToday(date, -1); }

bool isTomorrow(Date date) { return isDayFromToday(date, 1); }

bool isWeekend(Date date) {
    Calendar calendar = currentCalendar();
    if (!calendar) {
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    const bool weekend = calendar->isWeekend(dateicu::toUDate(date), status);
    return U_SUCCESS(status) && weekend;
}

std::optional<Date> dateFromDayString(std::string_view text) {
    auto instant = parseWith("yyyy-MM-dd", "UTC", text);
    if (!instant) {
        return std::nullopt;
    }
    // The day is the one the text names: its fields are read in UTC, where it
    // was parsed, so that zones west of UTC do not land on the day before.
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar utc(icu::TimeZone::getGMT()->clone(), status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return rebuild(utc, *instant, false);
}

std::optional<Date> dateFromISO8601String(std::string_view text) {
    auto instant = parseWith("yyyy-MM-dd'T'HH:mm:ssXXXXX", "UTC", text);
    if (!instant) {
        return std::nullopt;
    }
    Calendar local = currentCalendar();
    if (!local) {
        return std::nullopt;
    }
    return rebuild(*local, *instant, true);
}

std::optional<Date> dateFromRFC822String(std::string_view text) {
    // The zone comes from the text; the whole time, seconds included, is kept.
    return parseWith("E, d MMM yyyy HH:mm:ss Z", "UTC", text);
}

std::optional<Date> addingWorkdays(Date date, int count) {
    if (count == 0) {
        return date;
    }
    Calendar calendar = currentCalendar();
    if (!calendar || !setDate(*calendar, date)) {
        return std::nullopt;
    }
    const int step = count > 0 ? 1 : -1;
    int64_t remaining = std::llabs(static_cast<int64_t>(count));

    auto isWorkday = [&calendar]() {
        UErrorCode status = U_ZERO_ERROR;
        const bool weekend = calendar->isWeekend(calendar->getTime(status), status);
        return U_SUCCESS(status) && !weekend;
    };

    // Every run of seven days holds the same number of working days, so long
    // distances skip whole weeks before stepping through the rest.
    int workdaysPerWeek = 0;
    {
        Calendar probe(calendar->clone());
        for (int i = 0; i < 7; ++i) {
            if (!addDays(*probe, step)) {
                return std::nullopt;
            }
            UErrorCode status = U_ZERO_ERROR;
            workdaysPerWeek += probe->isWeekend(probe->getTime(status), status) ? 0 : 1;
        }
    }
    if (workdaysPerWeek == 0) {
        return std::nullopt;
    }
    if (remaining > workdaysPerWeek) {
        const int64_t weeks = (remaining - 1) / workdaysPerWeek;
        if (!addDays(*calendar, weeks * 7 * step)) {
            return std::nullopt;
        }
        remaining -= weeks * workdaysPerWeek;
    }
    while (remaining > 0) {
        if (!addDays(*calendar, step)) {
            return std::nullopt;
        }
        if (isWorkday()) {
            --remaining;
        }
    }
    return getDate(*calendar);
}

std::optional<Date> endOfDay(Date date) {
    Calendar calendar = currentCalendar();
    if (!calendar || !setDate(*calendar, date)) {
        return std::nullopt;
    }
    calendar->set(UCAL_HOUR_OF_DAY, 23);
    calendar->set(UCAL_MINUTE, 59);
    calendar->set(UCAL_SECOND, 59);
    calendar->set(UCAL_MILLISECOND, 0);
    return getDate(*calendar);
}

int dayOfMonth(Date date) {
    Calendar calendar = currentCalendar();
    if (!calendar || !setDate(*calendar, date)) {
        return 0;
    }
    UErrorCode status = U_ZERO_ERROR;
    const int32_t day = calendar->get(UCAL_DATE, status);
    return U_SUCCESS(status) ? day : 0;
}

namespace {

std::optional<Date> addingField(Date date, UCalendarDateFields field, int count) {
    Calendar calendar = currentCalendar();
    if (!calendar || !setDate(*calendar, date)) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    calendar->add(field, count, status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return getDate(*calendar);
}

} // namespace

std::optional<Date> addingMonths(Date date, int count) { return addingField(date, UCAL_MONTH, count); }

std::optional<Date> addingYears(Date date, int count) { return addingField(date, UCAL_YEAR, count); }

int64_t startOfDayPlusDaysMilliseconds(int days, Date date) {
    Calendar calendar = currentCalendar();
    if (!calendar || !startOfDay(*calendar, date) || !addDays(*calendar, days)) {
        return 0;
    }
    auto result = getDate(*calendar);
    return result ? millisecondsSince1970(*result) : 0;
}

int64_t weekStartMilliseconds(int weeks, Date date) {
    Calendar calendar = plainGregorian();
    Calendar current = currentCalendar();
    if (!calendar || !current || !setDate(*calendar, date)) {
        return 0;
    }
    UErrorCode status = U_ZERO_ERROR;
    const int32_t yearForWeek = calendar->get(UCAL_YEAR_WOY, status);
    const int32_t weekOfYear = calendar->get(UCAL_WEEK_OF_YEAR, status);
    if (U_FAILURE(status)) {
        return 0;
    }
    calendar->clear();
    calendar->set(UCAL_YEAR_WOY, yearForWeek);
    calendar->set(UCAL_WEEK_OF_YEAR, weekOfYear);
    calendar->set(UCAL_DAY_OF_WEEK, UCAL_SUNDAY);
    // Sunday + 1 day: weeks are counted from Monday.
    if (!addDays(*calendar, 1)) {
        return 0;
    }
    auto monday = getDate(*calendar);
    auto dayStart = startOfDay(*current, date);
    if (!monday || !dayStart) {
        return 0;
    }
    // A Sunday belongs to the week of the Monday before it. The correction is
    // made before the weeks are added, so that every weekday of one week gives
    // the same result for every count; going back by a calendar week keeps
    // midnight also across a daylight-saving change.
    int64_t offset = static_cast<int64_t>(weeks) * 7;
    if (*monday > *dayStart) {
        offset -= 7;
    }
    if (!addDays(*calendar, offset)) {
        return 0;
    }
    auto result = getDate(*calendar);
    return result ? millisecondsSince1970(*result) : 0;
}

int64_t monthStartMilliseconds(int months, Date date) {
    Calendar calendar = plainGregorian();
    if (!calendar || !setDate(*calendar, date)) {
        return 0;
    }
    UErrorCode status = U_ZERO_ERROR;
    const int32_t year = calendar->get(UCAL_EXTENDED_YEAR, status);
    const int32_t month = calendar->get(UCAL_MONTH, status);
    if (U_FAILURE(status)) {
        return 0;
    }
    calendar->clear();
    calendar->set(UCAL_EXTENDED_YEAR, year);
    calendar->set(UCAL_MONTH, month);
    calendar->set(UCAL_DATE, 1);
    calendar->add(UCAL_MONTH, months, status);
    if (U_FAILURE(status)) {
        return 0;
    }
    auto result = getDate(*calendar);
    return result ? millisecondsSince1970(*result) : 0;
}

std::string systemTimeZone() {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    return zone ? dateicu::zoneID(*zone) : std::string("UTC");
}

bool setSystemTimeZone(const std::string& zoneID) {
    auto zone = dateicu::makeZone(zoneID);
    if (!zone) {
        return false;
    }
    icu::TimeZone::adoptDefault(zone.release());
    return true;
}

} // namespace quantelo
