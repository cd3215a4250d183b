/*
 * Splits moments into calendar parts and finds the span of a whole day, using ICU. The calendar is
 * set up once and then only cloned: the mutex covers the cloning, and the work is done on the
 * clone outside the lock. When the calendar could not be made, split and dayOf both answer none.
 * dayOf relies on split to confirm the span it has computed.
 */
#include "chart/core/ChartCalendar.h"

#include <unicode/basictz.h>
#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/tztrans.h>

namespace quantelo {

ChartCalendar::ChartCalendar(const std::string& zoneId, const std::string& locale) {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneId)));
    if (zone == nullptr || *zone == icu::TimeZone::getUnknown()) {
        // getGMT returns a zone that ICU owns, so a clone is needed to hand over.
        zone.reset(icu::TimeZone::getGMT()->clone());
    }
    const icu::Locale loc = locale.empty() ? icu::Locale::getDefault() : icu::Locale(locale.c_str());
    UErrorCode status = U_ZERO_ERROR;
    // The calendar adopts the zone, hence release.
    auto calendar = std::make_unique<icu::GregorianCalendar>(zone.release(), loc, status);
    if (U_SUCCESS(status)) {
        calendar_ = std::move(calendar);
    }
}

ChartCalendar::ChartCalendar() = default;

ChartCalendar::~ChartCalendar() = default;

std::unique_ptr<icu::Calendar> ChartCalendar::copyCalendar() const {
    // A clone is needed even for reading, since setTime changes a calendar and get fills its
    // fields on demand.
    MutexLock lock(mutex_);
    return calendar_ == nullptr ? nullptr : std::unique_ptr<icu::Calendar>(calendar_->clone());
}

std::optional<ChartCalendar::Parts> ChartCalendar::split(double millisecondsSince1970) const {
    const std::unique_ptr<icu::Calendar> calendar = copyCalendar();
    if (calendar == nullptr) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(millisecondsSince1970, status);
    Parts parts;
    parts.year = calendar->get(UCAL_YEAR, status);
    // ICU counts months from 0.
    parts.month = calendar->get(UCAL_MONTH, status) + 1;
    parts.day = calendar->get(UCAL_DATE, status);
    // The week may belong to the next year while year does not: with weeks from Monday and at
    // least four days in the first, 29 December 2025 gives year 2025 and week 1.
    parts.weekOfYear = calendar->get(UCAL_WEEK_OF_YEAR, status);
    // One check is enough, because ICU calls do nothing once the status holds a failure.
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return parts;
}

std::optional<ChartCalendar::Day> ChartCalendar::dayOf(std::int64_t millisecondsSince1970) const {
    const std::unique_ptr<icu::Calendar> calendar = copyCalendar();
    if (calendar == nullptr) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(static_cast<UDate>(millisecondsSince1970), status);
    const std::int64_t offset =
        std::int64_t{calendar->get(UCAL_ZONE_OFFSET, status)} + calendar->get(UCAL_DST_OFFSET, status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    // The day's span at the moment's offset, then whether the zone keeps
    // that offset over the whole span.
    constexpr std::int64_t kDay = 86'400'000;
    const std::int64_t local = millisecondsSince1970 + offset;
    // Division rounds towards zero, so moments before 1970 need one day less: at offset 0, -1
    // gives day -1, which spans -86400000 to 0.
    const std::int64_t localDay = local / kDay - (local % kDay < 0 ? 1 : 0);
    Day day;
    day.start = localDay * kDay - offset;
    day.end = day.start + kDay;
    const auto* zone = dynamic_cast<const icu::BasicTimeZone*>(&calendar->getTimeZone());
    if (zone == nullptr) {
        return std::nullopt;
    }
    icu::TimeZoneTransition transition;
    // A change exactly at start or end does not count, as the moments in [start, end) still share
    // one offset.
    if (zone->getNextTransition(static_cast<UDate>(day.start), false, transition) &&
        transition.getTime() < static_cast<UDate>(day.end)) {
        return std::nullopt;
    }
    // Its first and last moments split as the moment does.
    const auto parts = split(static_cast<double>(millisecondsSince1970));
    // end itself belongs to the next day, hence end - 1. A none from split also differs from parts
    // and ends here. split is virtual, so an override decides this too.
    if (!parts || split(static_cast<double>(day.start)) != parts ||
        split(static_cast<double>(day.end - 1)) != parts) {
        return std::nullopt;
    }
    day.parts = *parts;
    return day;
}

} // namespace quantelo
