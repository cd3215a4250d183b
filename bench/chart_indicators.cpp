// The chart's five moving averages, each measure next to its anchor (the
// fastest known way to do the same work) in the same program:
// (1) each average built through its indicator (`createDataSource` over
//     1,000,000 one-minute bars, at the class's default period) against a
//     hand-written loop of the same formula over the same bars' closes; both
//     run on the series' queue and take wall time (goal: at most 1.3×);
//     the same formula over closes already in one contiguous column shows
//     what the gather through the bars' records costs.
// (2) a live quote on a one-minute series of 100,000 bars with the five
//     averages attached, a quote a second, timed on the series' queue:
//     p99 per indicator (goal: 5 µs), over every quote and over the quotes
//     that open a bar (where the averages compute); the same series without
//     averages is the base.
// (3) one drawing pass of 10 averages over 5,000 visible bars against a
//     hand-written QPainter polyline loop over the same points with the same
//     pens (goal: at most 1.3× and 4 ms).
// And the catalogue's other indicators:
// (4) each of the 21 that compute, `createDataSource` over 1,000,000 minute
//     bars against the hand-written loop of its formula the calculators'
//     own benchmark keeps (IndicatorAnchors.h), both timed by the CPU of
//     every thread, each writing its values while its last ones live on, as
//     a chart's calculator must (goal: at most 1.3×);
// (5) an opened bar with the 21 attached, a quote a minute on 10,000 bars:
//     p99 per indicator (goal: 5 µs);
// (6) one drawing pass of the price pane with Bollinger bands, the Ichimoku
//     cloud, SAR dots and VWAP and of the RSI, MACD and ROC panes over 1,000
//     visible bars against a hand-written QPainter loop over the same points,
//     fills, dots and histogram bars (goal: at most 1.3× and 16.7 ms).

#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/core/IPointConverter.h"
#include "chart/indicators/ADXIndicator.h"
#include "chart/indicators/ATRIndicator.h"
#include "chart/indicators/AroonIndicator.h"
#include "chart/indicators/BBFIndicator.h"
#include "chart/indicators/BBIndicator.h"
#include "chart/indicators/CCIIndicator.h"
#include "chart/indicators/CMOIndicator.h"
#include "chart/indicators/ChannelIndicator.h"
#include "chart/indicators/ChartIndicatorRenderer.h"
#include "chart/indicators/EMAIndicator.h"
#include "chart/indicators/ICHIndicator.h"
#include "chart/indicators/IndicatorInterLine.h"
#include "chart/indicators/IndicatorLine.h"
#include "chart/indicators/IndicatorMarker.h"
#include "chart/indicators/IndicatorRange.h"
#include "chart/indicators/LWMAIndicator.h"
#include "chart/indicators/MACDIndicator.h"
#include "chart/indicators/MFIIndicator.h"
#include "chart/indicators/MMAIndicator.h"
#include "chart/indicators/MomentumIndicator.h"
#include "chart/indicators/OBVIndicator.h"
#include "chart/indicators/PVIIndicator.h"
#include "chart/indicators/ROCIndicator.h"
#include "chart/indicators/RSIIndicator.h"
#include "chart/indicators/SARIndicator.h"
#include "chart/indicators/SDIndicator.h"
#include "chart/indicators/SMAIndicator.h"
#include "chart/indicators/SMMAIndicator.h"
#include "chart/indicators/SlowStochasticIndicator.h"
#include "chart/indicators/VWAPIndicator.h"
#include "chart/indicators/ZZIndicator.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartWindowContainer.h"
#include "controls/views/EmptyContentView.h"
#include "foundation/dates/DateUtils.h"
#include "history/series/CashItem.h"
#include "indicators/ArrayMath.h"
#include "indicators/IndDataSource.h"
#include "instruments/Quote.h"
#include "theme/Pen.h"

#include "BenchRatios.h"
#include "ChartBenchFixtures.h"
#include "IndicatorAnchors.h"
#include "WidgetPanels.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

constexpr std::int64_t kMinute = bench::kBarMinute;
constexpr std::int64_t kStart = bench::kBarStart;
using bench::barPrice;
using bench::GivenBars;
using bench::minuteBars;

enum class Kind { sma, ema, lwma, mma, smma };

std::shared_ptr<MovingAverageIndicator> makeAverage(Kind kind) {
    switch (kind) {
    case Kind::sma: return BaseIndicator::make<SMAIndicator>();
    case Kind::ema: return BaseIndicator::make<EMAIndicator>();
    case Kind::lwma: return BaseIndicator::make<LWMAIndicator>();
    case Kind::mma: return BaseIndicator::make<MMAIndicator>();
    case Kind::smma: return BaseIndicator::make<SMMAIndicator>();
    }
    return nullptr;
}

