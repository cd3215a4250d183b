#pragma once

// How a date is printed: a localized template kind, a fixed pattern, or a date
// style and a time style, always with a locale and a time zone. Each distinct
// description gets one `DateFormatter`, built on first use and kept for the
// life of the process.
//
// Locales are ICU locale ids ("en_US", "de_DE"); time zones are zone ids
// ("UTC", "Europe/Berlin").

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/dates/DateUtils.h"

namespace quantelo {

class DateFormatter;

class FormatType {
public:
    // Localized templates: the locale orders and punctuates the fields.
    enum class DateFormat {
        yyyy,
        yyyyMM,
        yyyyMMM,
        yyyyMMMd,
        yyyyMMdd,
        yyyyMMddHHmm,
        yyyyMMddHHmmss,
        yyyyMMddHHmmssSSS,
        d,
        dMMM,
        ddEEEE,
        H,
        HHmm,
        HHmmss,
        HHmmssSSS,
        MMM,
        MMMM,
    };
    static const std::array<DateFormat, 17>& allDateFormats();
    static const char* rawValue(DateFormat format);
    static std::optional<DateFormat> dateFormatFromRaw(std::string_view raw);

    // Formatter styles, raw values 0 to 4.
    enum class Style : int { none = 0, short_ = 1, medium = 2, long_ = 3, full = 4 };

    // Dates the server reads or writes use this locale (fixed Latin digits,
    // English month names, Gregorian calendar), never the user's.
    static constexpr const char* posixLocale = "en_US_POSIX";

    FormatType(std::optional<DateFormat> dateFormat, std::optional<std::string> dateFormatStr,
               Style timeStyle, Style dateStyle, std::string locale, std::string timeZone);

    const std::optional<DateFormat>& dateFormat() const { return dateFormat_; }
    const std::optional<std::string>& dateFormatStr() const { return dateFormatStr_; }
    Style timeStyle() const { return timeStyle_; }
    Style dateStyle() const { return dateStyle_; }
    const std::string& locale() const { return locale_; }
    const std::string& timeZone() const { return timeZone_; }

    // Only what decides the output takes part: the kind if there is one, else
    // the pattern, else the two styles; then the zone and the locale.
    bool operator==(const FormatType& other) const;
    std::size_t hash() const;

    // The formatter of a description from the process-wide cache.
    static std::shared_ptr<DateFormatter> makeDateFormatter(const FormatType& type);
    static std::shared_ptr<DateFormatter> dateFormatter(std::optional<DateFormat> dateFormat,
                                                        std::optional<std::string> dateFormatStr,
                                                        Style timeStyle, Style dateStyle, std::string locale,
                                                        std::optional<std::string> timeZone = std::nullopt);
    // Current locale, global time zone.
    static std::shared_ptr<DateFormatter> styledFormatter(Style timeStyle, Style dateStyle);
    static std::shared_ptr<DateFormatter> mediumTimeFormatter();
    static std::shared_ptr<DateFormatter> mediumDateFormatter();
    static std::shared_ptr<DateFormatter> shortDateMediumTimeFormatter();

    static std::string stringFromDate(Date date, std::optional<DateFormat> dateFormat,
                                      std::optional<std::string> dateFormatStr, Style timeStyle,
                                      Style dateStyle, std::string locale,
                                      std::optional<std::string> timeZone = std::nullopt);
    static std::string timeString(Date date, Style timeStyle);
    static std::string shortTimeString(Date date);
    static std::string mediumTimeString(Date date);
    static std::string shortDateTimeString(Date date);
    static std::string mediumDateString(Date date);
    static std::string stringFromDateShortDateMediumTime(Date date);
    static std::string stringFromDateCurrentLocale(const std::string& timeZone, Date date);
    // With relative day words ("today", "yesterday") where the description has
    // a date style. Other users of the same description are not affected.
    static std::string relativeDateString(std::string locale, std::string timeZone, Style timeStyle,
                                          Style dateStyle, Date date);

    // The zone all times show in, starting as the system's. Only descriptions
    // made afterwards take a new zone. An unknown zone id is refused.
    static std::string globalTimeZone();
    static bool setGlobalTimeZone(const std::string& zoneID);

    // The user's formatting locale, starting as the system's.
    static std::string currentLocale();
    static void setCurrentLocale(const std::string& localeID);
    // How many times the locale was set: raised after each setCurrentLocale
    // (release; read with acquire), so a value made from the locale and kept
    // with this count can tell that the locale may have moved since.
    static std::uint64_t currentLocaleChanges() noexcept;

    // Midnight of the day in the process's default zone (Gregorian); fields out
    // of range roll over into the next ones; the current instant when no date
    // can be made.
    static Date dateFromComponents(int year, int month, int day);

private:
    std::optional<DateFormat> dateFormat_;
    std::optional<std::string> dateFormatStr_;
    Style timeStyle_;
    Style dateStyle_;
    std::string locale_;
    std::string timeZone_;
};

} // namespace quantelo

template <>
struct std::hash<quantelo::FormatType> {
    std::size_t operator()(const quantelo::FormatType& type) const noexcept { return type.hash(); }
};
