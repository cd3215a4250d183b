// The drawing tools' view on a 1,000,000-bar series at xScale 4 in a
// 1,920 × 1,080 pane, percent scale.
// (1) updateScreenPoints of 500 two-point views against a plain loop of
//     std::lower_bound on the same times with the same arithmetic. Goal: at
//     most 1.3× and under 0.15 ms.
// (2) hitTest of one point against the 500 views, a quarter with rays,
//     against a plain loop of the same distance and ray arithmetic. Goal: at
//     most 1.5×.
// (3) One whole-tool drag step (the move and the screen points after it).
//     Goal: under 2 µs.

#include "BenchFolder.h"
#include "chart/core/ChartMath.h"
#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartCashItemSeriesSettings.h"
#include "chart/tools/DataCacheTool.h"
#include "chart/tools/ToolView.h"
#include "chart/view/CashItemSeriesPointConverter.h"
#include "platform/AppFolders.h"

#include "BenchRatios.h"
#include "WidgetPanels.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

// Index 999,999 is the newest bar. The scene puts it at the right edge of the pane and takes the
// tools' times from the 480 bars that end there.
constexpr std::int64_t kChartToolViewBars = 1'000'000;
constexpr int kViews = 500;

// A million one-minute bars with gaps; times found by binary search.
class ChartToolViewMillionSeries : public ChartCashItemSeries {
public:
    // Builds strictly rising times, which the binary search in indexOf depends on. Bars 0, 97, 194
    // and so on follow a step of three minutes instead of one, so an index cannot be had by
    // dividing the time.
    ChartToolViewMillionSeries() {
        times.reserve(kChartToolViewBars);
        double t = 1'700'000'000'000.0;
        for (std::int64_t i = 0; i < kChartToolViewBars; ++i) {
            t += (i % 97 == 0) ? 180000 : 60000;
            times.push_back(t);
        }
        // Values are shown in percent of the basis 100: a price of 105 becomes (105 - 100) / 100 *
        // 100 = 5. BM_PlainScreenPointsLoop repeats this formula with the same basis.
        settings().dataType = ChartCashItemSeriesDataType::relative;
        settings().relativeDataConverter.basisValue = 100;
        // Its times never change from here, as a series of bars announces
        // each change of its own.
        timeLineChanged();
    }
    std::int64_t count() const override { return kChartToolViewBars; }
    std::int64_t fullCount() const override { return kChartToolViewBars; }
    double timeForIndex(std::int64_t i, CashItemLevel = CashItemLevel::timeIndex) const override {
        return times[static_cast<std::size_t>(i)];
    }
    double indexForTime(double time) const override { return indexOf(times, time); }
    // The clamp picks the bar only; the fraction keeps the given index, so positions outside the
    // series go on in a straight line. Index 1,000,001 gives the last time plus 2 * 60,000 ms.
    double timeForFractionalIndex(double index) const override {
        const auto i =
            static_cast<std::size_t>(std::clamp(index, 0.0, static_cast<double>(kChartToolViewBars - 1)));
        const double next = i + 1 < times.size() ? times[i + 1] : times[i] + 60000;
        return times[i] + (index - static_cast<double>(i)) * (next - times[i]);
    }
    std::int64_t period() const override { return 1; }

    // Finds the bar at or before the time and adds the share of the way to the next one. In a
    // three-minute gap, 90,000 ms after a bar gives its index plus 0.5. A time before the first
    // bar gives 0; past the last bar, a minute counts as one more bar. Static, so the plain loop
    // calls it without the virtual indexForTime.
    static double indexOf(const std::vector<double>& times, double time) {
        const auto it = std::upper_bound(times.begin(), times.end(), time);
        if (it == times.begin()) {
            return 0;
        }
        const auto i = static_cast<std::size_t>(it - times.begin() - 1);
        const double next = i + 1 < times.size() ? times[i + 1] : times[i] + 60000;
        return static_cast<double>(i) + (time - times[i]) / (next - times[i]);
    }

    std::vector<double> times;
};

// A plain two-point tool for the views.
class BenchLineTool : public DataCacheTool {
public:
    QUANTELO_PROPERTY_HOLDER(BenchLineTool)
    BenchLineTool() = default;
    // The scene writes points 0 and 1 right after this call, so the tool has to come back with
    // both in place.
    static std::shared_ptr<DataCacheTool> make() {
        return made<BenchLineTool>(DataCacheToolToolType::line, 2, Environment{});
    }
};

// The order of declaration matters: dataGuard is built from folder, and on destruction the views
// go before the window and the series.
struct Scene {
    bench::BenchFolder folder{"quantelo-bench-tool-view"};
    ScopedDataFolder dataGuard{folder.string()};
    std::shared_ptr<ChartToolViewMillionSeries> series;
    std::shared_ptr<ChartWindow> window = std::make_shared<ChartWindow>();
    std::vector<std::shared_ptr<ToolView>> views;
    QPointF probe;

