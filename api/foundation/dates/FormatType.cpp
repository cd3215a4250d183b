#include "foundation/dates/FormatType.h"

#include <atomic>
#include <unordered_map>

#include <unicode/gregocal.h>

#include "foundation/concurrency/Mutex.h"
#include "foundation/concurrency/RWLock.h"
#include "foundation/dates/DateFormatter.h"
#include "foundation/dates/DateIcu.h"

namespace quantelo {

namespace {

constexpr std::array<FormatType::DateFormat, 17> kAllDateFormats = {
    FormatType::DateFormat::yyyy,
    FormatType::DateFormat::yyyyMM,
    FormatType::DateFormat::yyyyMMM,
    FormatType::DateFormat::yyyyMMMd,
    FormatType::DateFormat::yyyyMMdd,
    FormatType::DateFormat::yyyyMMddHHmm,
    FormatType::DateFormat::yyyyMMddHHmmss,
    FormatType::DateFormat::yyyyMMddHHmmssSSS,
    FormatType::DateFormat::d,
    FormatType::DateFormat::dMMM,
    FormatType::DateFormat::ddEEEE,
    FormatType::DateFormat::H,
    FormatType::DateFormat::HHmm,
    FormatType::DateFormat::HHmmss,
    FormatType::DateFormat::HHmmssSSS,
    FormatType::DateFormat::MMM,
    FormatType::DateFormat::MMMM,
};

constexpr const char* kDateFormatRawValues[] = {
    "yyyy",     "yyyyMM",       "yyyyMMM",        "yyyyMMMd",
    "yyyyMMdd", "yyyyMMddHHmm", "yyyyMMddHHmmss", "yyyyMMddHHmmssSSS",
    "d",        "dMMM",         "ddEEEE",         "H",
    "HHmm",     "HHmmss",       "HHmmssSSS",      "MMM",
    "MMMM",
};
static_assert(std::size(kDateFormatRawValues) == kAllDateFormats.size());

void combineFormatHash(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

// Process-wide state of the formatters: the cache, the global zone and the
// current locale, each behind its own lock.
struct Globals {
    RWLock cacheLock;
    std::unordered_map<FormatType, std::shared_ptr<DateFormatter>> cache GUARDED_BY(cacheLock);

    Mutex settingsMutex;
    std::string timeZone GUARDED_BY(settingsMutex);
    std::string locale GUARDED_BY(settingsMutex);

    Globals() {
        std::unique_ptr<icu::TimeZone> host(icu::TimeZone::detectHostTimeZone());
        timeZone = host ? dateicu::zoneID(*host) : std::string("UTC");
        locale = icu::Locale::getDefault().getName();
    }
};

Globals& globals() {
    static Globals instance;
    return instance;
}

// Raised after each change of the current locale.
constinit std::atomic<std::uint64_t> localeChanges{0};

} // namespace

const std::array<FormatType::DateFormat, 17>& FormatType::allDateFormats() { return kAllDateFormats; }

const char* FormatType::rawValue(DateFormat format) {
    return kDateFormatRawValues[static_cast<std::size_t>(format)];
}

std::optional<FormatType::DateFormat> FormatType::dateFormatFromRaw(std::string_view raw) {
    for (DateFormat format : kAllDateFormats) {
        if (raw == rawValue(format)) {
            return format;
        }
    }
    return std::nullopt;
}

FormatType::FormatType(std::optional<DateFormat> dateFormat, std::optional<std::string> dateFormatStr,
                       Style timeStyle, Style dateStyle, std::string locale, std::string timeZone)
    : dateFormat_(dateFormat), dateFormatStr_(std::move(dateFormatStr)), timeStyle_(timeStyle),
      dateStyle_(dateStyle), locale_(std::move(locale)), timeZone_(std::move(timeZone)) {}

bool FormatType::operator==(const FormatType& other) const {
    if (dateFormat_ || other.dateFormat_) {
        if (dateFormat_ != other.dateFormat_) {
            return false;
        }
    } else if (dateFormatStr_ || other.dateFormatStr_) {
        if (dateFormatStr_ != other.dateFormatStr_) {
            return false;
        }
    } else if (timeStyle_ != other.timeStyle_ || dateStyle_ != other.dateStyle_) {
        return false;
    }
    return timeZone_ == other.timeZone_ && locale_ == other.locale_;
}

std::size_t FormatType::hash() const {
    std::size_t seed = 0;
    if (dateFormat_) {
        combineFormatHash(seed, 1);
        combineFormatHash(seed, std::hash<std::string_view>{}(rawValue(*dateFormat_)));
    } else if (dateFormatStr_) {
        combineFormatHash(seed, 2);
        combineFormatHash(seed, std::hash<std::string>{}(*dateFormatStr_));
    } else {
        combineFormatHash(seed, 3);
        combineFormatHash(seed, static_cast<std::size_t>(timeStyle_));
        combineFormatHash(seed, static_cast<std::size_t>(dateStyle_));
    }
    combineFormatHash(seed, std::hash<std::string>{}(timeZone_));
    combineFormatHash(seed, std::hash<std::string>{}(locale_));
    return seed;
}

std::shared_ptr<DateFormatter> FormatType::makeDateFormatter(const FormatType& type) {
    Globals& g = globals();
    {
        ReadGuard guard(g.cacheLock);
        auto found = g.cache.find(type);
        if (found != g.cache.end()) {
            return found->second;
        }
    }
    // Built outside the lock: creating a formatter is slow. When two threads
    // race, the first to insert wins and both get its formatter.
    auto made = std::make_shared<DateFormatter>(type);
    WriteGuard guard(g.cacheLock);
    return g.cache.try_emplace(type, std::move(made)).first->second;
}

std::shared_ptr<DateFormatter> FormatType::dateFormatter(std::optional<DateFormat> dateFormat,
                                                         std::optional<std::string> dateFormatStr,
                                                         Style timeStyle, Style dateStyle, std::string locale,
                                                         std::optional<std::string> timeZone) {
    return makeDateFormatter(FormatType(dateFormat, std::move(dateFormatStr), timeStyle, dateStyle,
                                        std::move(locale),
                                        timeZone ? std::move(*timeZone) : globalTimeZone()));
}

std::shared_ptr<DateFormatter> FormatType::styledFormatter(Style timeStyle, Style dateStyle) {
    return dateFormatter(std::nullopt, std::nullopt, timeStyle, dateStyle, currentLocale());
}

std::shared_ptr<DateFormatter> FormatType::mediumTimeFormatter() {
    return styledFormatter(Style::medium, Style::none);
}

std::shared_ptr<DateFormatter> FormatType::mediumDateFormatter() {
    return styledFormatter(Style::none, Style::medium);
}

std::shared_ptr<DateFormatter> FormatType::shortDateMediumTimeFormatter() {
    return styledFormatter(Style::medium, Style::short_);
}

std::string FormatType::stringFromDate(Date date, std::optional<DateFormat> dateFormat,
                                       std::optional<std::string> dateFormatStr, Style timeStyle,
                                       Style dateStyle, std::string locale,
                                       std::optional<std::string> timeZone) {
    return dateFormatter(dateFormat, std::move(dateFormatStr), timeStyle, dateStyle, std::move(locale),
                         std::move(timeZone))
        ->string(date);
}

std::string FormatType::timeString(Date date, Style timeStyle) {
    return styledFormatter(timeStyle, Style::none)->string(date);
}

std::string FormatType::shortTimeString(Date date) { return timeString(date, Style::short_); }

std::string FormatType::mediumTimeString(Date date) { return timeString(date, Style::medium); }

std::string FormatType::shortDateTimeString(Date date) {
    return styledFormatter(Style::short_, Style::short_)->string(date);
}

std::string FormatType::mediumDateString(Date date) {
    return styledFormatter(Style::none, Style::medium)->string(date);
}

std::string FormatType::stringFromDateShortDateMediumTime(Date date) {
    return shortDateMediumTimeFormatter()->string(date);
}

std::string FormatType::stringFromDateCurrentLocale(const std::string& timeZone, Date date) {
    return dateFormatter(std::nullopt, std::nullopt, Style::none, Style::short_, currentLocale(), timeZone)
        ->string(date);
}

std::string FormatType::relativeDateString(std::string locale, std::string timeZone, Style timeStyle,
                                           Style dateStyle, Date date) {
    return dateFormatter(std::nullopt, std::nullopt, timeStyle, dateStyle, std::move(locale),
                         std::move(timeZone))
        ->relativeString(date);
}

std::string FormatType::globalTimeZone() {
    Globals& g = globals();
    MutexLock lock(g.settingsMutex);
    return g.timeZone;
}

bool FormatType::setGlobalTimeZone(const std::string& zoneID) {
    if (!dateicu::makeZone(zoneID)) {
        return false;
    }
    Globals& g = globals();
    MutexLock lock(g.settingsMutex);
    g.timeZone = zoneID;
    return true;
}

std::string FormatType::currentLocale() {
    Globals& g = globals();
    MutexLock lock(g.settingsMutex);
    return g.locale;
}

void FormatType::setCurrentLocale(const std::string& localeID) {
    Globals& g = globals();
    {
        MutexLock lock(g.settingsMutex);
        g.locale = localeID;
    }
    localeChanges.fetch_add(1, std::memory_order_release);
}

std::uint64_t FormatType::currentLocaleChanges() noexcept {
    return localeChanges.load(std::memory_order_acquire);
}

Date FormatType::dateFromComponents(int year, int month, int day) {
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(icu::TimeZone::createDefault(), status);
    if (U_SUCCESS(status)) {
        calendar.clear();
        calendar.set(year, month - 1, day);
        const UDate value = calendar.getTime(status);
        if (U_SUCCESS(status)) {
            if (auto date = dateicu::fromUDate(value)) {
                return *date;
            }
        }
    }
    return dateNow();
}

} // namespace quantelo
