// Price formatting and parsing, per call. The price text of a symbol
// (BM_FormatPriceDecimal: de_DE, 5 decimals, rounding toward zero, no grouping)
// runs beside two anchors that print the same text: an ICU number formatter
// built once and used directly, and std::to_chars with the separator replaced.
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/Decimal.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"

#include "BenchRatios.h"

#include <benchmark/benchmark.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include <charconv>
#include <cmath>
#include <string>

namespace {

using namespace quantelo;
namespace NF = NumberFormatting;

// The symbol is built on the first call and shared by the price and quantity benchmarks. That
// first call comes from inside a timed loop, so one pass also pays for the construction.
const SymbolInfo& eurusd() {
    static const SymbolInfo symbol([] {
        SymbolInfo::Fields fields;
        fields.name = "EURUSD";
        VariableTickGroup tick;
        // One tick is the fifth decimal, which is why both anchors print five decimals.
        tick.setTickSize(0.00001);
        fields.defaultTickGroup = tick;
        fields.lotStepPrecision = 2;
        return fields;
    }());
    return symbol;
}

// The identifier stays set for the benchmarks that run later, so those that depend on it set their
// own before their loop, outside the timing.
void setLocale(const char* id) { SystemLocale::setIdentifier(id); }

void BM_FormatPriceDecimal(benchmark::State& state) {
    setLocale("de_DE");
    // Parsed from text, so the price is exactly 1.0873456 and not the nearest double. Cut toward
    // zero it gives 1,08734, where rounding to nearest would give 1,08735.
    const Decimal price = Decimal::fromString("1.0873456");
    for (auto _ : state) {
        benchmark::DoNotOptimize(eurusd().formatPrice(price));
    }
}
BENCHMARK(BM_FormatPriceDecimal);

void BM_FormatPriceCachedIcu(benchmark::State& state) {
    using namespace icu::number;
    // Five is both the least and the most fraction digits, so shorter prices are padded with
    // zeros. UNUM_ROUND_DOWN cuts toward zero, and zeroFillTo(1) keeps the leading zero of a price
    // below 1, as in 0,50000.
    const LocalizedNumberFormatter formatter = NumberFormatter::with()
                                                   .precision(Precision::minMaxFraction(5, 5))
                                                   .roundingMode(UNUM_ROUND_DOWN)
                                                   .grouping(UNUM_GROUPING_OFF)
                                                   .integerWidth(IntegerWidth::zeroFillTo(1))
                                                   .locale(icu::Locale("de_DE"));
    // formatDecimal() takes the number as text, which avoids a detour through double. The
    // StringPiece only points into this string, so it has to outlive the loop.
    const std::string digits = Decimal::fromString("1.0873456").description();
    for (auto _ : state) {
        // ICU calls do nothing when the status passed in already holds an error, so each pass
        // starts with a fresh one.
        UErrorCode status = U_ZERO_ERROR;
        // toUTF8String() appends to its target, so the string has to be new in each pass.
        std::string text;
        formatter.formatDecimal(icu::StringPiece(digits.data(), static_cast<int32_t>(digits.size())), status)
            .toString(status)
            .toUTF8String(text);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_FormatPriceCachedIcu);

void BM_FormatPriceToChars(benchmark::State& state) {
    const double price = 1.0873456;
    for (auto _ : state) {
        char buffer[64];
        // Toward zero at 5 decimals, then the German separator.
        const double cut = std::trunc(price * 1e5) / 1e5;
        // to_chars() writes no terminating zero, so the string is built from the returned end
        // pointer.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, cut, std::chars_format::fixed, 5).ptr;
        std::string text(buffer, end);
        // to_chars() ignores the locale and writes a point, which becomes the comma here: 1,08734.
        if (auto point = text.find('.'); point != std::string::npos) {
            text[point] = ',';
        }
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_FormatPriceToChars);

void BM_FormatNumberGrouped(benchmark::State& state) {
    const Decimal price = Decimal::fromString("123456.78");
    for (auto _ : state) {
        // The locale is an argument of the call here, so there is no setLocale() before the loop.
        benchmark::DoNotOptimize(NF::formatNumber(price, 2, 2, NF::RoundingMode::halfEven, "de_DE"));
    }
}
BENCHMARK(BM_FormatNumberGrouped);

void BM_FormatDouble(benchmark::State& state) {
    setLocale("de_DE");
    for (auto _ : state) {
        benchmark::DoNotOptimize(NF::formatLocalized(0, 5, 1.08734));
    }
}
BENCHMARK(BM_FormatDouble);

void BM_FormatQuantity(benchmark::State& state) {
    setLocale("en_US");
    for (auto _ : state) {
        benchmark::DoNotOptimize(eurusd().formatQuantity(12.5));
    }
}
BENCHMARK(BM_FormatQuantity);

void BM_FormatAmount(benchmark::State& state) {
    setLocale("en_US");
    for (auto _ : state) {
        benchmark::DoNotOptimize(NF::formatAmount(-1234.567, 2, 2, "USD", true));
    }
}
BENCHMARK(BM_FormatAmount);

void BM_FormatShortNumber(benchmark::State& state) {
    setLocale("en_US");
    for (auto _ : state) {
        benchmark::DoNotOptimize(NF::formatShortNumber(0, 2, 1234567.0));
    }
}
BENCHMARK(BM_FormatShortNumber);

void BM_ParseTypedPrice(benchmark::State& state) {
    for (auto _ : state) {
        // In German notation the point groups thousands and the comma marks the decimals, so this
        // text stands for 1234.56789.
        benchmark::DoNotOptimize(NF::decimalFromString("de_DE", "1.234,56789"));
    }
}
BENCHMARK(BM_ParseTypedPrice);

void BM_ParseTypedPriceUrdu(benchmark::State& state) {
    for (auto _ : state) {
        // The text is 123.45 in Arabic-Indic digits around an ASCII point. Each of these digits
        // takes two bytes in UTF-8, so the input is 11 bytes long for six characters.
        benchmark::DoNotOptimize(NF::decimalFromString("ur_PK", "\u0661\u0662\u0663.\u0664\u0665"));
    }
}
BENCHMARK(BM_ParseTypedPriceUrdu);

void BM_LocalizedLookup(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(localized("general.trading.points"));
    }
}
BENCHMARK(BM_LocalizedLookup);

// BM_FormatPriceDecimal leads both pairs and is set against each anchor in turn. The names must
// match the functions registered above, so renaming one means changing it here too.
const std::vector<quantelo::bench::RatioPair> kNumberFormattingRatios = {
    {"BM_FormatPriceDecimal", "BM_FormatPriceCachedIcu"},
    {"BM_FormatPriceDecimal", "BM_FormatPriceToChars"},
};

} // namespace

QUANTELO_BENCH_MAIN_WITH_RATIOS(kNumberFormattingRatios)
