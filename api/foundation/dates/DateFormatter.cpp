#include "foundation/dates/DateFormatter.h"

#include <array>
#include <cstring>
#include <vector>

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/numsys.h>
#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>

#include "foundation/concurrency/Mutex.h"
#include "foundation/dates/DateIcu.h"

namespace quantelo {

namespace dateicu {

icu::Locale makeLocale(const std::string& localeID) {
    icu::Locale locale(localeID.c_str());
    if (std::strcmp(locale.getBaseName(), FormatType::posixLocale) == 0) {
        UErrorCode status = U_ZERO_ERROR;
        locale.setKeywordValue("calendar", "gregorian", status);
    }
    return locale;
}

} // namespace dateicu

namespace {

icu::DateFormat::EStyle icuStyle(FormatType::Style style) {
    switch (style) {
    case FormatType::Style::none: return icu::DateFormat::kNone;
    case FormatType::Style::short_: return icu::DateFormat::kShort;
    case FormatType::Style::medium: return icu::DateFormat::kMedium;
    case FormatType::Style::long_: return icu::DateFormat::kLong;
    case FormatType::Style::full: return icu::DateFormat::kFull;
    }
    return icu::DateFormat::kNone;
}

std::unique_ptr<icu::DateFormat> finish(icu::DateFormat* format, const std::string& zoneID) {
    std::unique_ptr<icu::DateFormat> owned(format);
    if (!owned) {
        return nullptr;
    }
    std::unique_ptr<icu::TimeZone> zone = dateicu::makeZone(zoneID);
    if (!zone) {
        zone.reset(icu::TimeZone::getGMT()->clone());
    }
    owned->adoptTimeZone(zone.release());
    owned->setLenient(false);
    return owned;
}

std::unique_ptr<icu::DateFormat> makePlain(const FormatType& type) {
    const icu::Locale locale = dateicu::makeLocale(type.locale());
    UErrorCode status = U_ZERO_ERROR;
    if (type.dateFormat()) {
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(locale, status));
        if (U_FAILURE(status) || !generator) {
            return nullptr;
        }
        const icu::UnicodeString pattern =
            generator->getBestPattern(dateicu::toUnicode(FormatType::rawValue(*type.dateFormat())), status);
        if (U_FAILURE(status)) {
            return nullptr;
        }
        auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
        return U_FAILURE(status) ? nullptr : finish(format.release(), type.timeZone());
    }
    if (type.dateFormatStr()) {
        auto format = std::make_unique<icu::SimpleDateFormat>(dateicu::toUnicode(*type.dateFormatStr()),
                                                              locale, status);
        return U_FAILURE(status) ? nullptr : finish(format.release(), type.timeZone());
    }
    if (type.timeStyle() == FormatType::Style::none && type.dateStyle() == FormatType::Style::none) {
        return nullptr; // prints nothing
    }
    return finish(icu::DateFormat::createDateTimeInstance(icuStyle(type.dateStyle()),
                                                          icuStyle(type.timeStyle()), locale),
                  type.timeZone());
}

std::string formatWith(const icu::DateFormat* format, Date date) {
    if (!format) {
        return {};
    }
    icu::UnicodeString out;
    UErrorCode status = U_ZERO_ERROR;
    icu::FieldPosition position;
    format->format(dateicu::toUDate(date), out, position, status);
    return U_FAILURE(status) ? std::string() : dateicu::toUtf8(out);
}

} // namespace

