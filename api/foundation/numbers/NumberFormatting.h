#pragma once

#include "foundation/locale/CurrencySymbolFormat.h"
#include "foundation/numbers/Decimal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

// Printing of prices, quantities, amounts, percentages, offsets and short numbers,
// and parsing of typed numbers.
//
// Locales are ICU locale identifiers ("de_DE", "ar_EG"); no locale means the plain
// form: "." as decimal separator and no grouping. The "number locale" of a call is
// the installed FormattingSettings' locale (the system's current locale), or no
// locale when they have disableRegionalFormattingNumbers set; a thread asks
// them again after a change is reported (FormattingSettings::
// numberLocaleChanged). Offsets and ladder volumes of a symbol are in
// instruments/SymbolNumberFormatting.h.
//
// Every function is safe to call from any thread: formatters are built per thread
// and per set of options, so no call sees the locale, rounding mode or separators
// of another.
namespace NumberFormatting {

using Locale = std::optional<std::string_view>;

// Rounding of NumberFormatting::formatNumber.
enum class RoundingMode { ceiling, floor, down, up, halfEven, halfDown, halfUp };

// The number locale of a call (see above).
std::optional<std::string> numberLocale();

// "%.<max>f" in the locale, then up to (max - min) trailing zeros trimmed, and a
// separator left at the end with them; max below min prints min decimals.
// No value or not-a-number gives "-".
std::string formatDouble(std::optional<double> value, int minDecimals, int maxDecimals,
                         Locale locale = std::nullopt);
// formatDouble written into `text`, whose storage is reused (a text shown
// again and again is made without an allocation).
void formatDoubleInto(std::string& text, std::optional<double> value, int minDecimals, int maxDecimals,
                      Locale locale = std::nullopt);
// formatDouble in the number locale.
std::string formatLocalized(int minDecimals, int maxDecimals, double value);
// No value gives no text; else formatDouble with decimals (none: 0) as both bounds.
std::optional<std::string> formatWithDecimals(std::optional<double> value, std::optional<int> decimals);
// "%.<decimals>f" in the number locale; no value gives "-".
std::string formatFixed(std::optional<double> value, int decimals);

// An amount with an optional unit. No value: the placeholder or "". Infinite,
// not-a-number, or negative while hideNegative: the placeholder or the localized
// "nothing". Values within 1e-9 of zero print as zero (no minus sign).
std::string formatAmount(std::optional<double> value, std::optional<int> minDecimals,
                         std::optional<int> maxDecimals, std::optional<std::string_view> unit = std::nullopt,
                         bool blankBeforeUnit = false,
                         std::optional<std::string_view> placeholder = std::nullopt,
                         bool hideNegative = false);
std::optional<std::string> formatPercent(std::optional<double> value, int minDecimals, int maxDecimals,
                                         bool percentSign);
std::string formatUpToEightDecimals(std::optional<double> value, std::optional<int> minDecimals,
                                    std::optional<std::string_view> unit, bool hideNegative);
// Up to nine decimals, no grouping, in the number locale; not-a-number gives "-".
std::string formatUpToNineDecimals(double value);
std::optional<std::string> formatUpToNineDecimalsOrNothing(std::optional<double> value, bool hideNegative);

// A decimal number given as plain decimal text ("-1234.5", "1e-3", "NaN"), in
// decimal style. With a locale: grouping on, that locale's symbols. Without: no
// grouping, the number locale's symbols. No rounding mode means half-even.
// Maximum fraction digits are at least the minimum. Text that is not a number
// gives "".
std::string formatNumberText(std::optional<std::string_view> decimalText, int minFractionDigits,
                             int maxFractionDigits, std::optional<RoundingMode> roundingMode = std::nullopt,
                             Locale locale = std::nullopt);

// A decimal number over formatNumberText: "-" for no number, "NaN" for NaN.
// The symbol information prints prices with it, rounding down (toward zero).
std::string formatNumber(const std::optional<Decimal>& number, int minFractionDigits, int maxFractionDigits,
                         std::optional<RoundingMode> roundingMode = std::nullopt,
                         Locale locale = std::nullopt);

// 999,999 with bounds 1 and 1 is "999.9K": the scaled value is cut, never rounded,
// to the maximum decimals. Suffixes K, M, B, T.
std::string formatShortNumber(int minDecimals, int maxDecimals, double value);

// A quantity snapped down (floor) or to the nearest multiple (round, half away
// from zero) of the step before printing with formatAmount (unit after a blank).
// Without bounds the step's decimals are both bounds.
std::string formatFloorToStep(std::optional<double> value, std::optional<int> minDecimals,
                              std::optional<int> maxDecimals, std::optional<std::string_view> unit,
                              bool hideNegative, double step);
std::string formatRoundToStep(std::optional<double> value, std::optional<int> minDecimals,
                              std::optional<int> maxDecimals, std::optional<std::string_view> unit,
                              bool hideNegative, double step);

// A span of milliseconds as whole days, hours and minutes, each that is not
// zero as the number, its localized unit letter and a blank; the seconds
// (also 0) follow only when there are no days and no hours: 90 s is
// "1m 30s ", 2 days and 5 minutes "2d 5m " (English units). The sign is
// dropped.
std::string formatTimeSpan(std::int64_t milliseconds);

// The amount text with the currency of the code, as the format kind says.
std::string formatWithCurrency(std::string_view currencyCode, CurrencySymbolFormat format,
                               std::string_view amountText);

// The plain decimal text ("-1234.5") of a number typed in a locale, or no value
// when the text is not a number. For an Urdu locale Arabic-Indic digits are read
// as ASCII digits and the text is read as English; otherwise the locale's grouping
// separators are dropped and its decimal separator is read.
std::optional<std::string> decimalTextFromString(std::string_view locale, std::string_view text);
// The typed number as a decimal number (see decimalTextFromString).
std::optional<Decimal> decimalFromString(std::string_view locale, std::string_view text);
// Whether the typed number (in the locale) has at most maxDecimals fraction digits;
// false when it is not a number.
bool hasAtMostDecimals(int maxDecimals, std::string_view locale, std::string_view text);

// Decimals worth showing (extra digits beyond the first significant, at least
// minimum, at most 8).
int significantDecimals(int extraDigits, int minimum, double value);
// Characters after the decimal point in the shortest text of the value, where an
// integral value prints with ".0" (so 5 has one place); 0 when not finite.
int shortestTextDecimalPlaces(double value);
// The same for a float, read in its own shortest text (0.1f has one place).
int shortestTextDecimalPlaces(float value);

// Each Arabic-Indic digit (U+0660...U+0669) replaced by the ASCII digit of the same value.
std::string arabicIndicDigitsToLatin(std::string_view text);
// The same for the Extended Arabic-Indic digits (U+06F0...U+06F9).
std::string extendedArabicIndicDigitsToLatin(std::string_view text);

} // namespace NumberFormatting

// The value as a decimal number rounded half away from zero to 10 decimal places.
Decimal roundedDecimal(double value);

// Comparisons with a tolerance: isClose when |a - b| is below it; isLessOrClose
// when close or b is below a; isGreaterOrClose when close or a is below b.
inline bool isClose(double a, double tolerance, double b) { return (a > b ? a - b : b - a) < tolerance; }
inline bool isLessOrClose(double a, double tolerance, double b) { return isClose(a, tolerance, b) || b < a; }
inline bool isGreaterOrClose(double a, double tolerance, double b) {
    return isClose(a, tolerance, b) || a < b;
}

} // namespace quantelo
