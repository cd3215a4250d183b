// Decimal arithmetic on price-like values: ns per operation. Where Intel's
// decimal floating-point library is installed, its decimal128 divide of the
// same operands runs beside ours as the anchor.
#include "foundation/numbers/Decimal.h"

#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#ifdef QUANTELO_BENCH_INTEL_DECIMAL
// These three settings must stand before the library's headers, which read them to declare the
// functions: operands go by value, and the rounding mode and the flags pointer are arguments of
// each call, as the bid128 calls below pass them.
#define DECIMAL_CALL_BY_REFERENCE 0
#define DECIMAL_GLOBAL_ROUNDING 0
#define DECIMAL_GLOBAL_EXCEPTION_FLAGS 0
extern "C" {
#include <bid_conf.h>
#include <bid_functions.h>
}
#endif

#include <vector>

namespace {

using quantelo::Decimal;

// Keep eight entries: the loops pick operands with & 7, so a shorter list would be read past its
// end and the extra entries of a longer one never used.
const char* const kPriceTexts[] = {"1.08523", "152.37", "0.00012345", "43210.5",
                                   "99.99",   "1.2",    "7.125",      "3999.75"};

// Called before each timed loop, so parsing the texts is not part of the measured time.
std::vector<Decimal> prices() {
    std::vector<Decimal> values;
    for (const char* text : kPriceTexts)
        values.push_back(Decimal::fromString(text));
    return values;
}

void BM_DecimalAdd(benchmark::State& state) {
    const auto values = prices();
    size_t i = 0;
    for (auto _ : state) {
        // The second operand is three places on and wraps: at i = 6 it is entry 1, so 7.125 +
        // 152.37. DoNotOptimize keeps the unused result from being dropped.
        benchmark::DoNotOptimize(values[i & 7] + values[(i + 3) & 7]);
        ++i;
    }
}
BENCHMARK(BM_DecimalAdd);

void BM_DecimalMultiply(benchmark::State& state) {
    const auto values = prices();
    const Decimal lot = Decimal::fromString("100000");
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(values[i & 7] * lot);
        ++i;
    }
}
BENCHMARK(BM_DecimalMultiply);

void BM_DecimalDivide(benchmark::State& state) {
    const auto values = prices();
    // Dividing by a power of ten always ends: 1.08523 / 0.00001 is 108523.
    const Decimal tick = Decimal::fromString("0.00001");
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(values[i & 7] / tick);
        ++i;
    }
}
BENCHMARK(BM_DecimalDivide);

void BM_DecimalDivideInexact(benchmark::State& state) {
    const auto values = prices();
    size_t i = 0;
    for (auto _ : state) {
        // No quotient at this offset of five terminates, for example 1.08523 / 1.2 = 0.9043583…,
        // so the result has to be rounded.
        benchmark::DoNotOptimize(values[i & 7] / values[(i + 5) & 7]);
        ++i;
    }
}
BENCHMARK(BM_DecimalDivideInexact);

#ifdef QUANTELO_BENCH_INTEL_DECIMAL
void BM_IntelDecimal128DivideInexact(benchmark::State& state) {
    std::vector<BID_UINT128> values;
    _IDEC_flags flags = 0;
    for (const char* text : kPriceTexts)
        values.push_back(bid128_from_string(const_cast<char*>(text), BID_ROUNDING_TO_NEAREST, &flags));
    size_t i = 0;
    for (auto _ : state) {
        // The operand pairs must stay those of BM_DecimalDivideInexact, since the ratio table sets
        // the two against each other.
        benchmark::DoNotOptimize(
            bid128_div(values[i & 7], values[(i + 5) & 7], BID_ROUNDING_TO_NEAREST, &flags));
        ++i;
    }
}
BENCHMARK(BM_IntelDecimal128DivideInexact);
#endif

void BM_DecimalRound(benchmark::State& state) {
    const auto values = prices();
    size_t i = 0;
    for (auto _ : state) {
        // 7.125 is the one tie at two places; half to even takes it to 7.12.
        benchmark::DoNotOptimize(values[i & 7].rounded(2, Decimal::RoundingMode::bankers));
        ++i;
    }
}
BENCHMARK(BM_DecimalRound);

void BM_DecimalCompare(benchmark::State& state) {
    const auto values = prices();
    size_t i = 0;
    for (auto _ : state) {
        // Neighbours always differ, and the eight pairs give four true and four false results.
        benchmark::DoNotOptimize(values[i & 7] < values[(i + 1) & 7]);
        ++i;
    }
}
BENCHMARK(BM_DecimalCompare);

} // namespace

namespace {
// The Intel library's routine is there only where the library was found.
const std::vector<quantelo::bench::RatioPair> kDecimalRatios = {
#ifdef QUANTELO_BENCH_INTEL_DECIMAL
    {"BM_DecimalDivideInexact", "BM_IntelDecimal128DivideInexact"},
#endif
};
} // namespace

QUANTELO_BENCH_MAIN_WITH_RATIOS(kDecimalRatios)

#ifdef QUANTELO_BENCH_INTEL_DECIMAL
#undef DECIMAL_CALL_BY_REFERENCE
#undef DECIMAL_GLOBAL_ROUNDING
#undef DECIMAL_GLOBAL_EXCEPTION_FLAGS
#endif
