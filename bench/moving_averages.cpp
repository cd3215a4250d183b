// Moving averages and bar building of a bar series against straight loops
// over plain vectors (the way small C indicator libraries write them), and
// the latency of one live quote on a series with ten averages attached.
//
// Before timing, every average's output is checked against the straight
// loop's, which follows the usual published definitions on input without
// gaps: the simple mean, the exponential average seeded with the simple one,
// the linear weighted mean, and Wilder's smoothing for the smoothed and
// modified averages. The smoothed average keeps an order of evaluation of its
// own, with a divide on the chain from one value to the next: a straight loop
// in that order (…/smmaInOrder, equal to it value for value) is its limit.
// The bar builds are timed by the CPU of every thread (the series builds on
// its own queue).

#include "BenchRatios.h"

#include "history/series/CashItem.h"
#include "indicators/IndEMADataSource.h"
#include "indicators/IndLWMADataSource.h"
#include "indicators/IndMMADataSource.h"
#include "indicators/IndSMADataSource.h"
#include "indicators/IndSMMADataSource.h"
#include "platform/SerialQueue.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <random>
#include <vector>

namespace quantelo {
namespace {

constexpr std::int64_t kPeriod = 14;

std::vector<double> randomWalk(std::size_t n) {
    std::mt19937_64 random(42);
    std::normal_distribution<double> step(0, 0.001);
    std::vector<double> values(n);
    double price = 1.1;
    for (auto& value : values) {
        price += step(random);
        value = price;
    }
    return values;
}

enum class Kind { simple, exponential, modified, linearWeighted, smoothed };

// The straight loops.
std::vector<double> straightLoop(Kind kind, const std::vector<double>& x, std::int64_t p) {
    const auto n = static_cast<std::int64_t>(x.size());
    std::vector<double> out(x.size(), std::nan(""));
    if (p > n)
        return out;
    double sum = 0;
    for (std::int64_t i = 0; i < p; ++i)
        sum += x[i];
    const double pd = static_cast<double>(p);
    switch (kind) {
    case Kind::simple:
        out[p - 1] = sum / pd;
        for (std::int64_t i = p; i < n; ++i) {
            sum += x[i] - x[i - p];
            out[i] = sum / pd;
        }
        break;
    case Kind::exponential:
    case Kind::modified:
    case Kind::smoothed: {
        const double k = kind == Kind::exponential ? 2 / (pd + 1) : 1 / pd;
        double value = sum / pd;
        out[p - 1] = value;
        for (std::int64_t i = p; i < n; ++i) {
            value += k * (x[i] - value);
            out[i] = value;
        }
        break;
    }
    case Kind::linearWeighted: {
        double weighted = 0;
        for (std::int64_t j = 0; j < p; ++j)
            weighted += x[j] * static_cast<double>(j + 1);
        const double divisor = pd * (pd + 1) / 2;
        out[p - 1] = weighted / divisor;
        double plain = sum;
        for (std::int64_t i = p; i < n; ++i) {
            weighted += pd * x[i] - plain;
            plain += x[i] - x[i - p];
            out[i] = weighted / divisor;
        }
        break;
    }
    }
    return out;
}

// The published definitions, window by window.
std::vector<double> definition(Kind kind, const std::vector<double>& x, std::int64_t p) {
    const auto n = static_cast<std::int64_t>(x.size());
    std::vector<double> out(x.size(), std::nan(""));
    const double pd = static_cast<double>(p);
    const auto mean = [&](std::int64_t i) {
        double sum = 0;
        for (std::int64_t j = 0; j < p; ++j)
            sum += x[i - j];
        return sum / pd;
    };
    for (std::int64_t i = p - 1; i < n; ++i) {
        switch (kind) {
        case Kind::simple: out[i] = mean(i); break;
        case Kind::exponential:
        case Kind::modified:
        case Kind::smoothed: {
            const double k = kind == Kind::exponential ? 2 / (pd + 1) : 1 / pd;
            out[i] = i == p - 1 ? mean(i) : out[i - 1] + k * (x[i] - out[i - 1]);
            break;
        }
        case Kind::linearWeighted: {
            double sum = 0;
            for (std::int64_t j = 0; j < p; ++j)
                sum += x[i - j] * static_cast<double>(p - j);
            out[i] = sum / (pd * (pd + 1) / 2);
            break;
        }
        }
    }
    return out;
}

std::shared_ptr<IndMADataSource> averageOf(Kind kind, std::shared_ptr<IArrayMath> input) {
    switch (kind) {
    case Kind::simple: return IndSMADataSource::make(std::move(input), kPeriod);
    case Kind::exponential: return IndEMADataSource::make(std::move(input), kPeriod);
    case Kind::modified: return IndMMADataSource::make(std::move(input), kPeriod);
    case Kind::linearWeighted: return IndLWMADataSource::make(std::move(input), kPeriod);
    case Kind::smoothed: return IndSMMADataSource::make(std::move(input), kPeriod);
    }
    return nullptr;
}

bool agrees(const std::vector<double>& a, const std::vector<double>& b, double tolerance) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::isnan(a[i]) != std::isnan(b[i]))
            return false;
        if (!std::isnan(a[i]) && std::fabs(a[i] - b[i]) > tolerance * std::max(1.0, std::fabs(b[i])))
            return false;
    }
    return true;
}

