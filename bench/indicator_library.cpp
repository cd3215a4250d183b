// Every indicator calculator's build over a million minute bars against a
// hand-written loop of the same formula over the bars' prices in plain
// contiguous vectors (read once, before timing: the anchor times the formula,
// not a copy of six fields of every bar), the same window rescans, the same
// inner averages; and the latency of one opened bar with all of them attached.
// The calculators read bar records, not a column: the goal for the averages is
// at most twice their loop.
//
// Before timing, each calculator's last output is checked against its loop's.
// The builds run on the series' queue: both sides are timed by the CPU of
// every thread.

#include "BenchRatios.h"
#include "IndicatorAnchors.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using namespace bench::indicators;

void BM_LibraryBuild(benchmark::State& state, std::size_t entry) {
    const auto& e = libraryEntries()[entry];
    const auto series = libSeries(millionBars());
    const auto calculator = e.make(series);
    if (!libAgrees(calculator->dataSet(e.output)->values(), e.anchor(readPrices(millionBars())))) {
        state.SkipWithError("the calculator differs from its loop");
        return;
    }
    for (auto _ : state) {
        const double start = libCpuSeconds();
        calculator->rebuild();
        state.SetIterationTime(libCpuSeconds() - start);
    }
}

void BM_LibraryAnchor(benchmark::State& state, std::size_t entry) {
    const auto& e = libraryEntries()[entry];
    const Prices prices = readPrices(millionBars());
    for (auto _ : state) {
        const double start = libCpuSeconds();
        auto out = e.anchor(prices);
        benchmark::DoNotOptimize(out.data());
        state.SetIterationTime(libCpuSeconds() - start);
    }
}

// One opened bar on a series of 10,000 minute bars with all calculators
// attached: a quote a minute, each opening a bar; the time per calculator.
void BM_OpenedBarLatency(benchmark::State& state) {
    const auto series = libSeries(libMinuteBars(10'000));
    std::vector<std::shared_ptr<IndDataSource>> attached;
    for (const auto& e : libraryEntries())
        attached.push_back(e.make(series));
    std::int64_t time = 0;
    series->perform([&] { time = series->lastBar()->rightTimeTicks; });
    std::vector<double> latencies;
    for (auto _ : state) {
        auto quote = std::make_shared<Quote>();
        time += kLibMinute;
        quote->date = Date(std::chrono::milliseconds(time));
        quote->setRealBid(1.1 + static_cast<double>(time / kLibMinute % 977) * 1e-5);
        quote->setRealAsk(quote->realBid() + 0.0002);
        quote->bidSize = 3;
        const QuoteSnapshot snapshot = quote;
        series->perform([&] {
            const auto start = std::chrono::steady_clock::now();
            series->processQuote(snapshot, KXSubscriptionType::quoteLevel1);
            latencies.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
                static_cast<double>(attached.size()));
        });
    }
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        state.counters["p50_us_per_calculator"] = latencies[latencies.size() / 2];
        state.counters["p99_us_per_calculator"] = latencies[latencies.size() * 99 / 100];
        state.counters["max_us_per_calculator"] = latencies.back();
    }
}
BENCHMARK(BM_OpenedBarLatency)->Iterations(5'000);

std::vector<std::string>& libNames() {
    static std::vector<std::string> names;
    return names;
}

std::vector<quantelo::bench::RatioPair> libRatios() {
    std::vector<quantelo::bench::RatioPair> pairs;
    const auto& entries = libraryEntries();
    auto& names = libNames();
    names.reserve(entries.size() * 2);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        names.push_back(std::string("BM_LibraryBuild/") + entries[k].name + "/manual_time");
        names.push_back(std::string("BM_LibraryAnchor/") + entries[k].name + "/manual_time");
        benchmark::RegisterBenchmark(("BM_LibraryBuild/" + std::string(entries[k].name)).c_str(),
                                     BM_LibraryBuild, k)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
        benchmark::RegisterBenchmark(("BM_LibraryAnchor/" + std::string(entries[k].name)).c_str(),
                                     BM_LibraryAnchor, k)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }
    for (std::size_t k = 0; k < entries.size(); ++k)
        pairs.push_back({names[2 * k].c_str(), names[2 * k + 1].c_str(), 2});
    return pairs;
}

const std::vector<quantelo::bench::RatioPair> kLibraryRatios = libRatios();

} // namespace
} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kLibraryRatios)
