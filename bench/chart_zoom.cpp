// Zooming a chart over 1,000,000 one-minute bars in a 1,600 × 900 view:
// zoom-button steps in and out, wheel steps and rectangle zooms, each
// followed by the full repaint of all five layers. The anchor does the
// same work the fastest known way (BM_HandZoomFrameWithScales): it finds
// the same index range by std::lower_bound over a plain vector of the bar
// times, strokes the visible candles with a hand-written QPainter loop into
// an image of the same size, wicks and bodies batched per colour, and draws
// the grid, both scales with their label texts and the price marker, as the
// chart's frame does (and as the frame benchmark's straight anchor does).
// Goal: at most 1.5× that anchor and under 8 ms a frame (p99, reported as
// the counter p99_ms). The first pointer move after such a frame is timed
// on its own. The candles alone (BM_HandZoomFrame) are reported beside it:
// a floor below the frame's work, not its anchor.

#include "chart/core/ChartAction.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartZoomRenderer.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartActionProcessor.h"
#include "chart/view/ChartWindowContainer.h"
#include "controls/views/EmptyContentView.h"
#include "foundation/dates/DateUtils.h"
#include "history/series/CashItem.h"

#include "BenchRatios.h"
#include "PaintedArea.h"
#include "WidgetPanels.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace quantelo {
namespace {

constexpr std::int64_t kZoomMinute = 60'000;
// 2027-01-15 00:00 UTC.
constexpr std::int64_t kZoomStart = 1'800'000'000'000 / 86'400'000 * 86'400'000;
constexpr int kZoomBars = 1'000'000;
const QSize kZoomView(1600, 900);

double zoomBarPrice(int i) { return 100 + 10 * std::sin(i * 0.01) + (i % 7) * 0.1; }

// A bar series whose bars are set directly, with no session behind it.
class ZoomBars : public CashItem {
public:
    static std::shared_ptr<ZoomBars> make(int count) {
        const TimeFrameInfo info(SymbolID(1, 7), 1, QuoteBarType::bid, nullptr);
        std::shared_ptr<ZoomBars> made(new ZoomBars(info));
        made->perform([&] {
            std::vector<std::shared_ptr<BaseInterval>> bars;
            bars.reserve(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) {
                auto bar = BaseInterval::withRange(kZoomStart + i * kZoomMinute,
                                                   kZoomStart + (i + 1) * kZoomMinute, 1);
                const double open = zoomBarPrice(i);
                const double close = zoomBarPrice(i + 1);
                bar->open = open;
                bar->close = close;
                bar->high = std::max(open, close) + 0.3;
                bar->low = std::min(open, close) - 0.3;
                bar->volume = 1;
                bars.push_back(std::move(bar));
            }
            BaseIntervalHolder holder(1);
            holder.setArray(std::move(bars));
            made->setBars(std::move(holder));
        });
        return made;
    }

private:
    explicit ZoomBars(const TimeFrameInfo& info) : CashItem(info, SymbolID(1, 7), false, nullptr) {}
};

const std::shared_ptr<ZoomBars>& zoomMillionBars() {
    static const std::shared_ptr<ZoomBars> bars = ZoomBars::make(kZoomBars);
    return bars;
}

std::unique_ptr<Chart> zoomChart() {
    auto chart = std::make_unique<Chart>();
    chart->emptyView->hide();
    chart->resize(kZoomView);
    chart->frameChanged();
    chart->layoutContainers();
    // Older history plays no part here.
    ChartMVCModel& model = *chart->model;
    model.rangeMode = ChartHistoryRangeMode::custom;
    model.historyFrom = dateFromMilliseconds(kZoomStart);
    model.storedHistoryTo = dateFromMilliseconds(kZoomStart + (kZoomBars + 10) * kZoomMinute);
    chart->cashItem = zoomMillionBars();
    chart->rebuildMainSeries(chart->cashItem, false);
    chart->mainWindow->xScale = 4;
    chart->scrollToEnd();
    return chart;
}

// Times each frame; the 99th percentile in ms as a counter.
class FrameTimes {
public:
    void add(std::chrono::steady_clock::duration frame) {
        times_.push_back(std::chrono::duration<double, std::milli>(frame).count());
    }
    void report(benchmark::State& state) {
        if (times_.empty()) {
            return;
        }
        std::sort(times_.begin(), times_.end());
        state.counters["p99_ms"] = times_[std::min(times_.size() - 1, times_.size() * 99 / 100)];
    }

private:
    std::vector<double> times_;
};

// Every layer marked, then the view rendered.
void repaintAll(Chart& chart, QImage& target) {
    chart.refresh(true, true);
    chart.render(&target);
    benchmark::DoNotOptimize(target.constBits());
}

void BM_ChartZoomButtonSteps(benchmark::State& state) {
    bench::widgetBenchApplication();
    const auto chart = zoomChart();
    QImage target(kZoomView, QImage::Format_RGB32);
    repaintAll(*chart, target);
    const ChartAction in(ChartActionEnum::zoom, QVariant::fromValue(ChartZoomRendererButtonType::zoomIn));
    const ChartAction out(ChartActionEnum::zoom, QVariant::fromValue(ChartZoomRendererButtonType::zoomOut));
    FrameTimes times;
    int step = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // In twice, out twice: 4 → 8 → 16 → 8 → 4.
        chart->chartActionProcessor->execute(step++ % 4 < 2 ? in : out);
        repaintAll(*chart, target);
        times.add(std::chrono::steady_clock::now() - start);
    }
    times.report(state);
}
BENCHMARK(BM_ChartZoomButtonSteps)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_ChartWheelSteps(benchmark::State& state) {
    bench::widgetBenchApplication();
    const auto chart = zoomChart();
    QImage target(kZoomView, QImage::Format_RGB32);
    repaintAll(*chart, target);
    ChartZoomRenderer& zoom = *chart->windowContainer->zoomRenderer;
    FrameTimes times;
    int step = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Ten lines up, ten down: 2 points a slot either way.
        const int lines = step++ % 10 < 5 ? 10 : -10;
        QWheelEvent wheel(QPointF(800, 400), QPointF(800, 400), QPoint(), QPoint(0, lines * 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        ChartMouseEvent event;
        event.location = QPointF(800, 400);
        event.baseEvent = &wheel;
        zoom.processScrollWheel(event);
        repaintAll(*chart, target);
        times.add(std::chrono::steady_clock::now() - start);
    }
    times.report(state);
}
BENCHMARK(BM_ChartWheelSteps)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_ChartRectangleZooms(benchmark::State& state) {
    bench::widgetBenchApplication();
    const auto chart = zoomChart();
    QImage target(kZoomView, QImage::Format_RGB32);
    repaintAll(*chart, target);
    FrameTimes times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // A quarter of the pane's width, then back to 4 points a slot.
        ChartWindow& main = *chart->mainWindow;
        const QRectF client = main.clientRectangle();
        chart->zoomToRectangle(QRectF(client.left() + client.width() / 2, client.top() + 100,
                                      client.width() / 4, client.height() - 200),
                               client.center());
        repaintAll(*chart, target);
        main.xScale = 4;
        main.autoScale = true;
        chart->scrollToEnd();
        times.add(std::chrono::steady_clock::now() - start);
    }
    times.report(state);
}
BENCHMARK(BM_ChartRectangleZooms)->Iterations(100)->Unit(benchmark::kMillisecond);