    Scene() {
        bench::widgetBenchApplication();
        series = std::make_shared<ChartToolViewMillionSeries>();
        window->rectangle = QRectF(0, 0, 1920, 1080);
        window->paddingRight = 0;
        window->isMainWindow = true;
        window->xScale = 4;
        window->i1 = static_cast<double>(kChartToolViewBars - 1);
        window->setPriceRange(20, -20);
        // Pixels per percent, so the rectangle and the price range have to be set first. A client
        // 1,080 high over a range of 40 gives 27.
        window->yScale = window->clientRectangle().height() / (window->fMaxFloatY - window->fMinFloatY);
        window->pointConverter = std::make_shared<CashItemSeriesPointConverter>(window, series);
        const std::size_t first = static_cast<std::size_t>(kChartToolViewBars) - 480;
        for (int k = 0; k < kViews; ++k) {
            auto tool = BenchLineTool::make();
            // Start offsets stay below 400 and end offsets between 40 and 469, so both ends lie
            // within the last 480 bars. Prices from 85 to 113 are -15 to 13 percent, inside the
            // range of 20 to -20.
            tool->points.at(0)->point = {series->times[first + (k * 7) % 400], 85.0 + (k % 29)};
            tool->points.at(1)->point = {series->times[first + 40 + (k * 11) % 430], 90.0 + (k % 23)};
            if (k % 4 == 0) {
                tool->rayType = DataCacheToolRayType::rightRay;
            }
            auto view = ToolView::makeForTool(tool);
            // Fills the screen points that the hit tests read and that the plain loops take
            // pointers to.
            view->updateScreenPoints(window.get(), series.get(), true);
            views.push_back(view);
        }
        // Far from every tool: every view is measured to the end.
        probe = QPointF(3, 3);
    }
};

// Built at the first call and shared by all the benchmarks here. BM_WholeToolDragStep leaves one
// tool moved; as benchmarks run in the order of registration by default, its place at the end
// keeps the others on the original points.
Scene& scene() {
    static Scene s;
    return s;
}

void BM_ToolViewsUpdateScreenPoints(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        for (const auto& view : s.views) {
            view->updateScreenPoints(s.window.get(), s.series.get(), true);
        }
        benchmark::DoNotOptimize(s.views.back()->screenPoints.value(1, 1));
    }
    state.SetItemsProcessed(state.iterations() * kViews);
}
BENCHMARK(BM_ToolViewsUpdateScreenPoints)->Unit(benchmark::kMicrosecond);

void BM_PlainScreenPointsLoop(benchmark::State& state) {
    Scene& s = scene();
    // The same points read and written where the views keep them.
    struct Pair {
        const Point* model;
        Point* screen;
    };
    // Collected before the timing, so the loop pays for the search and the arithmetic alone. The
    // raw pointers hold only while the views keep their point objects.
    std::vector<Pair> pairs;
    for (const auto& view : s.views) {
        for (int i = 0; i < 2; ++i) {
            pairs.push_back({view->dataCacheTool->points.at(i), view->screenPoints.at(i)});
        }
    }
    const ChartWindow& w = *s.window;
    const double basis = *s.series->settings().relativeDataConverter.basisValue;
    for (auto _ : state) {
        for (const Pair& p : pairs) {
            const QRectF client = w.clientRectangle();
            const double index = ChartToolViewMillionSeries::indexOf(s.series->times, p.model->point[0]);
            // The newest bar gives 1,920 - 1 * 4 = 1,916, the left edge of its slot; bar 999,520
            // lies 480 slots from the right edge and gives 0.
            p.screen->point[0] = client.x() + client.width() - (w.i1 - index + 1) * w.xScale;
            const double value = (p.model->point[1] - basis) / basis * 100;
            // Screen y grows downwards, so the height above the low end of the range is taken from
            // the bottom: 0 percent gives 1,080 - 20 * 27 = 540.
            p.screen->point[1] = client.bottom() - (value - w.fMinFloatY) * w.yScale;
        }
        benchmark::DoNotOptimize(pairs.back().screen->point[1]);
    }
    // Counted in views, as in the benchmark it is compared with, though the loop walks 1,000
    // points.
    state.SetItemsProcessed(state.iterations() * kViews);
}
BENCHMARK(BM_PlainScreenPointsLoop)->Unit(benchmark::kMicrosecond);

