#include "foundation/numbers/NumberFormatting.h"

#include "foundation/locale/AppLocale.h"
#include "foundation/locale/CurrencySymbols.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/locale/LibraryEnums.h"
#include "foundation/numbers/DecimalPlaces.h"
#include "foundation/numbers/FormattingSettings.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <list>
#include <memory>
#include <unordered_map>

namespace quantelo::NumberFormatting {

namespace {

constexpr int kMaxPrintfDecimals = 150;

// The separators of a locale, cached per thread (building ICU symbols is slow).
struct Separators {
    std::string decimal = ".";
    std::string grouping; // empty when the locale has none
    bool urdu = false;    // the locale's language is Urdu
};

const Separators& separatorsOf(std::string_view localeId) {
    thread_local std::unordered_map<std::string, Separators> cache;
    thread_local std::string lastKey;
    thread_local const Separators* last = nullptr;
    if (last && lastKey == localeId) {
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
    lastKey = key;
    last = &cache.emplace(std::move(key), std::move(seps)).first->second;
    return *last;
}

// printf's "%.<n>f" of a finite or non-finite value, in the C locale.
std::string printFixed(double value, int decimals) {
    decimals = std::clamp(decimals, 0, kMaxPrintfDecimals);
    char buffer[512];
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

// The C-locale text with the locale's decimal separator.
std::string localizeSeparator(std::string text, const Locale& locale) {
    if (!locale) {
        return text;
    }
    const auto& decimal = separatorsOf(*locale).decimal;
    if (decimal != ".") {
        if (auto point = text.find('.'); point != std::string::npos) {
            text.replace(point, 1, decimal);
        }
    }
    return text;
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

std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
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

std::string removeAll(std::string_view text, std::string_view piece) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (!piece.empty() && text.substr(i, piece.size()) == piece) {
            i += piece.size();
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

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
    if (value && *value != 0 && !std::isnan(*value) && std::isfinite(step) && step > 0) {
        double v = *value;
        double quotient = (std::fabs(v) + 0.000000001) / step;
        double q = roundNearest ? std::round(quotient) : std::floor(quotient);
        if (q == 0) {
            value = 0.0;
        } else {
            value = v < 0 ? -q * step : q * step;
        }
    }
    return formatAmount(value, minDecimals, maxDecimals, unit, true, std::nullopt, hideNegative);
}

} // namespace

std::optional<std::string> numberLocale() { return FormattingSettings::installed()->numberLocale(); }

std::string formatDouble(std::optional<double> value, int minDecimals, int maxDecimals, Locale locale) {
    if (!value || std::isnan(*value)) {
        return "-";
    }
    if (maxDecimals < minDecimals) {
        return localizeSeparator(printFixed(*value, minDecimals), locale);
    }
    std::string text = localizeSeparator(printFixed(*value, maxDecimals), locale);
    const std::string_view localSeparator = locale ? std::string_view(separatorsOf(*locale).decimal) : ".";
    for (int pass = 0; pass < maxDecimals - minDecimals; ++pass) {
        if (text.empty() || text.back() != '0') {
            continue;
        }
        text.pop_back();
        // The separator goes with the last zero; the locale's own separator counts
        // as well as "." and "," (an Arabic one would otherwise be left dangling).
        if (endsWith(text, ".") || endsWith(text, ",") || endsWith(text, localSeparator)) {
            text.resize(text.size() - (endsWith(text, localSeparator) ? localSeparator.size() : 1));
            break;
        }
    }
    return text;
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
        localizeSeparator(printFixed(*value, decimals), locale ? Locale(*locale) : std::nullopt);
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
    UErrorCode status = U_ZERO_ERROR;
    auto result = formatterFor(key).formatDecimal(
        icu::StringPiece(decimalText->data(), static_cast<int32_t>(decimalText->size())), status);
    if (U_FAILURE(status)) {
        return {};
    }
    auto text = result.toString(status);
    return U_SUCCESS(status) ? toUtf8(text) : std::string();
}

std::string formatNumber(const std::optional<Decimal>& number, int minFractionDigits, int maxFractionDigits,
                         std::optional<RoundingMode> roundingMode, Locale locale) {
    if (!number) {
        return "-";
    }
    if (number->isNaN()) {
        return "NaN";
    }
    return formatNumberText(number->description(), minFractionDigits, maxFractionDigits, roundingMode,
                            locale);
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

std::string formatWithCurrency(std::string_view currencyCode, CurrencySymbolFormat format,
                               std::string_view amountText) {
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
    std::string cleaned = removeAll(text, seps.grouping);
    return plainNumber(cleaned, seps.decimal);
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
