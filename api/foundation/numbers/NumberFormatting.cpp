#include "foundation/numbers/NumberFormatting.h"

#include "foundation/locale/AppLocale.h"
#include "foundation/locale/CurrencySymbols.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/locale/LibraryEnums.h"
#include "foundation/numbers/DecimalPlaces.h"
#include "foundation/numbers/FormattingSettings.h"
#include "foundation/text/IcuText.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

namespace quantelo::NumberFormatting {

namespace {

constexpr int kMaxPrintfDecimals = 150;

// The separators of a locale, cached per thread (building ICU symbols is slow).
struct Separators {
    std::string decimal = ".";
    std::string grouping;   // empty when the locale has none
    int primaryGroup = 3;   // digits in the group next to the decimal separator
    int secondaryGroup = 3; // digits in each group further left
    bool urdu = false;      // the locale's language is Urdu
};

const Separators& separatorsOf(std::string_view localeId) {
    thread_local std::unordered_map<std::string, Separators> cache;
    thread_local std::string lastKey;
    thread_local const Separators* last = nullptr;
    // The last locale asked again (the usual case): its length, then its bytes.
    if (last && lastKey.size() == localeId.size() &&
        std::char_traits<char>::compare(lastKey.data(), localeId.data(), localeId.size()) == 0) {
        return *last;
    }
    auto key = std::string(localeId);
    if (auto it = cache.find(key); it != cache.end()) {
        lastKey = key;
        last = &it->second;
        return it->second;
    }
    if (cache.size() > 64) {
        cache.clear();
    }
    Separators seps;
    const icu::Locale locale(key.c_str());
    seps.urdu = std::string_view(locale.getLanguage()).substr(0, 2) == "ur";
    UErrorCode status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(locale, status);
    if (U_SUCCESS(status)) {
        std::string decimal;
        symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol).toUTF8String(decimal);
        if (!decimal.empty()) {
            seps.decimal = decimal;
        }
        symbols.getConstSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol)
            .toUTF8String(seps.grouping);
    }
    status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(locale, status));
    if (const auto* decimalFormat = dynamic_cast<const icu::DecimalFormat*>(format.get());
        U_SUCCESS(status) && decimalFormat) {
        if (decimalFormat->getGroupingSize() > 0) {
            seps.primaryGroup = decimalFormat->getGroupingSize();
        }
        seps.secondaryGroup = decimalFormat->getSecondaryGroupingSize() > 0
                                  ? decimalFormat->getSecondaryGroupingSize()
                                  : seps.primaryGroup;
    }
    lastKey = key;
    last = &cache.emplace(std::move(key), std::move(seps)).first->second;
    return *last;
}

// "%.<n>f" of a finite value at 0...15 decimals whose scaled magnitude is
// below 2^52, written into `out` with `separator` for the point; false when
// the value is outside that range. printf rounds the value's exact binary
// value to the nearest, ties to even: the scaled value y = |value| * 10^n is
// a double whose error the fused multiply-add gives exactly, so whether the
// exact product lies above, below or on the half between floor(y) and the
// next integer is known without the long arithmetic of printf.
bool printFixedFast(double value, int decimals, std::string_view separator, std::string& out) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (decimals < 0 || decimals > 15) {
        return false;
    }
    const double magnitude = std::fabs(value);
    const double scale = kPowers[decimals];
    const double scaled = magnitude * scale;
    if (!(scaled < 4503599627370496.0)) { // 2^52; also infinities and NaN
        return false;
    }
    std::uint64_t units = 0;
    if (scaled >= 0.25) {
        // magnitude * scale == scaled + error exactly (no underflow at this size).
        const double error = std::fma(magnitude, scale, -scaled);
        const double whole = std::floor(scaled);
        // Exact: the fraction and the half are multiples of the ulp of scaled.
        const double aboveHalf = (scaled - whole) - 0.5;
        const double side = aboveHalf + error; // its sign is the exact sum's
        units = static_cast<std::uint64_t>(whole);
        if (side > 0 || (side == 0 && (units & 1) != 0)) {
            ++units;
        }
    } // below a quarter the exact value is below a half: zero units
    // Sign, integer digits, separator, leading zeros of the fraction and the
    // unit digits, laid out in one buffer.
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, units);
    if (error != std::errc() || separator.size() > 8) {
        return false;
    }
    const auto count = static_cast<size_t>(end - digits);
    const auto fraction = static_cast<size_t>(decimals);
    char text[64];
    char* at = text;
    if (std::signbit(value)) {
        *at++ = '-';
    }
    if (count > fraction) {
        at = std::copy(digits, end - fraction, at);
    } else {
        *at++ = '0';
    }
    if (fraction > 0) {
        at = std::copy(separator.begin(), separator.end(), at);
        if (count < fraction) {
            at = std::fill_n(at, fraction - count, '0');
            at = std::copy(digits, end, at);
        } else {
            at = std::copy(end - fraction, end, at);
        }
    }
    // Written over the text's own storage: no allocation once it is as long.
    const auto length = static_cast<size_t>(at - text);
    out.resize(length);
    std::memcpy(out.data(), text, length);
    return true;
}