void BM_AverageBuild(benchmark::State& state, Kind kind) {
    const auto values = randomWalk(static_cast<std::size_t>(state.range(0)));
    const auto average = averageOf(kind, std::make_shared<ArrayMath>(values));
    if (!agrees(average->output()->values(), definition(kind, values, kPeriod), 1e-9)) {
        state.SkipWithError("the average differs from its definition");
        return;
    }
    for (auto _ : state) {
        average->build();
        benchmark::DoNotOptimize(average->output().get());
    }
}

void BM_AverageAnchor(benchmark::State& state, Kind kind) {
    const auto values = randomWalk(static_cast<std::size_t>(state.range(0)));
    // The running sums of the straight loops drift a little over long series.
    if (!agrees(straightLoop(kind, values, kPeriod), definition(kind, values, kPeriod), 1e-6)) {
        state.SkipWithError("the straight loop differs from the definition");
        return;
    }
    for (auto _ : state) {
        auto out = straightLoop(kind, values, kPeriod);
        benchmark::DoNotOptimize(out.data());
    }
}

// The smoothed average in its own order of evaluation, (x + (prev * p - prev))
// / p after the seed and its first step: a multiply, a subtract, an add and a
// divide per value, each waiting for the one before. The straight loop's
// smoothing, prev + (x - prev) / p as a subtract, a multiply and an add, is
// the same average in exact arithmetic but not value for value; this loop is
// the limit of the order the average keeps.
std::vector<double> smoothedInOrder(const std::vector<double>& x, std::int64_t p) {
    const auto n = static_cast<std::int64_t>(x.size());
    std::vector<double> out(x.size(), std::nan(""));
    if (p > n)
        return out;
    double sum = 0;
    for (std::int64_t i = 0; i < p; ++i)
        sum += x[i];
    const double pd = static_cast<double>(p);
    double previous = sum / pd;
    out[p - 1] = previous;
    for (std::int64_t i = p; i < n; ++i) {
        previous = i == p ? (x[i] + static_cast<double>(p - 1) * previous) / pd
                          : (x[i] + (previous * pd - previous)) / pd;
        out[i] = previous;
    }
    return out;
}

// Value for value, NaN where the other has NaN.
bool sameValues(const std::vector<double>& a, const std::vector<double>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](double x, double y) { return (std::isnan(x) && std::isnan(y)) || x == y; });
}

