/*
 * Answers offset, transition and calendar questions about a zone by passing them to ICU. Each
 * factory fills a Rules object and then hands it over as const, so copies of a zone share it
 * without locking. Instants are range-checked before they become ICU's doubles. On a failure the
 * calendar and transition queries return nothing, whereas the offset queries fall back to the
 * zone's raw offset or to 0.
 */
#include "instruments/SessionTimeZone.h"

#include "foundation/dates/DateIcu.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <unicode/basictz.h>
#include <unicode/gregocal.h>
#include <unicode/simpletz.h>
#include <unicode/strenum.h>

namespace quantelo {

// The ICU zone and its identifier as UTF-8. The text is kept so that identifier() can return a
// reference. Defining the type here keeps ICU out of the header.
struct SessionTimeZone::Rules {
    std::unique_ptr<icu::TimeZone> zone;
    std::string identifier;
};

namespace {

// ICU reads instants as doubles; beyond 2^53 milliseconds they are no longer exact.
constexpr std::int64_t kLargestExactInstant = std::int64_t{1} << 53;

// Both bounds are exclusive, which allows about 285,000 years on either side of 1970.
bool isUsableInstant(std::int64_t milliseconds) {
    return milliseconds < kLargestExactInstant && milliseconds > -kLargestExactInstant;
}

// Writes the offset as GMT, a sign and two-digit fields, with seconds only when they are not zero:
// 19800 gives GMT+05:30, -12600 gives GMT-03:30 and 3661 gives GMT+01:01:01. The sign is read from
// the argument because the fields come from its magnitude.
std::string fixedOffsetIdentifier(std::int64_t seconds) {
    const std::int64_t magnitude = std::llabs(seconds);
    char text[32];
    const long long hours = magnitude / 3600;
    const long long minutes = (magnitude % 3600) / 60;
    const long long rest = magnitude % 60;
    if (rest != 0) {
        std::snprintf(text, sizeof text, "GMT%c%02lld:%02lld:%02lld", seconds < 0 ? '-' : '+', hours, minutes,
                      rest);
    } else {
        std::snprintf(text, sizeof text, "GMT%c%02lld:%02lld", seconds < 0 ? '-' : '+', hours, minutes);
    }
    return text;
}

} // namespace

std::optional<SessionTimeZone> SessionTimeZone::named(const std::string& identifier) {
    auto zone = dateicu::makeZone(identifier);
    if (!zone) {
        return std::nullopt;
    }
    auto rules = std::make_shared<Rules>();
    // Read before the zone is moved away on the next line. This is the identifier the zone itself
    // reports, not the caller's text.
    rules->identifier = dateicu::zoneID(*zone);
    rules->zone = std::move(zone);
    return SessionTimeZone(std::move(rules));
}

std::optional<SessionTimeZone> SessionTimeZone::fixedOffset(std::int64_t seconds) {
    constexpr std::int64_t kLimit = 18 * 3600;
    // Exactly 18 hours (64800) is accepted, 64801 is not. The check must precede the cast below:
    // it keeps seconds * 1000 within 64,800,000, which fits ICU's 32-bit offset.
    if (seconds > kLimit || seconds < -kLimit) {
        return std::nullopt;
    }
    auto rules = std::make_shared<Rules>();
    rules->identifier = fixedOffsetIdentifier(seconds);
    rules->zone = std::make_unique<icu::SimpleTimeZone>(static_cast<int32_t>(seconds * 1000),
                                                        dateicu::toUnicode(rules->identifier));
    return SessionTimeZone(std::move(rules));
}

SessionTimeZone SessionTimeZone::deviceZone() {
    auto rules = std::make_shared<Rules>();
    // createDefault returns a new zone that the caller owns. A later change of the process's
    // default zone does not reach this value.
    rules->zone.reset(icu::TimeZone::createDefault());
    rules->identifier = dateicu::zoneID(*rules->zone);
    return SessionTimeZone(std::move(rules));
}

std::vector<std::string> SessionTimeZone::knownIdentifiers() {
    std::vector<std::string> identifiers;
    std::unique_ptr<icu::StringEnumeration> all(icu::TimeZone::createEnumeration());
    if (!all) {
        return identifiers;
    }
    UErrorCode status = U_ZERO_ERROR;
    while (const icu::UnicodeString* id = all->snext(status)) {
        // An error ends the list early; the identifiers gathered so far are still returned.
        if (U_FAILURE(status)) {
            break;
        }
        identifiers.push_back(dateicu::toUtf8(*id));
    }
    return identifiers;
}

const std::string& SessionTimeZone::identifier() const { return rules_->identifier; }

std::int64_t SessionTimeZone::offsetSeconds(std::int64_t atMilliseconds) const {
    // Outside the exact range the standard offset is returned, without any daylight saving.
    if (!isUsableInstant(atMilliseconds)) {
        return rules_->zone->getRawOffset() / 1000;
    }
    int32_t raw = 0;
    int32_t dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    // The false says that the instant is UTC, not local wall time.
    rules_->zone->getOffset(static_cast<UDate>(atMilliseconds), false, raw, dst, status);
    if (U_FAILURE(status)) {
        return rules_->zone->getRawOffset() / 1000;
    }
    // ICU reports the two parts separately in milliseconds. Berlin in summer has 3,600,000 of
    // each, which gives 7200 seconds.
    return (static_cast<std::int64_t>(raw) + dst) / 1000;
}

std::int64_t SessionTimeZone::daylightSavingOffsetSeconds(std::int64_t atMilliseconds) const {
    if (!isUsableInstant(atMilliseconds)) {
        return 0;
    }
    int32_t raw = 0;
    int32_t dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    rules_->zone->getOffset(static_cast<UDate>(atMilliseconds), false, raw, dst, status);
    return U_FAILURE(status) ? 0 : dst / 1000;
}

std::optional<std::int64_t> SessionTimeZone::nextTransitionAfter(std::int64_t atMilliseconds) const {
    // ICU offers transitions only on BasicTimeZone, so a zone of another kind has none to report.
    const auto* basic = dynamic_cast<const icu::BasicTimeZone*>(rules_->zone.get());
    if (!basic || !isUsableInstant(atMilliseconds)) {
        return std::nullopt;
    }
    icu::TimeZoneTransition transition;
    // The false excludes a transition exactly at the given instant. A caller can therefore pass
    // each result back in to walk forward without getting stuck.
    if (!basic->getNextTransition(static_cast<UDate>(atMilliseconds), false, transition)) {
        return std::nullopt;
    }
    const UDate time = transition.getTime();
    // Converting a double outside the range of int64 is undefined, so such times are refused
    // before the cast.
    if (!std::isfinite(time) || std::fabs(time) >= 9.2e18) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(std::trunc(time));
}

namespace {

// Makes a calendar set to the instant in the zone, or null when the instant is out of range or ICU
// fails. The root locale keeps the device's language and region settings out of the result.
std::unique_ptr<icu::GregorianCalendar> calendarAt(const icu::TimeZone& zone, std::int64_t atMilliseconds) {
    if (!isUsableInstant(atMilliseconds)) {
        return nullptr;
    }
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(zone, icu::Locale::getRoot(), status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    calendar->setTime(static_cast<UDate>(atMilliseconds), status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    return calendar;
}

} // namespace

std::optional<SessionTimeZone::CalendarDate>
SessionTimeZone::calendarDate(std::int64_t atMilliseconds) const {
    auto calendar = calendarAt(*rules_->zone, atMilliseconds);
    if (!calendar) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    CalendarDate date;
    date.year = calendar->get(UCAL_EXTENDED_YEAR, status);
    // ICU counts months from 0, so January becomes 1 here.
    date.month = calendar->get(UCAL_MONTH, status) + 1;
    date.day = calendar->get(UCAL_DATE, status);
    date.weekday = calendar->get(UCAL_DAY_OF_WEEK, status);
    // One check covers the four reads, because ICU calls do nothing once the status holds a
    // failure.
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return date;
}

// Reads the local date and rebuilds an instant from that date alone. The calendar applies the
// offset valid at the start of the day, so days of 23 or 25 hours come out right, which
// subtracting the elapsed time of day would not ensure.
std::optional<std::int64_t> SessionTimeZone::startOfDay(std::int64_t atMilliseconds) const {
    auto calendar = calendarAt(*rules_->zone, atMilliseconds);
    if (!calendar) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    const int32_t year = calendar->get(UCAL_EXTENDED_YEAR, status);
    const int32_t month = calendar->get(UCAL_MONTH, status);
    const int32_t day = calendar->get(UCAL_DATE, status);
    // Drops the time of day along with everything else, so the date fields must have been read
    // before. The month goes back in as ICU counts it, without the + 1 of calendarDate.
    calendar->clear();
    calendar->set(UCAL_EXTENDED_YEAR, year);
    calendar->set(UCAL_MONTH, month);
    calendar->set(UCAL_DATE, day);
    const UDate start = calendar->getTime(status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    const auto date = dateicu::fromUDate(start);
    if (!date) {
        return std::nullopt;
    }
    return date->time_since_epoch().count();
}

// Values copied from one another share their rules and compare equal by pointer. Otherwise both
// the identifier and ICU's own comparison must match, so two zones with the same offset but
// different identifiers differ.
bool operator==(const SessionTimeZone& a, const SessionTimeZone& b) {
    return a.rules_ == b.rules_ ||
           (a.rules_->identifier == b.rules_->identifier && *a.rules_->zone == *b.rules_->zone);
}

} // namespace quantelo
