// The drawing tools of a pane: 500 trend lines of 10–100 bars (a quarter with
// a right ray, a fifth dashed) on a 1,000,000-bar series at xScale 4 in a
// 1,920 × 1,080 pane.
// (1) A tools-layer repaint by the pane's tool renderer (screen points from
//     the models, clip, antialiased strokes) against a hand-written QPainter
//     loop stroking the same prepared lines with the same pens into the same
//     image. Goal: at most 1.3× and 4 ms (median), at DPR 1; DPR 2 reported.
//     The lines draw without their angle labels ("Strokes"); the same pair
//     with the labels, which trend lines always show, is reported beside it.
// (2) The hover of one pointer move over the 500 (the renderer's mouse move)
//     against a plain loop of the same distance tests. Goal: at most 2× and
//     0.05 ms at the 99th percentile (counter p99_us).
// (3) Restoring a pane of 500 lines from their stored text (decode, class
//     defaults, views) against nlohmann-json reading the same text into plain
//     structs, with its event parser (the faster way; the reading through a
//     document reported beside it). Goal: at most 3× and under 30 ms.
// (4) A tools-layer repaint of 10 Fibonacci retracements, 5 fans, 3 phi
//     channels and 3 time goals with their labels against a QPainter loop
//     stroking the same lines and drawing the same texts on the same plates.
//     Goal: at most 1.3× and under 16.7 ms, at DPR 1.
// (5) A pointer move's hover over them against a plain loop of the same
//     segment tests. Goal: at most 2× and 0.1 ms.
// (6) A tools-layer repaint of 20 filled rectangles, 10 triangles, 5 six-point
//     polygons, 5 pitchforks, 3 Gann fans and 5 impulse waves on the same
//     series and pane against a QPainter loop drawing the same prepared
//     paths, fills, segments and labels. Goal: at most 1.3× and under 10 ms
//     (median of 30), DPR 1.
// (7) One Gann grid of 40-pixel cells the same way, against a loop that
//     lays its halo from an image stroked once, as the chart does while a
//     grid stays where it is. Goal: at most 1.3× and under 6 ms. Reported
//     beside it: the loop stroking the halo every frame (what a frame costs
//     while the grid moves) and the grid without its halo as a floor.
// (8) A pointer move's hover over the drawings of (6) against a plain loop of
//     the same distance tests on prepared segments. Goal: at most 2× and
//     0.1 ms.
// (6b) and (8b): the same for 10 price channels, 3 Gann lines and two each
//     of the correction, triangle, triple and double combo Elliott waves
//     (goals as (6) and (8)).
// (9) A tools-layer repaint of 20 long and short position tools on the million
//     bars, two of them selected with their labels, order buttons, handles
//     and price marks, against a QPainter loop drawing the same prepared
//     fills, lines, arrows, plates, texts and marks. Goal: at most 1.3× and
//     4 ms, DPR 1.
// (10) The simulated trade of a position box spanning 100,000 bars whose
//     levels no bar reaches, read from the chart's series of a bar series
//     (its screen record holds the newest 480 bars), against a plain loop
//     over the same highs and lows in plain columns. Goal: at most 1.3× and
//     under 1 ms.
// (9) and (10) run over a bar series of a million bars with the chart's
// series over it, as a chart holds them.

#include "BenchFolder.h"
#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "chart/core/ChartMath.h"
#include "chart/core/ChartWindow.h"
#include "chart/core/DrawPointer.h"
#include "chart/core/IPointConverter.h"
#include "chart/panel/ChartPanelViewController.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartCashItemSeriesSettings.h"
#include "chart/renderers/ChartPriceScaleRenderer.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "chart/renderers/ChartWindowContainerBase.h"
#include "chart/tools/ChartToolRenderer.h"
#include "chart/tools/DataCacheTool.h"
#include "chart/tools/FillableDataCacheTool.h"
#include "chart/tools/PriceUpFrame.h"
#include "chart/tools/ToolChartFacts.h"
#include "chart/tools/ToolRecordsReadAhead.h"
#include "chart/tools/ToolView.h"
#include "chart/tools/ToolViewEncoder.h"
#include "chart/tools/library/AndrewsPitchforkToolView.h"
#include "chart/tools/library/BaseElliottWaveToolView.h"
#include "chart/tools/library/BaseFibonacciDataCacheTool.h"
#include "chart/tools/library/BaseFibonacciToolView.h"
#include "chart/tools/library/BasePositionDataCacheTool.h"
#include "chart/tools/library/BasePositionToolView.h"
#include "chart/tools/library/FibonacciFansToolView.h"
#include "chart/tools/library/FibonacciTools.h"
#include "chart/tools/library/GannFanToolView.h"
#include "chart/tools/library/GannGridToolView.h"
#include "chart/tools/library/GannLineToolView.h"
#include "chart/tools/library/LineDataCacheTool.h"
#include "chart/tools/library/LineTools.h"
#include "chart/tools/library/PolygonToolView.h"
#include "chart/tools/library/PositionTools.h"
#include "chart/tools/library/PriceChannelToolView.h"
#include "chart/tools/library/RectangleToolView.h"
#include "chart/tools/library/ShapeTools.h"
#include "chart/view/CashItemSeriesPointConverter.h"
#include "chart/view/ChartWindowEncoder.h"
#include "controls/views/ImageUtils.h"
#include "history/bars/CashItemLevel.h"
#include "instruments/Instrument.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "instruments/VariableTickGroup.h"
#include "platform/AppFolders.h"
#include "platform/JsonFileStore.h"
#include "platform/NamedImage.h"
#include "properties/model/PropertyManager.h"
#include "theme/Pen.h"

#include "BenchRatios.h"
#include "ChartBenchFixtures.h"
#include "WidgetPanels.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

using ChartToolsKind = DataCacheToolToolType;

// Bar indexes run from 0 to 999,999. The scenes over these bars put the last one at the right edge
// of the pane and place their drawings by counting back from it.
constexpr std::int64_t kChartToolsBars = 1'000'000;
// BM_PlainHoverLoop walks exactly this many lines and BM_PlainJsonStreamRead accepts no other
// number, so the scene has to add them all.
constexpr int kLines = 500;
constexpr int kVisibleBars = 480; // 1,920 / xScale 4

// A million one-minute bars with gaps; times found by binary search.
class ChartToolsMillionSeries : public ChartCashItemSeries {
public:
    // The step is added before the time is stored, so bar 0 lies three minutes after the start
    // value. The times rise strictly, as the binary search in indexForTime needs.
    ChartToolsMillionSeries() {
        times.reserve(kChartToolsBars);
        double t = 1'700'000'000'000.0;
        for (std::int64_t i = 0; i < kChartToolsBars; ++i) {
            // Bars 0, 97, 194 and so on come after three minutes, the rest after one. With such
            // gaps the index of a time cannot be computed by a division.
            t += (i % 97 == 0) ? 180000 : 60000;
            times.push_back(t);
        }
        // Its times never change from here, as a series of bars announces
        // each change of its own.
        timeLineChanged();
    }
    std::int64_t count() const override { return kChartToolsBars; }
    std::int64_t fullCount() const override { return kChartToolsBars; }
    // The level is ignored: the bar's time is returned whatever is asked for. The index has to lie
    // between 0 and 999,999, as it is not checked here.
    double timeForIndex(std::int64_t i, CashItemLevel = CashItemLevel::timeIndex) const override {
        return times[static_cast<std::size_t>(i)];
    }
    // upper_bound finds the first bar later than the time, so the one before it is the bar at or
    // before the time. The fraction is the share of the way to the next bar: 45,000 ms into a
    // one-minute step gives 0.75. A time exactly on a bar gives a whole index, and one before the
    // first bar gives 0.
    double indexForTime(double time) const override {
        const auto it = std::upper_bound(times.begin(), times.end(), time);
        if (it == times.begin()) {
            return 0;
        }
        const auto i = static_cast<std::size_t>(it - times.begin() - 1);
        // The last bar has no follower, so a minute is assumed. A time 120,000 ms after it gives
        // index 1,000,001.
        const double next = i + 1 < times.size() ? times[i + 1] : times[i] + 60000;
        return static_cast<double>(i) + (time - times[i]) / (next - times[i]);
    }
    // The reverse of indexForTime. Only the choice of the bar is clamped, not the fraction, so an
    // index below 0 or beyond the last bar is carried on in a straight line from the first or last
    // step.
    double timeForFractionalIndex(double index) const override {
        const auto i =
            static_cast<std::size_t>(std::clamp(index, 0.0, static_cast<double>(kChartToolsBars - 1)));
        const double next = i + 1 < times.size() ? times[i + 1] : times[i] + 60000;
        return times[i] + (index - static_cast<double>(i)) * (next - times[i]);
    }
    std::int64_t period() const override { return 1; }

    // Public because the scene reads the tools' times straight from it. It must stay as the
    // constructor left it, since timeLineChanged is called only once.
    std::vector<double> times;
};

// A line as the hand-written loops take it: its screen segment and ray, its
// pens, its label.
struct PreparedLine {
    QLineF segment;
    // Empty for a tool without a ray; the plain painter then strokes the segment alone.
    std::optional<QLineF> ray;
    QPen pen;
    QPen rayPen;
    QString label;
    // The background of the label. labelRect is the text inside it, starting 4 pixels further
    // right.
    QRectF plate;
    QRectF labelRect;
    QColor textColor;
    QColor plateColor;
    double hitTestSize = 0;
};

// Lets the views' own applyPen set up a painter and reads the resulting pen back, so the plain
// loops stroke with the same width, colour and dashes. The one-pixel image is there because a
// painter needs a device to be active.
QPen qPenOf(const Pen& pen) {
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    ToolView::applyPen(painter, pen);
    return painter.pen();
}

// Holds the 500 lines three ways: as tools in a renderer, as prepared segments for the plain
// painter, and as stored text for the restore benchmarks. The data folder is redirected by
// dataGuard, which is built from folder and so has to follow it.
struct ChartToolsScene {
    bench::BenchFolder folder{"quantelo-bench-chart-tools"};
    ScopedDataFolder dataGuard{folder.string()};
    std::shared_ptr<ChartToolsMillionSeries> series;
    std::shared_ptr<ChartWindow> window = std::make_shared<ChartWindow>();
    std::shared_ptr<const SymbolInfo> symbol;
    std::shared_ptr<ChartToolRenderer> tools;
    ChartWindowContainerBase container;
    ChartRendererDrawingAdvancedParams params;
    // In the order of tools->tools, with everything a painter needs worked out beforehand.
    std::vector<PreparedLine> prepared;
    // The pane's stored drawings as the panel file holds them.
    std::string storedText;
    // A chart panel's file holding the one pane with those drawings.
    std::string panelText;
    QPointF farPoint;