// The first pointer move after a zoom, on the chart shown as a window: a
// zoom-button step and the full repaint Qt makes of it (untimed), then one
// move and the repaint of the strips it asks for, timed alone (p99 as
// p99_ms; the pixels that repaint covers as painted_px). Goal: well inside
// a 16 ms frame.
void BM_ChartFirstPointerMoveAfterZoom(benchmark::State& state) {
    bench::widgetBenchApplication();
    const auto chart = zoomChart();
    chart->show();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(chart.get(), QEvent::UpdateRequest);
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(chart.get(), &enter);
    chart->mouseIn = true;
    const ChartAction in(ChartActionEnum::zoom, QVariant::fromValue(ChartZoomRendererButtonType::zoomIn));
    const ChartAction out(ChartActionEnum::zoom, QVariant::fromValue(ChartZoomRendererButtonType::zoomOut));
    const QRectF client = chart->mainWindow->clientRectangle();
    bench::PaintedArea painted;
    FrameTimes times;
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        chart->chartActionProcessor->execute(step % 4 < 2 ? in : out);
        chart->refresh(true, true);
        QCoreApplication::sendPostedEvents();
        const QPointF at(client.left() + client.width() * (0.2 + 0.15 * (step % 4)),
                         client.top() + client.height() * (0.3 + 0.1 * (step % 5)));
        ++step;
        chart->installEventFilter(&painted);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(chart.get(), &move);
        // What the event loop would deliver next, the repaint included.
        QCoreApplication::sendPostedEvents();
        times.add(std::chrono::steady_clock::now() - start);
        state.PauseTiming();
        chart->removeEventFilter(&painted);
        state.ResumeTiming();
    }
    if (painted.paints < static_cast<int>(state.iterations())) {
        state.SkipWithError("the chart did not repaint after each move");
        return;
    }
    times.report(state);
    state.counters["painted_px"] = painted.pixels / std::max(1, painted.paints);
}
BENCHMARK(BM_ChartFirstPointerMoveAfterZoom)->Iterations(100)->Unit(benchmark::kMillisecond);