// The straight loops, one pass over the closes each: running sums for the
// simple and linear weighted means, the exponential and modified averages
// seeded with the simple mean, and the smoothed average in the order of
// evaluation the library keeps, (x + (prev * p - prev)) / p after its first
// step.
void straightLoop(Kind kind, const std::vector<double>& x, std::int64_t p, std::vector<double>& out) {
    const auto n = static_cast<std::int64_t>(x.size());
    out.assign(x.size(), std::nan(""));
    if (p > n) {
        return;
    }
    double sum = 0;
    for (std::int64_t i = 0; i < p; ++i) {
        sum += x[i];
    }
    const double pd = static_cast<double>(p);
    switch (kind) {
    case Kind::sma:
        out[p - 1] = sum / pd;
        for (std::int64_t i = p; i < n; ++i) {
            sum += x[i] - x[i - p];
            out[i] = sum / pd;
        }
        break;
    case Kind::ema:
    case Kind::mma: {
        const double k = kind == Kind::ema ? 2 / (pd + 1) : 1 / pd;
        double value = sum / pd;
        out[p - 1] = value;
        for (std::int64_t i = p; i < n; ++i) {
            value += k * (x[i] - value);
            out[i] = value;
        }
        break;
    }
    case Kind::smma: {
        double previous = sum / pd;
        out[p - 1] = previous;
        for (std::int64_t i = p; i < n; ++i) {
            previous = i == p ? (x[i] + static_cast<double>(p - 1) * previous) / pd
                              : (x[i] + (previous * pd - previous)) / pd;
            out[i] = previous;
        }
        break;
    }
    case Kind::lwma: {
        double weighted = 0;
        for (std::int64_t j = 0; j < p; ++j) {
            weighted += x[j] * static_cast<double>(j + 1);
        }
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
}

bool agrees(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::isnan(a[i]) != std::isnan(b[i])) {
            return false;
        }
        // The running sums drift a little over a million values.
        if (!std::isnan(a[i]) && std::fabs(a[i] - b[i]) > 1e-6 * std::max(1.0, std::fabs(b[i]))) {
            return false;
        }
    }
    return true;
}

const std::shared_ptr<GivenBars>& chartIndicatorsMillionBars() {
    static const std::shared_ptr<GivenBars> bars = GivenBars::make(1'000'000);
    return bars;
}

std::vector<double> outputOf(const BaseIndicator& indicator) {
    const auto series = indicator.dataSource ? indicator.dataSource->dataSet(0) : nullptr;
    return series ? series->values() : std::vector<double>{};
}

// ---- (1) The build over a million bars

void BM_IndicatorBuild(benchmark::State& state, Kind kind) {
    const auto& bars = chartIndicatorsMillionBars();
    const auto indicator = makeAverage(kind);
    std::vector<double> expected;
    bars->perform([&] {
        indicator->createDataSource(bars);
        std::vector<double> closes;
        for (const auto& bar : bars->nonEmptyCashArray().array()) {
            closes.push_back(bar->close);
        }
        straightLoop(kind, closes, indicator->period, expected);
    });
    if (!agrees(outputOf(*indicator), expected)) {
        state.SkipWithError("the indicator's values differ from the straight loop's");
        return;
    }
    for (auto _ : state) {
        bars->perform([&] { indicator->createDataSource(bars); });
        benchmark::DoNotOptimize(indicator->dataSource.get());
    }
    state.counters["period"] = static_cast<double>(indicator->period);
}

// Reads the closes from the same bars and runs the formula, on the same queue.
void BM_HandBuild(benchmark::State& state, Kind kind) {
    const auto& bars = chartIndicatorsMillionBars();
    const std::int64_t period = makeAverage(kind)->period;
    std::vector<double> closes;
    std::vector<double> out;
    for (auto _ : state) {
        bars->perform([&] {
            const auto& array = bars->nonEmptyCashArray().array();
            closes.resize(array.size());
            for (std::size_t i = 0; i < array.size(); ++i) {
                closes[i] = array[i]->close;
            }
            straightLoop(kind, closes, period, out);
        });
        benchmark::DoNotOptimize(out.data());
    }
}

// The same loop with fresh arrays each time, as a new calculator has: the
// share of the gap that is the arrays' first touch, for reading the figures.
void BM_HandBuildFresh(benchmark::State& state, Kind kind) {
    const auto& bars = chartIndicatorsMillionBars();
    const std::int64_t period = makeAverage(kind)->period;
    for (auto _ : state) {
        std::vector<double> out;
        bars->perform([&] {
            const auto& array = bars->nonEmptyCashArray().array();
            std::vector<double> closes(array.size());
            for (std::size_t i = 0; i < array.size(); ++i) {
                closes[i] = array[i]->close;
            }
            straightLoop(kind, closes, period, out);
            benchmark::DoNotOptimize(closes.data());
        });
        benchmark::DoNotOptimize(out.data());
    }
}

