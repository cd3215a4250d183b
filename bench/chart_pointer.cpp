// The chart view's pointer path and its conversions.
// (1) 10,000 pointer moves through ChartBase over 4 panes of 25 renderers
//     (hit test, hover walk, routing, cursor and tooltip walks) against a
//     plain loop of the same virtual calls on the same renderers. Goal: at
//     most 1.5× and under 20 µs a move. Two anchors: BM_PlainPointerWalks
//     asks each renderer three times a move (hover, move, cursor, tooltip
//     walks once each); BM_PlainPointerSameCalls makes the calls the view
//     makes in the view's order, each walk stopping at the first answer
//     (the hover step, the move, then the cursor and tooltip walks). A third,
//     BM_PlainWidgetSameCalls, makes those calls in a plain widget's move
//     handler, the moves sent as the view's are: Qt's making and delivering
//     of each QMouseEvent is in both, so it reads the view's own share.
// (2) Snapping 10,000 points on a 1,000,000-bar series against
//     std::lower_bound on the same times plus the same arithmetic. Goal: at
//     most 1.5× and under 2 µs a point.
// (3) 1,000,000 xFromIndex and yFromValue through IPointConverter against
//     the inline formulas. Goal: at most 1.3×.

#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartBaseRenderer.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartMainPriceRenderer.h"
#include "chart/renderers/ChartWindowContainerBase.h"
#include "chart/view/CashItemSeriesPointConverter.h"
#include "chart/view/ChartBase.h"
#include "chart/view/ScreenPointsConverterSnap.h"
#include "history/bars/BaseInterval.h"

#include "BenchRatios.h"
#include "WidgetPanels.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace quantelo {
namespace {

constexpr int kChartPointerPanes = 4;
constexpr int kPerPane = 25;
constexpr int kChartPointerMoves = 10000;

// Declines moves, offers no cursor or tooltip.
class QuietRenderer : public ChartBaseRenderer {
public:
    bool processMouseMove(ChartMouseEvent& event) override {
        moves += event.location.x() > 0 ? 1 : 0;
        return false;
    }
    std::optional<QCursor> getCursor(ChartMouseEvent&) override { return std::nullopt; }
    std::optional<QString> getTooltip(ChartMouseEvent&) override { return std::nullopt; }
    long moves = 0;
};

struct PointerChart {
    std::unique_ptr<ChartBase> view;
    std::shared_ptr<ChartWindowContainerBase> container = std::make_shared<ChartWindowContainerBase>();
    std::vector<ChartBaseRenderer*> plain;
    std::vector<ChartBaseRenderer*> paneRenderers;