    // The steps depend on each other: the window and series come before the renderer, the renderer
    // before the tools, and the stored text is taken from the added tools. The prepared lines come
    // last, since they need screen points.
    ChartToolsScene() {
        bench::widgetBenchApplication();
        // Comes before makeForType is asked for a line below.
        registerLineTools();
        series = std::make_shared<ChartToolsMillionSeries>();
        window->rectangle = QRectF(0, 0, 1920, 1080);
        window->paddingRight = 0;
        window->isMainWindow = true;
        window->xScale = 4;
        // The newest bar sits at the right edge. At 4 pixels a bar the 1,920 pixels show the
        // indexes from 999,520 on.
        window->i1 = static_cast<double>(kChartToolsBars - 1);
        window->setPriceRange(110, 90);
        // Pixels per price unit: a client 1,080 high over the range from 90 to 110 gives 54. The
        // rectangle and the range must be set before this line.
        window->yScale = window->clientRectangle().height() / (window->fMaxFloatY - window->fMinFloatY);
        window->pointConverter = std::make_shared<CashItemSeriesPointConverter>(window, series);

        SymbolInfo::Fields fields;
        fields.symbolID = SymbolID(1, 1001);
        fields.instrument = std::make_shared<Instrument>();
        symbol = std::make_shared<SymbolInfo>(fields);
        // makeRenderer copies the symbol and the pointer to the series, so both have to exist by
        // now.
        tools = makeRenderer();

        const std::size_t first = static_cast<std::size_t>(kChartToolsBars) - kVisibleBars;
        std::vector<std::shared_ptr<DataCacheTool>> lines;
        for (int k = 0; k < kLines; ++k) {
            // Gives lengths from 10 to 100 bars. As 37 and 91 share no factor, the lengths repeat
            // only after 91 lines.
            const int bars = 10 + (k * 37) % 91;
            // The remainder stays below 480 - bars, so from + bars is at most the last bar. For k
            // = 2 the line is 84 bars long and runs from offset 26 to offset 110.
            const std::size_t from = first + static_cast<std::size_t>((k * 13) % (kVisibleBars - bars));
            auto tool = DataCacheTool::makeForType(DataCacheToolToolType::line, environment());
            tool->assignedSymbol = symbol;
            tool->chartId = 1;
            // Start prices lie between 92 and 104 and end prices between 93 and 109, all inside
            // the shown range of 90 to 110.
            tool->points.setPoint(
                std::make_shared<Point>(std::vector<double>{series->times[from], 92.0 + (k % 13)}), 0);
            tool->points.setPoint(std::make_shared<Point>(std::vector<double>{
                                      series->times[from + static_cast<std::size_t>(bars)], 93.0 + (k % 17)}),
                                  1);
            if (k % 4 == 0) {
                tool->rayType = DataCacheToolRayType::rightRay;
            }
            if (k % 5 == 0) {
                // A new pen with the old colour and width, so the 100 dashed lines differ from the
                // others only in their style.
                tool->pen = Pen::make(tool->pen.color, tool->pen.lineWidth, DashStyle::shaped);
            }
            lines.push_back(tool);
        }
        // All lines go in with one call, as the restore benchmarks add theirs.
        tools->addTools(lines);

        nlohmann::ordered_json stored = nlohmann::ordered_json::array();
        // The stored form comes from the renderer itself, so the restore benchmarks read what it
        // would save for these very lines.
        for (const auto& record : tools->storedRecords()) {
            stored.push_back(record.toJson());
        }
        storedText = stored.dump();
        // A default pane record whose list of drawings is replaced by the stored lines. The same
        // array also goes into storedText, so both restore paths decode equal drawings.
        nlohmann::ordered_json pane = ChartWindowEncoder{}.toJson();
        pane[chartWindowEncoderKeyText(ChartWindowEncoderKeys::toolViews)] = stored;
        nlohmann::ordered_json panel = nlohmann::ordered_json::object();
        panel["windowEncoders"] = nlohmann::ordered_json::array({pane});
        panelText = panel.dump();

        const QRectF client = window->clientRectangle();
        for (const auto& view : tools->tools) {
            // No drawing has taken place yet, so the screen points have to be computed before they
            // are read below.
            view->updateScreenPoints(window.get(), series.get(), true);
            const DataCacheTool& tool = *view->dataCacheTool;
            PreparedLine line;
            const double x0 = view->screenPoints.value(0, 0);
            const double y0 = view->screenPoints.value(0, 1);
            const double x1 = view->screenPoints.value(1, 0);
            const double y1 = view->screenPoints.value(1, 1);
            line.segment = QLineF(x0, y0, x1, y1);
            if (tool.rayType != DataCacheToolRayType::noRay) {
                // The ray is cut to the client rectangle for the given type and kept as a segment
                // of its own, because it is stroked with a different pen.
                const auto [a, b] = ToolView::rayPoints(tool.rayType, client, x0, y0, x1, y1);
                line.ray = QLineF(a, b);
            }
            line.pen = qPenOf(tool.pen);
            line.rayPen = qPenOf(tool.penRay);
            line.hitTestSize = tool.hitTestSize;
            // The angle label as the line view places it.
            const double angle = std::round(std::atan((y1 - y0) / (x0 - x1)) * 180.0 / M_PI);
            // Rounding a small negative angle gives minus zero, which the comparison swaps for
            // plain zero so that no sign reaches the text. A line from (100, 500) to (300, 400)
            // has atan(-100 / -200), 26.6 degrees, and reads 27.0 with the degree mark.
            line.label = QString::number(angle == 0 ? 0.0 : angle, 'f', 1) + QChar(0x00BA);
            const QFontMetricsF metrics(tool.fontPlate);
            const QSizeF size(metrics.horizontalAdvance(line.label), metrics.height());
            const double halfHalo = tool.penHalo.lineWidth / 2;
            // Left of the line's left end by 10 pixels and half the halo's width, whichever of the
            // two points that is. For ends at x 300 and 100 the anchor takes x 100 and the second
            // point's y.
            const QPointF anchor(std::min(x0, x1) - 10 - halfHalo, (x0 < x1 ? y0 : y1) - halfHalo);
            line.plate = ToolView::plateRect(size, anchor);
            // The text begins 4 pixels inside the plate's left edge and keeps its measured size.
            line.labelRect = QRectF(line.plate.left() + 4, line.plate.top(), size.width(), size.height());
            line.textColor = tool.textColorPlate.currentColor();
            line.plateColor = tool.backgroundColorPlate.currentColor();
            prepared.push_back(line);
        }
        // Above every line: the hover tests each of them to the end.
        farPoint = QPointF(client.left() + 3, client.top() + 3);
    }

    // Gives decoded tools a way to find their instrument. The callback holds its own reference to
    // the symbol, so it does not depend on the scene staying alive.
    DataCacheTool::Environment environment() const {
        DataCacheTool::Environment out;
        out.findSymbol = [s = symbol](const SymbolID& id) -> std::shared_ptr<const SymbolInfo> {
            // Only the scene's own symbol is found; any other id gives null.
            return s && s->symbolID() == id ? s : nullptr;
        };
        return out;
    }

    // Makes an empty renderer on the scene's window. The restore benchmarks call it in each
    // iteration to get a new pane, so it must not touch the scene's own tools.
    std::shared_ptr<ChartToolRenderer> makeRenderer() {
        auto renderer = std::make_shared<ChartToolRenderer>();
        renderer->instanceWindow = window;
        renderer->chart.alive = [] { return true; };
        // A plain pointer is captured, so the series has to outlive every renderer made here.
        renderer->chart.mainSeries = [s = series.get()]() -> ChartCashItemSeries* { return s; };
        // The same id that the scene writes into each tool's chartId.
        renderer->chart.chartId = [] { return std::int64_t{1}; };
        renderer->setSymbol(symbol);
        return renderer;
    }

    // Switches the angle label of every line tool and passes over tools of other classes. It
    // changes the shared scene, so whoever turns the labels off has to turn them on again.
    void showAngles(bool show) {
        for (const auto& view : tools->tools) {
            if (auto* line = dynamic_cast<LineDataCacheTool*>(view->dataCacheTool.get())) {
                line->showAngle = show;
            }
        }
    }
};

// Built at the first call and then shared, so the cost of 500 tools and their stored text falls
// outside the timed loops.
ChartToolsScene& chartToolsScene() {
    static ChartToolsScene s;
    return s;
}

