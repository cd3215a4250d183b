// A Renko chart rebuilds its bricks from all its base bars after every load,
// and moves its forming brick on every live quote. (1) The rebuild from
// 1,000,000 one-minute bars of a random walk (about 100,000 bricks), classic
// and high-low, against a hand-written aggregation of the same bars that
// calls the same tick-grid functions and makes the same brick objects; (2) a
// live quote that moves the forming brick against the same quote on a plain
// one-minute series, with the p99 of single quotes.

#include "history/TimeFrameInfo.h"
#include "history/bars/AggregationBaseInterval.h"
#include "history/bars/BarCalendar.h"
#include "history/bars/BarRecords.h"
#include "history/bars/BaseIntervalHolder.h"
#include "history/bars/LoadedHistory.h"
#include "history/series/MakeCashItem.h"
#include "history/series/RenkoCashItem.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/SymbolInfo.h"
#include "platform/BackgroundRelease.h"

#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <vector>

namespace quantelo {
namespace {

constexpr std::int64_t kBaseBars = 1'000'000;
constexpr std::int64_t kMinute = 60'000;
constexpr std::int64_t kRenkoFirstBar = 1'577'836'800'000; // 2020-01-01 UTC
constexpr double kTick = 0.01;
// In ticks, so a brick is 10 × 0.01 = 0.10 high.
constexpr double kSize = 10;
const SymbolID kSymbol(1, 7);

// One symbol for the whole program: HandRenko keeps a reference to it and passes its address to
// the bars it makes, so it has to outlive them.
std::shared_ptr<SymbolInfo> benchSymbol() {
    static const auto symbol = [] {
        SymbolInfo::Fields fields;
        fields.symbolID = kSymbol;
        auto instrument = std::make_shared<Instrument>();
        instrument->barType = QuoteBarType::bid;
        instrument->chartBarType = QuoteBarType::bid;
        fields.instrument = instrument;
        VariableTickGroup group;
        group.setTickSize(kTick);
        group.setTickCost(kTick);
        fields.defaultTickGroup = group;
        return std::make_shared<SymbolInfo>(fields);
    }();
    return symbol;
}

// A walk of five ticks a minute: about one brick of ten ticks in ten bars.
const BaseIntervalHolder& baseBars() {
    static const BaseIntervalHolder holder = [] {
        // The fixed seed repeats the same walk on each run, and the static holder gives both sides
        // of a ratio the same bars.
        std::mt19937_64 random(71);
        std::bernoulli_distribution up(0.5);
        std::vector<BaseIntervalHolder::BarPtr> bars;
        bars.reserve(kBaseBars);
        double price = 100;
        for (std::int64_t i = 0; i < kBaseBars; ++i) {
            auto bar =
                BaseInterval::withRange(kRenkoFirstBar + i * kMinute, kRenkoFirstBar + (i + 1) * kMinute, 1);
            const double open = price;
            price = std::max(price + (up(random) ? 5 : -5) * kTick, 1.0);
            bar->open = open;
            bar->close = price;
            // High and low reach one tick past the body: a bar from 100.00 to 100.05 has high
            // 100.06 and low 99.99, so the high-low rebuild sees prices the classic one does not.
            bar->high = std::max(open, price) + kTick;
            bar->low = std::min(open, price) - kTick;
            bar->volume = 1;
            bars.push_back(std::move(bar));
        }
        BaseIntervalHolder result(1);
        result.setArray(std::move(bars));
        return result;
    }();
    return holder;
}

// The load a series asked for, answered by the bench itself.
struct BenchLoads {
    std::mutex mutex;
    std::optional<ReloadHistoryParams> asked;
};

std::shared_ptr<const CashItemEnvironment> benchEnvironment(std::int64_t now,
                                                            const std::shared_ptr<BenchLoads>& loads) {
    auto environment = std::make_shared<CashItemEnvironment>();
    environment->symbol = [](const SymbolID&) { return std::shared_ptr<const SymbolInfo>(benchSymbol()); };
    environment->hasServer = [] { return true; };
    environment->supportsPeriod = [](std::int64_t) { return true; };
    // Starts no load: it records what the series asked for, and loadBars answers from that record.
    // The returned pointer is a non-null handle with nothing behind it.
    environment->startHistoryLoad = [loads](const ReloadHistoryParams& params,
                                            std::weak_ptr<CashItem>) -> std::shared_ptr<void> {
        std::lock_guard lock(loads->mutex);
        loads->asked = params;
        return std::make_shared<int>(0);
    };
    // A clock that stands still, so the minute that is running when a benchmark starts is still
    // running at its end.
    environment->now = [now] { return now; };
    // As a session's series have: the previous load goes there.
    static const auto release = makeBackgroundReleaseQueue("bench.release.queue");
    environment->releaseQueue = release;
    return environment;
}

// Loads the bars into a series as a history answer.
void loadBars(const std::shared_ptr<CashItem>& series, const std::shared_ptr<BenchLoads>& loads,
              const std::vector<BaseIntervalHolder::BarPtr>& bars) {
    ReloadHistoryParams params;
    params.symbolID = kSymbol;
    params.timeFrameInfo = series->timeFrameInfo();
    params.fromTime = bars.front()->leftTimeTicks;
    params.toTime = bars.back()->rightTimeTicks;
    series->reloadHistory(params);
    // Has to stay between the request and the read of `loads->asked` below, which is dereferenced
    // without a check and so must be filled by then.
    series->perform([] {});
    BarRecords records;
    for (const auto& bar : bars)
        records.append(*bar);
    // Copied out so that the lock is not held during historyLoaded. The answer carries the
    // parameters the series passed to startHistoryLoad, not the ones built above.
    ReloadHistoryParams asked;
    {
        std::lock_guard lock(loads->mutex);
        asked = *loads->asked;
    }
    series->historyLoaded(
        std::make_shared<const LoadedHistory>(LoadedHistory::oneSide(std::move(records), false)), asked,
        std::nullopt, -1, false);
    series->perform([] {});
}

// A negative style makes the plain one-minute series, 0 the classic Renko and 1 the high-low one.
// A caller that does not answer loads can leave out `loads`.
std::shared_ptr<CashItem>
makeSeries(int style, std::int64_t now,
           const std::shared_ptr<BenchLoads>& loads = std::make_shared<BenchLoads>()) {
    // std::to_string writes six decimals, so style 0 gives
    // "10.000000$0$100.0$100.0$false$true$false".
    const auto key = std::to_string(kSize) + "$" + std::to_string(style) + "$100.0$100.0$false$true$false";
    return makeCashItem(TimeFrameInfo::makeWithAggregation(
                            kSymbol, 1, QuoteBarType::bid,
                            style < 0 ? ChartDataType::default_ : ChartDataType::renko, style < 0 ? "" : key),
                        kSymbol, true, benchEnvironment(now, loads));
}

// ---- (1) Rebuilds

// The hand-written aggregation: the same tick grid, the same brick objects
// (a bar of the full initializer, then the series' brick), no series around.
class HandRenko {
public:
    explicit HandRenko(const SymbolInfo& symbol) : symbol_(symbol) {}