    PointerChart() {
        bench::widgetBenchApplication();
        view = std::make_unique<ChartBase>(KXColor(QColor(20, 20, 20)));
        for (int p = 0; p < kChartPointerPanes; ++p) {
            auto pane = std::make_shared<ChartWindow>();
            pane->isMainWindow = p == 0;
            for (int r = 0; r < kPerPane; ++r) {
                auto renderer = std::make_shared<QuietRenderer>();
                pane->renderers.push_back(renderer);
                plain.push_back(renderer.get());
            }
            container->windows.push_back(pane);
        }
        container->mainWindow = container->windows.front();
        view->windowContainers.push_back(container);
        view->resize(800, 600);
        container->rectangle = QRectF(0, 0, 800, 600);
        view->layoutContainers();
        for (const auto& pane : container->windows) {
            for (const auto& renderer : pane->renderers) {
                renderer->rectangle = pane->clientRectangle();
            }
        }
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(view.get(), &enter);
    }
};

PointerChart& pointerChart() {
    static PointerChart chart;
    return chart;
}

void BM_ChartBasePointerMoves(benchmark::State& state) {
    PointerChart& c = pointerChart();
    for (auto _ : state) {
        for (int i = 0; i < kChartPointerMoves; ++i) {
            const QPointF at(1 + (i % 700), 1 + (i % 500));
            QMouseEvent event(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(c.view.get(), &event);
        }
    }
    state.SetItemsProcessed(state.iterations() * kChartPointerMoves);
}
BENCHMARK(BM_ChartBasePointerMoves)->Unit(benchmark::kMicrosecond);

void BM_PlainPointerWalks(benchmark::State& state) {
    PointerChart& c = pointerChart();
    for (auto _ : state) {
        for (int i = 0; i < kChartPointerMoves; ++i) {
            ChartMouseEvent event;
            event.location = QPointF(1 + (i % 700), 1 + (i % 500));
            // Hit test, hover, routing, cursor, tooltip: the same calls.
            const void* hover = nullptr;
            for (const auto& pane : c.container->windows) {
                if (pane->rectangle.contains(event.location)) {
                    hover = pane.get();
                    break;
                }
            }
            benchmark::DoNotOptimize(hover);
            for (ChartBaseRenderer* renderer : c.plain) {
                const bool inside = renderer->rectangle.contains(event.location);
                if (inside != renderer->mouseIn) {
                    inside ? renderer->processMouseEnter(event) : renderer->processMouseExit(event);
                    renderer->mouseIn = inside;
                }
            }
            bool taken = false;
            for (ChartBaseRenderer* renderer : c.plain) {
                if (renderer->processMouseMove(event)) {
                    taken = true;
                    break;
                }
            }
            for (ChartBaseRenderer* renderer : c.plain) {
                benchmark::DoNotOptimize(renderer->getCursor(event));
            }
            for (ChartBaseRenderer* renderer : c.plain) {
                benchmark::DoNotOptimize(renderer->getTooltip(event));
            }
            benchmark::DoNotOptimize(taken);
        }
    }
    state.SetItemsProcessed(state.iterations() * kChartPointerMoves);
}
BENCHMARK(BM_PlainPointerWalks)->Unit(benchmark::kMicrosecond);

// The walks a move through the view makes, as plain loops over a flat array
// of the renderers, with each renderer getting the same virtual calls in the
// same order: the pane under the pointer, the hover walk (enter or exit on a
// change), the move, then the cursor and tooltip walks. Each walk stops at
// the first answer, as the view's do (no renderer here answers).
// One move's calls of BM_PlainPointerSameCalls at `at`.
void plainSameCalls(PointerChart& c, QPointF at) {
    const auto cursorWalk = [&c](ChartMouseEvent& event) -> std::optional<QCursor> {
        for (ChartBaseRenderer* renderer : c.plain) {
            if (std::optional<QCursor> cursor = renderer->getCursor(event)) {
                return cursor;
            }
        }
        return std::nullopt;
    };
    const auto tooltipWalk = [&c](ChartMouseEvent& event) -> std::optional<QString> {
        for (ChartBaseRenderer* renderer : c.plain) {
            if (std::optional<QString> text = renderer->getTooltip(event)) {
                return text;
            }
        }
        return std::nullopt;
    };
    ChartMouseEvent event;
    event.location = at;
    for (const auto& pane : c.container->windows) {
        if (holdsPoint(pane->rectangle, event.location)) {
            event.chartWindow = pane.get();
            break;
        }
    }
    for (ChartBaseRenderer* renderer : c.plain) {
        const bool inside = holdsPoint(renderer->rectangle, event.location);
        if (inside != renderer->mouseIn) {
            inside ? renderer->processMouseEnter(event) : renderer->processMouseExit(event);
            renderer->mouseIn = inside;
        }
    }
    bool taken = false;
    for (ChartBaseRenderer* renderer : c.plain) {
        if (renderer->processMouseMove(event)) {
            taken = true;
            break;
        }
    }
    benchmark::DoNotOptimize(taken);
    benchmark::DoNotOptimize(cursorWalk(event));
    benchmark::DoNotOptimize(tooltipWalk(event));
}

void BM_PlainPointerSameCalls(benchmark::State& state) {
    PointerChart& c = pointerChart();
    for (auto _ : state) {
        for (int i = 0; i < kChartPointerMoves; ++i) {
            plainSameCalls(c, QPointF(1 + (i % 700), 1 + (i % 500)));
        }
    }
    state.SetItemsProcessed(state.iterations() * kChartPointerMoves);
}
BENCHMARK(BM_PlainPointerSameCalls)->Unit(benchmark::kMicrosecond);

// A plain widget tracking the pointer whose move handler makes the calls
// of BM_PlainPointerSameCalls: the moves reach it as they reach the view,
// a QMouseEvent made and sent through the application each, so the two
// differ only in what the handlers do.
class PlainPointerWidget : public QWidget {
public:
    explicit PlainPointerWidget(PointerChart& chart) : chart_(chart) {
        setMouseTracking(true);
        resize(800, 600);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override {
        event->accept();
        plainSameCalls(chart_, event->position());
    }

private:
    PointerChart& chart_;
};

void BM_PlainWidgetSameCalls(benchmark::State& state) {
    PointerChart& c = pointerChart();
    PlainPointerWidget widget(c);
    for (auto _ : state) {
        for (int i = 0; i < kChartPointerMoves; ++i) {
            const QPointF at(1 + (i % 700), 1 + (i % 500));
            QMouseEvent event(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&widget, &event);
        }
    }
    state.SetItemsProcessed(state.iterations() * kChartPointerMoves);
}
BENCHMARK(BM_PlainWidgetSameCalls)->Unit(benchmark::kMicrosecond);

constexpr std::int64_t kChartPointerBars = 1'000'000;
constexpr int kPoints = 10000;

// A million one-minute bars with gaps: times looked up by binary search.
class MillionSeries : public ChartCashItemSeries {
public:
    MillionSeries() {
        times.reserve(kChartPointerBars);
        bars.reserve(kChartPointerBars);
        double t = 0;
        for (std::int64_t i = 0; i < kChartPointerBars; ++i) {
            t += (i % 97 == 0) ? 180000 : 60000;
            times.push_back(t);
            BaseInterval bar(1);
            bar.open = 100 + std::sin(static_cast<double>(i) * 0.01) * 5;
            bar.close = bar.open + 1;
            bar.high = bar.open + 2;
            bar.low = bar.open - 1;
            bar.leftTimeTicks = static_cast<std::int64_t>(t);
            bar.rightTimeTicks = static_cast<std::int64_t>(t + 60000);
            bars.push_back(bar);
        }
    }
    std::int64_t count() const override { return kChartPointerBars; }
    std::int64_t fullCount() const override { return kChartPointerBars; }
    double timeForIndex(std::int64_t i, CashItemLevel = CashItemLevel::timeIndex) const override {
        return times[static_cast<std::size_t>(i)];
    }
    double indexForTime(double time) const override {
        const auto it = std::upper_bound(times.begin(), times.end(), time);
        if (it == times.begin()) {
            return 0;
        }
        const auto i = static_cast<std::size_t>(it - times.begin() - 1);
        const double next = i + 1 < times.size() ? times[i + 1] : times[i] + 60000;
        return static_cast<double>(i) + (time - times[i]) / (next - times[i]);
    }
    double timeForFractionalIndex(double index) const override {
        const auto i =
            static_cast<std::size_t>(std::clamp(index, 0.0, static_cast<double>(kChartPointerBars - 1)));
        const double next = i + 1 < times.size() ? times[i + 1] : times[i] + 60000;
        return times[i] + (index - static_cast<double>(i)) * (next - times[i]);
    }
    const BaseInterval* barAtPosition(std::int64_t i) const override {
        return i >= 0 && i < kChartPointerBars ? &bars[static_cast<std::size_t>(i)] : nullptr;
    }
    std::int64_t period() const override { return 1; }

    std::vector<double> times;
    std::vector<BaseInterval> bars;
};

struct SnapScene {
    std::shared_ptr<MillionSeries> series = std::make_shared<MillionSeries>();
    std::shared_ptr<ChartWindow> window = std::make_shared<ChartWindow>();
    std::vector<QPointF> points;

    SnapScene() {
        window->rectangle = QRectF(0, 0, 840, 400);
        window->paddingRight = 40;
        window->xScale = 8;
        window->i1 = static_cast<double>(kChartPointerBars / 2);
        window->setPriceRange(110, 90);
        window->renderers.push_back(std::make_shared<ChartMainPriceRenderer>());
        window->pointConverter = std::make_shared<CashItemSeriesPointConverter>(window, series);
        for (int k = 0; k < kPoints; ++k) {
            points.emplace_back(1 + (k * 37) % 798, 1 + (k * 53) % 398);
        }
    }
};

SnapScene& snapScene() {
    static SnapScene scene;
    return scene;
}

void BM_SnapThroughConverter(benchmark::State& state) {
    SnapScene& s = snapScene();
    const ScreenPointsConverterSnap snap;
    for (auto _ : state) {
        for (const QPointF& p : s.points) {
            double x = p.x();
            double y = p.y();
            benchmark::DoNotOptimize(snap.convert(s.window.get(), x, y));
            benchmark::DoNotOptimize(x + y);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_SnapThroughConverter)->Unit(benchmark::kMicrosecond);

void BM_SnapInline(benchmark::State& state) {
    SnapScene& s = snapScene();
    const ChartWindow& w = *s.window;
    const std::vector<double>& times = s.series->times;
    const QRectF client = w.clientRectangle();
    const double right = client.x() + client.width();
    const auto indexOf = [&](double t) {
        const auto it = std::upper_bound(times.begin(), times.end(), t);
        const auto i = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, it - times.begin() - 1));
        const double next = i + 1 < times.size() ? times[i + 1] : times[i] + 60000;
        return static_cast<double>(i) + (t - times[i]) / (next - times[i]);
    };
    const auto xOf = [&](double index) { return right - (w.i1 - index + 1) * w.xScale; };
    const auto yOf = [&](double v) { return client.bottom() - (v - w.fMinFloatY) * w.yScale; };
    const auto lastShown = static_cast<std::int64_t>(std::trunc(w.i1));
    const auto visible = static_cast<std::int64_t>(std::ceil(client.width() / w.xScale));
    // One bar's nearest point, taken when within the snapping distances.
    const auto tryBar = [&](std::size_t i, double& x, double& y) {
        const BaseInterval& bar = s.series->bars[i];
        const double t0 = times[i];
        const double t1 = static_cast<double>(bar.rightTimeTicks);
        const double xLeft = xOf(indexOf(t0));
        const double xMid = xOf(indexOf((t0 + t1) * 0.5));
        const double xRight = xOf(indexOf(t1));
        const double yHigh = yOf(bar.high);
        const double yLow = yOf(bar.low);
        const double yOpen = yOf(bar.open);
        const double yClose = yOf(bar.close);
        const double yBody = std::clamp(y, std::min(yHigh, yLow), std::max(yHigh, yLow));
        const double xClamp = std::min(xRight, std::max(xLeft, x));
        const double dMid = std::fabs(xMid - x) + std::fabs(yBody - y);
        const double dOpen = std::fabs(xClamp - x) + std::fabs(yOpen - y);
        const double dClose = std::fabs(xClamp - x) + std::fabs(yClose - y);
        double dx = xClamp - x;
        double dy = dOpen < dClose ? yOpen - y : yClose - y;
        if (dMid <= dOpen && dMid <= dClose) {
            dx = xMid - x;
            dy = yBody - y;
        }
        if (std::fabs(dx) <= 10 && std::fabs(dy) < 10) {
            x += dx;
            y += dy;
            return true;
        }
        return false;
    };
    for (auto _ : state) {
        for (const QPointF& p : s.points) {
            double x = p.x();
            double y = p.y();
            const double fi = w.i1 - (right - x) / w.xScale + 1;
            const auto ii = static_cast<std::size_t>(fi);
            const double t = times[ii] + (fi - static_cast<double>(ii)) * (times[ii + 1] - times[ii]);
            const auto i = static_cast<std::int64_t>(indexOf(t));
            // The same neighbour rules: this bar, then the next when shown,
            // then the previous when it is not the first shown.
            if (!tryBar(static_cast<std::size_t>(i), x, y)) {
                if (!(i + 1 < kChartPointerBars && lastShown > i &&
                      tryBar(static_cast<std::size_t>(i + 1), x, y)) &&
                    i != 0 && lastShown - visible + 1 < i) {
                    tryBar(static_cast<std::size_t>(i - 1), x, y);
                }
            }
            benchmark::DoNotOptimize(x + y);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_SnapInline)->Unit(benchmark::kMicrosecond);

constexpr int kConversions = 1'000'000;

void BM_ConvertThroughInterface(benchmark::State& state) {
    SnapScene& s = snapScene();
    const IPointConverter& converter = *s.window->pointConverter;
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kConversions; ++i) {
            sum += converter.xFromIndex(i) + converter.yFromValue(90 + (i & 15));
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ConvertThroughInterface)->Unit(benchmark::kMicrosecond);

void BM_ConvertInline(benchmark::State& state) {
    SnapScene& s = snapScene();
    const std::shared_ptr<const ChartWindow> keep = s.window;
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kConversions; ++i) {
            // As the converter does: the pane is reached and its client
            // rectangle taken for each conversion.
            const ChartWindow& w = *keep;
            const QRectF client = w.clientRectangle();
            sum += client.x() + client.width() - (w.i1 - i + 1) * w.xScale;
            const QRectF client2 = w.clientRectangle();
            sum += client2.bottom() - ((90 + (i & 15)) - w.fMinFloatY) * w.yScale;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ConvertInline)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quantelo

const std::vector<quantelo::bench::RatioPair> kChartPointerRatios = {
    {"BM_ChartBasePointerMoves", "BM_PlainPointerWalks", 1.5},
    {"BM_ChartBasePointerMoves", "BM_PlainPointerSameCalls"},
    {"BM_ChartBasePointerMoves", "BM_PlainWidgetSameCalls"},
    {"BM_SnapThroughConverter", "BM_SnapInline", 1.5},
    {"BM_ConvertThroughInterface", "BM_ConvertInline", 1.3},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kChartPointerRatios)