// At a ratio of 2 the image has 3,840 by 2,160 pixels, while the painter still works in 1,920 by
// 1,080 units, so the same coordinates serve both. The pixels start uninitialised; the painting
// loops clear them at each iteration.
QImage layerImage(int dpr) {
    QImage image(1920 * dpr, 1080 * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    return image;
}

// Measures the renderer's own drawing. The benchmark's argument is the device pixel ratio, and
// labels says whether the angle labels take part.
void toolsLayer(benchmark::State& state, bool labels) {
    ChartToolsScene& s = chartToolsScene();
    s.showAngles(labels);
    QImage image = layerImage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Clearing is timed here and in the plain loop alike. Without it, translucent edges would
        // pile up from frame to frame.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        s.tools->draw(painter, s.window.get(), s.container, &s.params);
        // Ends the painting before the pixels are handed to DoNotOptimize.
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    // Labels are on by default, and the scene is shared with the benchmarks that follow.
    s.showAngles(true);
    state.SetItemsProcessed(state.iterations() * kLines);
}

// Paints the prepared lines by hand. No tool or view is asked for anything inside the loop, so
// what toolsLayer takes beyond this is the renderer's own cost.
void plainLayer(benchmark::State& state, bool labels) {
    ChartToolsScene& s = chartToolsScene();
    QImage image = layerImage(static_cast<int>(state.range(0)));
    const QRectF client = s.window->clientRectangle();
    // The first tool's font serves for all, since the scene gives no line a font of its own.
    const QFont font = s.tools->tools.front()->dataCacheTool->fontPlate;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // Hint and clip are set once a frame, not once a line.
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setClipRect(client, Qt::IntersectClip);
        if (labels) {
            painter.setFont(font);
        }
        // Plate, text, segment and ray are drawn line by line, so a later line can cover an
        // earlier one's label.
        for (const PreparedLine& line : s.prepared) {
            if (labels) {
                QPainterPath plate;
                plate.addRoundedRect(line.plate, 3, 3);
                painter.fillPath(plate, line.plateColor);
                painter.setPen(line.textColor);
                // TextDontClip keeps glyphs whole where they reach beyond the measured rectangle.
                painter.drawText(line.labelRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                                 line.label);
            }
            painter.setPen(line.pen);
            painter.drawLine(line.segment);
            // The ray has its own pen, so the next line must set its pen again.
            if (line.ray) {
                painter.setPen(line.rayPen);
                painter.drawLine(*line.ray);
            }
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_ToolsLayerStrokes(benchmark::State& state) { toolsLayer(state, false); }
// The arguments become state.range(0) and also the suffixes /1 and /2 of the benchmark names, by
// which the ratio table finds them.
BENCHMARK(BM_ToolsLayerStrokes)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
void BM_PlainPainterStrokes(benchmark::State& state) { plainLayer(state, false); }
BENCHMARK(BM_PlainPainterStrokes)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
void BM_ToolsLayerWithLabels(benchmark::State& state) { toolsLayer(state, true); }
// Run at ratio 1 only, so the ratio table has just a /1 entry for the labels.
BENCHMARK(BM_ToolsLayerWithLabels)->Arg(1)->Unit(benchmark::kMillisecond);
void BM_PlainPainterWithLabels(benchmark::State& state) { plainLayer(state, true); }
BENCHMARK(BM_PlainPainterWithLabels)->Arg(1)->Unit(benchmark::kMillisecond);

// Per-move times, for the 99th percentile.
class MoveTimes {
public:
    // The duration is already fixed when this is called, so growth of the vector does not count in
    // the measured move, only in the benchmark's own time for the iteration.
    void add(std::chrono::nanoseconds took) { times_.push_back(took.count()); }
    // Sorts the durations in place, so it belongs after the loop. Without a single move no counter
    // is set.
    void report(benchmark::State& state) {
        if (times_.empty()) {
            return;
        }
        std::sort(times_.begin(), times_.end());
        // Integer arithmetic: 1,000 moves give index 990, which leaves nine slower ones, and 100
        // moves give index 99, the slowest.
        const std::size_t at = std::min(times_.size() - 1, times_.size() * 99 / 100);
        // Nanoseconds to microseconds.
        state.counters["p99_us"] = static_cast<double>(times_[at]) / 1000.0;
    }

private:
    std::vector<long long> times_;
};

// Sends the same pointer move over and over. Since the point lies away from the lines, the search
// finds nothing and has to go through all of them.
void BM_ToolsHover(benchmark::State& state) {
    ChartToolsScene& s = chartToolsScene();
    ChartMouseEvent event;
    event.chartWindow = s.window.get();
    event.location = s.farPoint;
    MoveTimes times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool taken = s.tools->processMouseMove(event);
        // The clock is read again before add runs, so a sample covers processMouseMove only.
        times.add(std::chrono::steady_clock::now() - start);
        benchmark::DoNotOptimize(taken);
    }
    // Reads the hover's result as well, so the work that leads to it counts as used.
    benchmark::DoNotOptimize(s.tools->hoverTool);
    times.report(state);
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ToolsHover)->Unit(benchmark::kMicrosecond);

// Does the same search over plain numbers: extend a line by its ray where it has one, then compare
// the squared distance to the point.
void BM_PlainHoverLoop(benchmark::State& state) {
    ChartToolsScene& s = chartToolsScene();
    // The same lines as plain numbers: ends, ray, hit size.
    struct Plain {
        double x1, y1, x2, y2;
        bool ray;
        double size;
    };
    // Copied before the timing from the views' current screen points, in the order of
    // tools->tools, so the loop walks one dense array without any pointer to a tool.
    std::vector<Plain> lines;
    for (const auto& view : s.tools->tools) {
        const DataCacheTool& tool = *view->dataCacheTool;
        lines.push_back({view->screenPoints.value(0, 0), view->screenPoints.value(0, 1),
                         view->screenPoints.value(1, 0), view->screenPoints.value(1, 1),
                         tool.rayType == DataCacheToolRayType::rightRay, tool.hitTestSize});
    }
    const QRectF client = s.window->clientRectangle();
    const double px = s.farPoint.x();
    const double py = s.farPoint.y();
    MoveTimes times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        int hit = -1;
        // The topmost first, as the hover searches.
        for (int i = kLines - 1; i >= 0; --i) {
            // A reference into the array; the ends are then copied to ax to by, because a ray may
            // move them.
            const Plain& g = lines[static_cast<std::size_t>(i)];
            double ax = g.x1;
            double ay = g.y1;
            double bx = g.x2;
            double by = g.y2;
            if (g.ray) {
                // The crossings with the four edges, then the right ray.
                std::array<double, 8> found{};
                // Counts the crossings in found, two numbers for each. The array holds four
                // points, one for each edge of the pane.
                int n = 0;
                for (const double x : {client.left(), client.right()}) {
                    // The line's y at a side edge. For a vertical line the division by zero gives
                    // infinity or NaN, which fails the test below and adds nothing.
                    const double y = (g.y2 - g.y1) * (x - g.x1) / (g.x2 - g.x1) + g.y1;
                    // Strict on both sides, so a line exactly through a corner is counted by
                    // neither of the edges that meet there.
                    if (client.top() < y && y < client.bottom()) {
                        found[static_cast<std::size_t>(2 * n)] = x;
                        found[static_cast<std::size_t>(2 * n + 1)] = y;
                        ++n;
                    }
                }
                for (const double y : {client.top(), client.bottom()}) {
                    // The same with the axes exchanged: the line's x at the top or bottom edge.
                    // Here a horizontal line is the one that adds nothing.
                    const double x = (g.x2 - g.x1) * (y - g.y1) / (g.y2 - g.y1) + g.x1;
                    if (client.left() < x && x < client.right()) {
                        found[static_cast<std::size_t>(2 * n)] = x;
                        found[static_cast<std::size_t>(2 * n + 1)] = y;
                        ++n;
                    }
                }
                // Points (1000, 600) and (1200, 700) give the crossings (0, 100) and (1920, 1060).
                // The second lies further right, so the tested segment runs from (1000, 600) to
                // (1920, 1060). Without exactly two crossings the line is tested as drawn.
                if (n == 2) {
                    const bool firstRight = found[2] < found[0];
                    // The ray starts at the left of the two points, whichever was placed first.
                    ax = g.x1 < g.x2 ? g.x1 : g.x2;
                    ay = g.x1 < g.x2 ? g.y1 : g.y2;
                    bx = firstRight ? found[0] : found[2];
                    by = firstRight ? found[1] : found[3];
                }
            }
            // Both sides of the comparison are squares of pixels. The first hit from the end of
            // the list wins and ends the search; hit stays -1 when nothing is near.
            if (ChartMath::squaredDistanceToSegment({ax, ay}, {bx, by}, {px, py}) <= g.size) {
                hit = i;
                break;
            }
        }
        times.add(std::chrono::steady_clock::now() - start);
        benchmark::DoNotOptimize(hit);
    }
    times.report(state);
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PlainHoverLoop)->Unit(benchmark::kMicrosecond);

// ---- Fibonacci drawings

constexpr double kFibT0 = 1'800'000'000'000.0;

// Four points a minute; 54 points a price unit from 90 at the bottom.
class FibonacciBenchScale : public IPointConverter {
public:
    // The inverse of xFromTime: x 120 is 30 minutes after the start, and 30 minutes lead back to
    // 120. The tools are placed in pixels and drawn from times, so the pairs of functions must
    // stay inverse.
    double timeFromX(double x) const override { return kFibT0 + x / 4 * 60'000; }
    // The inverse of convertYFromValue: y 540 gives 90 + 540 / 54 = 100.
    double valueFromY(double y) const override { return 90 + (1080 - y) / 54; }
    double xFromTime(double time) const override { return (time - kFibT0) / 60'000 * 4; }
    // Prices rise upwards and y downwards, so 90 lies at 1,080 and 110 at 0.
    double convertYFromValue(double value) const override { return 1080 - (value - 90) * 54; }
    double indexFromTime(double time) const override { return (time - kFibT0) / 60'000; }
    double convertXFromIndex(std::int64_t index) const override { return static_cast<double>(index) * 4; }
    // Half of a bar's 4 pixels to the right of its start.
    double barCenterXFromTime(double time) const override { return xFromTime(time) + 2; }
};

// What the plain loops draw and test: lines with their pens, texts on plates
// (turned about an anchor for the phi channel).
struct PlainFibonacciLabel {
    QString text;
    // The text's rectangle; the plate is made 4 pixels wider at either side when drawn. For a
    // turned label it is measured from the anchor, not from the pane.
    QRectF rect;
    // The anchor and the angle in radians, positive for a rising line. Empty for a level label.
    std::optional<std::pair<QPointF, double>> turn;
    QColor textColor;
    QColor plateColor;
};

// Places the tools by pixel positions, lets the renderer draw them once, and then collects the
// lines and labels which that drawing left in the tools. The plain loops use these lists alone.
struct FibonacciScene {
    std::shared_ptr<ChartCashItemSeries> series = std::make_shared<ChartCashItemSeries>();
    std::shared_ptr<ChartWindow> window = std::make_shared<ChartWindow>();
    std::shared_ptr<const SymbolInfo> symbol;
    std::shared_ptr<ChartToolRenderer> tools = std::make_shared<ChartToolRenderer>();
    ChartWindowContainerBase container;
    ChartRendererDrawingAdvancedParams params;
    // Construction lines and levels together, in the order of the tools; the hover loop searches
    // the list from its end.
    std::vector<std::pair<QLineF, QPen>> lines;
    std::vector<PlainFibonacciLabel> labels;
    QFont font;
    // A single size and font serve for all: prepare overwrites them with each tool's value, and
    // the scene sets none that differ.
    double hitTestSize = 0;
    QPointF farPoint;

    // The renderer gets its window and answers first, then the tools, then one drawing, and only
    // then does prepare run.
    FibonacciScene() {
        bench::widgetBenchApplication();
        registerFibonacciTools();
        window->rectangle = QRectF(0, 0, 1920, 1080);
        window->paddingRight = 0;
        window->isMainWindow = true;
        window->pointConverter = std::make_shared<FibonacciBenchScale>();
        SymbolInfo::Fields fields;
        fields.symbolID = SymbolID(1, 1002);
        fields.instrument = std::make_shared<Instrument>();
        symbol = std::make_shared<SymbolInfo>(fields);
        tools->instanceWindow = window;
        window->toolRenderer = tools;
        tools->chart.alive = [] { return true; };
        tools->chart.mainSeries = [s = series.get()]() -> ChartCashItemSeries* { return s; };
        tools->chart.chartId = [] { return std::int64_t{1}; };
        tools->setSymbol(symbol);

        // Makes one tool from anchors in pane pixels. It gets the symbol and chart id which the
        // renderer was given above.
        const auto place = [&](DataCacheToolToolType type, std::vector<QPointF> anchors) {
            auto tool = DataCacheTool::makeForType(type);
            tool->assignedSymbol = symbol;
            tool->chartId = 1;
            for (std::size_t i = 0; i < anchors.size(); ++i) {
                // The same formulas as timeFromX and valueFromY of FibonacciBenchScale, written
                // out; the two places have to change together. An anchor at (120, 700) becomes
                // minute 30 and a price of 90 + 380 / 54.
                tool->points.setPoint(
                    std::make_shared<Point>(std::vector<double>{kFibT0 + anchors[i].x() / 4 * 60'000,
                                                                90 + (1080 - anchors[i].y()) / 54}),
                    static_cast<int>(i));
            }
            tools->addTool(tool, false);
        };
        // Each retracement moves 150 pixels to the right, so the last one starts at x 1,470 and
        // its second anchor lies at 1,570, still inside the pane.
        for (int k = 0; k < 10; ++k) {
            place(DataCacheToolToolType::fibonacciRetracement,
                  {{120.0 + 150 * k, 700.0 + 20 * k}, {220.0 + 150 * k, 450.0 + 15 * k}});
        }
        for (int k = 0; k < 5; ++k) {
            place(DataCacheToolToolType::fibonacciFans,
                  {{100.0 + 300 * k, 900}, {300.0 + 300 * k, 600.0 - 30 * k}});
        }
        // The phi channel takes three anchors; the other kinds here take two.
        for (int k = 0; k < 3; ++k) {
            place(DataCacheToolToolType::fibonacciPhiChannel,
                  {{200.0 + 500 * k, 800}, {500.0 + 500 * k, 700}, {350.0 + 500 * k, 730}});
        }
        for (int k = 0; k < 3; ++k) {
            place(DataCacheToolToolType::fibonacciTimeGoal, {{100.0 + 80 * k, 300}, {160.0 + 80 * k, 300}});
        }
        // One drawing keeps every level's geometry; the plain loops take it.
        QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
        {
            // The block ends the painter before its image goes out of use.
            QPainter painter(&image);
            tools->draw(painter, window.get(), container, &params);
        }
        // Has to follow the drawing, which leaves the level geometry read here in the tools.
        prepare();
        farPoint = QPointF(3, 3);
    }

    // Turns each tool into a construction line, one line and one label for each level, and for a
    // phi channel a second construction line. Sizes and texts are worked out here, so the plain
    // painter does not measure fonts while it is timed.
    void prepare() {
        const QRectF client = window->clientRectangle();
        for (const auto& view : tools->tools) {
            // A cast to a reference throws if the view or tool is of another family, so only
            // Fibonacci tools may be added to this scene.
            auto& tool = dynamic_cast<BaseFibonacciDataCacheTool&>(*view->dataCacheTool);
            auto& fibView = dynamic_cast<BaseFibonacciToolView&>(*view);
            font = tool.fontPlate;
            hitTestSize = tool.hitTestSize;
            const QPen pen = qPenOf(tool.pen);
            const QPen generatix = qPenOf(tool.penGeneratix);
            const QFontMetricsF metrics(tool.fontPlate);
            const auto sizeOf = [&](const QString& text) {
                return QSizeF(metrics.horizontalAdvance(text), metrics.height());
            };
            const QPointF a0(view->screenPoints.value(0, 0), view->screenPoints.value(0, 1));
            const QPointF a1(view->screenPoints.value(1, 0), view->screenPoints.value(1, 1));
            // Used only for the phi channel, as the other tools are placed without a third anchor.
            const QPointF a2(view->screenPoints.value(2, 0), view->screenPoints.value(2, 1));
            // The line through the first two anchors, in the construction pen, comes before the
            // tool's levels.
            lines.emplace_back(QLineF(a0, a1), generatix);
            const ScreenPoints points = tool.copyPoints();
            // Adds the tool's plate colours as they are now; later changes to the tool do not
            // reach the list.
            const auto label = [&](const QString& text, QRectF rect,
                                   std::optional<std::pair<QPointF, double>> turn) {
                labels.push_back({text, rect, turn, tool.textColorPlate.currentColor(),
                                  tool.backgroundColorPlate.currentColor()});
            };
            for (const auto& level : tool.levelsOptions) {
                // What the numbers mean depends on the tool: two x and one y for a retracement,
                // one end point for a fan, two end points for a phi channel or a time goal.
                const Point& kept = level->screenPoints;
                switch (tool.toolType) {
                case DataCacheToolToolType::fibonacciRetracement: {
                    // A level is horizontal: the values at 0 and 2 are its two x, and the one at 1
                    // is the y of both ends.
                    lines.emplace_back(QLineF(kept.at(0), kept.at(1), kept.at(2), kept.at(1)), pen);
                    const QString text = *fibView.levelText(std::nullopt, level->level, points);
                    label(text,
                          BaseFibonacciToolView::horizontalLabelRect(client, sizeOf(text), kept.at(0),
                                                                     kept.at(2), kept.at(1), tool.rayType),
                          std::nullopt);
                    break;
                }
                case DataCacheToolToolType::fibonacciFans: {
                    // A fan's level keeps only its far end; all its lines start at the first
                    // anchor.
                    lines.emplace_back(QLineF(a0.x(), a0.y(), kept.at(0), kept.at(1)), pen);
                    const QString text = FibonacciFansToolView::levelNumberText(level->level);
                    // The label is laid out between the level's end and the right edge of the
                    // client rectangle.
                    label(text,
                          BaseFibonacciToolView::horizontalLabelRect(
                              client, sizeOf(text), kept.at(0), client.right(), kept.at(1), tool.rayType),
                          std::nullopt);
                    break;
                }
                case DataCacheToolToolType::fibonacciPhiChannel: {
                    // All four numbers count here, since a channel line is slanted.
                    lines.emplace_back(QLineF(kept.at(0), kept.at(1), kept.at(2), kept.at(3)), pen);
                    const QString text = *fibView.levelText(std::nullopt, level->level, points);
                    const QSizeF size = sizeOf(text);
                    // The y difference is negated because screen y grows downwards. Anchors (200,
                    // 800) and (500, 700) give atan(100 / 300), about 18.4 degrees, for a rising
                    // line.
                    const double angle = std::atan(-(a1.y() - a0.y()) / (a1.x() - a0.x()));
                    // Relative to the anchor: the text ends 8 pixels before it and is centred on
                    // it in height, so it stays in line with the level once the painter is turned.
                    label(text, QRectF(-8 - size.width(), -size.height() / 2, size.width(), size.height()),
                          std::make_pair(QPointF(kept.at(0), kept.at(1)), angle));
                    break;
                }
                case DataCacheToolToolType::fibonacciTimeGoal: {
                    // A level without geometry gets neither line nor label, and this also keeps
                    // the reads below off an empty list.
                    if (kept.point.empty()) {
                        break;
                    }
                    lines.emplace_back(QLineF(kept.at(0), kept.at(1), kept.at(2), kept.at(3)), pen);
                    // Asks for the percent text and takes the sign off, leaving the bare number.
                    QString text = *fibView.levelText(FibonacciDataFormat::percent, level->level, points);
                    text.remove(QLatin1Char('%'));
                    // Two pixels to the right of the vertical line and two above the bottom of the
                    // client rectangle.
                    label(text,
                          BaseFibonacciToolView::horizontalLabelRect(client, sizeOf(text), kept.at(0) + 2,
                                                                     kept.at(0) + 2, client.bottom() - 2,
                                                                     tool.rayType),
                          std::nullopt);
                    break;
                }
                default: break;
                }
            }
            // The channel's other side, from the second anchor to the third, after its levels.
            if (tool.toolType == DataCacheToolToolType::fibonacciPhiChannel) {
                lines.emplace_back(QLineF(a1, a2), generatix);
            }
        }
    }
};

FibonacciScene& fibonacciScene() {
    static FibonacciScene s;
    return s;
}

void BM_FibonacciLayer(benchmark::State& state) {
    FibonacciScene& s = fibonacciScene();
    QImage image = layerImage(1);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        s.tools->draw(painter, s.window.get(), s.container, &s.params);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    // The rate counts lines, not tools, in both layer benchmarks, so the two figures compare
    // directly.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(s.lines.size()));
}
BENCHMARK(BM_FibonacciLayer)->Unit(benchmark::kMillisecond);

void BM_PlainFibonacciLayer(benchmark::State& state) {
    FibonacciScene& s = fibonacciScene();
    QImage image = layerImage(1);
    const QRectF client = s.window->clientRectangle();
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setClipRect(client, Qt::IntersectClip);
        // All lines come first and all labels after them, so the pen changes here and the font is
        // set only once a frame.
        for (const auto& [line, pen] : s.lines) {
            painter.setPen(pen);
            painter.drawLine(line);
        }
        painter.setFont(s.font);
        for (const PlainFibonacciLabel& label : s.labels) {
            // Moves the origin to the anchor, so the rectangle made around (0, 0) in prepare falls
            // into place. save and restore keep the turn from reaching the next label.
            if (label.turn) {
                painter.save();
                painter.translate(label.turn->first);
                // Qt turns clockwise for positive degrees, hence the minus: a rising angle of
                // 0.3217 becomes about -18.4 degrees.
                painter.rotate(-label.turn->second * 180 / M_PI);
            }
            QPainterPath plate;
            // The plate reaches 4 pixels beyond the text on the left and right and keeps its
            // height.
            plate.addRoundedRect(label.rect.adjusted(-4, 0, 4, 0), 3, 3);
            painter.fillPath(plate, label.plateColor);
            painter.setPen(label.textColor);
            painter.drawText(label.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, label.text);
            if (label.turn) {
                painter.restore();
            }
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(s.lines.size()));
}
BENCHMARK(BM_PlainFibonacciLayer)->Unit(benchmark::kMillisecond);

// The pointer rests at one point, so each move repeats the same search over the 21 tools.
void BM_FibonacciHover(benchmark::State& state) {
    FibonacciScene& s = fibonacciScene();
    ChartMouseEvent event;
    event.chartWindow = s.window.get();
    event.location = s.farPoint;
    MoveTimes times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool taken = s.tools->processMouseMove(event);
        times.add(std::chrono::steady_clock::now() - start);
        benchmark::DoNotOptimize(taken);
    }
    times.report(state);
}
BENCHMARK(BM_FibonacciHover)->Unit(benchmark::kMicrosecond);

void BM_PlainFibonacciHover(benchmark::State& state) {
    FibonacciScene& s = fibonacciScene();
    const double px = s.farPoint.x();
    const double py = s.farPoint.y();
    MoveTimes times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        int hit = -1;
        // Counts down without going below zero: i is tested before it is lowered, so the last pass
        // has index 0 and an empty list has none.
        for (std::size_t i = s.lines.size(); i-- > 0;) {
            const QLineF& line = s.lines[i].first;
            // Construction lines are tested like levels, and all against the same squared size.
            if (ChartMath::squaredDistanceToSegment({line.x1(), line.y1()}, {line.x2(), line.y2()},
                                                    {px, py}) <= s.hitTestSize) {
                hit = static_cast<int>(i);
                break;
            }
        }
        times.add(std::chrono::steady_clock::now() - start);
        benchmark::DoNotOptimize(hit);
    }
    times.report(state);
}
BENCHMARK(BM_PlainFibonacciHover)->Unit(benchmark::kMicrosecond);

// The application's restore: the panel file's text read as the chart panel
// reads it (the workspace store's plain document, each drawing record decoded
// as soon as it is read), its pane records decoded by the panel's own
// function (the drawings taken from what was read), the document freed, then
// the views.
void BM_RestorePaneOfLines(benchmark::State& state) {
    ChartToolsScene& s = chartToolsScene();
    for (auto _ : state) {
        // Filled while the text is read and used again when the panes are decoded, so it has to
        // live across both calls.
        ToolRecordsReadAhead read;
        std::optional<nlohmann::json> panel = ChartPanelViewController::readPanelText(s.panelText, read);
        // Given the records read ahead, so the drawings are not decoded a second time from the
        // document.
        std::vector<ChartWindowEncoder> panes =
            ChartPanelViewController::decodedWindowEncoders(panel->at("windowEncoders"), &read);
        // Freed as the panel frees it once it has decoded.
        releaseJson(*panel);
        std::vector<std::shared_ptr<DataCacheTool>> drawings;
        drawings.reserve(kLines);
        for (const ToolViewEncoder& read : panes.at(0).tools) {
            // A record that gave no tool is left out, so nothing empty reaches addTools.
            if (read.tool) {
                drawings.push_back(read.tool);
            }
        }
        // The pane and its views are made inside the timing, as they are part of what a restore
        // costs.
        std::shared_ptr<ChartToolRenderer> pane = s.makeRenderer();
        pane->addTools(drawings);
        benchmark::DoNotOptimize(pane->tools.size());
        // Clearing the three lists of references drops the restored tools and views, which is not
        // part of a restore.
        state.PauseTiming();
        drawings.clear();
        panes.clear();
        pane.reset();
        QCoreApplication::processEvents();
        // processEvents alone can leave objects given to deleteLater waiting. Their deletion is
        // sent by hand, so they do not gather from one iteration to the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_RestorePaneOfLines)->Unit(benchmark::kMillisecond);

// The earlier measure, kept: the pane's list of drawings read straight into
// an ordered document and decoded one by one with the data cache knowing
// the instrument.
void BM_RestorePaneOfLinesOrderedText(benchmark::State& state) {
    ChartToolsScene& s = chartToolsScene();
    // Made once, before the timing; the decoder uses it to find the instrument by its id.
    const DataCacheTool::Environment environment = s.environment();
    for (auto _ : state) {
        // Only the array of drawings is parsed here, without the panel and pane records around it.
        const nlohmann::ordered_json records = nlohmann::ordered_json::parse(s.storedText);
        std::vector<std::shared_ptr<DataCacheTool>> drawings;
        drawings.reserve(records.size());
        // As the panel restores a pane's drawings.
        const PropertyManager::RestoreBatch batch;
        for (const auto& record : records) {
            // The record is decoded in the condition, and the tool is moved out of it, so no
            // second reference to it is left.
            if (ToolViewEncoder read = ToolViewEncoder::fromJson(record, environment); read.tool) {
                drawings.push_back(std::move(read.tool));
            }
        }
        // From here on the steps match BM_RestorePaneOfLines; the two differ in how the drawings
        // are read.
        std::shared_ptr<ChartToolRenderer> pane = s.makeRenderer();
        pane->addTools(drawings);
        benchmark::DoNotOptimize(pane->tools.size());
        // Closing the pane, and what the event loop runs meanwhile, is not
        // part of the restore.
        state.PauseTiming();
        drawings.clear();
        pane.reset();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_RestorePaneOfLinesOrderedText)->Unit(benchmark::kMillisecond);

// The plain reading: every field of each record into plain structs, the
// settings as key and value.
struct PlainLine {
    std::string type;
    std::string id;
    bool onTop = false;
    int toolType = 0;
    int rayType = 0;
    int selectionMode = 0;
    std::int64_t chartId = 0;
    // Kept as JSON, so neither plain reading has to know how an instrument is stored.
    nlohmann::json symbolID;
    // One time and one price for each point, in the order of the text.
    std::vector<std::array<double, 2>> points;
    // A list and not a map, so the order of the entries counts when two readings are compared.
    std::vector<std::pair<std::string, nlohmann::json>> settings;
};

// A stored line read from the document into the plain struct.
PlainLine plainLineOf(const nlohmann::json& record) {
    PlainLine line;
    // Fields are taken with at, which throws on a missing key, so a change to the stored form
    // stops the benchmark and does not yield empty lines.
    line.type = record.at("type").get<std::string>();
    const nlohmann::json& tool = record.at("tool");
    line.onTop = tool.at("allowOnTopProperty").get<bool>();
    line.toolType = tool.at("toolType").get<int>();
    line.rayType = tool.at("rayType").get<int>();
    line.selectionMode = tool.at("selectionMode").get<int>();
    line.symbolID = tool.at("symbolID");
    // Takes the first two numbers of a point and ignores any others, as the streaming reader does.
    for (const auto& p : tool.at("array")) {
        line.points.push_back({p.at(0).get<double>(), p.at(1).get<double>()});
    }
    line.id = tool.at("id").get<std::string>();
    line.chartId = tool.at("chartId").get<std::int64_t>();
    // The document keeps its keys sorted, so the settings come in alphabetical order here,
    // whatever their order in the text.
    for (const auto& [key, value] : tool.at("properties").items()) {
        line.settings.emplace_back(key, value);
    }
    return line;
}

void BM_PlainJsonRead(benchmark::State& state) {
    ChartToolsScene& s = chartToolsScene();
    for (auto _ : state) {
        // Not const, because it is handed to releaseJson once the structs are filled.
        nlohmann::json records = nlohmann::json::parse(s.storedText);
        std::vector<PlainLine> lines;
        lines.reserve(records.size());
        for (const auto& record : records) {
            lines.push_back(plainLineOf(record));
        }
        benchmark::DoNotOptimize(lines.data());
        // The fastest known freeing of a document, as the restore frees its own.
        releaseJson(records);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PlainJsonRead)->Unit(benchmark::kMillisecond);

// The same reading without a document: nlohmann-json's event parser fills
// the structs as the text goes by; only the values the structs keep as JSON
// (the instrument, each settings entry) are built as JSON. Faster than the
// document above, so the restore is measured against it.
class PlainLinesReader final : public nlohmann::json_sax<nlohmann::json> {
public:
    // Keeps a reference to the caller's vector and appends to it, so the vector has to outlive the
    // reader.
    explicit PlainLinesReader(std::vector<PlainLine>& lines) : lines_(lines) {}

    // A null matters only inside a value built as JSON; scalar drops it elsewhere.
    bool null() override { return scalar(nullptr); }
    bool boolean(bool value) override { return scalar(value); }
    bool number_integer(std::int64_t value) override { return scalar(value); }
    bool number_unsigned(std::uint64_t value) override { return scalar(value); }
    bool number_float(double value, const std::string& /*text*/) override { return scalar(value); }
    // Strings go into a JSON value under construction or, by depth and key, into one of the two
    // text fields. Others are passed over without a copy, and the parser goes on.
    bool string(std::string& value) override {
        if (!built_.empty()) {
            return add(std::move(value));
        }
        // The record's own type is told from keys of the same name deeper down by the depth alone.
        if (depth_ == kRecord && key_ == "type") {
            lines_.back().type = std::move(value);
        } else if (depth_ == kTool && inTool_ && key_ == "id") {
            lines_.back().id = std::move(value);
        }
        return true;
    }
    // Returning false ends the parsing; JSON text has no binary values.
    bool binary(nlohmann::json::binary_t& /*value*/) override { return false; }
    bool start_object(std::size_t /*size*/) override { return open(nlohmann::json::object()); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t /*size*/) override { return open(nlohmann::json::array()); }
    bool end_array() override { return close(); }
    // Remembers the name for the value or structure that follows. It may be out of date after a
    // nested object has closed, but the next member brings its own key before it is used.
    bool key(std::string& name) override {
        key_ = std::move(name);
        return true;
    }
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                     const nlohmann::json::exception& /*error*/) override {
        // Ends the parsing, so sax_parse returns false.
        return false;
    }

private:
    // Depths of the structures: the list, a record, its tool, the tool's
    // members, a point or a settings entry.
    static constexpr int kRecord = 2;
    static constexpr int kTool = 3;
    static constexpr int kMember = 4;
    // A bracket inside array is a point, one inside properties is a setting. A setting is expected
    // to be an object or an array, as only opening a structure at this depth creates an entry.
    static constexpr int kEntry = 5;

    template <class V>
    bool scalar(V value) {
        // Something is being built as JSON, so the value belongs there whatever the depth and key
        // say.
        if (!built_.empty()) {
            return add(nlohmann::json(value));
        }
        // Leaves null out at compile time, as it cannot be cast to the number types below.
        if constexpr (std::is_arithmetic_v<V>) {
            PlainLine& line = lines_.back();
            if (inPoints_ && depth_ == kEntry) {
                // Only time and price are kept; further numbers would otherwise run past the two
                // places of point_.
                if (element_ < 2) {
                    point_[element_++] = static_cast<double>(value);
                }
            } else if (depth_ == kTool && inTool_) {
                // For a bool only the onTop test is compiled, and for numbers only the others, so
                // a value of the wrong kind is ignored and not converted.
                if constexpr (std::is_same_v<V, bool>) {
                    if (key_ == "allowOnTopProperty") {
                        line.onTop = value;
                    }
                } else if (key_ == "toolType") {
                    line.toolType = static_cast<int>(value);
                } else if (key_ == "rayType") {
                    line.rayType = static_cast<int>(value);
                } else if (key_ == "selectionMode") {
                    line.selectionMode = static_cast<int>(value);
                } else if (key_ == "chartId") {
                    line.chartId = static_cast<std::int64_t>(value);
                }
            }
        }
        return true;
    }

    // A value inside a structure being built as JSON.
    bool add(nlohmann::json value) {
        // The top of the stack is the innermost open structure, and so the parent of this value.
        nlohmann::json& parent = *built_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
        } else {
            parent[key_] = std::move(value);
        }
        return true;
    }

    bool open(nlohmann::json empty) {
        // Raised before the tests, so they see the depth of the structure being opened; close
        // lowers it after its tests to match.
        ++depth_;
        if (!built_.empty()) {
            nlohmann::json& parent = *built_.back();
            // Puts the child into its parent and keeps a pointer to the copy there. The pointer
            // stays good while it is on the stack, because the parent gets no further member until
            // the child has closed and been popped.
            built_.push_back(parent.is_array() ? &parent.emplace_back(std::move(empty))
                                               : &(parent[key_] = std::move(empty)));
            return true;
        }
        // Null only when the outer list opens, at depth 1. The branches that use it lie deeper
        // than a record, where a line has been added.
        PlainLine* line = lines_.empty() ? nullptr : &lines_.back();
        if (depth_ == kRecord) {
            // A new record starts a new line. No pointer into the vector is on the stack at this
            // moment, so its growth does no harm.
            lines_.emplace_back();
        } else if (depth_ == kTool && key_ == "tool") {
            // Other structures of a record leave the flag unset, so equal keys within them are not
            // taken for the tool's.
            inTool_ = true;
        } else if (depth_ == kMember && inTool_ && key_ == "symbolID") {
            // The empty value goes into the line first and is then filled in place through the
            // stack, so nothing is copied at the end.
            line->symbolID = std::move(empty);
            built_.push_back(&line->symbolID);
        } else if (depth_ == kMember && inTool_ && key_ == "array") {
            inPoints_ = true;
        } else if (depth_ == kMember && inTool_ && key_ == "properties") {
            inProperties_ = true;
        } else if (depth_ == kEntry && inPoints_) {
            // Starts each point at zero, so a short one does not keep numbers from the point
            // before.
            point_ = {0, 0};
            element_ = 0;
        } else if (depth_ == kEntry && inProperties_) {
            // The key is copied, because the keys inside the entry will overwrite it. The pointer
            // taken next stays good, since no other setting is added before this one closes.
            line->settings.emplace_back(key_, std::move(empty));
            built_.push_back(&line->settings.back().second);
        }
        return true;
    }

    // Undoes what open did for the structure that ends. While JSON is being built, only the stack
    // and the depth change.
    bool close() {
        if (!built_.empty()) {
            built_.pop_back();
        } else if (depth_ == kEntry && inPoints_) {
            // Both numbers have been read by the time the bracket closes.
            lines_.back().points.push_back(point_);
        } else if (depth_ == kMember) {
            // The end of any member of the tool clears both flags, which is right because its
            // members cannot overlap.
            inPoints_ = false;
            inProperties_ = false;
        } else if (depth_ == kTool) {
            inTool_ = false;
        }
        // Lowered in every case, so the depth is back at 0 when the list has closed.
        --depth_;
        return true;
    }

    std::vector<PlainLine>& lines_;
    std::string key_;
    int depth_ = 0;
    bool inTool_ = false;
    bool inPoints_ = false;
    bool inProperties_ = false;
    std::array<double, 2> point_{};
    std::size_t element_ = 0;
    // Pointers into the current line, innermost last. Empty means that values go to the plain
    // fields, not to JSON.
    std::vector<nlohmann::json*> built_;
};

// The four-iterator form of equal also compares the lengths. Settings have to agree in order too:
// the document sorts them by key and the stream keeps the text's order, so the two match only if
// the stored text has them sorted.
bool sameLines(const std::vector<PlainLine>& a, const std::vector<PlainLine>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const PlainLine& x, const PlainLine& y) {
        return x.type == y.type && x.id == y.id && x.onTop == y.onTop && x.toolType == y.toolType &&
               x.rayType == y.rayType && x.selectionMode == y.selectionMode && x.chartId == y.chartId &&
               x.symbolID == y.symbolID && x.points == y.points && x.settings == y.settings;
    });
}

void BM_PlainJsonStreamRead(benchmark::State& state) {
    ChartToolsScene& s = chartToolsScene();
    {
        // Both plain readings read the same.
        std::vector<PlainLine> streamed;
        PlainLinesReader reader(streamed);
        // Read once outside the timing and checked against the document, so that a quick but
        // incomplete reading cannot serve as the measure.
        nlohmann::json::sax_parse(s.storedText, &reader);
        std::vector<PlainLine> read;
        for (const auto& record : nlohmann::json::parse(s.storedText)) {
            read.push_back(plainLineOf(record));
        }
        // The return leaves out the timed loop, and the run is reported as an error.
        if (streamed.size() != kLines || !sameLines(streamed, read)) {
            state.SkipWithError("the streamed reading differs from the document's");
            return;
        }
    }
    for (auto _ : state) {
        std::vector<PlainLine> lines;
        // The stream does not say how many records follow, so the known number is used where the
        // document's reading asks for its size.
        lines.reserve(kLines);
        // A new reader for each pass, starting at depth 0 with all flags down.
        PlainLinesReader reader(lines);
        const bool read = nlohmann::json::sax_parse(s.storedText, &reader);
        benchmark::DoNotOptimize(read);
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PlainJsonStreamRead)->Unit(benchmark::kMillisecond);

// ---- Shapes, pitchforks, Gann fans and grids, Elliott waves

// What the hand-written loop of (4) and (5) draws, prepared from the views'
// own geometry after one drawing.
struct ShapeScene {
    struct Outline {
        // The corners once each, without the first repeated at the end; the painter closes the
        // path.
        std::vector<QPointF> points;
        bool filled = false;
        QColor fill;
        QPen pen;
    };
    struct Stroke {
        QLineF line;
        QPen pen;
    };
    struct Plate {
        QRectF plate;
        QRectF text;
        QString label;
        QColor textColor;
        QColor plateColor;
        double radius = 0;
        // The text alignment: left for the labels of a fan, centred for those of a wave.
        int flags = 0;
    };
    struct Polyline {
        std::vector<QPointF> points;
        QPen pen;
    };
    // The segments of the hover tests, extended by their rays, with the
    // tools' hit sizes.
    struct Probe {
        QLineF segment;
        double size = 0;
    };

    std::shared_ptr<ChartWindow> window = std::make_shared<ChartWindow>();
    std::shared_ptr<ChartToolRenderer> tools;
    // A renderer of its own, so the grid can be drawn and timed without the other drawings.
    std::shared_ptr<ChartToolRenderer> grid;
    ChartWindowContainerBase container;
    ChartRendererDrawingAdvancedParams params;
    std::vector<Outline> outlines;
    std::vector<Stroke> strokes;
    std::vector<Plate> plates;
    std::vector<Polyline> polylines;
    std::vector<QLineF> gridLines;
    QPen gridPen;
    QPen gridHalo;
    QLineF gridConstruction;
    QPen gridConstructionPen;
    std::vector<Probe> probes;
    QPointF farPoint;
    // The number of tools without the grid, by which the item rates are counted.
    int count = 0;

    // The drawings of (6), or with `others` those the pairs of (6b) draw:
    // price channels, Gann lines and the four other Elliott waves.
    explicit ShapeScene(bool others = false) {
        // Lends the series, symbol and environment. As it is completed before this scene, it is
        // also destroyed after it, so the plain pointer to the series in renderer stays valid.
        ChartToolsScene& lines = chartToolsScene();
        registerShapeTools();
        window->rectangle = QRectF(0, 0, 1920, 1080);
        window->paddingRight = 0;
        window->isMainWindow = true;
        window->xScale = 4;
        window->i1 = static_cast<double>(kChartToolsBars - 1);
        window->setPriceRange(110, 90);
        window->yScale = window->clientRectangle().height() / (window->fMaxFloatY - window->fMinFloatY);
        window->pointConverter = std::make_shared<CashItemSeriesPointConverter>(window, lines.series);
        tools = renderer();
        grid = renderer();
        const QRectF client = window->clientRectangle();

        // Laid out in a grid of cells over the lower right of the pane; the
        // hover's point stays top left, clear of every drawing and ray.
        int cell = 0;
        // Ten cells to a row, 150 by 110 pixels each: cell 23 has its corner at x 400 + 3 * 150 =
        // 850 and y 300 + 2 * 110 = 520.
        const auto at = [&](double dx, double dy) {
            const double x = 400 + (cell % 10) * 150 + dx;
            const double y = 300 + (cell / 10) * 110 + dy;
            return QPointF(x, y);
        };
        // Makes one tool from pane positions. The points are worked out by at before the call, so
        // raising cell at the end moves only the next tool.
        const auto add = [&](ChartToolsKind kind, std::vector<QPointF> points) {
            auto tool = DataCacheTool::makeForType(kind, lines.environment());
            tool->assignedSymbol = lines.symbol;
            tool->chartId = 1;
            // Adds points until the given ones have a place or the tool's own limit is reached,
            // whichever comes first.
            while (tool->points.count() < static_cast<int>(points.size()) &&
                   tool->points.count() < tool->pointsCount()) {
                tool->addPoint(1);
            }
            for (int i = 0; i < tool->points.count(); ++i) {
                // A tool with more points than were given repeats the last one; a Gann fan given a
                // single position has all its points there. The list must not be empty, or size()
                // - 1 would wrap.
                const QPointF& p = points[std::min(static_cast<std::size_t>(i), points.size() - 1)];
                // From pixels to time and price by the window's converter, so the window's scales
                // have to be final before the first tool is added.
                tool->points.setPoint(
                    std::make_shared<Point>(std::vector<double>{window->pointConverter->timeFromX(p.x()),
                                                                window->pointConverter->valueFromY(p.y())}),
                    i);
            }
            tools->addTool(tool, false);
            ++cell;
        };
        // The flag stands in the loop conditions, so one constructor builds either set and the
        // cells are counted without holes.
        for (int k = 0; others && k < 10; ++k) {
            add(ChartToolsKind::priceChanel, {at(0, 60), at(120, 20), at(40, 90)});
        }
        for (int k = 0; others && k < 3; ++k) {
            add(ChartToolsKind::gannLine, {at(0, 90)});
        }
        for (const ChartToolsKind wave :
             {ChartToolsKind::elliottCorrectionWave, ChartToolsKind::elliottTriangleWave,
              ChartToolsKind::elliottTripleComboWave, ChartToolsKind::elliottDoubleComboWave}) {
            for (int k = 0; others && k < 2; ++k) {
                // Six positions are offered to each kind of wave; one with fewer points takes them
                // from the front.
                add(wave, {at(0, 80), at(20, 40), at(40, 60), at(70, 10), at(90, 30), at(120, 0)});
            }
        }
        for (int k = 0; !others && k < 20; ++k) {
            add(ChartToolsKind::rectangle, {at(0, 0), at(120, 80)});
        }
        for (int k = 0; !others && k < 10; ++k) {
            add(ChartToolsKind::triangle, {at(0, 80), at(120, 80), at(60, 0)});
        }
        for (int k = 0; !others && k < 5; ++k) {
            add(ChartToolsKind::polygon,
                {at(0, 40), at(40, 0), at(100, 10), at(120, 50), at(80, 90), at(20, 80)});
        }
        for (int k = 0; !others && k < 5; ++k) {
            add(ChartToolsKind::andrewsPitchFork, {at(0, 40), at(60, 10), at(70, 80)});
        }
        for (int k = 0; !others && k < 3; ++k) {
            add(ChartToolsKind::gannFan, {at(0, 90)});
        }
        for (int k = 0; !others && k < 5; ++k) {
            add(ChartToolsKind::elliottImpulseWave,
                {at(0, 80), at(20, 40), at(40, 60), at(70, 10), at(90, 30), at(120, 0)});
        }
        // Taken before the grid is made, which lives in the other renderer anyway.
        count = static_cast<int>(tools->tools.size());
        {
            auto tool = DataCacheTool::makeForType(ChartToolsKind::gannGrid, lines.environment());
            tool->assignedSymbol = lines.symbol;
            tool->chartId = 1;
            const QPointF a(900, 600);
            // 40 pixels from the first point, up and to the right at 45 degrees: about (928.3,
            // 571.7).
            const QPointF b(900 + 40 * 0.7071067811865476, 600 - 40 * 0.7071067811865475);
            for (int i = 0; i < 2; ++i) {
                const QPointF& p = i == 0 ? a : b;
                tool->points.setPoint(
                    std::make_shared<Point>(std::vector<double>{window->pointConverter->timeFromX(p.x()),
                                                                window->pointConverter->valueFromY(p.y())}),
                    i);
            }
            grid->addTool(tool, false);
        }

        // One drawing, then the geometry the views kept.
        QImage scratch = layerImage(1);
        {
            QPainter painter(&scratch);
            // Both renderers draw into the same scratch image. Its pixels are not used; what
            // counts is the geometry the views keep.
            tools->draw(painter, window.get(), container, &params);
            grid->draw(painter, window.get(), container, &params);
        }
        // Only after the drawing, since outlines, fork ends and channel lines are read from the
        // views.
        for (const auto& view : tools->tools) {
            prepare(*view, client);
        }
        const auto& gridView = dynamic_cast<const GannGridToolView&>(*grid->tools.front());
        const DataCacheTool& gridTool = *gridView.dataCacheTool;
        // The kept lines pass through flip before they are painted, unlike the screen points
        // below, which are used as they are.
        for (const QLineF& line : gridView.lines) {
            gridLines.push_back(price_up_frame::flip(line, client));
        }
        gridPen = qPenOf(gridTool.pen);
        gridHalo = qPenOf(gridTool.penHalo);
        gridConstruction = QLineF(gridView.screenPoints.value(0, 0), gridView.screenPoints.value(0, 1),
                                  gridView.screenPoints.value(1, 0), gridView.screenPoints.value(1, 1));
        gridConstructionPen = qPenOf(gridTool.penGeneratix);
        farPoint = QPointF(client.left() + 3, client.top() + 3);
    }

    // Like ChartToolsScene::makeRenderer, but bound to this scene's window, where the shapes are
    // placed.
    std::shared_ptr<ChartToolRenderer> renderer() {
        ChartToolsScene& lines = chartToolsScene();
        auto made = std::make_shared<ChartToolRenderer>();
        made->instanceWindow = window;
        made->chart.alive = [] { return true; };
        made->chart.mainSeries = [s = lines.series.get()]() -> ChartCashItemSeries* { return s; };
        made->chart.chartId = [] { return std::int64_t{1}; };
        made->setSymbol(lines.symbol);
        return made;
    }

    // Adds one line to both lists: the stroke as drawn and the probe for the hover. Where the tool
    // has a ray and a pen is given for it, the ray follows as a second stroke.
    void stroke(const QLineF& line, const Pen& pen, const DataCacheTool& tool, const QRectF& client,
                const Pen* rayPen) {
        strokes.push_back({line, qPenOf(pen)});
        // The probe already includes the ray, so a single distance test covers the line and its
        // extension.
        probes.push_back({[&] {
                              const auto [a, b] = ToolView::extendedSegment(tool.rayType, client, line.x1(),
                                                                            line.y1(), line.x2(), line.y2());
                              return QLineF(a, b);
                          }(),
                          tool.hitTestSize});
        // A null pen means that no ray is stroked, whatever the tool's ray type; the Gann line
        // uses this.
        if (rayPen != nullptr && tool.rayType != DataCacheToolRayType::noRay) {
            const auto [a, b] =
                ToolView::rayPoints(tool.rayType, client, line.x1(), line.y1(), line.x2(), line.y2());
            strokes.push_back({QLineF(a, b), qPenOf(*rayPen)});
        }
    }

    // Takes the rectangle of the text and makes the plate 4 pixels wider at either side, with the
    // same height. A text 30 wide gets a plate 38 wide.
    void plate(const QString& text, const QRectF& box, const DataCacheTool& tool, int flags) {
        const QRectF plateRect(box.left() - 4, box.top(), box.width() + 8, box.height());
        plates.push_back({plateRect, box, text, tool.textColorPlate.currentColor(),
                          tool.backgroundColorPlate.currentColor(),
                          ToolView::plateCornerRadius(plateRect.size()), flags});
    }

    // Finds out the kind of view by casting and reads the geometry that kind keeps. A view of
    // another kind adds nothing, so a new drawing in the scene needs a branch here or the plain
    // loops will do less work.
    void prepare(const ToolView& view, const QRectF& client) {
        const DataCacheTool& tool = *view.dataCacheTool;
        const QFontMetricsF metrics(tool.fontPlate);
        if (const auto* rectangle = dynamic_cast<const RectangleToolView*>(&view)) {
            addOutline(rectangle->points, tool);
        } else if (const auto* polygon = dynamic_cast<const PolygonToolView*>(&view)) {
            addOutline(polygon->points, tool);
        } else if (const auto* fork = dynamic_cast<const AndrewsPitchforkToolView*>(&view)) {
            const QPointF p0(view.screenPoints.value(0, 0), view.screenPoints.value(0, 1));
            const QPointF p1(view.screenPoints.value(1, 0), view.screenPoints.value(1, 1));
            const QPointF p2(view.screenPoints.value(2, 0), view.screenPoints.value(2, 1));
            // The offset which the view keeps; added to the second and third point, it gives the
            // ends of the outer lines.
            const QPointF d(fork->dx, fork->dy);
            stroke(QLineF(p0, QPointF(fork->xc, fork->yc)), tool.pen, tool, client, &tool.penRay);
            stroke(QLineF(p1, p1 + d), tool.pen, tool, client, &tool.penRay);
            stroke(QLineF(p2, p2 + d), tool.pen, tool, client, &tool.penRay);
            // The two sides from the first point go to the hover test only; no stroke is added for
            // them.
            probes.push_back({QLineF(p0, p1), tool.hitTestSize});
            probes.push_back({QLineF(p0, p2), tool.hitTestSize});
        } else if (const auto* channel = dynamic_cast<const PriceChannelToolView*>(&view)) {
            const QPointF p0(view.screenPoints.value(0, 0), view.screenPoints.value(0, 1));
            const QPointF p1(view.screenPoints.value(1, 0), view.screenPoints.value(1, 1));
            stroke(QLineF(p0, p1), tool.pen, tool, client, &tool.penRay);
            // The second line lies between the two points the view has worked out, not between
            // points of the tool.
            stroke(QLineF(channel->addP1, channel->addP2), tool.pen, tool, client, &tool.penRay);
        } else if (const auto* gannLine = dynamic_cast<const GannLineToolView*>(&view)) {
            // The kept points are flipped into the pane's frame, and no pen for a ray is passed.
            stroke(QLineF(price_up_frame::flip(gannLine->startPoint, client),
                          price_up_frame::flip(gannLine->endPoint, client)),
                   tool.pen, tool, client, nullptr);
        } else if (const auto* fan = dynamic_cast<const GannFanToolView*>(&view)) {
            const QPointF from(view.screenPoints.value(0, 0), view.screenPoints.value(0, 1));
            // rayEnd and labelPoint work in the flipped frame, so the anchor goes in flipped and
            // their results are flipped back.
            const QPointF anchor = price_up_frame::flip(from, client);
            for (const GannFanToolView::Ray& ray : GannFanToolView::rays()) {
                const QPointF end = fan->rayEnd(anchor, client, ray.angle);
                const QString text = QString::fromLatin1(ray.label);
                const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
                const QRectF plateRect = ToolView::plateRect(
                    size, price_up_frame::flip(GannFanToolView::labelPoint(end, false), client));
                // plateRect gives the plate; plate() expects the text's rectangle and widens it
                // again, so the 4 pixels are taken off first.
                plate(text, QRectF(plateRect.left() + 4, plateRect.top(), size.width(), size.height()), tool,
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip);
                const QLineF line(from, price_up_frame::flip(end, client));
                // The same line is stroked twice, first with the pen and then with the halo over
                // it, but needs one probe only.
                strokes.push_back({line, qPenOf(tool.pen)});
                strokes.push_back({line, qPenOf(tool.penHalo)});
                probes.push_back({line, tool.hitTestSize});
            }
        } else if (const auto* wave = dynamic_cast<const BaseElliottWaveToolView*>(&view)) {
            Polyline line;
            for (int i = 0; i < view.screenPoints.count(); ++i) {
                line.points.emplace_back(view.screenPoints.value(i, 0), view.screenPoints.value(i, 1));
                // From the second point on, each point closes a leg with the one before, so six
                // points give five probes.
                if (i > 0) {
                    probes.push_back(
                        {QLineF(line.points[static_cast<std::size_t>(i - 1)], line.points.back()),
                         tool.hitTestSize});
                }
            }
            line.pen = qPenOf(tool.pen);
            polylines.push_back(line);
            for (const int index : wave->shownLabels()) {
                const std::string_view label = wave->labels()[static_cast<std::size_t>(index)];
                // The label is a string_view, which need not end in a zero, so its length is
                // passed along.
                const QString text = QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
                const std::optional<QRectF> box =
                    wave->labelBox(index, QSizeF(metrics.horizontalAdvance(text), metrics.height()));
                // A label that has no box gets no plate.
                if (box) {
                    // The box counts its y from the bottom: in a client ending at 1,080, a box
                    // from 500 to 520 starts at 1,080 - 520 = 560.
                    plate(text,
                          QRectF(box->left(), client.bottom() - box->bottom(), box->width(), box->height()),
                          tool, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip);
                }
            }
        }
    }

    void addOutline(const std::vector<QPointF>& points, const DataCacheTool& tool) {
        // Throws for a tool that cannot be filled, so only views of fillable tools may be passed
        // in.
        const auto& shape = dynamic_cast<const FillableDataCacheTool&>(tool);
        outlines.push_back({points, shape.fill, shape.fillPen.color, qPenOf(tool.pen)});
        // The remainder leads from the last corner back to the first: a triangle gives the edges
        // 0-1, 1-2 and 2-0.
        for (std::size_t i = 0; i < points.size(); ++i) {
            probes.push_back({QLineF(points[i], points[(i + 1) % points.size()]), tool.hitTestSize});
        }
    }
};

// Built at the first call, so a run filtered to other benchmarks does not pay for it.
ShapeScene& shapeScene() {
    static ShapeScene s;
    return s;
}

// A separate scene with its own window and renderers, so neither set of drawings is painted or
// searched with the other.
ShapeScene& otherShapeScene() {
    static ShapeScene s(true);
    return s;
}

void toolsLayerShapes(benchmark::State& state, ShapeScene& s) {
    QImage image = layerImage(1);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        s.tools->draw(painter, s.window.get(), s.container, &s.params);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    // Counted in drawings, as in the plain loop.
    state.SetItemsProcessed(state.iterations() * s.count);
}
void BM_ToolsLayerShapes(benchmark::State& state) { toolsLayerShapes(state, shapeScene()); }
BENCHMARK(BM_ToolsLayerShapes)->Unit(benchmark::kMillisecond);
void BM_ToolsLayerOtherShapes(benchmark::State& state) { toolsLayerShapes(state, otherShapeScene()); }
BENCHMARK(BM_ToolsLayerOtherShapes)->Unit(benchmark::kMillisecond);

void plainPainterShapes(benchmark::State& state, ShapeScene& s) {
    QImage image = layerImage(1);
    const QRectF client = s.window->clientRectangle();
    const QFont font = s.tools->tools.front()->dataCacheTool->fontPlate;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setClipRect(client, Qt::IntersectClip);
        for (const ShapeScene::Outline& shape : s.outlines) {
            QPainterPath path(shape.points.front());
            // With this rule, areas which an outline covers twice in the same direction are filled
            // too, not left as holes.
            path.setFillRule(Qt::WindingFill);
            for (std::size_t i = 1; i < shape.points.size(); ++i) {
                path.lineTo(shape.points[i]);
            }
            if (shape.filled) {
                painter.fillPath(path, shape.fill);
            }
            // Filling closes an open path by itself, but stroking does not. Without this the edge
            // back to the first corner would be absent.
            path.closeSubpath();
            painter.strokePath(path, shape.pen);
        }
        for (const ShapeScene::Stroke& stroke : s.strokes) {
            painter.setPen(stroke.pen);
            painter.drawLine(stroke.line);
        }
        for (const ShapeScene::Polyline& line : s.polylines) {
            painter.setPen(line.pen);
            // One call for the whole wave, so its legs are joined as a single stroke.
            painter.drawPolyline(line.points.data(), static_cast<int>(line.points.size()));
        }
        // The labels come after all shapes and lines, so the font is set once and the plates lie
        // on top.
        painter.setFont(font);
        for (const ShapeScene::Plate& plate : s.plates) {
            QPainterPath path;
            path.addRoundedRect(plate.plate, plate.radius, plate.radius);
            painter.fillPath(path, plate.plateColor);
            painter.setPen(plate.textColor);
            painter.drawText(plate.text, plate.flags, plate.label);
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * s.count);
}
void BM_PlainPainterShapes(benchmark::State& state) { plainPainterShapes(state, shapeScene()); }
BENCHMARK(BM_PlainPainterShapes)->Unit(benchmark::kMillisecond);
void BM_PlainPainterOtherShapes(benchmark::State& state) { plainPainterShapes(state, otherShapeScene()); }
BENCHMARK(BM_PlainPainterOtherShapes)->Unit(benchmark::kMillisecond);

void BM_ToolsLayerGannGrid(benchmark::State& state) {
    ShapeScene& s = shapeScene();
    QImage image = layerImage(1);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        s.grid->draw(painter, s.window.get(), s.container, &s.params);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    // Shows the number of grid lines beside the time, so the result can be told apart from that of
    // a grid with other cells.
    state.counters["lines"] = static_cast<double>(s.gridLines.size());
}
BENCHMARK(BM_ToolsLayerGannGrid)->Unit(benchmark::kMillisecond);

void BM_PlainPainterGannGrid(benchmark::State& state) {
    ShapeScene& s = shapeScene();
    QImage image = layerImage(1);
    const QRectF client = s.window->clientRectangle();
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setClipRect(client, Qt::IntersectClip);
        painter.setPen(s.gridConstructionPen);
        painter.drawLine(s.gridConstruction);
        painter.setPen(s.gridPen);
        painter.drawLines(s.gridLines.data(), static_cast<int>(s.gridLines.size()));
        // The halo goes over the grid's lines, not under them, in a second pass with the same
        // segments.
        painter.setPen(s.gridHalo);
        painter.drawLines(s.gridLines.data(), static_cast<int>(s.gridLines.size()));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["lines"] = static_cast<double>(s.gridLines.size());
}
BENCHMARK(BM_PlainPainterGannGrid)->Unit(benchmark::kMillisecond);

// The same picture the fastest known way for a grid that stays where it is
// (a chart redrawing for quotes): the halo's strokes made once into an
// image of the layer, laid over each frame after the grid's own lines.
void BM_PlainPainterGannGridKeptHalo(benchmark::State& state) {
    ShapeScene& s = shapeScene();
    QImage image = layerImage(1);
    const QRectF client = s.window->clientRectangle();
    QImage halo = layerImage(1);
    // A new image has undefined pixels; without clearing, they would be laid over every frame.
    halo.fill(Qt::transparent);
    {
        // The block ends this painter before the image is used as a source below.
        QPainter painter(&halo);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(s.gridHalo);
        painter.drawLines(s.gridLines.data(), static_cast<int>(s.gridLines.size()));
    }
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setClipRect(client, Qt::IntersectClip);
        painter.setPen(s.gridConstructionPen);
        painter.drawLine(s.gridConstruction);
        painter.setPen(s.gridPen);
        painter.drawLines(s.gridLines.data(), static_cast<int>(s.gridLines.size()));
        // Replaces the second pass over the segments by one blend of the full layer, cut by the
        // clip set on this painter.
        painter.drawImage(QPointF(0, 0), halo);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PlainPainterGannGridKeptHalo)->Unit(benchmark::kMillisecond);

// The grid without its halo: a floor reported beside the anchor. The halo's
// second pass over every segment, 3 points wide, antialiased and
// translucent, is most of the grid's time in the chart and the anchor alike.
void BM_PlainPainterGannGridWithoutHalo(benchmark::State& state) {
    ShapeScene& s = shapeScene();
    QImage image = layerImage(1);
    const QRectF client = s.window->clientRectangle();
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setClipRect(client, Qt::IntersectClip);
        // Starts with the grid's own lines: the construction line is left out along with the halo.
        painter.setPen(s.gridPen);
        painter.drawLines(s.gridLines.data(), static_cast<int>(s.gridLines.size()));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PlainPainterGannGridWithoutHalo)->Unit(benchmark::kMillisecond);

// The point lies at the top left, away from the cells, so the renderer has to search all drawings.
void toolsHoverShapes(benchmark::State& state, ShapeScene& s) {
    ChartMouseEvent event;
    event.chartWindow = s.window.get();
    event.location = s.farPoint;
    MoveTimes times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool taken = s.tools->processMouseMove(event);
        times.add(std::chrono::steady_clock::now() - start);
        benchmark::DoNotOptimize(taken);
    }
    benchmark::DoNotOptimize(s.tools->hoverTool);
    times.report(state);
    state.SetItemsProcessed(state.iterations() * s.count);
}
void BM_ToolsHoverShapes(benchmark::State& state) { toolsHoverShapes(state, shapeScene()); }
BENCHMARK(BM_ToolsHoverShapes)->Unit(benchmark::kMicrosecond);
void BM_ToolsHoverOtherShapes(benchmark::State& state) { toolsHoverShapes(state, otherShapeScene()); }
BENCHMARK(BM_ToolsHoverOtherShapes)->Unit(benchmark::kMicrosecond);

void plainHoverShapes(benchmark::State& state, ShapeScene& s) {
    const double px = s.farPoint.x();
    const double py = s.farPoint.y();
    MoveTimes times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        int hit = -1;
        // From the last probe to the first, as the later drawings lie on top. The signed index
        // lets an empty list end the loop at once.
        for (int i = static_cast<int>(s.probes.size()) - 1; i >= 0; --i) {
            const ShapeScene::Probe& probe = s.probes[static_cast<std::size_t>(i)];
            if (ChartMath::squaredDistanceToSegment({probe.segment.x1(), probe.segment.y1()},
                                                    {probe.segment.x2(), probe.segment.y2()},
                                                    {px, py}) <= probe.size) {
                hit = i;
                break;
            }
        }
        times.add(std::chrono::steady_clock::now() - start);
        benchmark::DoNotOptimize(hit);
    }
    times.report(state);
    state.SetItemsProcessed(state.iterations() * s.count);
}
void BM_PlainHoverShapes(benchmark::State& state) { plainHoverShapes(state, shapeScene()); }
BENCHMARK(BM_PlainHoverShapes)->Unit(benchmark::kMicrosecond);
void BM_PlainHoverOtherShapes(benchmark::State& state) { plainHoverShapes(state, otherShapeScene()); }
BENCHMARK(BM_PlainHoverOtherShapes)->Unit(benchmark::kMicrosecond);

// ---- Position tools

constexpr int kPositionTools = 20;
// The distance between the first and last bar of the wide box; with both ends counted, the loops
// go through 100,001 bars.
constexpr std::int64_t kTradeSpan = 100'000;

// The million one-minute bars of a bar series, with the chart's series over
// them (its screen record holding the newest 480) and the bars' highs and
// lows copied into plain columns for the plain loop.
struct PositionBars {
    std::shared_ptr<bench::GivenBars> bars = bench::GivenBars::make(static_cast<int>(kChartToolsBars));
    // Initialised from bars, which therefore has to be declared first.
    std::shared_ptr<ChartCashItemSeries> series = std::make_shared<ChartCashItemSeries>(
        bars, bench::kBarStart, bench::kBarStart + (kChartToolsBars + 1) * bench::kBarMinute,
        std::make_shared<ChartCashItemSeriesSettings>(), nullptr);
    std::vector<double> highs;
    std::vector<double> lows;

    PositionBars() {
        // Limits the screen record to the indexes 999,520 to 999,999, so the wide box starts far
        // outside it.
        series->updateScreenData(kChartToolsBars - kVisibleBars, kChartToolsBars - 1);
        // Taken once and read for all bars, so the columns come from a single state of the series.
        const BaseIntervalHolder copy = bars->bars();
        highs.reserve(kChartToolsBars);
        lows.reserve(kChartToolsBars);
        for (std::int64_t i = 0; i < kChartToolsBars; ++i) {
            highs.push_back(copy.bar(i).high);
            lows.push_back(copy.bar(i).low);
        }
    }
    double time(std::int64_t i) const { return series->timeForIndex(i); }
    // Goes through timeForIndex as well; the level makes it return the close.
    double close(std::int64_t i) const { return series->timeForIndex(i, CashItemLevel::closeIndex); }
};

// What the hand-written loop draws of one position tool.
struct PlainPosition {
    // The entry at the left edge, the two levels above and below it, and the right end; together
    // they span both zones.
    QPointF base, top, bottom, right;
    QColor upper, lower;
    QPen middle;
    QPen arrow;
    QColor arrowColour;
    // Empty if the simulated trade gives no result; the arrow and its zone are then not drawn.
    std::optional<QLineF> trade;
    QColor tradeColour;
    bool selected = false;
    struct Plate {
        QRectF plate;
        QRectF text;
        QString label;
        QColor fill;
    };
    std::vector<Plate> plates;
    QPointF button;
    QColor buttonColour;
    // The entry handle has to come first, since the painter draws index 0 as a circle and the rest
    // as rounded squares.
    std::vector<QPointF> handles;
};

struct PlainMark {
    QPolygonF box;
    QRect text;
    QString label;
    QColor fill;
    QColor textColour;
};

// 20 long and short position tools over the newest 480 bars of the million
// on a 1,920 × 1,080 pane at xScale 4, two of them selected (labels, the
// order button, the handles and three price marks each), and one long tool
// whose box spans 100,000 bars with levels no bar reaches.
struct PositionScene {
    bench::BenchFolder folder{"quantelo-bench-position-tools"};
    ScopedDataFolder dataGuard{folder.string()};
    PositionBars given;
    // Points into given, which is declared before it and so is complete here.
    ChartCashItemSeries* series = given.series.get();
    std::shared_ptr<ChartWindow> window = std::make_shared<ChartWindow>();
    std::shared_ptr<const SymbolInfo> symbol;
    std::shared_ptr<Account> account = std::make_shared<Account>();
    std::shared_ptr<ChartToolRenderer> tools;
    // Holds the wide box alone, so the layer benchmark does not draw it.
    std::shared_ptr<ChartToolRenderer> wide;
    ChartWindowContainerBase container;
    ChartRendererDrawingAdvancedParams params;
    // The renderers read this through a callback that captures the scene, so the scene must stay
    // at its address.
    ToolChartFacts facts;
    std::vector<PlainPosition> plain;
    std::vector<PlainMark> marks;
    QFont font;
    QColor fontColour;
    QImage icon;
    std::shared_ptr<BasePositionToolView> wideView;

    // Sets up the window and scale, the instrument and account, then the tools. After one drawing,
    // prepare copies what the plain painter needs.
    PositionScene() {
        bench::widgetBenchApplication();
        registerPositionTools();
        window->rectangle = QRectF(0, 0, 1920, 1080);
        window->paddingRight = 0;
        window->isMainWindow = true;
        window->xScale = 4;
        window->i1 = static_cast<double>(kChartToolsBars - 1);
        window->setPriceRange(110, 90);
        window->yScale = window->clientRectangle().height() / (window->fMaxFloatY - window->fMinFloatY);
        window->pointConverter = std::make_shared<CashItemSeriesPointConverter>(window, given.series);
        // The marks go on the pane's price scale.
        auto scale = std::make_shared<ChartPriceScaleRenderer>();
        // The 60 pixels at the right edge of the pane, from 1,860 to 1,920.
        scale->rectangle = QRectF(1860, 0, 60, 1080);
        window->priceScaleRenderer = scale;

        auto route = std::make_shared<Route>();
        for (const OrderType type : {OrderType::market, OrderType::limit, OrderType::stop}) {
            // Every order type used here is allowed for the day.
            route->validitiesForOrderTypes[type] = {OrderValidity::day};
        }
        SymbolInfo::Fields fields;
        fields.symbolID = SymbolID(1, 1003);
        fields.instrument = std::make_shared<Instrument>();
        fields.route = route;
        VariableTickGroup tick;
        // Entries are rounded to two decimals to match this tick, both when the boxes are made and
        // in the plain trade loop.
        tick.setTickSize(0.01);
        tick.setTickCost(0.01);
        tick.setPrecision(2);
        fields.defaultTickGroup = tick;
        fields.lotSizeDoubleValue = 1;
        fields.lotStep = Decimal::one();
        symbol = std::make_shared<SymbolInfo>(fields);
        account->accountID = 5;
        account->rules.allowTrading = true;
        account->rules.allowSLTP = true;
        auto asset = std::make_shared<AssetAccount>();
        asset->availableFunds = 10000;
        asset->assetType = std::make_shared<AssetType>("USD");
        account->currentAsset = asset;

        // What a chart would tell its tools. It is filled before the renderers are made and the
        // tools are added.
        facts.hasChart = true;
        facts.aggregationType = ChartAggregationType::time;
        facts.timeFrame = TimeFrameInfo(fields.symbolID, 1, QuoteBarType::bid, nullptr);
        facts.symbol = symbol;
        facts.account = account;
        facts.mainSeries = series;
        facts.regionalFormatting = false;
        tools = makeRenderer();
        wide = makeRenderer();

        const std::int64_t first = kChartToolsBars - kVisibleBars;
        for (int k = 0; k < kPositionTools; ++k) {
            // The boxes start 22 bars apart. The last one begins at offset 428 and ends at 455, so
            // all stay within the newest 480 bars.
            const std::int64_t from = first + 10 + k * 22;
            const std::int64_t to = from + 14 + (k * 7) % 30;
            const double entry = std::round(given.close(from) * 100) / 100;
            const double reach = 0.4 + 0.1 * (k % 5);
            // Even numbers are long and odd ones short, with the same distance above and below the
            // entry. Numbers 3 and 12 are selected, one of each kind.
            addBox(*tools, k % 2 == 0 ? ChartToolsKind::longPosition : ChartToolsKind::shortPosition, from,
                   to, entry, entry + reach, entry - reach, k == 3 || k == 12);
        }
        // The box of the simulated trade: from the entry at its first bar,
        // the levels far outside every bar.
        const std::int64_t from = kChartToolsBars - kTradeSpan - 1;
        const double entry = std::round(given.close(from) * 100) / 100;
        // Runs from bar 899,999 to the last bar, 999,999. With the levels 50 away on both sides
        // the search cannot stop early.
        wideView = addBox(*wide, ChartToolsKind::longPosition, from, from + kTradeSpan, entry, entry + 50,
                          entry - 50, false);
        // This renderer is never painted here, so the facts are fetched and the values worked out
        // by hand.
        wide->refreshFacts();
        wideView->updateValues(window.get());

        // One drawing: the views' geometry, labels and marks for the plain loop.
        QImage image = layerImage(1);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            drawLayer(painter);
        }
        // Reads the marks left in toolsDrawPointers by the drawing above.
        prepare();
    }

    std::shared_ptr<ChartToolRenderer> makeRenderer() {
        auto renderer = std::make_shared<ChartToolRenderer>();
        renderer->instanceWindow = window;
        renderer->chart.alive = [] { return true; };
        renderer->chart.mainSeries = [s = series]() -> ChartCashItemSeries* { return s; };
        renderer->chart.chartId = [] { return std::int64_t{1}; };
        // Returns the facts as they are at the time of the call.
        renderer->chart.facts = [this] { return facts; };
        // Set before a tool is added, so that each new view is told of its creation and given the
        // window and series.
        renderer->didAdd = [this](ToolView& view, bool isNew) {
            view.onCreated(window.get(), nullptr, series, isNew);
        };
        renderer->setSymbol(symbol);
        return renderer;
    }

    // The chart lays out a new tool from one position, so the box is added first and gets its real
    // corners afterwards.
    std::shared_ptr<BasePositionToolView> addBox(ChartToolRenderer& renderer, ChartToolsKind kind,
                                                 std::int64_t from, std::int64_t to, double entry, double top,
                                                 double bottom, bool selected) {
        auto tool = DataCacheTool::makeForType(kind);
        tool->assignedSymbol = symbol;
        tool->chartId = 1;
        const double start = given.time(from);
        const double end = given.time(to);
        for (int i = 0; i < tool->points.count(); ++i) {
            tool->points.setPoint(std::make_shared<Point>(std::vector<double>{start, entry}), i);
        }
        // Laid out as a new tool by one click, then given its levels and end.
        renderer.addTool(tool, selected);
        // Point 0 is the entry, 1 the upper level, 2 the lower level and 3 the right end;
        // BM_PlainTradeLoop reads the first three by these numbers.
        tool->points.setPoint(std::make_shared<Point>(std::vector<double>{start, entry}), 0);
        tool->points.setPoint(std::make_shared<Point>(std::vector<double>{start, top}), 1);
        tool->points.setPoint(std::make_shared<Point>(std::vector<double>{start, bottom}), 2);
        tool->points.setPoint(std::make_shared<Point>(std::vector<double>{end, entry}), 3);
        // Expects the new view at the end of the list, where addTool puts it.
        auto view = std::dynamic_pointer_cast<BasePositionToolView>(renderer.tools.back());
        // The points were changed after the layout, so the screen points have to be computed
        // again.
        view->updateScreenPoints(window.get(), series, true);
        return view;
    }

    // The tools layer as the chart paints it: the tools, then their marks.
    void drawLayer(QPainter& painter) {
        // The tools add their marks while they draw. Without clearing, the list would grow by a
        // set of marks with each frame.
        window->toolsDrawPointers.clear();
        // The clip holds for the tools only; it is lifted before the marks, which lie on the price
        // scale.
        painter.save();
        painter.setClipRect(window->clientRectangle());
        tools->draw(painter, window.get(), container, &params);
        painter.restore();
        // Sorted once all tools have been drawn, since only then is the list complete.
        DrawPointer::drawingOrder(window->toolsDrawPointers);
        for (const DrawPointer& label : window->toolsDrawPointers) {
            ChartWindowContainerBase::drawPricePointer(painter, *window, label.backgroundBrush,
                                                       label.formatPriceValue, label.font, label.borderPen,
                                                       label.priceValue, label.yLocation, label.textColor);
        }
    }

    void prepare() {
        // Changes a copy, so the tool's own colour keeps its opacity.
        const auto alpha = [](QColor colour, double a) {
            colour.setAlphaF(static_cast<float>(a));
            return colour;
        };
        // Copies the corners, colours and trade of every tool; plates, button and handles are
        // worked out only for selected ones.
        for (const auto& each : tools->tools) {
            auto& view = dynamic_cast<BasePositionToolView&>(*each);
            const auto& tool = dynamic_cast<const BasePositionDataCacheTool&>(*view.dataCacheTool);
            font = tool.font;
            fontColour = tool.fontLabelColor;
            PlainPosition box;
            const auto at = [&view](int i) {
                return QPointF(view.screenPoints.value(i, 0), view.screenPoints.value(i, 1));
            };
            box.base = at(view.indexBase);
            box.top = at(view.indexTop);
            box.bottom = at(view.indexBottom);
            box.right = at(view.indexRight);
            box.upper = view.upperZoneColor();
            box.lower = view.lowerZoneColor();
            box.middle = qPenOf(tool.middleLineStyle);
            box.arrow = qPenOf(tool.lineStyle);
            box.arrowColour = tool.lineStyle.color;
            // The simulated trade is run here, outside the timing, so the plain painter only draws
            // its result.
            box.trade = view.tradeResult(window.get());
            if (box.trade) {
                // A smaller y is higher on the screen: a trade that ends above its start takes the
                // upper zone's colour, any other the lower one's.
                box.tradeColour = alpha(box.trade->y2() < box.trade->y1() ? box.upper : box.lower, 0.8);
            }
            box.selected = view.currentSelection->isSelected();
            if (box.selected) {
                // The labels depend on where the trade ended, or on no end at all when there is no
                // trade.
                const auto labels = view.labelValues(
                    window.get(), box.trade ? std::optional<double>(box.trade->y2()) : std::nullopt);
                const double cx = box.base.x() + (box.right.x() - box.base.x()) * 0.5;
                const double yB = box.base.y();
                // Moves away from the entry on either side. With the entry at 540 and a distance
                // of 20, a level at 500 gives 480 and one at 580 gives 600, so it serves long and
                // short boxes alike.
                const auto beyond = [yB](double levelY, double distance) {
                    return levelY < yB ? levelY - distance : levelY + distance;
                };
                const QFontMetricsF metrics(font);
                const auto plate = [&](QPointF centre, const QString& text, const QColor& fill) {
                    // The text's size decides the plate: 6 pixels more on the left and right and 1
                    // above and below, so a text of 40 by 14 gets 52 by 16.
                    const QSizeF size = metrics.boundingRect(QRectF(), Qt::TextDontClip, text).size();
                    const QRectF around(centre.x() - (size.width() + 12) / 2,
                                        centre.y() - (size.height() + 2) / 2, size.width() + 12,
                                        size.height() + 2);
                    box.plates.push_back(
                        {around, QRectF(around.left() + 6, around.top() + 1, size.width(), size.height()),
                         text, fill});
                };
                constexpr double offset = BasePositionToolView::topBottomPlateOffset;
                plate(QPointF(cx, beyond(view.profitScreenY(), offset)), labels->profit,
                      alpha(tool.profitLevelColor, 1));
                // Further out than the profit plate by one button size, on the same side of the
                // entry.
                box.button =
                    QPointF(cx, beyond(view.profitScreenY(), offset + BasePositionToolView::orderButtonSize));
                box.buttonColour = alpha(box.upper, 0.8);
                const double middleWidth =
                    metrics.boundingRect(QRectF(), Qt::TextDontClip, labels->middle).width();
                // The offset depends on the width of this text, which is why it is measured
                // beforehand. A result of exactly zero takes the stop colour.
                plate(QPointF(cx, yB - view.middleLabelOffset(middleWidth)), labels->middle,
                      alpha(labels->pl > 0 ? tool.profitLevelColor : tool.stopLevelColor, 1));
                plate(QPointF(cx, beyond(view.stopScreenY(), offset)), labels->stop,
                      alpha(tool.stopLevelColor, 1));
                box.handles = {box.base, box.top, box.bottom, box.right};
            }
            plain.push_back(std::move(box));
        }
        // Tinted once here; tinting in each frame would add work to the plain loop.
        icon = tintedImage(namedImage(QStringLiteral("ic_OE_small")), fontColour);
        // The marks where the price scale puts them: a box on the scale's
        // width with the price in it.
        const QRectF scale = window->priceScaleRenderer->rectangle;
        const QFont scaleFont =
            dynamic_cast<const ChartPriceScaleRenderer&>(*window->priceScaleRenderer).scaleFont;
        const QFontMetricsF metrics(scaleFont);
        const double h = metrics.height();
        for (const DrawPointer& label : window->toolsDrawPointers) {
            // Uses the mark's price, as the box is centred on it: 2 pixels are added above and
            // below the height of the font.
            const double y = window->pointConverter->yFromValue(label.priceValue);
            PlainMark mark;
            mark.box = QPolygonF(QRectF(scale.left(), y - h / 2 - 2, scale.width(), h + 4));
            // Grown to whole pixels, so no part of the text's rectangle is cut off.
            mark.text = QRectF(scale.left(), y - h / 2, scale.width(), h).toAlignedRect();
            mark.label = label.formatPriceValue;
            mark.fill = label.backgroundBrush;
            // White where the mark brings no colour of its own.
            mark.textColour = label.textColor.value_or(QColor(Qt::white));
            marks.push_back(std::move(mark));
        }
        markFont = scaleFont;
    }

    QFont markFont;
};

