// Decimal arithmetic on price-like values: ns per operation.
#include "foundation/numbers/Decimal.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using quantelo::Decimal;

std::vector<Decimal> prices() {
    std::vector<Decimal> values;
    const char* texts[] = {"1.08523", "152.37", "0.00012345", "43210.5", "99.99", "1.2", "7.125", "3999.75"};
    for (const char* text : texts)
        values.push_back(Decimal::fromString(text));
    return values;
}

void BM_DecimalAdd(benchmark::State& state) {
    const auto values = prices();
    size_t i = 0;
    for (auto _ : state) {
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
        benchmark::DoNotOptimize(values[i & 7] / values[(i + 5) & 7]);
        ++i;
    }
}
BENCHMARK(BM_DecimalDivideInexact);

void BM_DecimalRound(benchmark::State& state) {
    const auto values = prices();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(values[i & 7].rounded(2, Decimal::RoundingMode::bankers));
        ++i;
    }
}
BENCHMARK(BM_DecimalRound);

void BM_DecimalCompare(benchmark::State& state) {
    const auto values = prices();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(values[i & 7] < values[(i + 1) & 7]);
        ++i;
    }
}
BENCHMARK(BM_DecimalCompare);

} // namespace