// The grid, the scales and the marker drawn by hand: dotted grid lines
// (each stroked once and copied), two strips, a label every 30 points up the
// price scale and every 80 along the time scale (texts formatted by
// snprintf, each drawn once and copied), the price line and its label.
// A label drawn once into an image of its own the first time its text is
// drawn in its colour, then copied (fewer pixels touched than its glyphs
// drawn one by one from the glyph cache).
void drawZoomLabel(QPainter& painter, QPointF baseline, qreal ascent, const char* text) {
    static std::unordered_map<std::string, QImage> drawn;
    const QRgb colour = painter.pen().color().rgba();
    std::string key(text);
    key.append(reinterpret_cast<const char*>(&colour), sizeof colour);
    auto found = drawn.find(key);
    if (found == drawn.end()) {
        const QString shown = QString::fromLatin1(text);
        const QFontMetricsF metrics(painter.font());
        QImage image(QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(shown))) + 2,
                           static_cast<int>(std::ceil(metrics.height())) + 1),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter label(&image);
        label.setFont(painter.font());
        label.setPen(QColor::fromRgba(colour));
        label.drawText(QPointF(0, metrics.ascent()), shown);
        label.end();
        found = drawn.emplace(std::move(key), std::move(image)).first;
    }
    // drawText places the baseline; the image holds the label from its top.
    painter.drawImage(baseline - QPointF(0, ascent), found->second);
}