PositionScene& positionScene() {
    static PositionScene s;
    return s;
}

void BM_ToolsLayerPositions(benchmark::State& state) {
    PositionScene& s = positionScene();
    QImage image = layerImage(1);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        s.drawLayer(painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    // The number of marks in the last frame; it should equal the plain loop's figure for the two
    // to be compared.
    state.counters["marks"] = static_cast<double>(s.window->toolsDrawPointers.size());
}
BENCHMARK(BM_ToolsLayerPositions)->Unit(benchmark::kMillisecond);

void BM_PlainPainterPositions(benchmark::State& state) {
    PositionScene& s = positionScene();
    QImage image = layerImage(1);
    const QRectF client = s.window->clientRectangle();
    // Made before the loop, as they are the same for all boxes.
    const QPen plateBorder(QColor(255, 255, 255, 128), 1);
    const QPen buttonBorder(QColor(255, 255, 255, 128), 1);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setClipRect(client);
        for (const PlainPosition& box : s.plain) {
            painter.setRenderHint(QPainter::Antialiasing, true);
            // The two points need not be the upper left and lower right corner, so the rectangle
            // is normalised to a positive width and height.
            const QRectF upper = QRectF(box.top, QPointF(box.right.x(), box.base.y())).normalized();
            const QRectF lower = QRectF(box.base, QPointF(box.right.x(), box.bottom.y())).normalized();
            painter.fillRect(upper, box.upper);
            painter.fillRect(lower, box.lower);
            // Off for the horizontal middle line alone; the zones before it and the trade after it
            // are drawn with antialiasing.
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(box.middle);
            painter.drawLine(box.base, box.right);
            if (box.trade) {
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.fillRect(QRectF(box.trade->p1(), box.trade->p2()).normalized(), box.tradeColour);
                painter.setPen(box.arrow);
                painter.drawLine(*box.trade);
                // The head has sides of 13 pixels at 30 degrees to the line. There may be none,
                // and then the arrow is only a line.
                if (const auto head = ToolView::arrowHead(box.trade->p1(), box.trade->p2(), 13, M_PI / 6)) {
                    const QPointF triangle[3] = {box.trade->p2(), head->first, head->second};
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(box.arrowColour);
                    painter.drawPolygon(triangle, 3);
                    // Taken back, so that the shapes which follow are not filled with the arrow's
                    // colour.
                    painter.setBrush(Qt::NoBrush);
                }
            }
            // Everything from here to the end of the loop belongs to the selected boxes, two of
            // the twenty.
            if (!box.selected) {
                continue;
            }
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setFont(s.font);
            for (const PlainPosition::Plate& plate : box.plates) {
                QPainterPath path;
                path.addRoundedRect(plate.plate, 2, 2);
                painter.fillPath(path, plate.fill);
                painter.strokePath(path, plateBorder);
                painter.setPen(s.fontColour);
                painter.drawText(plate.text, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, plate.label);
            }
            painter.setPen(buttonBorder);
            painter.setBrush(box.buttonColour);
            constexpr double radius = BasePositionToolView::orderButtonSize / 2;
            painter.drawEllipse(box.button, radius, radius);
            painter.setBrush(Qt::NoBrush);
            const QSizeF iconSize = s.icon.deviceIndependentSize();
            // Centred on the button by the icon's size in painter units, not in pixels of the
            // image.
            painter.drawImage(QRectF(box.button.x() - iconSize.width() / 2,
                                     box.button.y() - iconSize.height() / 2, iconSize.width(),
                                     iconSize.height()),
                              s.icon);
            for (std::size_t i = 0; i < box.handles.size(); ++i) {
                // 11 pixels wide and centred on the corner, hence half of that to the left and
                // above.
                const QRectF square(box.handles[i].x() - 5.5, box.handles[i].y() - 5.5, 11, 11);
                QPainterPath path;
                if (i == 0) {
                    path.addEllipse(square);
                } else {
                    path.addRoundedRect(square, 2, 2);
                }
                painter.fillPath(path, Qt::white);
                painter.strokePath(path, QPen(box.arrowColour, 2));
            }
        }
        // The marks lie on the price scale, so the clip to the client rectangle has to go first.
        painter.setClipping(false);
        painter.setFont(s.markFont);
        for (const PlainMark& mark : s.marks) {
            QPainterPath outline;
            outline.addPolygon(mark.box);
            outline.closeSubpath();
            painter.fillPath(outline, mark.fill);
            painter.setPen(mark.textColour);
            painter.drawText(mark.text, Qt::AlignCenter, mark.label);
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["marks"] = static_cast<double>(s.marks.size());
}
BENCHMARK(BM_PlainPainterPositions)->Unit(benchmark::kMillisecond);

void BM_PositionTrade(benchmark::State& state) {
    PositionScene& s = positionScene();
    // Ensures that the trade has a result and that the box covers the full span; otherwise the
    // time would be that of a shorter search.
    if (!s.wideView->tradeResult(s.window.get()) ||
        s.wideView->rightIndex - s.wideView->baseIndex != kTradeSpan) {
        state.SkipWithError("the box does not span the bars");
        return;
    }
    for (auto _ : state) {
        const std::optional<QLineF> trade = s.wideView->tradeResult(s.window.get());
        benchmark::DoNotOptimize(trade);
    }
    state.SetItemsProcessed(state.iterations() * kTradeSpan);
}
BENCHMARK(BM_PositionTrade)->Unit(benchmark::kMicrosecond);

void BM_PlainTradeLoop(benchmark::State& state) {
    PositionScene& s = positionScene();
    const auto& tool = *s.wideView->dataCacheTool;
    // Rounded to the tick of 0.01, so the comparisons with the bars use whole cents.
    const double en = std::round(tool.points.value(0, 1) * 100) / 100;
    const double hi = std::round(tool.points.value(1, 1) * 100) / 100;
    const double lo = std::round(tool.points.value(2, 1) * 100) / 100;
    // The same bar indexes as the view uses, so both searches cover the same stretch. The last one
    // is included.
    const auto first = static_cast<std::size_t>(s.wideView->baseIndex);
    const auto last = static_cast<std::size_t>(s.wideView->rightIndex);
    const double* highs = s.given.highs.data();
    const double* lows = s.given.lows.data();
    for (auto _ : state) {
        // -1 means not yet found. Both are given to DoNotOptimize, so the search cannot be
        // dropped.
        std::ptrdiff_t entered = -1;
        std::ptrdiff_t exit = -1;
        for (std::size_t i = first; i <= last; ++i) {
            const double h = highs[i];
            const double l = lows[i];
            if (entered < 0) {
                // Waits for the first bar whose range holds the entry. That bar then goes on to
                // the test below, so a trade can open and close within one bar.
                if (!(l <= en && en <= h)) {
                    continue;
                }
                entered = static_cast<std::ptrdiff_t>(i);
            }
            // A level counts only if it lies between the bar's low and high; a bar wholly beyond
            // it does not end the trade.
            if ((l <= lo && lo <= h) || (l <= hi && hi <= h)) {
                exit = static_cast<std::ptrdiff_t>(i);
                break;
            }
        }
        benchmark::DoNotOptimize(entered);
        benchmark::DoNotOptimize(exit);
    }
    // Counted in bars of the span, as in BM_PositionTrade, so the rates show the cost for one bar.
    state.SetItemsProcessed(state.iterations() * kTradeSpan);
}
BENCHMARK(BM_PlainTradeLoop)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quantelo

// The names have to match the registered ones, with /1 or /2 where a benchmark takes an argument.
// A pair with a third value has a highest ratio to keep; a pair without one is only reported.
const std::vector<quantelo::bench::RatioPair> kChartToolsRatios = {
    {"BM_ToolsLayerStrokes/1", "BM_PlainPainterStrokes/1", 1.3},
    {"BM_ToolsLayerStrokes/2", "BM_PlainPainterStrokes/2"},
    {"BM_ToolsLayerWithLabels/1", "BM_PlainPainterWithLabels/1"},
    {"BM_ToolsHover", "BM_PlainHoverLoop", 2},
    {"BM_RestorePaneOfLines", "BM_PlainJsonStreamRead", 3},
    {"BM_RestorePaneOfLines", "BM_PlainJsonRead"},
    {"BM_RestorePaneOfLinesOrderedText", "BM_PlainJsonStreamRead"},
    {"BM_RestorePaneOfLinesOrderedText", "BM_PlainJsonRead"},
    {"BM_ToolsLayerShapes", "BM_PlainPainterShapes", 1.3},
    {"BM_ToolsLayerGannGrid", "BM_PlainPainterGannGridKeptHalo", 1.3},
    {"BM_ToolsLayerGannGrid", "BM_PlainPainterGannGrid"},
    {"BM_ToolsLayerGannGrid", "BM_PlainPainterGannGridWithoutHalo"},
    {"BM_ToolsHoverShapes", "BM_PlainHoverShapes", 2},
    {"BM_ToolsLayerOtherShapes", "BM_PlainPainterOtherShapes", 1.3},
    {"BM_ToolsHoverOtherShapes", "BM_PlainHoverOtherShapes", 2},
    {"BM_FibonacciLayer", "BM_PlainFibonacciLayer", 1.3},
    {"BM_FibonacciHover", "BM_PlainFibonacciHover", 2},
    {"BM_ToolsLayerPositions", "BM_PlainPainterPositions", 1.3},
    {"BM_PositionTrade", "BM_PlainTradeLoop", 1.3},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kChartToolsRatios)
