// The chart's in-chart chrome on a chart of 1,920 × 1,080: the drawing
// toolbar docked left (its ten items), four panes of four indicator plates
// of three lines each, and the scroller under the time scale.
// 10,000 pointer moves along a path over the whole chart (toolbar, plate
// rows, panes and scroller), each routed through the chart view and
// repainting the top layer those renderers draw into, against a
// hand-written QPainter repaint of the same image: clear, then the same
// rectangles filled, the same images and the same preformatted texts drawn.
// Goal: at most 1.5× and under 2 ms a move (p99 is reported as p99_us).

#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/indicators/BaseIndicator.h"
#include "chart/indicators/IndicatorEncoder.h"
#include "chart/renderers/ChartCrossHairRenderer.h"
#include "chart/renderers/ChartInfoWindowRenderer.h"
#include "chart/renderers/ChartPlateRenderer.h"
#include "chart/renderers/ChartScrollerRenderer.h"
#include "chart/renderers/PlateBase.h"
#include "chart/tools/ChartToolBarItem.h"
#include "chart/tools/ToolSelectionToolBar.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartWindowContainer.h"
#include "chart/view/ChartWindowEncoder.h"
#include "controls/views/EmptyContentView.h"
#include "foundation/dates/DateUtils.h"
#include "history/bars/BaseInterval.h"
#include "history/series/CashItem.h"
#include "instruments/SymbolInfo.h"
#include "theme/Colors.h"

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
#include <cmath>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

// Bar spacing and start time come from the shared fixtures. Both are in milliseconds, since their
// sum is passed to dateFromMilliseconds.
constexpr std::int64_t kChartPanelRenderersMinute = bench::kBarMinute;
constexpr std::int64_t kChartPanelRenderersStart = bench::kBarStart;
constexpr int kBars = 100'000;
constexpr int kMoves = 10'000;
constexpr int kPanes = 4;
constexpr int kPlatesPerPane = 4;
// Sets the widget size, the size of the images painted into and the bounds of the pointer path.
// Keeping them equal means that the path stays inside the widget and both benchmarks clear the
// same number of pixels.
const QSize kSize(1920, 1080);

using Bars = bench::GivenBars;
using bench::ThreeLineIndicator;

// Republishes paintLayer in the public section, so that a single layer can be painted into a plain
// QImage without a full widget repaint.
class RendererChart : public Chart {
public:
    using Chart::Chart;
    using Chart::paintLayer;
};