void drawScalesByHand(QPainter& painter, QSize size, double low, double high, std::int64_t left,
                      double xScale, double lastClose) {
    constexpr double kScaleWidth = 60;
    constexpr double kScaleHeight = 18;
    // The dotted lines stroked once into images of one line each, then
    // copied to every grid row and column (a dash pattern stroked anew per
    // line and frame costs more than the copy).
    static const auto gridLine = [](QSize of, QPointF from, QPointF to) {
        QImage line(of, QImage::Format_ARGB32_Premultiplied);
        line.fill(Qt::transparent);
        QPainter stroke(&line);
        stroke.setPen(QPen(QColor(0xED, 0xEF, 0xF2), 1, Qt::DotLine));
        stroke.drawLine(from, to);
        return line;
    };
    static const QImage row = gridLine(QSize(size.width(), 1), QPointF(0, 0.5), QPointF(size.width(), 0.5));
    static const QImage column =
        gridLine(QSize(1, size.height()), QPointF(0.5, 0), QPointF(0.5, size.height()));
    for (int y = 50; y < size.height(); y += 50) {
        painter.drawImage(QPoint(0, y), row);
    }
    for (int x = 100; x < size.width(); x += 100) {
        painter.drawImage(QPoint(x, 0), column);
    }
    const QRectF priceStrip(size.width() - kScaleWidth, 0, kScaleWidth, size.height() - kScaleHeight);
    const QRectF timeStrip(0, size.height() - kScaleHeight, size.width(), kScaleHeight);
    const QColor back(0xFF, 0xFF, 0xFF), axis(0xB2, 0xB5, 0xBE), text(0x13, 0x17, 0x22);
    painter.fillRect(priceStrip, back);
    painter.fillRect(timeStrip, back);
    painter.setPen(axis);
    painter.drawLine(priceStrip.topLeft(), priceStrip.bottomLeft());
    painter.drawLine(timeStrip.topLeft(), timeStrip.topRight());
    static const QFont font(QStringLiteral("Sans"), 10);
    painter.setFont(font);
    const qreal ascent = painter.fontMetrics().ascent();
    char buffer[32];
    const double perPoint = (high - low) / size.height();
    for (double y = 30; y < priceStrip.bottom(); y += 30) {
        std::snprintf(buffer, sizeof buffer, "%.2f", high - y * perPoint);
        painter.setPen(axis);
        painter.drawLine(QPointF(priceStrip.left(), y), QPointF(priceStrip.left() + 4, y));
        painter.setPen(text);
        drawZoomLabel(painter, QPointF(priceStrip.left() + 6, y + 4), ascent, buffer);
    }
    for (double x = 80; x < priceStrip.left(); x += 80) {
        const std::int64_t minutes = (left / kZoomMinute + static_cast<std::int64_t>(x / xScale)) % (24 * 60);
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", static_cast<int>(minutes / 60),
                      static_cast<int>(minutes % 60));
        painter.setPen(axis);
        painter.drawLine(QPointF(x, timeStrip.top()), QPointF(x, timeStrip.top() + 3));
        painter.setPen(text);
        drawZoomLabel(painter, QPointF(x - 14, timeStrip.bottom() - 4), ascent, buffer);
    }
    const double y = (high - lastClose) / perPoint;
    const QColor marker(0x26, 0x62, 0xD9);
    painter.setPen(marker);
    painter.drawLine(QPointF(0, y), QPointF(priceStrip.left(), y));
    const QRectF label(priceStrip.left(), y - 8, kScaleWidth, 16);
    painter.fillRect(label, marker);
    std::snprintf(buffer, sizeof buffer, "%.2f", lastClose);
    painter.setPen(Qt::white);
    drawZoomLabel(painter, QPointF(label.left() + 6, label.bottom() - 4), ascent, buffer);
}

