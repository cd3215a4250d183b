// Charts search their bars by time on every redraw and bound a bar on every
// live quote. The holder's searches over 1,000,000 five-minute bars against
// std::upper_bound over the same left times in a plain vector, at random
// times; the bounds of five-minute and month bars against a hand-written
// floor to the period, over the bars' own times in order (as a series meets
// them).

#include "history/bars/BarCalendar.h"
#include "history/bars/BaseInterval.h"
#include "history/bars/BaseIntervalHolder.h"

#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace quantelo {
namespace {

constexpr std::int64_t kBars = 1'000'000;
constexpr std::int64_t kFiveMinutes = 5 * 60000;
constexpr std::int64_t kFirstBar = 1'577'836'800'000; // 2020-01-01 UTC
constexpr std::size_t kQueries = 4096;

struct BarData {
    BaseIntervalHolder holder{5};
    std::vector<std::int64_t> times;
    std::vector<std::int64_t> queries;

    BarData() {
        std::vector<std::shared_ptr<BaseInterval>> bars;
        bars.reserve(kBars);
        times.reserve(kBars);
        for (std::int64_t i = 0; i < kBars; ++i) {
            // Every tenth slot is a gap, so some times fall between bars.
            const std::int64_t left = kFirstBar + (i + i / 9) * kFiveMinutes;
            auto bar = BaseInterval::withRange(left, left + kFiveMinutes, 5);
            bar->open = bar->close = 1.0;
            bars.push_back(std::move(bar));
            times.push_back(left);
        }
        holder.setArray(std::move(bars));
        std::mt19937_64 random(47);
        std::uniform_int_distribution<std::int64_t> any(times.front() - kFiveMinutes,
                                                        times.back() + kFiveMinutes);
        for (std::size_t i = 0; i < kQueries; ++i) {
            queries.push_back(any(random));
        }
    }
};

const BarData& barData() {
    static const BarData data;
    return data;
}

template <typename Search>
void runSearches(benchmark::State& state, Search search) {
    const BarData& data = barData();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(search(data, data.queries[next]));
        next = (next + 1) % kQueries;
    }
}

void BM_UpperBoundAnchor(benchmark::State& state) {
    runSearches(state, [](const BarData& data, std::int64_t t) {
        return std::upper_bound(data.times.begin(), data.times.end(), t) - data.times.begin();
    });
}
BENCHMARK(BM_UpperBoundAnchor);

void BM_IndexAtOrBefore(benchmark::State& state) {
    runSearches(state, [](const BarData& data, std::int64_t t) { return data.holder.indexAtOrBefore(t); });
}
BENCHMARK(BM_IndexAtOrBefore);

void BM_IndexAfter(benchmark::State& state) {
    runSearches(state, [](const BarData& data, std::int64_t t) { return data.holder.indexAfter(t); });
}
BENCHMARK(BM_IndexAfter);

void BM_IndexForTime(benchmark::State& state) {
    runSearches(state, [](const BarData& data, std::int64_t t) { return data.holder.index(t); });
}
BENCHMARK(BM_IndexForTime);

// The bounds of the bar holding each bar time, in order; the period is data,
// as it is for a series.
template <typename Bounds>
void runBounds(benchmark::State& state, Bounds bounds) {
    const BarData& data = barData();
    std::int64_t period = state.range(0);
    benchmark::DoNotOptimize(period);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bounds(data.times[next] + 1234, period));
        next = next + 1 == data.times.size() ? 0 : next + 1;
    }
}

// The first instant of the UTC month of a day count since 1970, and of the next.
BarRange handWrittenMonth(std::int64_t time) {
    const std::int64_t days = (time >= 0 ? time : time - 86'399'999) / 86'400'000;
    // Civil date of the day (Howard Hinnant's algorithm), then back to days.
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t dayOfMonth = doy - (153 * mp + 2) / 5;
    const std::int64_t monthStart = days - dayOfMonth;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = yoe + era * 400 + (month <= 2);
    static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const std::int64_t length = kLengths[month - 1] + (month == 2 && leap);
    return {monthStart * 86'400'000, (monthStart + length) * 86'400'000};
}

void BM_FloorAnchor(benchmark::State& state) {
    runBounds(state, [](std::int64_t time, std::int64_t period) {
        if (period % 43200 == 0) {
            return handWrittenMonth(time);
        }
        const std::int64_t length = period * 60000;
        const std::int64_t left = time / length * length;
        return BarRange{left, left + length};
    });
}
BENCHMARK(BM_FloorAnchor)->Arg(5)->Arg(43200);

void BM_BarBounds(benchmark::State& state) {
    const BarCalendar calendar("UTC", 2);
    runBounds(state, [&calendar](std::int64_t time, std::int64_t period) {
        return BaseInterval::barBounds(time, period, nullptr, true, true, calendar);
    });
}
BENCHMARK(BM_BarBounds)->Arg(5)->Arg(43200);

const std::vector<quantelo::bench::RatioPair> kBarSearchesRatios = {
    {"BM_IndexAtOrBefore", "BM_UpperBoundAnchor"},  {"BM_IndexAfter", "BM_UpperBoundAnchor"},
    {"BM_IndexForTime", "BM_UpperBoundAnchor"},     {"BM_BarBounds/5", "BM_FloorAnchor/5"},
    {"BM_BarBounds/43200", "BM_FloorAnchor/43200"},
};

} // namespace
} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kBarSearchesRatios)