// printf's "%.<n>f" of a finite or non-finite value, in the C locale.
// std::to_chars with a precision writes exactly what printf writes for a
// finite value, without printf's locale and stream machinery; non-finite
// values and texts too long for the buffer keep printf itself.
std::string printFixed(double value, int decimals) {
    decimals = std::clamp(decimals, 0, kMaxPrintfDecimals);
    char buffer[512];
    if (std::isfinite(value)) {
        const auto [end, error] =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
        if (error == std::errc()) {
            return std::string(buffer, end);
        }
    }
    int length = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    if (length < 0) {
        return {};
    }
    if (static_cast<size_t>(length) < sizeof buffer) {
        return std::string(buffer, static_cast<size_t>(length));
    }
    std::string big(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(big.data(), big.size(), "%.*f", decimals, value);
    big.resize(static_cast<size_t>(length));
    return big;
}

// printFixed with `separator` for the point, written into `text`.
void printFixedInto(double value, int decimals, std::string_view separator, std::string& text) {
    if (printFixedFast(value, std::max(decimals, 0), separator, text)) {
        return;
    }
    text = printFixed(value, decimals);
    if (separator != ".") {
        if (auto point = text.find('.'); point != std::string::npos) {
            text.replace(point, 1, separator);
        }
    }
}

std::string printFixed(double value, int decimals, std::string_view separator) {
    std::string text;
    printFixedInto(value, decimals, separator, text);
    return text;
}

// The locale's decimal separator, "." without a locale.
std::string_view decimalSeparatorOf(const Locale& locale) {
    return locale ? std::string_view(separatorsOf(*locale).decimal) : std::string_view(".");
}

bool endsWith(std::string_view text, std::string_view tail) {
    return !tail.empty() && text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The formatter of one set of options, built once per thread. ICU's localized
// formatters are immutable, so nothing of one call can leak into the next.
struct FormatterKey {
    std::string locale;
    int minFraction;
    int maxFraction;
    int rounding;
    bool grouping;
    bool operator==(const FormatterKey&) const = default;
};

struct FormatterKeyHash {
    size_t operator()(const FormatterKey& k) const noexcept {
        size_t h = std::hash<std::string>()(k.locale);
        h = h * 31 + static_cast<size_t>(k.minFraction);
        h = h * 31 + static_cast<size_t>(k.maxFraction);
        h = h * 31 + static_cast<size_t>(k.rounding);
        return h * 2 + (k.grouping ? 1 : 0);
    }
};

UNumberFormatRoundingMode icuRounding(RoundingMode mode) {
    switch (mode) {
    case RoundingMode::ceiling: return UNUM_ROUND_CEILING;
    case RoundingMode::floor: return UNUM_ROUND_FLOOR;
    case RoundingMode::down: return UNUM_ROUND_DOWN;
    case RoundingMode::up: return UNUM_ROUND_UP;
    case RoundingMode::halfEven: return UNUM_ROUND_HALFEVEN;
    case RoundingMode::halfDown: return UNUM_ROUND_HALFDOWN;
    case RoundingMode::halfUp: return UNUM_ROUND_HALFUP;
    }
    return UNUM_ROUND_HALFEVEN;
}

const icu::number::LocalizedNumberFormatter& formatterFor(const FormatterKey& key) {
    thread_local std::unordered_map<FormatterKey, std::unique_ptr<icu::number::LocalizedNumberFormatter>,
                                    FormatterKeyHash>
        cache;
    if (auto it = cache.find(key); it != cache.end()) {
        return *it->second;
    }
    if (cache.size() > 256) {
        cache.clear();
    }
    using namespace icu::number;
    auto formatter = std::make_unique<LocalizedNumberFormatter>(
        NumberFormatter::with()
            .precision(Precision::minMaxFraction(key.minFraction, key.maxFraction))
            .roundingMode(icuRounding(static_cast<RoundingMode>(key.rounding)))
            .grouping(key.grouping ? UNUM_GROUPING_AUTO : UNUM_GROUPING_OFF)
            .integerWidth(IntegerWidth::zeroFillTo(1))
            .locale(icu::Locale(key.locale.c_str())));
    return *cache.emplace(key, std::move(formatter)).first->second;
}

// Fraction digit counts ICU accepts (0...999).
int clampFraction(int digits) { return std::clamp(digits, 0, 999); }

using icutext::toUtf8;

// ---------------------------------------------------------------------------
// Decimal style without an ICU formatter: the locale's symbols are read from
// ICU once per thread and the text is laid out from the decimal's own digits.
// A locale is served this way only when its output equals ICU's on a set of
// probe values; any other locale, and anything out of the ordinary (huge
// exponents), goes to ICU.

struct LocaleDigits {
    bool usable = false;
    bool latin = true;
    std::array<std::string, 10> digits;
    std::string decimal;
    std::string grouping;
    std::string negativePrefix, negativeSuffix, positivePrefix, positiveSuffix;
    size_t primary = 3;
    size_t secondary = 3;
    size_t minimumGrouping = 1; // integer digits beyond the first group that turn grouping on
};

std::string icuText(const FormatterKey& key, std::string_view plain) {
    UErrorCode status = U_ZERO_ERROR;
    auto result = formatterFor(key).formatDecimal(
        icu::StringPiece(plain.data(), static_cast<int32_t>(plain.size())), status);
    if (U_FAILURE(status)) {
        return {};
    }
    auto text = result.toString(status);
    return U_SUCCESS(status) ? toUtf8(text) : std::string();
}

bool layOut(const Decimal& value, int minFraction, int maxFraction, RoundingMode mode, bool grouping,
            const LocaleDigits& symbols, std::string& out);

LocaleDigits readLocaleDigits(const std::string& localeId) {
    LocaleDigits d;
    const icu::Locale locale(localeId.c_str());
    UErrorCode status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(locale, status);
    if (U_FAILURE(status)) {
        return d;
    }
    auto symbol = [&](icu::DecimalFormatSymbols::ENumberFormatSymbol which) {
        std::string text;
        symbols.getConstSymbol(which).toUTF8String(text);
        return text;
    };
    d.digits[0] = symbol(icu::DecimalFormatSymbols::kZeroDigitSymbol);
    for (int i = 1; i <= 9; ++i) {
        d.digits[static_cast<size_t>(i)] = symbol(static_cast<icu::DecimalFormatSymbols::ENumberFormatSymbol>(
            icu::DecimalFormatSymbols::kOneDigitSymbol + i - 1));
    }
    for (int i = 0; i <= 9; ++i) {
        const std::string& digit = d.digits[static_cast<size_t>(i)];
        d.latin = d.latin && digit.size() == 1 && digit[0] == '0' + i;
        if (digit.empty()) {
            return d;
        }
    }
    d.decimal = symbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
    d.grouping = symbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol);
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(locale, status));
    if (const auto* decimalFormat = dynamic_cast<const icu::DecimalFormat*>(format.get());
        U_SUCCESS(status) && decimalFormat && decimalFormat->getGroupingSize() > 0) {
        d.primary = static_cast<size_t>(decimalFormat->getGroupingSize());
        d.secondary = decimalFormat->getSecondaryGroupingSize() > 0
                          ? static_cast<size_t>(decimalFormat->getSecondaryGroupingSize())
                          : d.primary;
    }
    // Signs and the smallest grouped number, as ICU prints them.
    FormatterKey plain{localeId, 0, 0, static_cast<int>(RoundingMode::halfEven), false};
    auto affixes = [&](std::string_view number, std::string& prefix, std::string& suffix) {
        const std::string text = icuText(plain, number);
        const auto at = text.find(d.digits[7]);
        if (at == std::string::npos || text.find(d.digits[7], at + 1) != std::string::npos) {
            return false;
        }
        prefix = text.substr(0, at);
        suffix = text.substr(at + d.digits[7].size());
        return true;
    };
    if (!affixes("-7", d.negativePrefix, d.negativeSuffix) ||
        !affixes("7", d.positivePrefix, d.positiveSuffix)) {
        return d;
    }
    FormatterKey grouped{localeId, 0, 0, static_cast<int>(RoundingMode::halfEven), true};
    d.minimumGrouping = 1000;
    std::string probe(d.primary, '1');
    for (size_t extra = 1; extra <= 4; ++extra) {
        if (icuText(grouped, "1" + probe).find(d.grouping) != std::string::npos) {
            d.minimumGrouping = extra;
            break;
        }
        probe += '1';
    }
    // The layout must give ICU's own text on every probe.
    static constexpr std::string_view kProbes[] = {
        "-1234567.891",       "1234.5", "12345",  "0",    "-0.5",    "0.001", "-0.00049",
        "123456789012345.25", "7",      "99.995", "1000", "-1000000"};
    static constexpr int kBounds[][2] = {{0, 3}, {2, 2}, {0, 0}, {5, 5}, {1, 4}};
    d.usable = true;
    for (bool group : {false, true}) {
        for (const auto& bounds : kBounds) {
            const FormatterKey key{localeId, bounds[0], bounds[1], static_cast<int>(RoundingMode::halfEven),
                                   group};
            for (std::string_view probeText : kProbes) {
                std::string fast;
                if (!layOut(Decimal::fromString(probeText), bounds[0], bounds[1], RoundingMode::halfEven,
                            group, d, fast) ||
                    fast != icuText(key, probeText)) {
                    d.usable = false;
                    return d;
                }
            }
        }
    }
    return d;
}