// Builds the same chart for both benchmarks, so the hand-written side copies exactly the geometry
// that the measured side paints. The set-up runs before the timed loops and does not count towards
// their times.
std::unique_ptr<RendererChart> rendererChart() {
    // Qt requires the application object to exist before any widget is constructed, so this call
    // stays first.
    bench::widgetBenchApplication();
    auto chart = std::make_unique<RendererChart>();
    chart->emptyView->hide();
    chart->resize(kSize);
    ChartMVCModel& model = *chart->model;
    auto symbol = std::make_shared<SymbolInfo>(SymbolInfo::make("ACME", std::nullopt, SymbolID(1, 7), 1));
    symbol->setDefaultFullSymbolName("ACME");
    model.setSymbol(symbol);
    model.setTimeFrameInfo(TimeFrameInfo(SymbolID(1, 7), 1, QuoteBarType::bid, nullptr));
    model.rangeMode = ChartHistoryRangeMode::custom;
    model.historyFrom = dateFromMilliseconds(kChartPanelRenderersStart);
    // Ends the range 100,010 bar steps after the start, which leaves ten steps beyond the 100,000
    // requested bars.
    model.storedHistoryTo =
        dateFromMilliseconds(kChartPanelRenderersStart + (kBars + 10) * kChartPanelRenderersMinute);
    // Built once per process and shared by every chart made here. Google Benchmark may call a
    // benchmark function several times while it settles on an iteration count, and the series is
    // not regenerated for each call.
    static const std::shared_ptr<Bars> bars = Bars::make(kBars);
    chart->cashItem = bars;
    chart->rebuildMainSeries(chart->cashItem, false);
    std::vector<ChartWindowEncoder> records(kPanes);
    // Pane 0 is the main one. Numbers run on across panes while the bracketed value restarts in
    // each: pane 2 with k = 1 gives IND9(15), and the last plate is IND15(17).
    for (int pane = 0; pane < kPanes; ++pane) {
        records[static_cast<std::size_t>(pane)].isMain = pane == 0;
        for (int k = 0; k < kPlatesPerPane; ++k) {
            IndicatorEncoder entry;
            entry.indicator = std::make_shared<ThreeLineIndicator>(
                QStringLiteral("IND%1(%2)").arg(pane * kPlatesPerPane + k).arg(14 + k), pane > 0);
            records[static_cast<std::size_t>(pane)].indicators.push_back(entry);
        }
    }
    chart->restoreWindows(records);
    chart->infoWindowRenderer->setMode(InfoWindowModeType::hidden);
    // Neither the info window nor the crosshair is part of what is measured.
    chart->crossHairRenderer->setVisible(false);
    // The toolbar and scroller are switched on before the layout calls below, so the layout runs
    // with both of them visible.
    ToolSelectionToolBar& toolBar = *chart->windowContainer->toolBarRenderer;
    toolBar.direction = ToolBarDirection::left;
    toolBar.setVisible(true);
    chart->windowContainer->scrollerRenderer->setVisible(true);
    chart->layoutContainers();
    chart->windowContainer->layoutWindows();
    // Derived from the main window's client width, so it is read only after both layout calls. The
    // scroll to the end follows, once the scale is final.
    chart->mainWindow->xScale = chart->mainWindow->clientRectangle().width() / 2000;
    chart->scrollToEnd();
    // Renders the widget off screen, so the first paint is over before anything is timed. The
    // chart is never shown.
    chart->grab();
    // No window system delivers an enter event to a widget that is not shown, so one is sent by
    // hand. The flag is then set directly as well, so the moves start with the pointer counted as
    // inside.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(chart.get(), &enter);
    chart->mouseIn = true;
    return chart;
}

// Collects the plate rows in window order by filtering each pane's bottom renderers by type. The
// pointers are not owned: they are valid only while the chart lives and keeps those renderers.
std::vector<const ChartPlateRenderer*> plateRowsOf(Chart& chart) {
    std::vector<const ChartPlateRenderer*> rows;
    for (const auto& pane : chart.windowContainer->windows) {
        for (const auto& renderer : pane->mainThreadBottomRenderers) {
            if (const auto* row = dynamic_cast<const ChartPlateRenderer*>(renderer.get())) {
                rows.push_back(row);
            }
        }
    }
    return rows;
}

// Over the whole view: the toolbar at the left, the plate rows at the panes'
// tops and the scroller at the bottom are all crossed.
QPointF pathPoint(int i) {
    // Each run of 1,000 moves goes from top to bottom once, so 10,000 moves make ten passes. For i
    // = 500, t is 0.5 and y is 2 + 1,076 × 0.5 = 540.
    const double t = static_cast<double>(i % 1000) / 1000;
    const double y = 2 + (kSize.height() - 4) * t;
    // Swings between about x = 21 and x = 1,899, with one full swing every 126 moves or so. The
    // sine takes i itself and not i % 1000, so successive passes cross the chart at different
    // places.
    const double x = 2 + (kSize.width() - 4) * (0.5 + 0.49 * std::sin(i * 0.05));
    return {x, y};
}

// sendEvent delivers synchronously, so the chart's handling has finished on return and falls
// within the caller's timing. No button is held, which makes this a hover and not a drag.
void sendMove(Chart& chart, QPointF at) {
    QMouseEvent event(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&chart, &event);
}