namespace dateicu {

// A pattern of number fields and literal text alone (the table and server
// forms: "MM/dd/yyyy, HH:mm:ss", "yyyy-MM-dd HH:mm:ss.SSS"), printed straight
// from the calendar's fields in Latin digits. ICU's own route runs every
// field through a number formatter and copies the calendar per call, which
// made most of a table's date column. Anything else (names, day periods,
// zones, other digits or calendars) is left to ICU.
class NumericPattern {
public:
    // Null unless the formatter's pattern, calendar and digits fit, and it
    // prints a few probe dates exactly as ICU does.
    static std::unique_ptr<NumericPattern> make(const icu::DateFormat& format, const std::string& localeID) {
        if (format.getDynamicClassID() != icu::SimpleDateFormat::getStaticClassID() ||
            std::strcmp(format.getCalendar()->getType(), "gregorian") != 0) {
            return nullptr;
        }
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::NumberingSystem> digits(
            icu::NumberingSystem::createInstance(dateicu::makeLocale(localeID), status));
        if (U_FAILURE(status) || !digits || digits->isAlgorithmic() ||
            std::strcmp(digits->getName(), "latn") != 0) {
            return nullptr;
        }
        icu::UnicodeString pattern;
        static_cast<const icu::SimpleDateFormat&>(format).toPattern(pattern);
        std::unique_ptr<NumericPattern> made(new NumericPattern);
        if (!made->parse(pattern)) {
            return nullptr;
        }
        made->calendar_.reset(format.getCalendar()->clone());
        if (!made->calendar_) {
            return nullptr;
        }
        // 1970-01-01 00:00:00.000, 2024-02-29 23:59:59.999, 2001-09-09 01:46:40.007, a summer day.
        for (const UDate probe : {0.0, 1709251199999.0, 1000000000007.0, 1720000000123.0}) {
            icu::UnicodeString expected;
            icu::FieldPosition position;
            UErrorCode formatStatus = U_ZERO_ERROR;
            format.format(probe, expected, position, formatStatus);
            std::string text;
            if (U_FAILURE(formatStatus) || !made->print(probe, text) || text != dateicu::toUtf8(expected)) {
                return nullptr;
            }
        }
        return made;
    }

    // False where the date falls outside the years printed here.
    bool print(UDate date, std::string& out) {
        UErrorCode status = U_ZERO_ERROR;
        calendar_->setTime(date, status);
        std::array<int32_t, kFieldCount> values{};
        for (std::size_t i = 0; i < kFieldCount; ++i) {
            if (used_[i]) {
                values[i] = calendar_->get(kFields[i], status);
            }
        }
        if (U_FAILURE(status) || (used_[kYear] && (calendar_->get(UCAL_ERA, status) != 1 ||
                                                   values[kYear] < 1 || values[kYear] > 9999))) {
            return false;
        }
        out.clear();
        for (const Piece& piece : pieces_) {
            if (piece.field < 0) {
                out += piece.literal;
                continue;
            }
            int32_t value = values[static_cast<std::size_t>(piece.field)];
            if (piece.field == kMonth) {
                ++value;
            } else if (piece.field == kYear && piece.width == 2) {
                value %= 100;
            }
            appendPadded(out, value, piece.width);
        }
        return true;
    }

private:
    enum Field : int { kYear, kMonth, kDay, kHour, kMinute, kSecond, kMillisecond };
    static constexpr std::size_t kFieldCount = 7;
    static constexpr std::array<UCalendarDateFields, kFieldCount> kFields = {
        UCAL_YEAR, UCAL_MONTH, UCAL_DATE, UCAL_HOUR_OF_DAY, UCAL_MINUTE, UCAL_SECOND, UCAL_MILLISECOND};

    struct Piece {
        int field = -1; // -1: literal text
        int width = 0;
        std::string literal;
    };

    NumericPattern() = default;

    static void appendPadded(std::string& out, int32_t value, int width) {
        char digits[12];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0);
        for (int i = n; i < width; ++i) {
            out += '0';
        }
        while (n > 0) {
            out += digits[--n];
        }
    }

    // Which field a run of one letter is, and whether its width is printed
    // as a plain number.
    static int fieldOf(char16_t letter, int width) {
        switch (letter) {
        case u'y': return kYear;
        case u'M': return width <= 2 ? kMonth : -1;
        case u'd': return width <= 2 ? kDay : -1;
        case u'H': return width <= 2 ? kHour : -1;
        case u'm': return width <= 2 ? kMinute : -1;
        case u's': return width <= 2 ? kSecond : -1;
        case u'S': return width == 3 ? kMillisecond : -1;
        default: return -1;
        }
    }

    void addLiteral(const icu::UnicodeString& text) {
        if (text.isEmpty()) {
            return;
        }
        if (pieces_.empty() || pieces_.back().field >= 0) {
            pieces_.push_back(Piece{});
        }
        pieces_.back().literal += dateicu::toUtf8(text);
    }

