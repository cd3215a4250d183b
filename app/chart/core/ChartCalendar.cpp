#include "chart/core/ChartCalendar.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

namespace quantelo {

ChartCalendar::ChartCalendar(const std::string& zoneId, const std::string& locale) {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneId)));
    if (zone == nullptr || *zone == icu::TimeZone::getUnknown()) {
        zone.reset(icu::TimeZone::getGMT()->clone());
    }
    const icu::Locale loc = locale.empty() ? icu::Locale::getDefault() : icu::Locale(locale.c_str());
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(zone.release(), loc, status);
    if (U_SUCCESS(status)) {
        calendar_ = std::move(calendar);
    }
}

ChartCalendar::ChartCalendar() = default;

ChartCalendar::~ChartCalendar() = default;

std::optional<ChartCalendar::Parts> ChartCalendar::split(double millisecondsSince1970) const {
    std::unique_ptr<icu::Calendar> calendar;
    {
        MutexLock lock(mutex_);
        if (calendar_ == nullptr) {
            return std::nullopt;
        }
        calendar.reset(calendar_->clone());
    }
    if (calendar == nullptr) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(millisecondsSince1970, status);
    Parts parts;
    parts.year = calendar->get(UCAL_YEAR, status);
    parts.month = calendar->get(UCAL_MONTH, status) + 1;
    parts.day = calendar->get(UCAL_DATE, status);
    parts.weekOfYear = calendar->get(UCAL_WEEK_OF_YEAR, status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return parts;
}

} // namespace quantelo
