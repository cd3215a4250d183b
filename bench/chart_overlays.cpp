// The chart's overlays on a 4-pane chart of 1,600 × 1,000 showing 2,000 of
// 1,000,000 one-minute bars: the info window following the pointer (13
// rows) and 8 indicator plates of 3 lines (two per pane).
// (1) 10,000 pointer moves along a path through all panes, each routed
//     through the chart view and repainting the top layer (the plates read
//     the bar under the pointer on the series' queue, the info window fills
//     and lays out its rows), against a hand-written QPainter repaint of the
//     same top-layer image: clear, then the same rectangles filled and the
//     same preformatted texts drawn. Goal: at most 1.5× and under 2 ms a move
//     (p99 is reported as p99_us).
// (2) The plates' hop: one plate's measurement (one synchronous hop onto the
//     series' queue for its three lines), with the queue idle and while the
//     queue recalculates a 100,000-bar average (the hop waits for it).

#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/indicators/BaseIndicator.h"
#include "chart/indicators/ChartIndicatorRenderer.h"
#include "chart/indicators/IndicatorEncoder.h"
#include "chart/indicators/PlateIndicator.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartInfoWindowRenderer.h"
#include "chart/renderers/ChartPlateRenderer.h"
#include "chart/renderers/PlateBase.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartWindowContainer.h"
#include "chart/view/ChartWindowEncoder.h"
#include "controls/views/EmptyContentView.h"
#include "foundation/dates/DateUtils.h"
#include "history/bars/BaseInterval.h"
#include "history/series/CashItem.h"
#include "indicators/IndSMADataSource.h"
#include "instruments/SymbolInfo.h"

#include "BenchRatios.h"
#include "ChartBenchFixtures.h"
#include "WidgetPanels.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

// Bar step and start time come from the shared fixtures, so the custom history range set on the
// chart uses the same spacing as the generated bars.
constexpr std::int64_t kOverlayMinute = bench::kBarMinute;
constexpr std::int64_t kOverlayStart = bench::kBarStart;
constexpr int kOverlayBars = 1'000'000;
constexpr int kOverlayMoves = 10'000;
constexpr int kRecalcBars = 100'000;
const QSize kOverlaySize(1600, 1000);

using OverlayBars = bench::GivenBars;
using bench::ThreeLineIndicator;

// The chart with its top layer reachable.
class OverlayChart : public Chart {
public:
    using Chart::Chart;
    using Chart::paintLayer;
};

// Builds the chart used by both move benchmarks. The order matters: the bench application comes
// first because a QWidget cannot exist without a QApplication, the panes are laid out before their
// width is read, and the chart is painted once before the pointer enters. The caller owns the
// chart, while the bars are shared between calls.
std::unique_ptr<OverlayChart> overlayChart() {
    bench::widgetBenchApplication();
    auto chart = std::make_unique<OverlayChart>();
    chart->emptyView->hide();
    chart->resize(kOverlaySize);
    ChartMVCModel& model = *chart->model;
    auto symbol = std::make_shared<SymbolInfo>(SymbolInfo::make("ACME", std::nullopt, SymbolID(1, 7), 1));
    symbol->setDefaultFullSymbolName("ACME");
    model.setSymbol(symbol);
    model.setTimeFrameInfo(TimeFrameInfo(SymbolID(1, 7), 1, QuoteBarType::bid, nullptr));
    model.rangeMode = ChartHistoryRangeMode::custom;
    model.historyFrom = dateFromMilliseconds(kOverlayStart);
    // The stored end lies ten bar steps past the 1,000,000 bars, so the custom range does not cut
    // the series short.
    model.storedHistoryTo = dateFromMilliseconds(kOverlayStart + (kOverlayBars + 10) * kOverlayMinute);
    // Static, so the million bars are generated on the first call only and later charts reuse the
    // same series.
    static const std::shared_ptr<OverlayBars> bars = OverlayBars::make(kOverlayBars);
    chart->cashItem = bars;
    chart->rebuildMainSeries(chart->cashItem, false);
    // Two plates in the main pane, then three panes of two.
    std::vector<ChartWindowEncoder> records(4);
    // Pane 0 becomes the main one. Names count through the panes while the bracketed number
    // follows the plate's place in its pane: pane 2 with k = 1 gives IND5(15).
    for (int pane = 0; pane < 4; ++pane) {
        records[static_cast<std::size_t>(pane)].isMain = pane == 0;
        for (int k = 0; k < 2; ++k) {
            IndicatorEncoder entry;
            entry.indicator = std::make_shared<ThreeLineIndicator>(
                QStringLiteral("IND%1(%2)").arg(pane * 2 + k).arg(14 + k), pane > 0);
            records[static_cast<std::size_t>(pane)].indicators.push_back(entry);
        }
    }
    // The windows must be restored and laid out before the scale is set, since the scale divides
    // the main window's laid-out width by 2,000. A client width of 1,500 would give 0.75 pixels a
    // bar. Scrolling comes last so that it works with this scale.
    chart->restoreWindows(records);
    chart->layoutContainers();
    chart->mainWindow->xScale = chart->mainWindow->clientRectangle().width() / 2000;
    chart->scrollToEnd();
    chart->infoWindowRenderer->setMode(InfoWindowModeType::attached);
    // These rows are switched on in addition to whatever the renderer already shows; the info_rows
    // counter reports how many were really drawn.
    for (const InfoWindowItemType type :
         {InfoWindowItemType::bars, InfoWindowItemType::date, InfoWindowItemType::time,
          InfoWindowItemType::change, InfoWindowItemType::funding, InfoWindowItemType::countdown}) {
        chart->infoWindowRenderer->setItemShown(true, type);
    }
    // The chart is never shown on screen, so this off-screen render is its first paint. The
    // returned pixmap is dropped.
    chart->grab();
    // No real pointer enters the widget, so the enter event is sent by hand, and mouseIn is then
    // set directly so the moves that follow find the pointer inside.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(chart.get(), &enter);
    chart->mouseIn = true;
    return chart;
}