    // The pattern's syntax: letters are fields, text in single quotes is
    // literal, a doubled quote is a quote.
    bool parse(const icu::UnicodeString& pattern) {
        const int32_t n = pattern.length();
        bool quoted = false;
        for (int32_t i = 0; i < n;) {
            const char16_t c = pattern.charAt(i);
            if (c == u'\'') {
                if (i + 1 < n && pattern.charAt(i + 1) == u'\'') {
                    addLiteral(icu::UnicodeString(u'\''));
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
                continue;
            }
            const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
            if (quoted || !letter) {
                addLiteral(icu::UnicodeString(c));
                ++i;
                continue;
            }
            int32_t end = i + 1;
            while (end < n && pattern.charAt(end) == c) {
                ++end;
            }
            const int width = static_cast<int>(end - i);
            const int field = fieldOf(c, width);
            if (field < 0) {
                return false;
            }
            used_[static_cast<std::size_t>(field)] = true;
            pieces_.push_back(Piece{field, width, {}});
            i = end;
        }
        return !quoted && !pieces_.empty();
    }

    std::vector<Piece> pieces_;
    std::array<bool, kFieldCount> used_{};
    std::unique_ptr<icu::Calendar> calendar_;
};

} // namespace dateicu

struct DateFormatter::Impl {
    std::unique_ptr<icu::DateFormat> plain;
    // The plain formatter's fast form, where its pattern has one.
    std::unique_ptr<dateicu::NumericPattern> numeric;
    // Built on the first relative call; only for descriptions with a date style.
    std::unique_ptr<icu::DateFormat> relative;
    bool relativeTried = false;
};

DateFormatter::DateFormatter(FormatType type) : type_(std::move(type)), impl_(std::make_unique<Impl>()) {
    impl_->plain = makePlain(type_);
    if (impl_->plain) {
        impl_->numeric = dateicu::NumericPattern::make(*impl_->plain, type_.locale());
    }
}

DateFormatter::~DateFormatter() = default;

std::string DateFormatter::string(Date date) const {
    MutexLock lock(mutex_);
    if (impl_->numeric) {
        std::string out;
        if (impl_->numeric->print(dateicu::toUDate(date), out)) {
            return out;
        }
    }
    return formatWith(impl_->plain.get(), date);
}

std::string DateFormatter::relativeString(Date date) const {
    MutexLock lock(mutex_);
    const bool styled = !type_.dateFormat() && !type_.dateFormatStr();
    if (!styled || type_.dateStyle() == FormatType::Style::none) {
        return formatWith(impl_->plain.get(), date);
    }
    if (!impl_->relativeTried) {
        impl_->relativeTried = true;
        const auto dateStyle =
            static_cast<icu::DateFormat::EStyle>(icuStyle(type_.dateStyle()) | icu::DateFormat::kRelative);
        impl_->relative =
            finish(icu::DateFormat::createDateTimeInstance(dateStyle, icuStyle(type_.timeStyle()),
                                                           dateicu::makeLocale(type_.locale())),
                   type_.timeZone());
    }
    return formatWith(impl_->relative ? impl_->relative.get() : impl_->plain.get(), date);
}

std::optional<Date> DateFormatter::date(std::string_view text) const {
    MutexLock lock(mutex_);
    if (!impl_->plain) {
        return std::nullopt;
    }
    const icu::UnicodeString source = dateicu::toUnicode(text);
    icu::ParsePosition position(0);
    const UDate value = impl_->plain->parse(source, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != source.length() || source.isEmpty()) {
        return std::nullopt;
    }
    return dateicu::fromUDate(value);
}

std::string DateFormatter::pattern() const {
    MutexLock lock(mutex_);
    const icu::DateFormat* format = impl_->plain.get();
    if (!format || format->getDynamicClassID() != icu::SimpleDateFormat::getStaticClassID()) {
        return {};
    }
    icu::UnicodeString out;
    static_cast<const icu::SimpleDateFormat*>(format)->toPattern(out);
    return dateicu::toUtf8(out);
}

} // namespace quantelo