void BM_ToolViewsHitTest(benchmark::State& state) {
    Scene& s = scene();
    const QRectF client = s.window->clientRectangle();
    for (auto _ : state) {
        int hits = 0;
        for (const auto& view : s.views) {
            // Summed, with no exit at a first hit, so all 500 views are tested in each iteration.
            hits += view->hitTest(s.probe, client) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kViews);
}
BENCHMARK(BM_ToolViewsHitTest)->Unit(benchmark::kMicrosecond);

void BM_PlainHitTestLoop(benchmark::State& state) {
    Scene& s = scene();
    // The same points, ray types and sizes, read where the views keep them.
    struct Segment {
        const Point* a;
        const Point* b;
        const DataCacheTool* tool;
    };
    std::vector<Segment> segments;
    for (const auto& view : s.views) {
        segments.push_back({view->screenPoints.at(0), view->screenPoints.at(1), view->dataCacheTool.get()});
    }
    const QRectF client = s.window->clientRectangle();
    const double px = s.probe.x();
    const double py = s.probe.y();
    for (auto _ : state) {
        int hits = 0;
        for (const Segment& segment : segments) {
            const struct {
                double x1, y1, x2, y2;
                bool ray;
                double size;
            } g{segment.a->point[0],
                segment.a->point[1],
                segment.b->point[0],
                segment.b->point[1],
                segment.tool->rayType == DataCacheToolRayType::rightRay,
                segment.tool->hitTestSize};
            double ax = g.x1;
            double ay = g.y1;
            double bx = g.x2;
            double by = g.y2;
            if (g.ray) {
                // The crossings with the four edges, then the right ray.
                std::array<double, 8> found{};
                // Counts the crossings kept in found, which has room for four points, one for each
                // edge.
                int n = 0;
                for (const double x : {client.left(), client.right()}) {
                    // A vertical line divides by zero here. The infinity or NaN fails the
                    // comparisons below, so it adds no crossing.
                    const double y = (g.y2 - g.y1) * (x - g.x1) / (g.x2 - g.x1) + g.y1;
                    if (client.top() < y && y < client.bottom()) {
                        found[static_cast<std::size_t>(2 * n)] = x;
                        found[static_cast<std::size_t>(2 * n + 1)] = y;
                        ++n;
                    }
                }
                for (const double y : {client.top(), client.bottom()}) {
                    const double x = (g.x2 - g.x1) * (y - g.y1) / (g.y2 - g.y1) + g.x1;
                    if (client.left() < x && x < client.right()) {
                        found[static_cast<std::size_t>(2 * n)] = x;
                        found[static_cast<std::size_t>(2 * n + 1)] = y;
                        ++n;
                    }
                }
                // With points (100, 500) and (300, 400) the line crosses at (0, 550) and (1100,
                // 0). The crossing further right wins, so the tested segment runs from (100, 500)
                // to (1100, 0). A line through a corner is not counted there, and without two
                // crossings the plain segment is tested.
                if (n == 2) {
                    const bool firstRight = found[2] < found[0];
                    ax = g.x1 < g.x2 ? g.x1 : g.x2;
                    ay = g.x1 < g.x2 ? g.y1 : g.y2;
                    bx = firstRight ? found[0] : found[2];
                    by = firstRight ? found[1] : found[3];
                }
            }
            const double d = ChartMath::squaredDistanceToSegment({ax, ay}, {bx, by}, {px, py});
            // The size is compared with a squared distance: a size of 25 would reach five pixels.
            hits += d <= g.size ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kViews);
}
BENCHMARK(BM_PlainHitTestLoop)->Unit(benchmark::kMicrosecond);

void BM_WholeToolDragStep(benchmark::State& state) {
    Scene& s = scene();
    // View 1 has no ray, as 1 is not a multiple of 4.
    ToolView& view = *s.views[1];
    const QPointF start((view.screenPoints.value(0, 0) + view.screenPoints.value(1, 0)) / 2,
                        (view.screenPoints.value(0, 1) + view.screenPoints.value(1, 1)) / 2);
    // moveTo is given only the new position, so the previous one and the choice of moving the
    // whole tool are put in place first.
    view.currentMovement->prevX = start.x();
    view.currentMovement->prevY = start.y();
    view.currentMovement->wholeTool = true;
    int step = 0;
    for (auto _ : state) {
        // Runs from -50 to 49.5 in half pixels and starts again after 200 steps, so the tool stays
        // near its start however many iterations run.
        const double offset = static_cast<double>(step++ % 200) * 0.5 - 50;
        view.moveTo(QPointF(start.x() + offset, start.y() - offset), s.window.get(), s.series.get());
        view.updateScreenPoints(s.window.get(), s.series.get(), false);
        benchmark::DoNotOptimize(view.screenPoints.value(0, 0));
    }
}
BENCHMARK(BM_WholeToolDragStep)->Unit(benchmark::kNanosecond);

} // namespace
} // namespace quantelo

// The names have to match the registered benchmarks; the number is the highest ratio allowed. The
// drag step has no plain counterpart and so no pair.
const std::vector<quantelo::bench::RatioPair> kChartToolViewRatios = {
    {"BM_ToolViewsUpdateScreenPoints", "BM_PlainScreenPointsLoop", 1.3},
    {"BM_ToolViewsHitTest", "BM_PlainHitTestLoop", 1.5},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kChartToolViewRatios)