// The formula alone over closes that already lie in one contiguous column,
// as a bar store keeping its closes side by side would hand them out: no
// gather through the bars' records. The floor any build can reach.
void BM_HandContiguous(benchmark::State& state, Kind kind) {
    const auto& bars = chartIndicatorsMillionBars();
    const std::int64_t period = makeAverage(kind)->period;
    std::vector<double> closes;
    bars->perform([&] {
        for (const auto& bar : bars->nonEmptyCashArray().array()) {
            closes.push_back(bar->close);
        }
    });
    std::vector<double> out;
    for (auto _ : state) {
        bars->perform([&] { straightLoop(kind, closes, period, out); });
        benchmark::DoNotOptimize(out.data());
    }
}

#define QUANTELO_BENCH_BUILD(name, kind)                                                                     \
    BENCHMARK_CAPTURE(BM_IndicatorBuild, name, kind)->UseRealTime()->Unit(benchmark::kMillisecond);          \
    BENCHMARK_CAPTURE(BM_HandBuild, name, kind)->UseRealTime()->Unit(benchmark::kMillisecond);               \
    BENCHMARK_CAPTURE(BM_HandBuildFresh, name, kind)->UseRealTime()->Unit(benchmark::kMillisecond);          \
    BENCHMARK_CAPTURE(BM_HandContiguous, name, kind)->UseRealTime()->Unit(benchmark::kMillisecond)
QUANTELO_BENCH_BUILD(sma, Kind::sma);
QUANTELO_BENCH_BUILD(ema, Kind::ema);
QUANTELO_BENCH_BUILD(lwma, Kind::lwma);
QUANTELO_BENCH_BUILD(mma, Kind::mma);
QUANTELO_BENCH_BUILD(smma, Kind::smma);
#undef QUANTELO_BENCH_BUILD

// ---- (2) A live quote with the five averages attached

constexpr int kLiveBars = 100'000;

