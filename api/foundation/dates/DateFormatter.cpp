#include "foundation/dates/DateFormatter.h"

#include <cstring>

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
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

struct DateFormatter::Impl {
    std::unique_ptr<icu::DateFormat> plain;
    // Built on the first relative call; only for descriptions with a date style.
    std::unique_ptr<icu::DateFormat> relative;
    bool relativeTried = false;
};

DateFormatter::DateFormatter(FormatType type) : type_(std::move(type)), impl_(std::make_unique<Impl>()) {
    impl_->plain = makePlain(type_);
}

DateFormatter::~DateFormatter() = default;

std::string DateFormatter::string(Date date) const {
    MutexLock lock(mutex_);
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
