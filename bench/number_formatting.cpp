// Price formatting and parsing, per call.
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/Decimal.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quantelo;
namespace NF = NumberFormatting;

const SymbolInfo& eurusd() {
    static const SymbolInfo symbol([] {
        SymbolInfo::Fields fields;
        fields.name = "EURUSD";
        fields.defaultTickGroup = VariableTickGroup{Decimal::fromString("0.00001"), 5};
        fields.lotStepPrecision = 2;
        return fields;
    }());
    return symbol;
}

void setLocale(const char* id) { SystemLocale::setIdentifier(id); }

void BM_FormatPriceDecimal(benchmark::State& state) {
    setLocale("de_DE");
    const Decimal price = Decimal::fromString("1.0873456");
    for (auto _ : state) {
        benchmark::DoNotOptimize(eurusd().formatPrice(price));
    }
}
BENCHMARK(BM_FormatPriceDecimal);

void BM_FormatNumberGrouped(benchmark::State& state) {
    const Decimal price = Decimal::fromString("123456.78");
    for (auto _ : state) {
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
        benchmark::DoNotOptimize(NF::decimalFromString("de_DE", "1.234,56789"));
    }
}
BENCHMARK(BM_ParseTypedPrice);

void BM_ParseTypedPriceUrdu(benchmark::State& state) {
    for (auto _ : state) {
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

} // namespace