void BM_SmoothedInOrder(benchmark::State& state) {
    const auto values = randomWalk(static_cast<std::size_t>(state.range(0)));
    const auto average = averageOf(Kind::smoothed, std::make_shared<ArrayMath>(values));
    if (!sameValues(smoothedInOrder(values, kPeriod), average->output()->values())) {
        state.SkipWithError("the loop differs from the smoothed average value for value");
        return;
    }
    for (auto _ : state) {
        auto out = smoothedInOrder(values, kPeriod);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_SmoothedInOrder)
    ->Name("BM_AverageAnchor/smmaInOrder")
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

#define QUANTELO_BENCH_AVERAGE(name, kind)                                                                   \
    BENCHMARK_CAPTURE(BM_AverageBuild, name, kind)                                                           \
        ->Arg(100'000)                                                                                       \
        ->Arg(1'000'000)                                                                                     \
        ->Unit(benchmark::kMillisecond);                                                                     \
    BENCHMARK_CAPTURE(BM_AverageAnchor, name, kind)                                                          \
        ->Arg(100'000)                                                                                       \
        ->Arg(1'000'000)                                                                                     \
        ->Unit(benchmark::kMillisecond)
QUANTELO_BENCH_AVERAGE(sma, Kind::simple);
QUANTELO_BENCH_AVERAGE(ema, Kind::exponential);
QUANTELO_BENCH_AVERAGE(mma, Kind::modified);
QUANTELO_BENCH_AVERAGE(lwma, Kind::linearWeighted);
QUANTELO_BENCH_AVERAGE(smma, Kind::smoothed);
#undef QUANTELO_BENCH_AVERAGE

constexpr std::int64_t kBenchMinute = 60'000;
constexpr std::int64_t kBenchStart = 1'800'000'000'000 / 86'400'000 * 86'400'000;

BaseIntervalHolder minuteBars(std::int64_t n) {
    const auto closes = randomWalk(static_cast<std::size_t>(n));
    std::vector<BaseIntervalHolder::BarPtr> bars;
    bars.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) {
        auto bar =
            BaseInterval::withRange(kBenchStart + i * kBenchMinute, kBenchStart + (i + 1) * kBenchMinute, 1);
        const double c = closes[static_cast<std::size_t>(i)];
        bar->open = c - 0.0001;
        bar->close = c;
        bar->high = c + 0.0002;
        bar->low = c - 0.0002;
        bar->volume = 1;
        bar->ticks = 1;
        bars.push_back(std::move(bar));
    }
    BaseIntervalHolder holder(1);
    holder.setArray(std::move(bars));
    return holder;
}

std::shared_ptr<CashItem> fiveMinuteSeries() {
    return CashItem::make(TimeFrameInfo(SymbolID(1, 7), 5, QuoteBarType::bid, nullptr), SymbolID(1, 7), true,
                          nullptr);
}

// CPU time of all the process's threads: the series builds on its own queue
// while the bench thread waits, and a loaded machine does not bend it.
double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The five-minute bars of a million minute bars, built and dropped again, on
// the series' queue; timed by the CPU of every thread.
void BM_BuildFiveMinuteBars(benchmark::State& state) {
    const auto minutes = minuteBars(1'000'000);
    const auto series = fiveMinuteSeries();
    for (auto _ : state) {
        const double start = cpuSeconds();
        series->perform([&] {
            auto built = series->aggregateBars(minutes, 5);
            benchmark::DoNotOptimize(built.count());
        });
        state.SetIterationTime(cpuSeconds() - start);
    }
}
BENCHMARK(BM_BuildFiveMinuteBars)->Unit(benchmark::kMillisecond)->UseManualTime();

struct PlainBar {
    std::int64_t left;
    std::int64_t right;
    double open, high, low, close, volume;
};