const LocaleDigits& localeDigitsOf(const std::string& localeId) {
    thread_local std::unordered_map<std::string, std::unique_ptr<LocaleDigits>> cache;
    thread_local std::string lastKey;
    thread_local const LocaleDigits* last = nullptr;
    // The last locale asked again (the usual case): its length, then its bytes.
    if (last && lastKey.size() == localeId.size() &&
        std::char_traits<char>::compare(lastKey.data(), localeId.data(), localeId.size()) == 0) {
        return *last;
    }
    auto it = cache.find(localeId);
    if (it == cache.end()) {
        if (cache.size() > 64) {
            cache.clear();
        }
        it = cache.emplace(localeId, std::make_unique<LocaleDigits>(readLocaleDigits(localeId))).first;
    }
    lastKey = localeId;
    last = it->second.get();
    return *last;
}

// Whether dropping digits moves the kept magnitude up by one: the first dropped
// digit, whether any later one is non-zero, the last kept digit's parity.
bool roundsUp(RoundingMode mode, bool negative, int first, bool sticky, bool lastOdd) {
    const bool any = first != 0 || sticky;
    switch (mode) {
    case RoundingMode::ceiling: return any && !negative;
    case RoundingMode::floor: return any && negative;
    case RoundingMode::down: return false;
    case RoundingMode::up: return any;
    case RoundingMode::halfUp: return first >= 5;
    case RoundingMode::halfDown: return first > 5 || (first == 5 && sticky);
    case RoundingMode::halfEven: return first > 5 || (first == 5 && (sticky || lastOdd));
    }
    return false;
}

