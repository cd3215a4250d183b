// The chart's main bar series over 1,000,000 one-minute bars, each measure
// next to its anchor (the fastest known way to do the same work):
// The index map and the screen record are built on the series' queue:
// those measures take wall time.
// (1) the full index map (`recalculateIndices(false)`) against a plain loop
//     appending the same indices and bar borders from the holder's times
//     (goal: at most 2× and 10 ms); one new bar added incrementally
//     (goal: 2 µs, reported as `incremental_us`).
// (2) the screen record of 960 positions (`updateScreenData`, a frame at
//     `xScale` 2) against a plain loop copying the same bar fields into a
//     reused vector, with the snapshot of the bars, the price range and
//     the day marks the record also holds (goal: at most 2× and 0.3 ms once
//     its days are known).
// (3) the main price pass at full zoom-out (`xScale` 2, 1,000 high) in
//     every style against a hand-written QPainter loop over the same
//     prepared rectangles, lines and paths (goal: at most 1.5×; candles and
//     OHLC bars at most 2 ms; every style with its screen record at most
//     8 ms). 1,920 and 3,840 wide.

#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartMainPriceRenderer.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartWindowContainer.h"
#include "controls/views/EmptyContentView.h"
#include "controls/views/PathUtils.h"
#include "foundation/dates/DateUtils.h"
#include "history/series/CashItem.h"

#include "BenchRatios.h"
#include "WidgetPanels.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

constexpr std::int64_t kChartSeriesMinute = 60'000;
// 2027-01-15 00:00 UTC.
constexpr std::int64_t kChartSeriesStart = 1'800'000'000'000 / 86'400'000 * 86'400'000;
constexpr int kChartSeriesBars = 1'000'000;
// Bars kept back for the incremental measure.
constexpr int kSpareBars = 2'000;

double chartSeriesBarPrice(int i) { return 100 + 10 * std::sin(i * 0.01) + (i % 7) * 0.1; }

// A bar series whose bars are set directly, with no session behind it; it
// can show more of its prepared bars later.
class SeriesBars : public CashItem {
public:
    static std::shared_ptr<SeriesBars> make(int prepared, int shown) {
        const TimeFrameInfo info(SymbolID(1, 7), 1, QuoteBarType::bid, nullptr);
        std::shared_ptr<SeriesBars> made(new SeriesBars(info));
        made->all_.reserve(static_cast<std::size_t>(prepared));
        for (int i = 0; i < prepared; ++i) {
            auto bar = BaseInterval::withRange(kChartSeriesStart + i * kChartSeriesMinute,
                                               kChartSeriesStart + (i + 1) * kChartSeriesMinute, 1);
            const double open = chartSeriesBarPrice(i);
            const double close = chartSeriesBarPrice(i + 1);
            bar->open = open;
            bar->close = close;
            bar->high = std::max(open, close) + 0.3;
            bar->low = std::min(open, close) - 0.3;
            bar->volume = 1;
            made->all_.push_back(std::move(bar));
        }
        made->show(shown);
        return made;
    }

    // Shows the first `count` prepared bars.
    void show(int count) {
        perform([&] {
            BaseIntervalHolder holder(1);
            holder.setArray({all_.begin(), all_.begin() + count});
            setBars(std::move(holder));
        });
    }

private:
    explicit SeriesBars(const TimeFrameInfo& info) : CashItem(info, SymbolID(1, 7), false, nullptr) {}
    std::vector<std::shared_ptr<BaseInterval>> all_;
};

const std::shared_ptr<SeriesBars>& chartSeriesMillionBars() {
    static const std::shared_ptr<SeriesBars> bars = SeriesBars::make(kChartSeriesBars, kChartSeriesBars);
    return bars;
}

// A chart over the bars, 2 points a bar, at the end; its history range
// reaches `extraMinutes` past the last bar.
std::unique_ptr<Chart> seriesChart(QSize size, const std::shared_ptr<SeriesBars>& bars, int shown,
                                   int extraMinutes) {
    bench::widgetBenchApplication();
    auto chart = std::make_unique<Chart>();
    chart->emptyView->hide();
    chart->resize(size);
    chart->frameChanged();
    chart->layoutContainers();
    ChartMVCModel& model = *chart->model;
    model.rangeMode = ChartHistoryRangeMode::custom;
    model.historyFrom = dateFromMilliseconds(kChartSeriesStart);
    model.storedHistoryTo =
        dateFromMilliseconds(kChartSeriesStart + (shown + extraMinutes) * kChartSeriesMinute);
    chart->cashItem = bars;
    chart->rebuildMainSeries(chart->cashItem, false);
    chart->mainWindow->xScale = 2;
    chart->scrollToEnd();
    return chart;
}