// The anchor: the visible range by lower_bound over the bar times, the
// candles stroked by hand (with the scales too when asked).
void handZoomFrames(benchmark::State& state, bool withScales) {
    bench::widgetBenchApplication();
    std::vector<std::int64_t> times(kZoomBars);
    for (int i = 0; i < kZoomBars; ++i) {
        times[static_cast<std::size_t>(i)] = kZoomStart + i * kZoomMinute;
    }
    // The bars' prices read from a plain vector, as the chart reads its bars'
    // (bar i opens at prices[i] and closes at prices[i + 1]).
    std::vector<double> prices(kZoomBars + 1);
    for (int i = 0; i <= kZoomBars; ++i) {
        prices[static_cast<std::size_t>(i)] = zoomBarPrice(i);
    }
    QImage target(kZoomView, QImage::Format_RGB32);
    const double widths[] = {4, 8, 16, 8};
    FrameTimes frames;
    std::vector<QLineF> upWicks, downWicks;
    std::vector<QRectF> upBodies, downBodies;
    int step = 0;
    const auto frame = [&] {
        const double xScale = widths[step++ % 4];
        const int visible = static_cast<int>(kZoomView.width() / xScale);
        const std::int64_t right = times.back();
        const std::int64_t left = right - static_cast<std::int64_t>(visible) * kZoomMinute;
        const auto first = std::lower_bound(times.begin(), times.end(), left);
        const auto last = std::lower_bound(first, times.end(), right);
        double low = 1e9, high = -1e9;
        for (auto it = first; it <= last && it != times.end(); ++it) {
            const auto i = static_cast<std::size_t>(it - times.begin());
            low = std::min(low, std::min(prices[i], prices[i + 1]) - 0.3);
            high = std::max(high, std::max(prices[i], prices[i + 1]) + 0.3);
        }
        const double yScale = kZoomView.height() / std::max(high - low, 1e-9);
        target.fill(Qt::white);
        {
            // As the frame benchmark's straight anchor: the wicks batched per
            // colour into one drawLines call each, the bodies filled per colour
            // with the brush made once.
            QPainter painter(&target);
            const QColor up(0x13, 0x84, 0x3F), down(0xD0, 0x21, 0x21);
            const double body = std::max(1.0, xScale - 1);
            const auto y = [&](double price) { return (high - price) * yScale; };
            upWicks.clear();
            downWicks.clear();
            upBodies.clear();
            downBodies.clear();
            double x = 0;
            for (auto it = first; it <= last && it != times.end(); ++it, x += xScale) {
                const auto i = static_cast<std::size_t>(it - times.begin());
                const double open = prices[i], close = prices[i + 1];
                const bool rising = close >= open;
                (rising ? upWicks : downWicks)
                    .emplace_back(QPointF(x + body / 2, y(std::max(open, close) + 0.3)),
                                  QPointF(x + body / 2, y(std::min(open, close) - 0.3)));
                (rising ? upBodies : downBodies)
                    .emplace_back(x, y(std::max(open, close)), body,
                                  std::max(1.0, std::abs(open - close) * yScale));
            }
            painter.setPen(up);
            painter.drawLines(upWicks.data(), static_cast<int>(upWicks.size()));
            painter.setPen(down);
            painter.drawLines(downWicks.data(), static_cast<int>(downWicks.size()));
            const QBrush upBrush(up), downBrush(down);
            for (const QRectF& rect : upBodies) {
                painter.fillRect(rect, upBrush);
            }
            for (const QRectF& rect : downBodies) {
                painter.fillRect(rect, downBrush);
            }
            if (withScales) {
                drawScalesByHand(painter, kZoomView, low, high, *first, xScale, prices[kZoomBars]);
            }
        }
        benchmark::DoNotOptimize(target.constBits());
    };
    // One frame first, untimed, as the chart's benchmarks paint one before
    // theirs: the target's pages and the labels' layouts are made there.
    frame();
    step = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        frames.add(std::chrono::steady_clock::now() - start);
    }
    frames.report(state);
}

void BM_HandZoomFrame(benchmark::State& state) { handZoomFrames(state, false); }
BENCHMARK(BM_HandZoomFrame)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_HandZoomFrameWithScales(benchmark::State& state) { handZoomFrames(state, true); }
BENCHMARK(BM_HandZoomFrameWithScales)->Iterations(100)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quantelo

// The goal's ratios first (the anchor doing the frame's work), then the
// ratios to the candles alone.
const std::vector<quantelo::bench::RatioPair> kChartZoomRatios = {
    {"BM_ChartZoomButtonSteps/iterations:100", "BM_HandZoomFrameWithScales/iterations:100", 1.5},
    {"BM_ChartWheelSteps/iterations:100", "BM_HandZoomFrameWithScales/iterations:100", 1.5},
    {"BM_ChartRectangleZooms/iterations:100", "BM_HandZoomFrameWithScales/iterations:100", 1.5},
    {"BM_ChartZoomButtonSteps/iterations:100", "BM_HandZoomFrame/iterations:100"},
    {"BM_ChartWheelSteps/iterations:100", "BM_HandZoomFrame/iterations:100"},
    {"BM_ChartRectangleZooms/iterations:100", "BM_HandZoomFrame/iterations:100"},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kChartZoomRatios)