// The decimal style text of the value; false when the fast layout does not
// apply (the caller then asks ICU).
bool layOut(const Decimal& value, int minFraction, int maxFraction, RoundingMode mode, bool grouping,
            const LocaleDigits& symbols, std::string& out) {
    const int exponent = value.exponent();
    if (value.isNaN() || exponent > 64 || exponent < -200) {
        return false;
    }
    // The mantissa's digits.
    char mantissa[48];
    size_t count = 0;
    const DecimalMantissa m = value.mantissa();
    if ((m >> 64) == 0) {
        count = static_cast<size_t>(
            std::to_chars(mantissa, mantissa + sizeof mantissa, static_cast<uint64_t>(m)).ptr - mantissa);
    } else {
        char reversed[48];
        DecimalMantissa rest = m;
        while (rest != 0) {
            reversed[count++] = static_cast<char>('0' + static_cast<int>(rest % 10));
            rest /= 10;
        }
        for (size_t i = 0; i < count; ++i) {
            mantissa[i] = reversed[count - 1 - i];
        }
    }
    // Integer and fraction digits, the point after `whole` of `all`.
    char all[320];
    size_t whole;
    size_t length;
    if (exponent >= 0) {
        std::memcpy(all, mantissa, count);
        std::memset(all + count, '0', static_cast<size_t>(exponent));
        length = count + static_cast<size_t>(exponent);
        whole = length;
    } else {
        const auto fraction = static_cast<size_t>(-exponent);
        if (fraction >= count) {
            std::memset(all, '0', fraction - count);
            std::memcpy(all + (fraction - count), mantissa, count);
            length = fraction;
            whole = 0;
        } else {
            std::memcpy(all, mantissa, count);
            length = count;
            whole = count - fraction;
        }
    }
    const bool negative = value.isNegative() && !value.isZero();
    // Round to the maximum fraction digits.
    if (length - whole > static_cast<size_t>(maxFraction)) {
        const size_t keep = whole + static_cast<size_t>(maxFraction);
        const int first = all[keep] - '0';
        bool sticky = false;
        for (size_t i = keep + 1; i < length && !sticky; ++i) {
            sticky = all[i] != '0';
        }
        const bool lastOdd = keep > 0 && ((all[keep - 1] - '0') & 1) != 0;
        length = keep;
        if (roundsUp(mode, negative, first, sticky, lastOdd)) {
            size_t i = keep;
            while (i > 0 && all[i - 1] == '9') {
                all[--i] = '0';
            }
            if (i > 0) {
                ++all[i - 1];
            } else {
                std::memmove(all + 1, all, length);
                all[0] = '1';
                ++length;
                ++whole;
            }
        }
    }
    // Trailing zeros beyond the minimum go; missing ones up to it come.
    while (length - whole > static_cast<size_t>(minFraction) && all[length - 1] == '0') {
        --length;
    }
    size_t pad = 0;
    if (length - whole < static_cast<size_t>(minFraction)) {
        pad = static_cast<size_t>(minFraction) - (length - whole);
    }
    // Leading zeros of the integer part go; at least one digit stays.
    size_t start = 0;
    while (start < whole && all[start] == '0') {
        ++start;
    }
    const size_t integerDigits = whole - start;

    out.clear();
    out += negative ? symbols.negativePrefix : symbols.positivePrefix;
    auto digit = [&](char c) {
        if (symbols.latin) {
            out += c;
        } else {
            out += symbols.digits[static_cast<size_t>(c - '0')];
        }
    };
    if (integerDigits == 0) {
        digit('0');
    } else {
        const bool grouped = grouping && !symbols.grouping.empty() &&
                             integerDigits >= symbols.primary + symbols.minimumGrouping;
        for (size_t i = start; i < whole; ++i) {
            digit(all[i]);
            const size_t left = whole - 1 - i; // digits still to come
            if (grouped && left > 0 &&
                (left == symbols.primary ||
                 (left > symbols.primary && (left - symbols.primary) % symbols.secondary == 0))) {
                out += symbols.grouping;
            }
        }
    }
    if (length > whole || pad > 0) {
        out += symbols.decimal;
        for (size_t i = whole; i < length; ++i) {
            digit(all[i]);
        }
        for (size_t i = 0; i < pad; ++i) {
            digit('0');
        }
    }
    out += negative ? symbols.negativeSuffix : symbols.positiveSuffix;
    return true;
}

// A plain decimal text that a Decimal holds exactly (at most 38 digits, a
// small exponent).
std::optional<Decimal> exactDecimal(std::string_view text) {
    size_t digits = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == 'e' || c == 'E') {
            return std::nullopt;
        }
    }
    if (digits > static_cast<size_t>(Decimal::kMaxDigits)) {
        return std::nullopt;
    }
    Decimal value = Decimal::fromString(text);
    if (value.isNaN() || (value.isZero() && text.find('-') != std::string_view::npos)) {
        return std::nullopt; // minus zero prints with its sign
    }
    return value;
}