    // Drops the bricks of the previous call first, so one object can run many times. The first bar
    // only seeds both edges with its close; bricks come from the second bar on. The holder must
    // not be empty.
    std::int64_t run(const BaseIntervalHolder& holder, bool highLow) {
        bricks_ = BaseIntervalHolder(1);
        const auto& bars = holder.array();
        seedTop_ = seedBottom_ = bars.front()->close;
        for (std::size_t i = 1; i < bars.size(); ++i) {
            const auto& bar = *bars[i];
            // Bricks made from one bar start a millisecond apart, at t, t + 1 and so on, which
            // keeps their start times distinct and in order.
            std::int64_t t = bar.leftTimeTicks;
            if (highLow) {
                // Falls are taken before rises, and one bar can add both. Each brick moves the
                // edge its condition reads, which ends the loop. With the last brick from 100.00
                // to 100.10, a low of 99.90 adds one from 100.00 to 99.90; a rise then needs a
                // high of 100.10. The 1e-9 lets a price count as reaching a level when only the
                // rounding of doubles keeps them apart.
                while (bar.low <= symbol_.shiftPrice(bottom(), -kSize) + 1e-9)
                    add(t++, bar, bottom(), symbol_.shiftPrice(bottom(), -kSize));
                while (bar.high >= symbol_.shiftPrice(top(), kSize) - 1e-9)
                    add(t++, bar, top(), symbol_.shiftPrice(top(), kSize));
            } else {
                // Only the close counts here. With the last brick from 100.00 to 100.10, a close
                // of 100.30 adds 100.10 to 100.20 and 100.20 to 100.30, then stops, as the next
                // level up is 100.40. Both levels are worked out again on each turn because add
                // moves the edges.
                for (;;) {
                    const double upper = symbol_.shiftPrice(top(), kSize);
                    const double lower = symbol_.shiftPrice(bottom(), -kSize);
                    if (bar.close >= upper - 1e-9)
                        add(t++, bar, symbol_.shiftPrice(top(), 0), upper);
                    else if (bar.close <= lower + 1e-9)
                        add(t++, bar, symbol_.shiftPrice(bottom(), 0), lower);
                    else
                        break;
                }
            }
        }
        return bricks_.count();
    }

private:
    // The upper edge of the last brick whichever way it went, or the seed while there is none.
    // After a falling brick this is its open, so a turn takes two brick sizes from the last close.
    double top() const {
        const auto* last = bricks_.lastBarAddress();
        return last ? std::max(last->open, last->close) : seedTop_;
    }
    double bottom() const {
        const auto* last = bricks_.lastBarAddress();
        return last ? std::min(last->open, last->close) : seedBottom_;
    }
    void add(std::int64_t t, const BaseInterval& base, double open, double close) {
        BaseInterval made(1, t, 0, 0, &symbol_, true, open, close, std::max(open, close),
                          std::min(open, close), calendar_, base.sessionPeriodType);
        made.leftTimeTicks = t;
        // A provisional end: the next brick moves it to its own start, and the last brick keeps
        // it.
        made.rightTimeTicks = t + 1;
        auto brick = std::make_shared<AggregationBaseInterval>(1);
        brick->leftTimeTicks = made.leftTimeTicks;
        brick->rightTimeTicks = made.rightTimeTicks;
        brick->open = made.open;
        brick->close = made.close;
        brick->high = made.high;
        brick->low = made.low;
        // Stretches the previous brick to the start of this one, so the bricks leave no gap in
        // time. It has to come before the append, after which lastBarAddress would give the new
        // brick.
        if (auto* previous = bricks_.lastBarAddress())
            previous->rightTimeTicks = t;
        bricks_.append(std::move(brick));
    }