void BM_ChartRendererMoves(benchmark::State& state) {
    const auto chart = rendererChart();
    QImage top(kSize, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> perMove;
    perMove.reserve(kMoves);
    int lowerMarked = 0;
    for (auto _ : state) {
        // Both results restart with each iteration, so the percentiles and the mark count describe
        // the last iteration only. clear() keeps the reserved capacity, so push_back does not
        // reallocate.
        perMove.clear();
        lowerMarked = 0;
        QElapsedTimer timer;
        for (int i = 0; i < kMoves; ++i) {
            timer.start();
            sendMove(*chart, pathPoint(i));
            top.fill(Qt::transparent);
            QPainter painter(&top);
            chart->paintLayer(ChartLayerKind::top, painter);
            // Ended explicitly so that finishing the paint is included in the time read on the
            // next line, which converts nanoseconds to microseconds.
            painter.end();
            perMove.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000);
            // A move that marks a layer below the top one would need more than
            // this repaint; counted, and the marks cleared so that each move
            // is counted on its own.
            for (const ChartLayerKind kind : {ChartLayerKind::extendedSession, ChartLayerKind::priceScale,
                                              ChartLayerKind::mainChart, ChartLayerKind::tools}) {
                if (chart->layer(kind).needsDisplay) {
                    // Counts layers and not moves: one move can add up to four.
                    ++lowerMarked;
                    chart->layer(kind).needsDisplay = false;
                }
            }
        }
        benchmark::DoNotOptimize(top.constBits());
    }
    std::vector<double> sorted = perMove;
    std::sort(sorted.begin(), sorted.end());
    // With 10,000 samples the median is the element at index 5,000 and p99 the one at index 9,900.
    // The empty checks avoid indexing when the loop never ran.
    state.counters["median_us"] = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    state.counters["p99_us"] = sorted.empty() ? 0 : sorted[sorted.size() * 99 / 100];
    std::size_t plates = 0;
    for (const ChartPlateRenderer* row : plateRowsOf(*chart)) {
        plates += row->plates.size();
    }
    state.counters["plates"] = static_cast<double>(plates);
    state.counters["toolbar_items"] =
        static_cast<double>(chart->windowContainer->toolBarRenderer->items.size());
    state.counters["lower_marks"] = lowerMarked;
    state.SetItemsProcessed(state.iterations() * kMoves);
}
// One iteration is 10,000 moves, so a reported 500 ms means 50 µs a move.
BENCHMARK(BM_ChartRendererMoves)->Unit(benchmark::kMillisecond);

// What the top layer holds after a real paint, read off the renderers.
struct Frame {
    struct Box {
        QRectF rect;
        QColor fill;
    };
    struct Picture {
        QRectF rect;
        QImage image;
    };
    struct Text {
        QRectF rect;
        QString text;
        QColor colour;
        int flags;
    };
    std::vector<Box> boxes;
    std::vector<Picture> pictures;
    std::vector<Text> texts;
    QFont plateFont;
};

// Centres an image in an area at its logical size, then rounds the origin to whole pixels. A
// 32-pixel image with a device pixel ratio of 2 counts as 16 wide; in an area at x = 10 of width
// 25 it lands at 14.5, rounded to 15.
QRectF centred(const QRectF& area, const QImage& image) {
    const QSizeF size = image.deviceIndependentSize();
    return {QPointF(std::round(area.x() + (area.width() - size.width()) / 2),
                    std::round(area.y() + (area.height() - size.height()) / 2)),
            size};
}