// The text of a decimal in the key's style: the fast layout where the locale
// allows it, else ICU.
std::string formatKeyed(const FormatterKey& key, const Decimal* value, std::string_view plain) {
    const LocaleDigits& symbols = localeDigitsOf(key.locale);
    if (symbols.usable && value) {
        std::string out;
        if (layOut(*value, key.minFraction, key.maxFraction, static_cast<RoundingMode>(key.rounding),
                   key.grouping, symbols, out)) {
            return out;
        }
    }
    if (value && plain.empty()) {
        return icuText(key, value->description());
    }
    return icuText(key, plain);
}

FormatterKey numberKey(int minFractionDigits, int maxFractionDigits, std::optional<RoundingMode> roundingMode,
                       Locale locale) {
    FormatterKey key;
    if (locale) {
        key.locale = std::string(*locale);
        key.grouping = true;
    } else {
        key.locale = numberLocale().value_or("");
        key.grouping = false;
    }
    key.minFraction = clampFraction(minFractionDigits);
    key.maxFraction = std::max(key.minFraction, clampFraction(maxFractionDigits));
    key.rounding = static_cast<int>(roundingMode.value_or(RoundingMode::halfEven));
    return key;
}

// A number in plain decimal form: optional sign, digits with at most one ".",
// at least one digit, optional exponent.
bool isPlainNumber(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        ++i;
    }
    size_t digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
            ++i;
        }
        size_t expDigits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0 || expDigits > 6) {
            return false;
        }
    }
    return i == s.size();
}

std::string_view trimBlanks(std::string_view s) {
    auto isBlank = [](std::string_view t, size_t at, size_t& len) {
        static constexpr std::string_view blanks[] = {" ", "\t", "\n", "\r", "\u00a0", "\u202f"};
        for (auto b : blanks) {
            if (t.substr(at, b.size()) == b) {
                len = b.size();
                return true;
            }
        }
        return false;
    };
    size_t len = 0;
    while (!s.empty() && isBlank(s, 0, len)) {
        s.remove_prefix(len);
    }
    bool trimmed = true;
    while (!s.empty() && trimmed) {
        trimmed = false;
        for (std::string_view b : {" ", "\t", "\n", "\r", "\u00a0", "\u202f"}) {
            if (endsWith(s, b)) {
                s.remove_suffix(b.size());
                trimmed = true;
                break;
            }
        }
    }
    return s;
}

// Replaces every occurrence of each key by its value.
std::string replacingEach(std::string_view text, const std::string_view (&keys)[10],
                          const char (&values)[10]) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        bool replaced = false;
        for (size_t k = 0; k < 10; ++k) {
            if (text.substr(i, keys[k].size()) == keys[k]) {
                out.push_back(values[k]);
                i += keys[k].size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            out.push_back(text[i++]);
        }
    }
    return out;
}

constexpr std::string_view kArabicIndic[10] = {"\u0660", "\u0661", "\u0662", "\u0663", "\u0664",
                                               "\u0665", "\u0666", "\u0667", "\u0668", "\u0669"};
constexpr std::string_view kExtendedArabicIndic[10] = {"\u06f0", "\u06f1", "\u06f2", "\u06f3", "\u06f4",
                                                       "\u06f5", "\u06f6", "\u06f7", "\u06f8", "\u06f9"};
constexpr char kLatinDigits[10] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};

// The plain decimal text of a number written with the given decimal separator
// (and no grouping); no value when the text is not a number.
std::optional<std::string> plainNumber(std::string_view text, std::string_view decimalSeparator) {
    text = trimBlanks(text);
    std::string plain;
    plain.reserve(text.size());
    size_t i = 0;
    if (text.substr(0, 3) == "\u2212") { // minus sign
        plain.push_back('-');
        i = 3;
    }
    while (i < text.size()) {
        if (decimalSeparator != "." && text.substr(i, decimalSeparator.size()) == decimalSeparator) {
            plain.push_back('.');
            i += decimalSeparator.size();
        } else if (decimalSeparator != "." && text[i] == '.') {
            return std::nullopt; // a "." that is not this locale's separator
        } else {
            plain.push_back(text[i++]);
        }
    }
    if (!isPlainNumber(plain)) {
        return std::nullopt;
    }
    if (plain[0] == '+') {
        plain.erase(0, 1);
    }
    return plain;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The typed text with the grouping separators of its integer part removed, or
// no value when a separator stands anywhere but between whole groups there:
// "1.5" in de_DE or "1,5" in en_US is refused, never read as 15. The group next
// to the decimal separator has the locale's primary size, those further left
// its primary or secondary size (12,34,567 in en_IN), and the first one holds
// one digit up to a whole group and does not begin with a zero.
std::optional<std::string> withoutGrouping(std::string_view text, const Separators& seps) {
    const std::string_view separator = seps.grouping;
    text = trimBlanks(text);
    if (separator.empty() || text.find(separator) == std::string_view::npos) {
        return std::string(text);
    }
    size_t start = 0;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        start = 1;
    } else if (text.substr(0, 3) == "\u2212") {
        start = 3;
    }
    // The integer part: digits and separators up to anything else.
    std::vector<size_t> groups;
    size_t digits = 0;
    size_t end = start;
    while (end < text.size()) {
        if (isDigit(text[end])) {
            ++digits;
            ++end;
        } else if (text.substr(end, separator.size()) == separator) {
            groups.push_back(digits);
            digits = 0;
            end += separator.size();
        } else {
            break;
        }
    }
    groups.push_back(digits);
    if (text.substr(end).find(separator) != std::string_view::npos) {
        return std::nullopt; // in the fraction or the exponent
    }
    if (groups.size() > 1) {
        const auto primary = static_cast<size_t>(seps.primaryGroup);
        const auto secondary = static_cast<size_t>(seps.secondaryGroup);
        if (groups.back() != primary || groups.front() == 0 ||
            groups.front() > std::max(primary, secondary) || text[start] == '0') {
            return std::nullopt;
        }
        for (size_t i = 1; i + 1 < groups.size(); ++i) {
            if (groups[i] != primary && groups[i] != secondary) {
                return std::nullopt;
            }
        }
    }
    std::string out(text.substr(0, start));
    for (size_t i = start; i < end;) {
        if (isDigit(text[i])) {
            out.push_back(text[i++]);
        } else {
            i += separator.size();
        }
    }
    out.append(text.substr(end));
    return out;
}