// ---- (1) The index map

void BM_SeriesFullIndices(benchmark::State& state) {
    const auto chart = seriesChart(QSize(1920, 1000), chartSeriesMillionBars(), kChartSeriesBars, 10);
    ChartCashItemSeries& series = *chart->mainCashItemSeries;
    for (auto _ : state) {
        series.recalculateIndices(false);
        benchmark::DoNotOptimize(series.indexList().data());
    }
    state.counters["positions"] = static_cast<double>(series.indexList().size());
}
BENCHMARK(BM_SeriesFullIndices)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_HandFullIndices(benchmark::State& state) {
    const auto& bars = chartSeriesMillionBars();
    std::vector<std::int64_t> indices;
    std::vector<std::int64_t> lefts;
    std::vector<std::int64_t> rights;
    for (auto _ : state) {
        bars->perform([&] {
            const BaseIntervalHolder& holder = bars->nonEmptyCashArray();
            indices.clear();
            lefts.clear();
            rights.clear();
            const std::int64_t count = holder.count();
            for (std::int64_t b = 0; b < count; ++b) {
                indices.push_back(b);
                lefts.push_back(holder.leftTime(b));
                rights.push_back(holder.rightTime(b));
            }
        });
        benchmark::DoNotOptimize(indices.data());
        benchmark::DoNotOptimize(rights.data());
    }
}
BENCHMARK(BM_HandFullIndices)->UseRealTime()->Unit(benchmark::kMillisecond);