    const SymbolInfo& symbol_;
    BarCalendar calendar_;
    BaseIntervalHolder bricks_{1};
    double seedTop_ = 0;
    double seedBottom_ = 0;
};

void rebuild(benchmark::State& state, int style) {
    const auto& holder = baseBars();
    const auto series = std::dynamic_pointer_cast<RenkoCashItem>(makeSeries(style, 0));
    std::int64_t bricks = 0;
    for (auto _ : state) {
        // A load hands its merged bars over (moved); the copy is not the rebuild's.
        state.PauseTiming();
        // setBars is given the holder by move, so each pass needs a fresh one, and the shared
        // holder stays whole for the other benchmarks.
        BaseIntervalHolder loaded = holder;
        state.ResumeTiming();
        series->perform([&] {
            series->setBars(std::move(loaded));
            bricks = series->count();
        });
    }
    state.counters["bricks"] = static_cast<double>(bricks);
}

void handRebuild(benchmark::State& state, bool highLow) {
    const auto& holder = baseBars();
    // Reused by all passes, since run clears its bricks; dropping those of the previous pass is
    // therefore part of the timed work.
    HandRenko hand(*benchSymbol());
    std::int64_t bricks = 0;
    for (auto _ : state)
        bricks = hand.run(holder, highLow);
    state.counters["bricks"] = static_cast<double>(bricks);
}

void BM_RenkoRebuildClassic(benchmark::State& state) { rebuild(state, 0); }
void BM_RenkoRebuildHighLow(benchmark::State& state) { rebuild(state, 1); }
void BM_HandRebuildClassicAnchor(benchmark::State& state) { handRebuild(state, false); }
void BM_HandRebuildHighLowAnchor(benchmark::State& state) { handRebuild(state, true); }
// Real time also counts work that perform may run on another thread, which the CPU time of the
// bench thread would leave out.
BENCHMARK(BM_RenkoRebuildClassic)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HandRebuildClassicAnchor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenkoRebuildHighLow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HandRebuildHighLowAnchor)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- (2) Live quotes in the running minute

void liveQuotes(benchmark::State& state, int style) {
    // 2,000 loaded bars; the last one is running.
    const auto& all = baseBars();
    const std::vector<BaseIntervalHolder::BarPtr> loaded(all.array().begin(), all.array().begin() + 2000);
    // Half way through the last bar: the quotes below are dated at most 63 ms later, so they all
    // fall in that minute.
    const std::int64_t now = loaded.back()->leftTimeTicks + kMinute / 2;
    const auto loads = std::make_shared<BenchLoads>();
    const auto series = makeSeries(style, now, loads);
    loadBars(series, loads, loaded);
    std::vector<QuoteSnapshot> quotes;
    const double last = loaded.back()->close;
    for (int i = 0; i < 64; ++i) {
        auto quote = std::make_shared<Quote>(benchSymbol());
        quote->date = Date(std::chrono::milliseconds(now + i));
        // The bid runs from 4 ticks under the last close (i % 8 = 0) to 3 ticks over it (i % 8 =
        // 7), a span smaller than a brick of 10; the ask is one tick above the bid.
        quote->setRealBid(last + (i % 8 - 4) * kTick);
        quote->setRealAsk(last + (i % 8 - 3) * kTick);
        quotes.push_back(std::move(quote));
    }
    std::vector<double> latencies;
    std::size_t next = 0;
    // The whole loop runs inside one perform, so the cost of entering the series is paid once and
    // not per quote.
    series->perform([&] {
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            series->processQuote(quotes[next], KXSubscriptionType::quoteLevel1);
            // The elapsed time is taken before the vector grows, so a reallocation counts in the
            // iteration's time but not in a sample.
            latencies.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            next = (next + 1) % quotes.size();
        }
    });
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty())
        state.counters["p99_us"] = latencies[latencies.size() * 99 / 100];
}

void BM_RenkoLiveQuote(benchmark::State& state) { liveQuotes(state, 0); }
void BM_PlainLiveQuoteAnchor(benchmark::State& state) { liveQuotes(state, -1); }
BENCHMARK(BM_RenkoLiveQuote)->UseRealTime();
BENCHMARK(BM_PlainLiveQuoteAnchor)->UseRealTime();

// Each pair is the series first, then its anchor. UseRealTime adds "/real_time" to the reported
// names, so these must change with the registrations above.
const std::vector<bench::RatioPair> kRenkoSeriesRatios = {
    {"BM_RenkoRebuildClassic/real_time", "BM_HandRebuildClassicAnchor/real_time"},
    {"BM_RenkoRebuildHighLow/real_time", "BM_HandRebuildHighLowAnchor/real_time"},
    {"BM_RenkoLiveQuote/real_time", "BM_PlainLiveQuoteAnchor/real_time"},
};

} // namespace
} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kRenkoSeriesRatios)