int trimmedLength(std::string_view text) {
    // Characters, not bytes.
    int count = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

std::string snapToStep(std::optional<double> value, std::optional<int> minDecimals,
                       std::optional<int> maxDecimals, std::optional<std::string_view> unit,
                       bool hideNegative, double step, bool roundNearest) {
    if (!minDecimals) {
        if (!maxDecimals) {
            minDecimals = maxDecimals = Utils::decimalPlacesOfStep(step);
        } else {
            minDecimals = 0;
        }
    }
    if (value && *value != 0 && std::isfinite(*value) && std::isfinite(step) && step > 0) {
        // In decimal: a double holds 70000007.1 / 0.1 as 700000070.99999994, and
        // the fixed nudge below is lost in the last bits of values near 10^8 and
        // above. The shortest decimal texts of the value and the step divide
        // exactly, so a multiple of the step always snaps to itself.
        static const Decimal nudge = Decimal::fromString("0.000000001");
        const Decimal magnitude = Decimal::fromDouble(std::fabs(*value));
        const Decimal stepValue = Decimal::fromDouble(step);
        const Decimal quotient = magnitude.adding(nudge).dividing(stepValue);
        const Decimal q =
            quotient.rounded(0, roundNearest ? Decimal::RoundingMode::plain : Decimal::RoundingMode::down);
        double snapped;
        if (!q.isNaN()) {
            snapped = q.multiplying(stepValue).doubleValue();
        } else {
            // Beyond the decimal exponent range (no price or amount gets there).
            const double d = (std::fabs(*value) + 0.000000001) / step;
            snapped = (roundNearest ? std::round(d) : std::floor(d)) * step;
        }
        if (snapped == 0) {
            value = 0.0;
        } else {
            value = *value < 0 ? -snapped : snapped;
        }
    }
    return formatAmount(value, minDecimals, maxDecimals, unit, true, std::nullopt, hideNegative);
}

} // namespace

std::optional<std::string> numberLocale() { return FormattingSettings::installedNumberLocale(); }

std::string formatDouble(std::optional<double> value, int minDecimals, int maxDecimals, Locale locale) {
    std::string text;
    formatDoubleInto(text, value, minDecimals, maxDecimals, locale);
    return text;
}

void formatDoubleInto(std::string& text, std::optional<double> value, int minDecimals, int maxDecimals,
                      Locale locale) {
    if (!value || std::isnan(*value)) {
        text.assign("-");
        return;
    }
    const std::string_view localSeparator = decimalSeparatorOf(locale);
    if (maxDecimals < minDecimals) {
        printFixedInto(*value, minDecimals, localSeparator, text);
        return;
    }
    printFixedInto(*value, maxDecimals, localSeparator, text);
    for (int pass = 0; pass < maxDecimals - minDecimals; ++pass) {
        if (text.empty() || text.back() != '0') {
            continue;
        }
        text.pop_back();
        // The separator goes with the last zero; the locale's own separator counts
        // as well as "." and "," (an Arabic one would otherwise be left dangling).
        if (endsWith(text, ".") || endsWith(text, ",") || endsWith(text, localSeparator)) {
            // Shortened only (erase, not resize: a resize's growth path is what
            // GCC's bounds check sees here).
            const std::size_t cut = endsWith(text, localSeparator) ? localSeparator.size() : 1;
            text.erase(text.size() - cut);
            break;
        }
    }
}

std::string formatLocalized(int minDecimals, int maxDecimals, double value) {
    auto locale = numberLocale();
    return formatDouble(value, minDecimals, maxDecimals, locale ? Locale(*locale) : std::nullopt);
}

std::optional<std::string> formatWithDecimals(std::optional<double> value, std::optional<int> decimals) {
    if (!value) {
        return std::nullopt;
    }
    int d = decimals.value_or(0);
    return formatLocalized(d, d, *value);
}

std::string formatFixed(std::optional<double> value, int decimals) {
    if (!value) {
        return "-";
    }
    auto locale = numberLocale();
    std::string text =
        printFixed(*value, decimals, decimalSeparatorOf(locale ? Locale(*locale) : std::nullopt));
    if (endsWith(text, ".") || endsWith(text, ",")) {
        text.pop_back();
    }
    return text;
}