// The plates of every pane, panes in order.
std::vector<std::shared_ptr<PlateBase>> platesOf(Chart& chart) {
    std::vector<std::shared_ptr<PlateBase>> all;
    for (const auto& pane : chart.windowContainer->windows) {
        for (const auto& renderer : pane->mainThreadBottomRenderers) {
            // The list can hold other kinds of renderer; for those the cast gives null and they
            // are skipped. The result holds shared pointers, so it keeps its plates alive.
            if (const auto* row = dynamic_cast<const ChartPlateRenderer*>(renderer.get())) {
                all.insert(all.end(), row->plates.begin(), row->plates.end());
            }
        }
    }
    return all;
}

// Point i of the path. Every 1,000 moves y runs once from top to bottom inside 5-pixel margins,
// then jumps back to the top, so 10,000 moves make ten sweeps through all panes. Meanwhile x
// swings between 5% and 95% of the inner width, about once in 126 moves. In an area 1,000 high, i
// = 250 gives y = top + 5 + 990 × 0.25 = top + 252.5.
QPointF chartOverlaysPathPoint(int i, const QRectF& area) {
    const double t = static_cast<double>(i % 1000) / 1000;
    const double y = area.top() + 5 + (area.height() - 10) * t;
    const double x = area.left() + 5 + (area.width() - 10) * (0.5 + 0.45 * std::sin(i * 0.05));
    return {x, y};
}

// The smallest rectangle around all panes' client areas, including any gaps between them. It
// starts from the first pane, so the container must hold at least one.
QRectF chartOverlaysChartArea(Chart& chart) {
    QRectF area = chart.windowContainer->windows.front()->clientRectangle();
    for (const auto& pane : chart.windowContainer->windows) {
        area = area.united(pane->clientRectangle());
    }
    return area;
}