// Argument: the averages attached (0 or 5).
void BM_LiveQuote(benchmark::State& state) {
    const auto series = CashItem::make(TimeFrameInfo(SymbolID(1, 7), 1, QuoteBarType::bid, nullptr),
                                       SymbolID(1, 7), true, nullptr);
    series->perform([&] {
        BaseIntervalHolder holder(1);
        holder.setArray(minuteBars(kLiveBars));
        series->finishLoading(holder, std::nullopt, -1, false);
    });
    std::vector<std::shared_ptr<MovingAverageIndicator>> averages;
    if (state.range(0) > 0) {
        for (const Kind kind : {Kind::sma, Kind::ema, Kind::lwma, Kind::mma, Kind::smma}) {
            averages.push_back(makeAverage(kind));
            series->perform([&] { averages.back()->createDataSource(series); });
        }
    }
    std::int64_t time = 0;
    series->perform([&] { time = series->lastBar()->rightTimeTicks; });
    std::vector<double> all;
    std::vector<double> opening;
    for (auto _ : state) {
        auto quote = std::make_shared<Quote>();
        time += 1000;
        quote->date = Date(std::chrono::milliseconds(time));
        quote->setRealBid(100 + static_cast<double>(time % 977) * 1e-3);
        quote->setRealAsk(quote->realBid() + 0.02);
        const QuoteSnapshot snapshot = quote;
        const bool opens = time % kMinute == 0;
        series->perform([&] {
            const auto start = std::chrono::steady_clock::now();
            series->processQuote(snapshot, KXSubscriptionType::quoteLevel1);
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            all.push_back(us);
            if (opens) {
                opening.push_back(us);
            }
        });
    }
    const auto p99 = [](std::vector<double>& values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() * 99 / 100];
    };
    const double perIndicator = averages.empty() ? 1.0 : static_cast<double>(averages.size());
    state.counters["p50_us"] = all.empty() ? 0.0 : (std::sort(all.begin(), all.end()), all[all.size() / 2]);
    state.counters["p99_us"] = p99(all);
    state.counters["p99_open_us"] = p99(opening);
    state.counters["p99_per_ind_us"] = state.counters["p99_us"] / perIndicator;
    state.counters["p99_open_per_ind_us"] = state.counters["p99_open_us"] / perIndicator;
    state.counters["opening_quotes"] = static_cast<double>(opening.size());
}
BENCHMARK(BM_LiveQuote)->Arg(0)->Arg(5)->Iterations(60'000);

// ---- (3) The drawing pass of ten averages

constexpr int kPassBars = 100'000;
constexpr double kPassScale = 0.5; // 5,000 bars over 2,500 points

struct PassFixture {
    std::shared_ptr<GivenBars> bars = GivenBars::make(kPassBars);
    std::unique_ptr<Chart> chart;
    QImage image;
    ChartWindow* window = nullptr;
    std::vector<std::shared_ptr<ChartIndicatorRenderer>> renderers;

    PassFixture() {
        bench::widgetBenchApplication();
        const QSize size(2'600, 1'000);
        chart = std::make_unique<Chart>();
        chart->emptyView->hide();
        chart->resize(size);
        chart->frameChanged();
        chart->layoutContainers();
        ChartMVCModel& model = *chart->model;
        model.rangeMode = ChartHistoryRangeMode::custom;
        model.historyFrom = dateFromMilliseconds(kStart);
        model.storedHistoryTo = dateFromMilliseconds(kStart + (kPassBars + 10) * kMinute);
        chart->cashItem = bars;
        chart->rebuildMainSeries(chart->cashItem, false);
        // Two of each average, at its default period and ten more.
        for (const Kind kind : {Kind::sma, Kind::ema, Kind::lwma, Kind::mma, Kind::smma}) {
            for (int more : {0, 10}) {
                auto indicator = makeAverage(kind);
                indicator->period += more;
                chart->addIndicator(indicator);
            }
        }
        bars->perform([] {}); // the calculators are built
        chart->mainWindow->xScale = kPassScale;
        chart->scrollToEnd();
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        chart->refresh(false, false);
        chart->render(&image); // lays the screen record and screen series out
        window = chart->mainWindow.get();
        renderers = chart->indicatorRenderers();
    }

    std::size_t visibleBars() const { return chart->mainCashItemSeries->chartScreenData().storage.size(); }
};

void BM_IndicatorPass(benchmark::State& state) {
    PassFixture fixture;
    for (auto _ : state) {
        fixture.image.fill(Qt::white);
        QPainter painter(&fixture.image);
        ChartRendererDrawingAdvancedParams params;
        for (const auto& renderer : fixture.renderers) {
            renderer->draw(painter, fixture.window, *fixture.chart->windowContainer, &params);
        }
        painter.end();
        benchmark::DoNotOptimize(fixture.image.constBits());
    }
    state.counters["bars"] = static_cast<double>(fixture.visibleBars());
    state.counters["averages"] = static_cast<double>(fixture.renderers.size());
}
BENCHMARK(BM_IndicatorPass)->Unit(benchmark::kMillisecond);

// The same points, placed from the same screen series and pane geometry
// beforehand, stroked with the same pens.
void BM_HandIndicatorPass(benchmark::State& state) {
    PassFixture fixture;
    const auto& storage = fixture.chart->mainCashItemSeries->chartScreenData().storage;
    const IPointConverter& converter = *fixture.window->pointConverter;
    const double xScale = fixture.window->xScale;
    const double x0 = converter.xFromTime(static_cast<double>(storage.back().time)) + xScale * 0.5;
    std::vector<std::vector<QPointF>> lines;
    std::vector<QPen> pens;
    for (const auto& renderer : fixture.renderers) {
        const BaseIndicator& indicator = *renderer->indicator;
        const ArrayMath& values = *indicator.screenSeries.at(0);
        std::vector<QPointF> points;
        const std::int64_t n = values.count();
        for (std::int64_t k = 0; k < n; ++k) {
            const double value = values[k];
            if (!std::isnan(value)) {
                points.emplace_back(x0 - static_cast<double>(n - 1 - k) * xScale,
                                    converter.yFromValue(value));
            }
        }
        lines.push_back(std::move(points));
        const Pen& pen = indicator.indicatorLines.at(0)->pen;
        QPen stroke = Pen::make(pen.color, pen.lineWidth, pen.dashStyle).qPen();
        stroke.setJoinStyle(Qt::RoundJoin);
        pens.push_back(stroke);
    }
    const QRectF client = fixture.window->clientRectangle();
    for (auto _ : state) {
        fixture.image.fill(Qt::white);
        QPainter painter(&fixture.image);
        painter.setClipRect(client);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setBrush(Qt::NoBrush);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            painter.setPen(pens[i]);
            painter.drawPolyline(lines[i].data(), static_cast<int>(lines[i].size()));
        }
        painter.end();
        benchmark::DoNotOptimize(fixture.image.constBits());
    }
    std::size_t points = 0;
    for (const auto& line : lines) {
        points += line.size();
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_HandIndicatorPass)->Unit(benchmark::kMillisecond);

// ---- (4) The other indicators' builds over a million bars

namespace lib = bench::indicators;

// Each chart indicator at its defaults, by the name of the calculator's
// entry in the library's table (which makes it with the same parameters).
std::shared_ptr<BaseIndicator> makeFamily(const std::string& name) {
    static const std::map<std::string, std::function<std::shared_ptr<BaseIndicator>()>> makers{
        {"bb", [] { return BaseIndicator::make<BBIndicator>(); }},
        {"bbf", [] { return BaseIndicator::make<BBFIndicator>(); }},
        {"channel", [] { return BaseIndicator::make<ChannelIndicator>(); }},
        {"aroon", [] { return BaseIndicator::make<AroonIndicator>(); }},
        {"cci", [] { return BaseIndicator::make<CCIIndicator>(); }},
        {"cmo", [] { return BaseIndicator::make<CMOIndicator>(); }},
        {"macd", [] { return BaseIndicator::make<MACDIndicator>(); }},
        {"momentum", [] { return BaseIndicator::make<MomentumIndicator>(); }},
        {"roc", [] { return BaseIndicator::make<ROCIndicator>(); }},
        {"rsi", [] { return BaseIndicator::make<RSIIndicator>(); }},
        {"stochastic", [] { return BaseIndicator::make<SlowStochasticIndicator>(); }},
        {"adx", [] { return BaseIndicator::make<ADXIndicator>(); }},
        {"ichimoku", [] { return BaseIndicator::make<ICHIndicator>(); }},
        {"sar", [] { return BaseIndicator::make<SARIndicator>(); }},
        {"zigzag", [] { return BaseIndicator::make<ZZIndicator>(); }},
        {"atr", [] { return BaseIndicator::make<ATRIndicator>(); }},
        {"sd", [] { return BaseIndicator::make<SDIndicator>(); }},
        {"mfi", [] { return BaseIndicator::make<MFIIndicator>(); }},
        {"obv", [] { return BaseIndicator::make<OBVIndicator>(); }},
        {"pvi", [] { return BaseIndicator::make<PVIIndicator>(); }},
        {"vwap",
         [] {
             auto vwap = BaseIndicator::make<VWAPIndicator>();
             vwap->aggregationType = ChartAggregationType::time; // as a minute chart has it
             return vwap;
         }},
    };
    const auto found = makers.find(name);
    return found != makers.end() ? found->second() : nullptr;
}

double familyCpuSeconds() { return lib::libCpuSeconds(); }

void BM_FamilyBuild(benchmark::State& state, std::size_t entry) {
    const lib::LibraryEntry& e = lib::libraryEntries()[entry];
    const auto series = lib::libSeries(lib::millionBars());
    const auto indicator = makeFamily(e.name);
    if (!indicator) {
        state.SkipWithError("no chart indicator of this calculator");
        return;
    }
    series->perform([&] { indicator->createDataSource(series); });
    if (!indicator->dataSource || !lib::libAgrees(indicator->dataSource->dataSet(e.output)->values(),
                                                  e.anchor(lib::readPrices(lib::millionBars())))) {
        state.SkipWithError("the indicator's values differ from its loop");
        return;
    }
    for (auto _ : state) {
        const double start = familyCpuSeconds();
        series->perform([&] { indicator->createDataSource(series); });
        state.SetIterationTime(familyCpuSeconds() - start);
        benchmark::DoNotOptimize(indicator->dataSource.get());
    }
}

// The formula's loop over prices gathered before the clock runs, as the
// calculators' own benchmark times it: the indicator keeps its prices
// between builds too. Its last values live on while it writes the next, as
// the indicator's do: a new calculator's outputs are published whole, and
// until they replace the old ones the chart may still draw those. A loop
// that freed its values first would write into memory still in the cache
// where the indicator cannot (momentum: 0.50 ms so, 0.89 ms with the last
// values kept, the same loop). Kept values also keep the allocator from
// handing the loop's freed memory back to the system after every build,
// for the next one to fault its pages in again: the MACD's, RSI's and
// ADX's loops spent more than half their time so.
void BM_FamilyAnchor(benchmark::State& state, std::size_t entry) {
    const lib::LibraryEntry& e = lib::libraryEntries()[entry];
    const lib::Prices prices = lib::readPrices(lib::millionBars());
    lib::Vec last;
    for (auto _ : state) {
        const double start = familyCpuSeconds();
        auto out = e.anchor(prices);
        benchmark::DoNotOptimize(out.data());
        // The last values freed once the new ones stand, as the indicator's.
        last = std::move(out);
        state.SetIterationTime(familyCpuSeconds() - start);
    }
}

// ---- (5) An opened bar with the 21 attached

void BM_FamiliesOpenedBar(benchmark::State& state) {
    const auto series = lib::libSeries(lib::libMinuteBars(10'000));
    std::vector<std::shared_ptr<BaseIndicator>> attached;
    for (const lib::LibraryEntry& e : lib::libraryEntries()) {
        attached.push_back(makeFamily(e.name));
        series->perform([&] { attached.back()->createDataSource(series); });
    }
    std::int64_t time = 0;
    series->perform([&] { time = series->lastBar()->rightTimeTicks; });
    std::vector<double> latencies;
    for (auto _ : state) {
        auto quote = std::make_shared<Quote>();
        time += lib::kLibMinute;
        quote->date = Date(std::chrono::milliseconds(time));
        quote->setRealBid(1.1 + static_cast<double>(time / lib::kLibMinute % 977) * 1e-5);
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
        state.counters["p50_us_per_indicator"] = latencies[latencies.size() / 2];
        state.counters["p99_us_per_indicator"] = latencies[latencies.size() * 99 / 100];
        state.counters["indicators"] = static_cast<double>(attached.size());
    }
}
BENCHMARK(BM_FamiliesOpenedBar)->Iterations(5'000);

// ---- (6) The price pane and three oscillator panes

struct FamiliesPassFixture {
    std::shared_ptr<GivenBars> bars = GivenBars::make(20'000);
    std::unique_ptr<Chart> chart;
    QImage image;
    std::vector<std::shared_ptr<ChartIndicatorRenderer>> renderers;

    FamiliesPassFixture() {
        bench::widgetBenchApplication();
        const QSize size(1'100, 1'000);
        chart = std::make_unique<Chart>();
        chart->emptyView->hide();
        chart->resize(size);
        chart->aggregationType = ChartAggregationType::time;
        chart->frameChanged();
        chart->layoutContainers();
        ChartMVCModel& model = *chart->model;
        model.rangeMode = ChartHistoryRangeMode::custom;
        model.historyFrom = dateFromMilliseconds(kStart);
        model.storedHistoryTo = dateFromMilliseconds(kStart + (20'000 + 10) * kMinute);
        chart->cashItem = bars;
        chart->rebuildMainSeries(chart->cashItem, false);
        for (const char* name : {"bb", "ichimoku", "sar", "vwap", "rsi", "macd", "roc"}) {
            chart->addIndicator(makeFamily(name));
        }
        bars->perform([] {});            // the calculators are built
        chart->mainWindow->xScale = 1.0; // about 1,000 bars across the pane
        chart->scrollToEnd();
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        chart->refresh(false, false);
        chart->render(&image); // lays the screen record and screen series out
        renderers = chart->indicatorRenderers();
    }

    ChartWindow* windowOf(const ChartIndicatorRenderer& renderer) const {
        const auto& windows = chart->windowContainer->windows;
        const auto k = static_cast<std::size_t>(renderer.windowsNumber);
        return k < windows.size() ? windows[k].get() : nullptr;
    }
    std::size_t visibleBars() const { return chart->mainCashItemSeries->chartScreenData().storage.size(); }
};

void BM_FamiliesPass(benchmark::State& state) {
    FamiliesPassFixture fixture;
    for (auto _ : state) {
        fixture.image.fill(Qt::white);
        QPainter painter(&fixture.image);
        ChartRendererDrawingAdvancedParams params;
        for (const auto& window : fixture.chart->windowContainer->windows) {
            window->mainDrawPointers.clear();
        }
        for (const auto& renderer : fixture.renderers) {
            renderer->draw(painter, fixture.windowOf(*renderer), *fixture.chart->windowContainer, &params);
        }
        painter.end();
        benchmark::DoNotOptimize(fixture.image.constBits());
    }
    state.counters["bars"] = static_cast<double>(fixture.visibleBars());
    state.counters["panes"] = static_cast<double>(fixture.chart->windowContainer->windows.size());
}
BENCHMARK(BM_FamiliesPass)->Unit(benchmark::kMillisecond);

// The same shapes placed beforehand from the same screen series and pane
// geometry: polylines broken where a value is missing or the SAR turns,
// histogram bars from zero, band rectangles, zero lines, and each filled
// area as polygons between its edges (the cloud split where they cross).
void BM_HandFamiliesPass(benchmark::State& state) {
    FamiliesPassFixture fixture;
    struct Stroke {
        QRectF clip;
        QPen pen;
        std::vector<QPointF> points;
        bool segments = false; // pairs of points: the histogram's bars
    };
    struct Fill {
        QRectF clip;
        QColor colour;
        std::vector<QPointF> polygon;
    };
    std::vector<Fill> fills;
    std::vector<Stroke> strokes;
    const auto& storage = fixture.chart->mainCashItemSeries->chartScreenData().storage;
    for (const auto& renderer : fixture.renderers) {
        const BaseIndicator& indicator = *renderer->indicator;
        const ChartWindow& window = *fixture.windowOf(*renderer);
        const QRectF client = window.clientRectangle();
        const IPointConverter& converter = *window.pointConverter;
        const double xScale = window.xScale;
        const double x0 = converter.xFromTime(static_cast<double>(storage.back().time)) + xScale * 0.5;
        const auto valuesOf = [&](std::int64_t k) {
            return k >= 0 && k < static_cast<std::int64_t>(indicator.screenSeries.size())
                       ? indicator.screenSeries[static_cast<std::size_t>(k)]->values()
                       : std::vector<double>{};
        };
        const auto xAt = [&](std::size_t n, std::size_t i) {
            return x0 - static_cast<double>(n - 1 - i) * xScale;
        };
        const auto penOf = [](const Pen& pen) {
            QPen made = Pen::make(pen.color, pen.lineWidth, pen.dashStyle).qPen();
            made.setJoinStyle(Qt::RoundJoin);
            return made;
        };
        for (const auto& marker : indicator.indicatorMarkers) {
            const double y = converter.yFromValue(marker->value.doubleValue());
            strokes.push_back({client, marker->pen.qPen(), {{client.left(), y}, {client.right(), y}}, false});
        }
        for (const auto& band : indicator.indicatorRanges) {
            const double yUpper = converter.yFromValue(band->upperValue.doubleValue());
            const double yLower = converter.yFromValue(band->lowerValue.doubleValue());
            fills.push_back({client,
                             band->background,
                             {{client.left(), yUpper},
                              {client.right(), yUpper},
                              {client.right(), yLower},
                              {client.left(), yLower}}});
            strokes.push_back(
                {client, band->upperPen.qPen(), {{client.left(), yUpper}, {client.right(), yUpper}}, false});
            strokes.push_back(
                {client, band->lowerPen.qPen(), {{client.left(), yLower}, {client.right(), yLower}}, false});
        }
        for (const auto& line : indicator.indicatorLines) {
            const std::vector<double> values = valuesOf(line->dataSourceIndex);
            const std::size_t n = values.size();
            if (line->isHistogram) {
                Stroke bars{client, line->pen.qPen(), {}, true};
                const double yZero = converter.yFromValue(line->zeroLine);
                for (std::size_t i = 0; i < n; ++i) {
                    if (!std::isnan(values[i])) {
                        bars.points.emplace_back(xAt(n, i), converter.yFromValue(values[i]));
                        bars.points.emplace_back(xAt(n, i), yZero);
                    }
                }
                strokes.push_back(std::move(bars));
                continue;
            }
            const std::vector<double> side =
                line->sideSourceIndex ? valuesOf(*line->sideSourceIndex) : std::vector<double>{};
            Stroke piece{client, penOf(line->pen), {}, false};
            for (std::size_t i = 0; i < n; ++i) {
                const bool turns = !side.empty() && i > 0 && i < side.size() && side[i] != side[i - 1];
                if (std::isnan(values[i]) || turns) {
                    if (piece.points.size() >= 2) {
                        strokes.push_back(piece);
                    }
                    piece.points.clear();
                }
                if (!std::isnan(values[i])) {
                    piece.points.emplace_back(xAt(n, i), converter.yFromValue(values[i]));
                }
            }
            if (piece.points.size() >= 2) {
                strokes.push_back(std::move(piece));
            }
        }
        for (const auto& area : indicator.indicatorInterLines) {
            const std::vector<double> upper = valuesOf(area->dataSourceUpperIndex);
            const std::vector<double> lower = valuesOf(area->dataSourceLowerIndex);
            const std::size_t n = std::min(upper.size(), lower.size());
            Stroke top{client, penOf(area->upperPen), {}, false};
            Stroke bottom{client, penOf(area->lowerPen), {}, false};
            Fill piece{client, area->background1, {}};
            std::vector<QPointF> under;
            bool above = true;
            const auto close = [&] {
                if (!piece.polygon.empty()) {
                    piece.polygon.insert(piece.polygon.end(), under.rbegin(), under.rend());
                    fills.push_back(piece);
                }
                piece.polygon.clear();
                under.clear();
            };
            for (std::size_t i = 0; i < n; ++i) {
                if (std::isnan(upper[i]) || std::isnan(lower[i])) {
                    close();
                    continue;
                }
                const bool nowAbove = upper[i] >= lower[i];
                if (nowAbove != above) {
                    close();
                    above = nowAbove;
                    piece.colour = above ? area->background1 : area->background2;
                }
                const QPointF u(xAt(n, i), converter.yFromValue(upper[i]));
                const QPointF l(xAt(n, i), converter.yFromValue(lower[i]));
                piece.polygon.push_back(u);
                under.push_back(l);
                top.points.push_back(u);
                bottom.points.push_back(l);
            }
            close();
            strokes.push_back(std::move(top));
            strokes.push_back(std::move(bottom));
        }
    }
    for (auto _ : state) {
        fixture.image.fill(Qt::white);
        QPainter painter(&fixture.image);
        for (const Fill& fill : fills) {
            painter.setClipRect(fill.clip);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill.colour);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.drawPolygon(fill.polygon.data(), static_cast<int>(fill.polygon.size()));
        }
        painter.setBrush(Qt::NoBrush);
        for (const Stroke& stroke : strokes) {
            painter.setClipRect(stroke.clip);
            painter.setPen(stroke.pen);
            painter.setRenderHint(QPainter::Antialiasing, !stroke.segments);
            if (stroke.segments) {
                painter.drawLines(stroke.points.data(), static_cast<int>(stroke.points.size() / 2));
            } else {
                painter.drawPolyline(stroke.points.data(), static_cast<int>(stroke.points.size()));
            }
        }
        painter.end();
        benchmark::DoNotOptimize(fixture.image.constBits());
    }
    state.counters["fills"] = static_cast<double>(fills.size());
    state.counters["strokes"] = static_cast<double>(strokes.size());
}
BENCHMARK(BM_HandFamiliesPass)->Unit(benchmark::kMillisecond);

std::vector<bench::RatioPair> allRatios() {
    std::vector<bench::RatioPair> pairs = {
        {"BM_IndicatorBuild/sma/real_time", "BM_HandBuild/sma/real_time", 1.3},
        {"BM_IndicatorBuild/ema/real_time", "BM_HandBuild/ema/real_time", 1.3},
        {"BM_IndicatorBuild/lwma/real_time", "BM_HandBuild/lwma/real_time", 1.3},
        {"BM_IndicatorBuild/mma/real_time", "BM_HandBuild/mma/real_time", 1.3},
        {"BM_IndicatorBuild/smma/real_time", "BM_HandBuild/smma/real_time", 1.3},
        {"BM_IndicatorPass", "BM_HandIndicatorPass", 1.3},
        {"BM_IndicatorBuild/sma/real_time", "BM_HandBuildFresh/sma/real_time"},
        {"BM_IndicatorBuild/ema/real_time", "BM_HandBuildFresh/ema/real_time"},
        {"BM_IndicatorBuild/lwma/real_time", "BM_HandBuildFresh/lwma/real_time"},
        {"BM_IndicatorBuild/mma/real_time", "BM_HandBuildFresh/mma/real_time"},
        {"BM_IndicatorBuild/smma/real_time", "BM_HandBuildFresh/smma/real_time"},
        {"BM_FamiliesPass", "BM_HandFamiliesPass", 1.3},
        {"BM_IndicatorBuild/sma/real_time", "BM_HandContiguous/sma/real_time"},
        {"BM_IndicatorBuild/ema/real_time", "BM_HandContiguous/ema/real_time"},
        {"BM_IndicatorBuild/lwma/real_time", "BM_HandContiguous/lwma/real_time"},
        {"BM_IndicatorBuild/mma/real_time", "BM_HandContiguous/mma/real_time"},
        {"BM_IndicatorBuild/smma/real_time", "BM_HandContiguous/smma/real_time"},
    };
    // The names live as long as the program: the reporter reads them last.
    static std::vector<std::string> names;
    const auto& entries = lib::libraryEntries();
    names.reserve(entries.size() * 2);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        names.push_back(std::string("BM_FamilyBuild/") + entries[k].name + "/manual_time");
        names.push_back(std::string("BM_FamilyAnchor/") + entries[k].name + "/manual_time");
        benchmark::RegisterBenchmark(("BM_FamilyBuild/" + std::string(entries[k].name)).c_str(),
                                     BM_FamilyBuild, k)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
        benchmark::RegisterBenchmark(("BM_FamilyAnchor/" + std::string(entries[k].name)).c_str(),
                                     BM_FamilyAnchor, k)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }
    for (std::size_t k = 0; k < entries.size(); ++k) {
        pairs.push_back({names[2 * k].c_str(), names[2 * k + 1].c_str(), 1.3});
    }
    return pairs;
}

const std::vector<bench::RatioPair> kChartIndicatorsRatios = allRatios();

} // namespace
} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kChartIndicatorsRatios)