std::string formatAmount(std::optional<double> value, std::optional<int> minDecimals,
                         std::optional<int> maxDecimals, std::optional<std::string_view> unit,
                         bool blankBeforeUnit, std::optional<std::string_view> placeholder,
                         bool hideNegative) {
    if (!value) {
        return std::string(placeholder.value_or(""));
    }
    double v = *value;
    if (!std::isfinite(v) || (hideNegative && v < 0)) {
        return placeholder ? std::string(*placeholder) : localized("nothing");
    }
    if (v > -0.000000001 && v < 0.000000001) {
        v = 0;
    }
    std::string text = formatLocalized(minDecimals.value_or(0), maxDecimals.value_or(0), v);
    if (unit) {
        if (blankBeforeUnit) {
            text += ' ';
        }
        text += *unit;
    }
    return text;
}

std::optional<std::string> formatPercent(std::optional<double> value, int minDecimals, int maxDecimals,
                                         bool percentSign) {
    if (!value) {
        return std::nullopt;
    }
    return formatAmount(*value + 0.000000000001, minDecimals, maxDecimals,
                        percentSign ? std::optional<std::string_view>("%") : std::nullopt, true, std::nullopt,
                        false);
}

std::string formatUpToEightDecimals(std::optional<double> value, std::optional<int> minDecimals,
                                    std::optional<std::string_view> unit, bool hideNegative) {
    if (value) {
        *value += 0.000000000001;
    }
    return formatAmount(value, minDecimals, 8, unit, true, std::nullopt, hideNegative);
}

std::string formatUpToNineDecimals(double value) {
    if (std::isnan(value)) {
        return "-";
    }
    auto locale = numberLocale();
    FormatterKey key{locale.value_or(""), 0, 9, static_cast<int>(RoundingMode::halfEven), false};
    UErrorCode status = U_ZERO_ERROR;
    auto result = formatterFor(key).formatDouble(value, status);
    if (U_FAILURE(status)) {
        return {};
    }
    auto text = result.toString(status);
    return U_SUCCESS(status) ? toUtf8(text) : std::string();
}

std::optional<std::string> formatUpToNineDecimalsOrNothing(std::optional<double> value, bool hideNegative) {
    if (!value) {
        return std::nullopt;
    }
    if (std::isnan(*value) || (hideNegative && *value < 0)) {
        return localized("nothing");
    }
    return formatUpToNineDecimals(*value);
}

std::string formatNumberText(std::optional<std::string_view> decimalText, int minFractionDigits,
                             int maxFractionDigits, std::optional<RoundingMode> roundingMode, Locale locale) {
    if (!decimalText) {
        return "-";
    }
    if (*decimalText == "NaN") {
        return "NaN";
    }
    if (!isPlainNumber(*decimalText)) {
        return {};
    }
    const FormatterKey key = numberKey(minFractionDigits, maxFractionDigits, roundingMode, locale);
    const std::optional<Decimal> value = exactDecimal(*decimalText);
    return formatKeyed(key, value ? &*value : nullptr, *decimalText);
}

std::string formatNumber(const std::optional<Decimal>& number, int minFractionDigits, int maxFractionDigits,
                         std::optional<RoundingMode> roundingMode, Locale locale) {
    if (!number) {
        return "-";
    }
    if (number->isNaN()) {
        return "NaN";
    }
    return formatKeyed(numberKey(minFractionDigits, maxFractionDigits, roundingMode, locale), &*number, {});
}

std::string formatShortNumber(int minDecimals, int maxDecimals, double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (!std::isfinite(value)) {
        return formatAmount(value, minDecimals, maxDecimals);
    }
    // The tiers compare the integer part; doubles hold it exactly up to the
    // 64-bit range and beyond, so huge values simply land in "T".
    const double a = std::trunc(std::fabs(value));
    double scaled = value;
    std::string_view suffix;
    if (a >= 1e12) {
        scaled = value / 1e12;
        suffix = "T";
    } else if (a < 1e3) {
    } else if (a < 1e6) {
        scaled = value / 1e3;
        suffix = "K";
    } else if (a < 1e9) {
        scaled = value / 1e6;
        suffix = "M";
    } else {
        scaled = value / 1e9;
        suffix = "B";
    }
    // The cut keeps at most 9 decimals: beyond them the nudge itself would show.
    const double power = std::pow(10.0, std::clamp(maxDecimals, 0, 9));
    const double nudged = scaled < 0 ? scaled - 0.0000000001 : scaled + 0.0000000001;
    const double cut = std::trunc(nudged * power) / power;
    return formatAmount(cut, minDecimals, maxDecimals, suffix, false, std::nullopt, false);
}

std::string formatFloorToStep(std::optional<double> value, std::optional<int> minDecimals,
                              std::optional<int> maxDecimals, std::optional<std::string_view> unit,
                              bool hideNegative, double step) {
    return snapToStep(value, minDecimals, maxDecimals, unit, hideNegative, step, false);
}

std::string formatRoundToStep(std::optional<double> value, std::optional<int> minDecimals,
                              std::optional<int> maxDecimals, std::optional<std::string_view> unit,
                              bool hideNegative, double step) {
    return snapToStep(value, minDecimals, maxDecimals, unit, hideNegative, step, true);
}