void BM_BuildFiveMinuteBarsAnchor(benchmark::State& state) {
    const auto minutes = minuteBars(1'000'000);
    const std::int64_t width = 5 * kBenchMinute;
    for (auto _ : state) {
        const double start = cpuSeconds();
        std::vector<std::shared_ptr<PlainBar>> built;
        for (const auto& bar : minutes.array()) {
            const auto left = bar->leftTimeTicks / width * width;
            if (built.empty() || built.back()->left != left) {
                built.push_back(std::make_shared<PlainBar>(
                    PlainBar{left, left + width, bar->open, bar->high, bar->low, bar->close, bar->volume}));
                continue;
            }
            auto& last = *built.back();
            last.high = std::max(last.high, bar->high);
            last.low = std::min(last.low, bar->low);
            last.close = bar->close;
            last.volume += bar->volume;
        }
        benchmark::DoNotOptimize(built.data());
        built = {};
        state.SetIterationTime(cpuSeconds() - start);
    }
}
BENCHMARK(BM_BuildFiveMinuteBarsAnchor)->Unit(benchmark::kMillisecond)->UseManualTime();

// One live quote on a five-minute series of 10,000 bars with ten averages:
// a quote a second, so every 300th opens a bar and the averages compute.
void BM_ProcessQuoteLatency(benchmark::State& state) {
    const auto series = fiveMinuteSeries();
    auto bars = minuteBars(50'000);
    series->perform([&] { series->finishLoading(series->aggregateBars(bars, 5), std::nullopt, -1, false); });
    std::vector<std::shared_ptr<IndMADataSource>> averages;
    for (int i = 0; i < 10; ++i)
        averages.push_back(IndSMADataSource::make(series, true, 10 + i, EPriceType::close, -1));
    std::int64_t time = 0;
    series->perform([&] { time = series->lastBar()->rightTimeTicks; });
    std::vector<double> latencies;
    for (auto _ : state) {
        auto quote = std::make_shared<Quote>();
        time += 1000;
        quote->date = Date(std::chrono::milliseconds(time));
        quote->setRealBid(1.1 + static_cast<double>(time % 977) * 1e-5);
        quote->setRealAsk(quote->realBid() + 0.0002);
        const QuoteSnapshot snapshot = quote;
        series->perform([&] {
            const auto start = std::chrono::steady_clock::now();
            series->processQuote(snapshot, KXSubscriptionType::quoteLevel1);
            latencies.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        });
    }
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        state.counters["p50_us"] = latencies[latencies.size() / 2];
        state.counters["p99_us"] = latencies[latencies.size() * 99 / 100];
        state.counters["p999_us"] = latencies[latencies.size() * 999 / 1000];
        state.counters["max_us"] = latencies.back();
    }
}
BENCHMARK(BM_ProcessQuoteLatency)->Iterations(30'000);

const std::vector<quantelo::bench::RatioPair> kMovingAveragesRatios = {
    {"BM_AverageBuild/sma/100000", "BM_AverageAnchor/sma/100000"},
    {"BM_AverageBuild/sma/1000000", "BM_AverageAnchor/sma/1000000"},
    {"BM_AverageBuild/ema/100000", "BM_AverageAnchor/ema/100000"},
    {"BM_AverageBuild/ema/1000000", "BM_AverageAnchor/ema/1000000"},
    {"BM_AverageBuild/mma/100000", "BM_AverageAnchor/mma/100000"},
    {"BM_AverageBuild/mma/1000000", "BM_AverageAnchor/mma/1000000"},
    {"BM_AverageBuild/lwma/100000", "BM_AverageAnchor/lwma/100000"},
    {"BM_AverageBuild/lwma/1000000", "BM_AverageAnchor/lwma/1000000"},
    {"BM_AverageBuild/smma/100000", "BM_AverageAnchor/smma/100000"},
    {"BM_AverageBuild/smma/1000000", "BM_AverageAnchor/smma/1000000"},
    {"BM_AverageBuild/smma/100000", "BM_AverageAnchor/smmaInOrder/100000"},
    {"BM_AverageBuild/smma/1000000", "BM_AverageAnchor/smmaInOrder/1000000"},
    {"BM_BuildFiveMinuteBars/manual_time", "BM_BuildFiveMinuteBarsAnchor/manual_time"},
};

} // namespace
} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kMovingAveragesRatios)