// Call it only after the top layer has been painted, because it reads the texts, widths and
// rectangles the renderers hold at that moment. Boxes are pushed from back to front, row, plate,
// then line, since they are later filled in that order.
Frame chartPanelRenderersFrameOf(Chart& chart) {
    Frame frame;
    const ToolSelectionToolBar& toolBar = *chart.windowContainer->toolBarRenderer;
    frame.boxes.push_back({toolBar.rectangle, toolBar.backgroundColor});
    for (const auto& item : toolBar.items) {
        if (!item->image.isNull()) {
            frame.pictures.push_back({centred(item->rectangle, item->image), item->image});
        } else {
            // An item without an image still adds one fill, so it is not free on the hand-written
            // side.
            frame.boxes.push_back({item->rectangle, toolBar.backgroundColor});
        }
    }
    const int top = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    const int centre = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine;
    for (const ChartPlateRenderer* row : plateRowsOf(chart)) {
        frame.boxes.push_back({row->rectangle, Colors::shared().color(ColorEntry::chart_headerBackground)});
        for (const auto& plate : row->plates) {
            // One font serves the whole frame, so the last plate visited decides it.
            frame.plateFont = plate->font.value_or(QFont());
            const QRectF r = plate->clientRectangle;
            const double midY = r.center().y();
            frame.boxes.push_back({r, plate->plateDefaultBrush});
            if (!plate->closeDef.isNull()) {
                frame.pictures.push_back({centred(plate->closeRectangle, plate->closeDef), plate->closeDef});
            }
            const QRectF name(plate->closeRectangle.right() + plate->namePadding,
                              midY - plate->stringHeight / 2, plate->nameWidth, plate->stringHeight);
            frame.texts.push_back({name, plate->name(), plate->plateTextColorNotActive, top});
            double right = name.right();
            // Walks to the right, each box starting linePadding after the previous one ends. With
            // the name ending at 100, padding 4 and widths 30 and 40, the boxes span 104 to 134
            // and 138 to 178. lastWidths must have an entry for every text.
            for (std::size_t line = 0; line < plate->lastTexts.size(); ++line) {
                const QRectF box(right + plate->linePadding, r.top() + 3, plate->lastWidths[line],
                                 r.height() - 6);
                frame.boxes.push_back({box, plate->lineColor(static_cast<int>(line))});
                const QRectF text(box.x(), midY - plate->stringHeight / 2 + 1, box.width(),
                                  plate->stringHeight);
                frame.texts.push_back(
                    {text, plate->lastTexts[line], plate->plateLineNotActiveTextColor, centre});
                right = text.right();
            }
            if (!plate->indicatorsVisible.isNull()) {
                frame.pictures.push_back({centred(plate->indicatorsRectangle, plate->indicatorsVisible),
                                          plate->indicatorsVisible});
            }
        }
    }
    const ChartScrollerRenderer& scroller = *chart.windowContainer->scrollerRenderer;
    frame.boxes.push_back({scroller.rectangle, scroller.scrollerBackgroundColor});
    // Trims the knob at top and bottom only: a height of 20 with padding 3 leaves 14. It is pushed
    // after the background so that it is drawn over it.
    frame.boxes.push_back(
        {scroller.scrollRect.adjusted(0, scroller.scrollPadding, 0, -scroller.scrollPadding),
         scroller.scrollerKnobLegacyColor});
    return frame;
}

void BM_HandRendererMoves(benchmark::State& state) {
    const auto chart = rendererChart();
    {
        // One real move and paint bring the renderers' state up to date before it is copied. The
        // inner scope destroys the painter before the image it draws on.
        sendMove(*chart, pathPoint(0));
        QImage warm(kSize, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&warm);
        chart->paintLayer(ChartLayerKind::top, painter);
    }
    const Frame frame = chartPanelRenderersFrameOf(*chart);
    QImage top(kSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (int i = 0; i < kMoves; ++i) {
            top.fill(Qt::transparent);
            QPainter painter(&top);
            painter.setFont(frame.plateFont);
            for (const Frame::Box& box : frame.boxes) {
                painter.fillRect(box.rect, box.fill);
            }
            for (const Frame::Picture& picture : frame.pictures) {
                painter.drawImage(picture.rect, picture.image);
            }
            // Switched on only after the fills and images, so those are drawn without it. The
            // painter is new for each move, so the hint starts off again.
            painter.setRenderHint(QPainter::Antialiasing, true);
            for (const Frame::Text& text : frame.texts) {
                painter.setPen(text.colour);
                painter.drawText(text.rect, text.flags, text.text);
            }
            painter.end();
        }
        benchmark::DoNotOptimize(top.constBits());
    }
    state.counters["boxes"] = static_cast<double>(frame.boxes.size());
    state.counters["pictures"] = static_cast<double>(frame.pictures.size());
    state.counters["texts"] = static_cast<double>(frame.texts.size());
    state.SetItemsProcessed(state.iterations() * kMoves);
}
BENCHMARK(BM_HandRendererMoves)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quantelo

// The names must match the registered benchmark functions exactly. Both run the same number of
// moves per iteration, so the ratio of their iteration times is also the ratio per move.
const std::vector<quantelo::bench::RatioPair> kChartPanelRenderersRatios = {
    {"BM_ChartRendererMoves", "BM_HandRendererMoves", 1.5},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kChartPanelRenderersRatios)
