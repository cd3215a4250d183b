// Prices as text with the decimals of their tick band and the instrument's
// quote currency.
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "foundation/numbers/StepRounding.h"
#include "instruments/SymbolInfo.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace quantelo {

namespace {

// Without an instrument there is no quote currency to add, so the text comes back unchanged.
std::string decorated(const SymbolInfo& symbol, CurrencySymbolFormat format, const std::string& text) {
    const auto& instrument = symbol.instrument();
    if (!instrument) {
        return text;
    }
    return NumberFormatting::formatWithCurrency(instrument->exp2, format, text);
}

NumberFormatting::Locale localeOf(const std::optional<std::string>& locale) {
    return locale ? NumberFormatting::Locale(*locale) : std::nullopt;
}

// Removes the grouping separators the locale put into a number's text: in
// the integer part, everything that is not a digit once the digits began. The
// decimal separator is read from "1.5" printed in that locale.
std::string withoutGrouping(const std::string& text, const std::string& locale) {
    // Cutting the first and last byte from "1,5" leaves ",", and a separator of several bytes is
    // kept whole. With it, "1,234.50" in a locale with a decimal point becomes "1234.50".
    const std::string sample = NumberFormatting::formatDouble(1.5, 1, 1, NumberFormatting::Locale(locale));
    const std::string decimalSeparator = sample.size() > 2 ? sample.substr(1, sample.size() - 2) : ".";
    // A text without a decimal separator makes find return npos; the minimum turns that into the
    // full length, so the whole text is treated as the integer part.
    const std::size_t integerEnd = std::min(text.find(decimalSeparator), text.size());
    std::string result;
    bool digitsBegan = false;
    for (std::size_t i = 0; i < integerEnd; ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        digitsBegan = digitsBegan || digit;
        // Characters before the first digit survive, so the minus of "-1,234" is kept while the
        // comma is dropped.
        if (digit || !digitsBegan) {
            result.push_back(text[i]);
        }
    }
    return result + text.substr(integerEnd);
}

} // namespace

std::string SymbolInfo::formatPrice(double price, bool useVariableTicks, bool allowNegative,
                                    const std::optional<std::string>& locale, bool keepGrouping,
                                    CurrencySymbolFormat currencyFormat) const {
    std::string text;
    formatPriceInto(text, price, useVariableTicks, allowNegative, localeOf(locale), keepGrouping,
                    currencyFormat);
    return text;
}

// Snaps the price to its tick, formats it, then strips grouping and adds the currency if asked.
// NaN, or a negative price where none is allowed, becomes the localized "nothing" text with no
// currency.
void SymbolInfo::formatPriceInto(std::string& text, double price, bool useVariableTicks, bool allowNegative,
                                 std::optional<std::string_view> locale, bool keepGrouping,
                                 CurrencySymbolFormat currencyFormat) const {
    if (std::isnan(price) || (price < 0 && !allowNegative)) {
        text = localized("nothing");
        return;
    }
    const VariableTickGroup* fallback = fields_.defaultTickGroup ? &*fields_.defaultTickGroup : nullptr;
    const VariableTickGroup* group = useVariableTicks ? tickGroupForPrice(price) : fallback;
    double rounded = price;
    if (group && group->tickSize() != 0) {
        rounded = Utils::roundToStep(price, group->tickSize());
    }
    // The band of the rounded price decides the decimals.
    if (useVariableTicks) {
        // Rounding can carry a price into the next band. If 0.99996 becomes 1 and the band at 1
        // has 2 decimals, the text must use those 2 and not the decimals of the band below.
        group = tickGroupForPrice(rounded);
    }
    const int decimals = group ? group->precision() : VariableTickGroup().precision();
    NumberFormatting::formatDoubleInto(text, rounded, decimals, decimals, locale);
    // Grouping is stripped only when a locale was passed, because withoutGrouping needs it to find
    // the decimal separator.
    if (!keepGrouping && locale) {
        text = withoutGrouping(text, std::string(*locale));
    }
    // The full format is the amount alone: the text stays where it is.
    if (currencyFormat != CurrencySymbolFormat::full) {
        text = decorated(*this, currencyFormat, text);
    }
}

// Does not snap to a tick; surplus digits are cut off. The band gives the least decimals and the
// larger of band and default group the most: with 2 and 4, 1.2 reads 1.20 and 1.23456 reads
// 1.2345.
std::string SymbolInfo::formatDecimalPrice(const std::optional<Decimal>& price, bool useVariableTicks,
                                           bool allowNegative, CurrencySymbolFormat currencyFormat,
                                           const std::optional<std::string>& locale) const {
    // A negative zero passes even where negative prices are not allowed, hence the separate zero
    // test.
    if (!price || price->isNaN() || (price->isNegative() && !price->isZero() && !allowNegative)) {
        return localized("nothing");
    }
    const VariableTickGroup* fallback = fields_.defaultTickGroup ? &*fields_.defaultTickGroup : nullptr;
    const VariableTickGroup* group = useVariableTicks ? tickGroupForDecimalPrice(*price) : fallback;
    const int minimum = group ? group->precision() : VariableTickGroup().precision();
    const int defaultPrecision = fallback ? fallback->precision() : 2;
    const std::string text =
        NumberFormatting::formatNumber(price, minimum, std::max(minimum, defaultPrecision),
                                       NumberFormatting::RoundingMode::down, localeOf(locale));
    return decorated(*this, currencyFormat, text);
}

// Cuts the price toward zero at the band's decimals instead of rounding it to a tick, so the band
// is looked up once, from the price as given. The locale is the application's number locale, not a
// parameter.
std::string SymbolInfo::formatTruncatedPrice(double price, bool useVariableTicks, bool allowNegative,
                                             CurrencySymbolFormat currencyFormat) const {
    if (std::isnan(price) || (price < 0 && !allowNegative)) {
        return localized("nothing");
    }
    const VariableTickGroup* fallback = fields_.defaultTickGroup ? &*fields_.defaultTickGroup : nullptr;
    const VariableTickGroup* group = useVariableTicks ? tickGroupForPrice(price) : fallback;
    const int decimals = group ? group->precision() : VariableTickGroup().precision();
    const double scale = std::pow(10.0, decimals);
    // Nudging away from zero protects prices whose binary form lies just under the decimal one:
    // 0.29 * 100 gives 28.999999999999996, which would be cut to 0.28, while the nudged value is
    // cut to 29 and gives 0.29.
    const double nudged = price >= 0 ? price + 1e-10 : price - 1e-10;
    const double value = std::trunc(nudged * scale) / scale + 1e-12;
    const auto locale = NumberFormatting::numberLocale();
    const std::string text = NumberFormatting::formatDouble(value, decimals, decimals, localeOf(locale));
    return decorated(*this, currencyFormat, text);
}

} // namespace quantelo