// One more bar each time: the bar is shown untimed, the map's extension is
// timed.
void BM_SeriesIncrementalIndex(benchmark::State& state) {
    const auto bars = SeriesBars::make(kChartSeriesBars + kSpareBars, kChartSeriesBars);
    const auto chart = seriesChart(QSize(1920, 1000), bars, kChartSeriesBars, kSpareBars + 10);
    ChartCashItemSeries& series = *chart->mainCashItemSeries;
    int shown = kChartSeriesBars;
    std::vector<double> times;
    for (auto _ : state) {
        bars->show(++shown);
        bars->perform([] {}); // whatever the new bar queued has run
        double used = 0;
        // Timed on the series' queue, where the call runs at once: a hop
        // from the main thread adds the queue's wake-up, which a loaded
        // machine stretches to tens of microseconds.
        bars->perform([&] {
            const auto start = std::chrono::steady_clock::now();
            series.recalculateIndices(true);
            used = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
        times.push_back(used);
        state.SetIterationTime(used);
    }
    // The first extension may grow the map's arrays (amortised over the
    // next million bars): the median is the figure of one bar.
    std::sort(times.begin(), times.end());
    state.counters["incremental_us"] = times[times.size() / 2] * 1e6;
    state.counters["max_us"] = times.back() * 1e6;
    state.counters["positions"] = static_cast<double>(series.indexList().size());
}
BENCHMARK(BM_SeriesIncrementalIndex)->UseManualTime()->Iterations(kSpareBars)->Unit(benchmark::kMicrosecond);

// ---- (2) The screen record

constexpr std::int64_t kFramePositions = 960;

void BM_SeriesScreenData(benchmark::State& state) {
    const auto chart = seriesChart(QSize(1920, 1000), chartSeriesMillionBars(), kChartSeriesBars, 10);
    ChartCashItemSeries& series = *chart->mainCashItemSeries;
    const std::int64_t to = series.count() - 1;
    const std::int64_t from = to - kFramePositions + 1;
    series.updateScreenData(from, to); // its days are known from here on
    for (auto _ : state) {
        series.updateScreenData(from, to);
        benchmark::DoNotOptimize(series.chartScreenData().storage.data());
    }
    state.counters["entries"] = static_cast<double>(series.chartScreenData().storage.size());
}
BENCHMARK(BM_SeriesScreenData)->UseRealTime()->Unit(benchmark::kMicrosecond);

// What the record must hold beside the bars' fields, each the fastest way:
// the frame's snapshot of the bar references (the live last bar copied, the
// others kept in place), the lowest low and highest high, and the day marks
// (minute bars in UTC: a new day where the day number changes).
void BM_HandScreenData(benchmark::State& state) {
    const auto& bars = chartSeriesMillionBars();
    std::vector<ChartCashItemSeriesCacheScreenData> out(static_cast<std::size_t>(kFramePositions));
    std::vector<BaseIntervalHolder::BarPtr> snapshot(static_cast<std::size_t>(kFramePositions));
    constexpr std::int64_t kDay = 86'400'000;
    double low = 0;
    double high = 0;
    for (auto _ : state) {
        bars->perform([&] {
            const BaseIntervalHolder& holder = bars->nonEmptyCashArray();
            const std::int64_t first = holder.count() - kFramePositions;
            low = std::numeric_limits<double>::max();
            high = -std::numeric_limits<double>::max();
            std::int64_t dayBefore = holder.bar(first - 1).leftTimeTicks / kDay;
            for (std::int64_t k = 0; k < kFramePositions; ++k) {
                const auto at = static_cast<std::size_t>(k);
                const BaseIntervalHolder::BarPtr& kept = holder.array()[static_cast<std::size_t>(first + k)];
                if (k == kFramePositions - 1) {
                    snapshot[at] = kept->clone();
                } else if (snapshot[at] != kept) {
                    snapshot[at] = kept;
                }
                const BaseInterval& bar = *kept;
                ChartCashItemSeriesCacheScreenData& e = out[at];
                e.time = bar.leftTimeTicks;
                e.open = bar.open;
                e.high = bar.high;
                e.low = bar.low;
                e.close = bar.close;
                e.volume = bar.volume;
                e.baseIntervalIndex = first + k;
                low = std::min(low, bar.low);
                high = std::max(high, bar.high);
                const std::int64_t day = bar.leftTimeTicks / kDay;
                e.dateChangeType = day != dayBefore ? ChartCashItemSeriesCacheScreenDataDateChangeType::day
                                                    : ChartCashItemSeriesCacheScreenDataDateChangeType::none;
                dayBefore = day;
            }
        });
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(snapshot.data());
        benchmark::DoNotOptimize(low);
        benchmark::DoNotOptimize(high);
    }
}
BENCHMARK(BM_HandScreenData)->UseRealTime()->Unit(benchmark::kMicrosecond);

// ---- (3) The main price pass

// Benchmark arguments: width, style (the drawing type's raw value).
QSize passSize(std::int64_t width) { return QSize(static_cast<int>(width), 1000); }

struct ChartSeriesPassFixture {
    std::unique_ptr<Chart> chart;
    QImage image;
    ChartWindow* window = nullptr;

    ChartSeriesPassFixture(std::int64_t width, ChartDrawingType type)
        : chart(seriesChart(passSize(width), chartSeriesMillionBars(), kChartSeriesBars, 10)),
          image(passSize(width), QImage::Format_ARGB32_Premultiplied) {
        chart->refresh(false, false);
        chart->render(&image); // lays the screen record out once
        window = chart->mainWindow.get();
        chart->mainPriceRenderer->chartDrawingType = type;
        chart->model->chartDrawingType = type;
    }

    void draw() {
        image.fill(Qt::white);
        QPainter painter(&image);
        ChartRendererDrawingAdvancedParams params;
        chart->mainPriceRenderer->draw(painter, window, *chart->windowContainer, &params);
    }
};

void BM_MainPricePass(benchmark::State& state) {
    ChartSeriesPassFixture fixture(state.range(0), static_cast<ChartDrawingType>(state.range(1)));
    for (auto _ : state) {
        fixture.draw();
        benchmark::DoNotOptimize(fixture.image.constBits());
    }
    state.counters["bars"] =
        static_cast<double>(fixture.chart->mainCashItemSeries->chartScreenData().storage.size());
}

// The pass with its screen record made first, as a frame after a pan does.
void BM_MainPricePassWithRecord(benchmark::State& state) {
    ChartSeriesPassFixture fixture(state.range(0), static_cast<ChartDrawingType>(state.range(1)));
    ChartCashItemSeries& series = *fixture.chart->mainCashItemSeries;
    const std::int64_t to = series.count() - 1;
    const std::int64_t from = to - static_cast<std::int64_t>(series.chartScreenData().storage.size()) + 1;
    for (auto _ : state) {
        series.updateScreenData(from, to);
        fixture.draw();
        benchmark::DoNotOptimize(fixture.image.constBits());
    }
}

// What the hand-written loop draws, prepared from the same screen record
// and the same pane geometry.
struct PreparedBar {
    double wickX, yHigh, yLow, yOpen, yClose, bodyLeft;
    bool rising;
};

struct PreparedPass {
    std::vector<PreparedBar> bars;
    std::vector<QPointF> closes;
    QPainterPath line;
    // The line in the pieces it is stroked in (a wide antialiased outline
    // costs Qt more than linearly in its length).
    std::vector<QPainterPath> linePieces;
    QPainterPath area;
    QRectF areaBox;
    double bodyWidth = 1;
    double forestBase = 0;
    QRectF client;
};

PreparedPass preparePass(ChartSeriesPassFixture& fixture) {
    PreparedPass prepared;
    ChartWindow& window = *fixture.window;
    const auto& storage = fixture.chart->mainCashItemSeries->chartScreenData().storage;
    const IPointConverter& converter = *window.pointConverter;
    const auto [width, offset] = ChartMainPriceRenderer::barGeometry(window.xScale);
    prepared.bodyWidth = width;
    prepared.client = window.clientRectangle();
    double x = std::round(converter.xFromTime(static_cast<double>(storage.back().time)));
    for (auto it = storage.rbegin(); it != storage.rend(); ++it, x -= window.xScale) {
        const double left = x + offset;
        prepared.bars.push_back({std::floor(left + width / 2), converter.yFromValue(it->high),
                                 converter.yFromValue(it->low), converter.yFromValue(it->open),
                                 converter.yFromValue(it->close), left, it->close > it->open});
        prepared.closes.emplace_back(left + width / 2, converter.yFromValue(it->close));
    }
    std::reverse(prepared.closes.begin(), prepared.closes.end());
    addSmoothCurve(prepared.line, prepared.closes);
    // Pieces of 32 segments, each from the end of the one before.
    for (int i = 1; i + 2 < prepared.line.elementCount();) {
        QPainterPath piece;
        const QPainterPath::Element start = prepared.line.elementAt(i - 1);
        piece.moveTo(start.x, start.y);
        for (int segments = 0; segments < 32 && i + 2 < prepared.line.elementCount(); ++segments, i += 3) {
            const QPainterPath::Element c1 = prepared.line.elementAt(i);
            const QPainterPath::Element c2 = prepared.line.elementAt(i + 1);
            const QPainterPath::Element end = prepared.line.elementAt(i + 2);
            piece.cubicTo(c1.x, c1.y, c2.x, c2.y, end.x, end.y);
        }
        prepared.linePieces.push_back(std::move(piece));
    }
    prepared.area = prepared.line;
    prepared.area.lineTo(prepared.closes.back().x(), prepared.client.bottom());
    prepared.area.lineTo(prepared.closes.front().x(), prepared.client.bottom());
    prepared.area.closeSubpath();
    prepared.areaBox = prepared.area.boundingRect();
    prepared.forestBase = converter.yFromValue(storage.back().close);
    return prepared;
}

void drawByHand(QPainter& painter, const PreparedPass& pass, ChartDrawingType type,
                const ChartMainPriceRenderer& pens) {
    painter.setClipRect(pass.client);
    switch (type) {
    case ChartDrawingType::candle: {
        const QPen wickUp = pens.wickUpBorderColorPen.qPen();
        const QPen wickDown = pens.wickDownBorderColorPen.qPen();
        const QPen borderUp = pens.barsUpBorderColorPen.qPen();
        const QPen borderDown = pens.barsDownBorderColorPen.qPen();
        for (const PreparedBar& bar : pass.bars) {
            painter.setPen(bar.rising ? wickUp : wickDown);
            painter.drawLine(QPointF(bar.wickX, bar.yHigh),
                             QPointF(bar.wickX, std::min(bar.yOpen, bar.yClose)));
            painter.drawLine(QPointF(bar.wickX, bar.yLow),
                             QPointF(bar.wickX, std::max(bar.yOpen, bar.yClose)));
            const QRectF body =
                QRectF(bar.bodyLeft, bar.yOpen, pass.bodyWidth, bar.yClose - bar.yOpen).normalized();
            painter.fillRect(body, bar.rising ? pens.barUpColorPen.color : pens.barDownColorPen.color);
            painter.setPen(bar.rising ? borderUp : borderDown);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(
                QRectF(bar.bodyLeft, bar.yOpen, pass.bodyWidth - 1, bar.yClose - bar.yOpen).normalized());
        }
        break;
    }
    case ChartDrawingType::bar: {
        const QPen up = pens.barsUpBorderColorPen.qPen();
        const QPen down = pens.barsDownBorderColorPen.qPen();
        for (const PreparedBar& bar : pass.bars) {
            painter.setPen(bar.rising ? up : down);
            painter.drawLine(QPointF(bar.wickX, bar.yHigh), QPointF(bar.wickX, bar.yLow));
            painter.drawLine(QPointF(bar.bodyLeft, bar.yOpen), QPointF(bar.wickX, bar.yOpen));
            painter.drawLine(QPointF(bar.wickX, bar.yClose),
                             QPointF(bar.bodyLeft + pass.bodyWidth, bar.yClose));
        }
        break;
    }
    case ChartDrawingType::line:
    case ChartDrawingType::solid: {
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPen pen = pens.barsLineColorPen.qPen();
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        for (const QPainterPath& piece : pass.linePieces) {
            painter.drawPath(piece);
        }
        if (type == ChartDrawingType::solid) {
            QLinearGradient gradient(pass.areaBox.left(), pass.areaBox.top(), pass.areaBox.left(),
                                     pass.areaBox.bottom());
            gradient.setColorAt(0, pens.solidPriceColorGradient0);
            gradient.setColorAt(1, pens.solidPriceColorGradient1);
            painter.fillPath(pass.area, gradient);
        }
        break;
    }
    case ChartDrawingType::forest: {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(pens.barsForestPen.qPen());
        painter.drawLine(QPointF(pass.client.left(), pass.forestBase),
                         QPointF(pass.client.right(), pass.forestBase));
        for (const PreparedBar& bar : pass.bars) {
            painter.drawLine(QPointF(bar.wickX, pass.forestBase), QPointF(bar.wickX, bar.yClose));
        }
        break;
    }
    case ChartDrawingType::dot:
    case ChartDrawingType::dotLine: {
        painter.setRenderHint(QPainter::Antialiasing, true);
        const QPen up = pens.barUpColorPen.qPen();
        const QPen down = pens.barDownColorPen.qPen();
        const std::vector<QPointF>& points = pass.closes;
        const std::size_t n = points.size();
        for (std::size_t i = 0; i < n; ++i) {
            const PreparedBar& bar = pass.bars[n - 1 - i];
            if (type == ChartDrawingType::dotLine && i >= 1) {
                painter.setBrush(Qt::NoBrush);
                painter.setPen(pass.bars[n - i].rising ? up : down);
                painter.drawLine(points[i - 1], points[i]);
            }
            painter.setPen(Qt::NoPen);
            painter.setBrush(bar.rising ? pens.barUpColorPen.color : pens.barDownColorPen.color);
            painter.drawEllipse(QRectF(points[i].x() - 1, points[i].y() - 1, 2, 2));
        }
        break;
    }
    default: break;
    }
}

void BM_HandPricePass(benchmark::State& state) {
    const auto type = static_cast<ChartDrawingType>(state.range(1));
    ChartSeriesPassFixture fixture(state.range(0), type);
    const PreparedPass prepared = preparePass(fixture);
    for (auto _ : state) {
        fixture.image.fill(Qt::white);
        QPainter painter(&fixture.image);
        drawByHand(painter, prepared, type, *fixture.chart->mainPriceRenderer);
        painter.end();
        benchmark::DoNotOptimize(fixture.image.constBits());
    }
}

void passArguments(benchmark::internal::Benchmark* benchmark) {
    for (const ChartDrawingType type :
         {ChartDrawingType::candle, ChartDrawingType::bar, ChartDrawingType::line, ChartDrawingType::solid,
          ChartDrawingType::forest, ChartDrawingType::dot, ChartDrawingType::dotLine}) {
        for (const int width : {1920, 3840}) {
            benchmark->Args({width, static_cast<std::int64_t>(type)});
        }
    }
    benchmark->ArgNames({"width", "style"})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_MainPricePass)->Apply(passArguments);
BENCHMARK(BM_HandPricePass)->Apply(passArguments);
BENCHMARK(BM_MainPricePassWithRecord)->Apply(passArguments);

} // namespace
} // namespace quantelo

QUANTELO_BENCH_MAIN(argc, argv) {
    using quantelo::ChartDrawingType;
    using quantelo::bench::RatioPair;
    static std::vector<std::string> names;
    names.reserve(64);
    std::vector<RatioPair> pairs = {{"BM_SeriesFullIndices/real_time", "BM_HandFullIndices/real_time"},
                                    {"BM_SeriesScreenData/real_time", "BM_HandScreenData/real_time"}};
    for (const ChartDrawingType type :
         {ChartDrawingType::candle, ChartDrawingType::bar, ChartDrawingType::line, ChartDrawingType::solid,
          ChartDrawingType::forest, ChartDrawingType::dot, ChartDrawingType::dotLine}) {
        for (const int width : {1920, 3840}) {
            const std::string args =
                "/width:" + std::to_string(width) + "/style:" + std::to_string(static_cast<int>(type));
            names.push_back("BM_MainPricePass" + args);
            const char* project = names.back().c_str();
            names.push_back("BM_HandPricePass" + args);
            pairs.push_back({project, names.back().c_str()});
        }
    }
    return quantelo::bench::runWithRatios(argc, argv, pairs);
}