void BM_ChartOverlayMoves(benchmark::State& state) {
    const auto chart = overlayChart();
    const QRectF area = chartOverlaysChartArea(*chart);
    QImage top(kOverlaySize, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> perMove;
    perMove.reserve(kOverlayMoves);
    for (auto _ : state) {
        // Samples are dropped at the start of each iteration, so p99_us describes the last batch
        // of 10,000 moves.
        perMove.clear();
        QElapsedTimer timer;
        for (int i = 0; i < kOverlayMoves; ++i) {
            // Restarted for each move, so a sample covers the event, the clear and the repaint.
            // sendEvent returns only when the chart has handled the move, so the paint below
            // already sees the new pointer position.
            timer.start();
            const QPointF at = chartOverlaysPathPoint(i, area);
            QMouseEvent event(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(chart.get(), &event);
            // One image serves all moves; without the clear, earlier overlays would stay under the
            // new ones.
            top.fill(Qt::transparent);
            QPainter painter(&top);
            chart->paintLayer(ChartLayerKind::top, painter);
            // Painting is ended before the clock is read, so finishing it counts towards the move.
            painter.end();
            perMove.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000);
        }
        benchmark::DoNotOptimize(top.constBits());
    }
    std::sort(perMove.begin(), perMove.end());
    // With 10,000 sorted samples the index is 10,000 × 99 / 100 = 9,900.
    state.counters["p99_us"] = perMove.empty() ? 0 : perMove[perMove.size() * 99 / 100];
    state.counters["plates"] = static_cast<double>(platesOf(*chart).size());
    state.counters["info_rows"] = chart->infoWindowRenderer->lastDrawCount;
    state.SetItemsProcessed(state.iterations() * kOverlayMoves);
}
BENCHMARK(BM_ChartOverlayMoves)->Unit(benchmark::kMillisecond);

// What one move's top layer holds, taken from the chart after a real paint:
// the filled rectangles and the texts in them.
struct OverlayFrame {
    struct Box {
        QRectF rect;
        QColor fill;
    };
    struct Text {
        QRectF rect;
        QString text;
    };
    // Order is part of the contract: the info window's box is the last one, and its texts, two a
    // row, come after all plate texts. The hand-written repaint relies on this to tell moving
    // parts from fixed ones.
    std::vector<Box> boxes;
    std::vector<Text> texts;
};

// Reads the texts, widths and bounds that the last measurement and paint left in the renderers, so
// a top-layer paint must come first.
OverlayFrame frameOf(Chart& chart) {
    OverlayFrame frame;
    for (const auto& plate : platesOf(chart)) {
        frame.boxes.push_back({plate->clientRectangle, plate->plateDefaultBrush});
        const QRectF r = plate->clientRectangle;
        // From here x walks along the plate as a running left edge: past the name and its padding,
        // then past each line's box. With widths 40 and 50 and a line padding of 4, the second box
        // starts 44 pixels right of the first.
        double x = r.left() + plate->closePadding + 12;
        frame.texts.push_back({QRectF(x, r.top(), plate->nameWidth, r.height()), plate->name()});
        x += plate->nameWidth + plate->settingsPadding;
        for (std::size_t line = 0; line < plate->lastTexts.size(); ++line) {
            // Inset by one pixel above and below, so the plate's own fill shows around the line's
            // box.
            const QRectF box(x, r.top() + 1, plate->lastWidths[line], r.height() - 2);
            frame.boxes.push_back({box, plate->lineColor(static_cast<int>(line))});
            frame.texts.push_back({box, plate->lastTexts[line]});
            x += plate->lastWidths[line] + plate->linePadding;
        }
    }
    const ChartInfoWindowRenderer& info = *chart.infoWindowRenderer;
    frame.boxes.push_back({info.lastBounds, info.backgroundColor()});
    double y = info.lastBounds.top();
    for (const InfoWindowItemType type : info.shownRows()) {
        const InfoWindowDescriptionItem& row = *info.dictItems.at(type);
        const double x = info.lastBounds.left() + info.leftIndent;
        frame.texts.push_back({QRectF(x, y, row.labelWidth + info.leftIndent, info.rowHeight), row.label});
        // Values start at the widest label's width, so they line up in one column whatever their
        // own label's width.
        frame.texts.push_back(
            {QRectF(x + info.curLabelWidthMax, y, row.valueWidth + info.leftIndent, info.rowHeight),
             row.value});
        y += info.rowHeight;
    }
    return frame;
}

// The baseline for the overlay moves. The chart is used only to capture one frame; the loop then
// redraws that frame with QPainter alone, with no event, no hop and no text formatting.
void BM_HandOverlayMoves(benchmark::State& state) {
    const auto chart = overlayChart();
    const QRectF area = chartOverlaysChartArea(*chart);
    {
        // One real move and paint fills the values that the frame capture reads. The inner scope
        // ends the painter before its image is destroyed and before the capture.
        const QPointF at = chartOverlaysPathPoint(0, area);
        QMouseEvent event(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(chart.get(), &event);
        QImage warm(kOverlaySize, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&warm);
        chart->paintLayer(ChartLayerKind::top, painter);
    }
    const OverlayFrame frame = frameOf(*chart);
    const QFont font = chart->infoWindowRenderer->font;
    const QColor textColor = chart->infoWindowRenderer->textColor();
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    QImage top(kOverlaySize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (int i = 0; i < kOverlayMoves; ++i) {
            const QPointF at = chartOverlaysPathPoint(i, area);
            // The attached window follows the pointer.
            const QPointF shift = at - frame.boxes.back().rect.topLeft();
            top.fill(Qt::transparent);
            QPainter painter(&top);
            // Each QPainter starts with default state, so hint, font and pen are set again for
            // every move.
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setFont(font);
            painter.setPen(textColor);
            // Splits the texts at the first info window row. With 8 plates of a name and 3 lines
            // there are 32 plate texts, and 13 rows add 26, so 58 − 26 = 32. The shown rows must
            // not change after the capture, or the split would be wrong.
            const std::size_t plateTexts =
                frame.texts.size() - 2 * chart->infoWindowRenderer->shownRows().size();
            // Stops before the last box, which is the info window's and is filled below at its
            // shifted place. All boxes are filled before any text, or they would cover it.
            for (std::size_t b = 0; b + 1 < frame.boxes.size(); ++b) {
                painter.fillRect(frame.boxes[b].rect, frame.boxes[b].fill);
            }
            painter.fillRect(frame.boxes.back().rect.translated(shift), frame.boxes.back().fill);
            for (std::size_t t = 0; t < frame.texts.size(); ++t) {
                // Plate texts stay where they were captured; only the info window's texts follow
                // the pointer.
                const QRectF rect =
                    t < plateTexts ? frame.texts[t].rect : frame.texts[t].rect.translated(shift);
                painter.drawText(rect.toAlignedRect(), flags, frame.texts[t].text);
            }
            painter.end();
        }
        benchmark::DoNotOptimize(top.constBits());
    }
    state.counters["boxes"] = static_cast<double>(frame.boxes.size());
    state.counters["texts"] = static_cast<double>(frame.texts.size());
    state.SetItemsProcessed(state.iterations() * kOverlayMoves);
}
BENCHMARK(BM_HandOverlayMoves)->Unit(benchmark::kMillisecond);

// One plate's measurement (its one hop onto the series' queue). Arg 0: the
// queue idle; arg 1: the queue busy with a 100,000-bar average, started
// just before each hop.
void BM_PlateHop(benchmark::State& state) {
    bench::widgetBenchApplication();
    const std::shared_ptr<CashItem> busy = OverlayBars::make(kRecalcBars);
    auto indicator = std::make_shared<ThreeLineIndicator>(QStringLiteral("IND(14)"), false);
    // The data source is created on the series' queue. The lambda captures locals by reference,
    // which works because perform returns only after it has run.
    busy->perform([&] { indicator->createDataSource(busy); });
    auto plate =
        std::make_shared<PlateIndicator>(std::make_shared<ChartIndicatorRenderer>(indicator, 0), indicator);
    plate->loadStyle();
    const bool loaded = state.range(0) == 1;
    std::shared_ptr<IndSMADataSource> average;
    if (loaded) {
        // Gives the recalculation its work. The pointer lives at function scope, so the average
        // outlasts every iteration.
        busy->perform([&] { average = IndSMADataSource::make(busy, true, 50, EPriceType::close, -1); });
    }
    std::vector<double> hops;
    for (auto _ : state) {
        std::atomic<bool> started{false};
        std::thread recalculation;
        if (loaded) {
            // The hop queues behind the recalculation on the plate's series.
            recalculation = std::thread([&] {
                busy->perform([&] {
                    // Set from inside the queued block, so once it reads true the queue is already
                    // occupied. Without the wait below, the hop could get in first and be timed
                    // against an idle queue.
                    started = true;
                    busy->recalculateIndicators();
                });
            });
            while (!started) {
                std::this_thread::yield();
            }
        }
        // Only the measurement call is timed here. In the loaded case the benchmark's own time
        // also includes starting and joining the thread, so the hop's cost is to be read from
        // median_us and p99_us.
        const auto begin = std::chrono::steady_clock::now();
        const double width = plate->calculateWidth(nullptr, kRecalcBars - 10);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(width);
        hops.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
        // The thread must be joined before the iteration ends: it refers to the local flag, and
        // destroying a joinable std::thread terminates the program. When idle, no thread was
        // started and this is skipped.
        if (recalculation.joinable()) {
            recalculation.join();
        }
    }
    std::sort(hops.begin(), hops.end());
    state.counters["median_us"] = hops.empty() ? 0 : hops[hops.size() / 2];
    // With the 50 loaded samples the index is 50 × 99 / 100 = 49, the last one, so p99_us is then
    // the slowest hop. The 10,000 idle samples give index 9,900.
    state.counters["p99_us"] = hops.empty() ? 0 : hops[hops.size() * 99 / 100];
}
// Fixed iteration counts keep the sample sizes behind the percentiles known. The loaded case runs
// far fewer because each iteration waits for a whole recalculation.
BENCHMARK(BM_PlateHop)->Arg(0)->Iterations(10'000);
BENCHMARK(BM_PlateHop)->Arg(1)->Iterations(50);

} // namespace
} // namespace quantelo

// The names must match the registered benchmarks. The plate hop has no pair here, so it is
// reported without a ratio.
const std::vector<quantelo::bench::RatioPair> kChartOverlaysRatios = {
    {"BM_ChartOverlayMoves", "BM_HandOverlayMoves", 1.5},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kChartOverlaysRatios)
