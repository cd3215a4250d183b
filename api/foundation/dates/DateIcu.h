#pragma once

// ICU glue shared by the date sources. Include only from .cpp files.

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "foundation/dates/DateUtils.h"

namespace quantelo::dateicu {

inline icu::UnicodeString toUnicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

inline std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

inline UDate toUDate(Date date) { return static_cast<UDate>(date.time_since_epoch().count()); }

// No value for NaN and for instants beyond the 64-bit millisecond range.
inline std::optional<Date> fromUDate(UDate value) {
    if (!std::isfinite(value) || value >= 9.2e18 || value <= -9.2e18) {
        return std::nullopt;
    }
    return Date(std::chrono::milliseconds(static_cast<int64_t>(std::trunc(value))));
}

// The zone of an id; null for an id ICU does not know.
inline std::unique_ptr<icu::TimeZone> makeZone(const std::string& zoneID) {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(toUnicode(zoneID)));
    if (!zone || *zone == icu::TimeZone::getUnknown()) {
        return nullptr;
    }
    return zone;
}

inline std::string zoneID(const icu::TimeZone& zone) {
    icu::UnicodeString id;
    zone.getID(id);
    return toUtf8(id);
}

// A locale id as ICU reads it; the POSIX locale is pinned to the Gregorian calendar.
icu::Locale makeLocale(const std::string& localeID);

} // namespace quantelo::dateicu