std::string formatTimeSpan(std::int64_t milliseconds) {
    // The magnitude as unsigned: the most negative span has no positive twin.
    const std::uint64_t span = milliseconds < 0 ? 0 - static_cast<std::uint64_t>(milliseconds)
                                                : static_cast<std::uint64_t>(milliseconds);
    const std::uint64_t days = span / 86'400'000;
    const std::uint64_t hours = span % 86'400'000 / 3'600'000;
    const std::uint64_t minutes = span % 3'600'000 / 60'000;
    const std::uint64_t seconds = span % 60'000 / 1'000;
    std::string text;
    const auto part = [&text](std::uint64_t count, std::string_view key) {
        text.append(std::to_string(count)).append(localized(key)).append(" ");
    };
    if (days != 0) {
        part(days, "chart.shortPeriodName.D");
    }
    if (hours != 0) {
        part(hours, "chart.shortPeriodName.H");
    }
    if (minutes != 0) {
        part(minutes, "chart.shortPeriodName.m");
    }
    if (days == 0 && hours == 0) {
        part(seconds, "chart.shortPeriodName.s");
    }
    return text;
}

std::string formatWithCurrency(std::string_view currencyCode, CurrencySymbolFormat format,
                               std::string_view amountText) {
    if (format == CurrencySymbolFormat::full) {
        return std::string(amountText); // the amount alone: no symbol to look up
    }
    const std::string* symbol = CurrencySymbols::find(currencyCode);
    std::string text;
    switch (format) {
    case CurrencySymbolFormat::none:
    case CurrencySymbolFormat::acronym:
        if (symbol) {
            text.append(*symbol).append(" ").append(amountText);
        } else if (format == CurrencySymbolFormat::acronym) {
            text.append(amountText).append(" ").append(currencyCode);
        } else {
            text.append(amountText);
        }
        break;
    case CurrencySymbolFormat::short_: text.append(amountText).append(" ").append(currencyCode); break;
    case CurrencySymbolFormat::full: text.append(amountText); break;
    }
    return text;
}

std::optional<std::string> decimalTextFromString(std::string_view locale, std::string_view text) {
    if (separatorsOf(locale).urdu) {
        return plainNumber(arabicIndicDigitsToLatin(text), separatorsOf("en_EN").decimal);
    }
    const auto& seps = separatorsOf(locale);
    const auto cleaned = withoutGrouping(text, seps);
    if (!cleaned) {
        return std::nullopt;
    }
    return plainNumber(*cleaned, seps.decimal);
}

std::optional<Decimal> decimalFromString(std::string_view locale, std::string_view text) {
    auto plain = decimalTextFromString(locale, text);
    if (!plain) {
        return std::nullopt;
    }
    Decimal value = Decimal::fromString(*plain);
    if (value.isNaN()) {
        return std::nullopt;
    }
    return value;
}

bool hasAtMostDecimals(int maxDecimals, std::string_view locale, std::string_view text) {
    const auto& seps = separatorsOf(locale);
    if (!plainNumber(text, seps.decimal)) {
        return false;
    }
    std::string_view fraction;
    if (auto at = text.find(seps.decimal); at != std::string_view::npos) {
        if (text.find(seps.decimal, at + seps.decimal.size()) == std::string_view::npos) {
            fraction = trimBlanks(text.substr(at + seps.decimal.size()));
        }
    }
    return trimmedLength(fraction) <= maxDecimals;
}

int significantDecimals(int extraDigits, int minimum, double value) {
    if (value == 0 || !std::isfinite(value)) {
        return minimum;
    }
    const double magnitude = std::fabs(value);
    int k;
    if (magnitude >= 10) {
        const double fraction = magnitude - std::trunc(magnitude);
        if (fraction == 0) {
            return std::clamp(minimum, 0, 8);
        }
        k = static_cast<int>(std::fabs(std::trunc(std::log10(fraction))));
    } else {
        k = static_cast<int>(std::fabs(std::trunc(std::log10(magnitude))));
    }
    return std::min(std::max(k + extraDigits, minimum), 8);
}

namespace {

template <typename Floating>
int decimalPlacesOf(Floating value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc()) {
        return 0;
    }
    std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    auto point = text.find('.');
    if (point == std::string_view::npos) {
        // The shortest text of an integral value ends in ".0" while it is printed
        // without an exponent.
        return std::fabs(value) < 1e16 ? 1 : 0;
    }
    return static_cast<int>(text.size() - point - 1);
}

} // namespace

int shortestTextDecimalPlaces(double value) { return decimalPlacesOf(value); }

int shortestTextDecimalPlaces(float value) { return decimalPlacesOf(value); }

std::string arabicIndicDigitsToLatin(std::string_view text) {
    return replacingEach(text, kArabicIndic, kLatinDigits);
}

std::string extendedArabicIndicDigitsToLatin(std::string_view text) {
    return replacingEach(text, kExtendedArabicIndic, kLatinDigits);
}

} // namespace quantelo::NumberFormatting

namespace quantelo {

Decimal roundedDecimal(double value) {
    return Decimal::fromDouble(value).rounded(10, Decimal::RoundingMode::plain);
}

} // namespace quantelo
