// The chart's window container with 4 panes of 25 renderers each: 10,000
// mouse moves routed to renderers that decline them, against a plain loop of
// the same virtual calls over the same 100 renderers; and one drawing pass in
// which every renderer strokes one dashed line with its Pen, against the same
// lines stroked with QPens prepared beforehand, both into one offscreen image.
// Goals: routing at most 1.3× the loop; the pass at most 1.2× the prepared
// strokes and under 2 ms.

#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartBaseRenderer.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "chart/renderers/ChartWindowContainerBase.h"
#include "theme/Pen.h"

#include "BenchRatios.h"
#include "WidgetPanels.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace quantelo {
namespace {

constexpr int kChartRoutingPanes = 4;
constexpr int kChartRoutingPerPane = 25;
constexpr int kChartRoutingMoves = 10000;

// Declines every move; draws one dashed line across its pane at its own height.
class LineRenderer : public ChartBaseRenderer {
public:
    LineRenderer(int slot, DashStyle style) : slot_(slot), pen_(Pen::make(QColor(40, 90, 160), 1, style)) {}

    bool processMouseMove(ChartMouseEvent& event) override {
        moves += event.location.x() > 0 ? 1 : 0;
        return false;
    }
    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase&,
              ChartRendererDrawingAdvancedParams*) override {
        if (window == nullptr) {
            return;
        }
        const QLineF line = lineIn(*window);
        painter.setPen(pen_.qPen());
        painter.drawLine(line);
    }
    QLineF lineIn(const ChartWindow& window) const {
        const QRectF client = window.clientRectangle();
        const double y = client.top() + 4 + (client.height() - 8) * slot_ / kChartRoutingPerPane;
        return {client.left(), y, client.right(), y};
    }
    const Pen& pen() const { return pen_; }

    long moves = 0;

private:
    int slot_;
    Pen pen_;
};

struct RoutedChart {
    ChartWindowContainerBase container;
    std::vector<std::shared_ptr<LineRenderer>> renderers;
    std::vector<ChartBaseRenderer*> plain;
    // The anchor's strokes: the same lines with QPens made once.
    std::vector<std::pair<QLineF, QPen>> prepared;
    QImage layer{1200, 800, QImage::Format_ARGB32_Premultiplied};

    RoutedChart() {
        bench::widgetBenchApplication();
        const std::vector<DashStyle>& styles = allDashStyles();
        for (int p = 0; p < kChartRoutingPanes; ++p) {
            auto pane = std::make_shared<ChartWindow>();
            pane->isMainWindow = p == 0;
            pane->headerVisible = p > 0;
            for (int r = 0; r < kChartRoutingPerPane; ++r) {
                // Dashed styles only (every style but solid).
                auto renderer = std::make_shared<LineRenderer>(r, styles[1 + (r % (styles.size() - 1))]);
                renderers.push_back(renderer);
                plain.push_back(renderer.get());
                pane->renderers.push_back(renderer);
            }
            container.windows.push_back(pane);
        }
        container.mainWindow = container.windows.front();
        container.rectangle = QRectF(0, 0, layer.width(), layer.height());
        container.layoutWindows();
        for (std::size_t i = 0; i < renderers.size(); ++i) {
            const ChartWindow& pane = *container.windows[i / kChartRoutingPerPane];
            prepared.emplace_back(renderers[i]->lineIn(pane), renderers[i]->pen().qPen());
        }
        layer.fill(Qt::white);
    }
};

RoutedChart& routedChart() {
    static RoutedChart* made = new RoutedChart();
    return *made;
}

void BM_ContainerRoutesMoves(benchmark::State& state) {
    RoutedChart& c = routedChart();
    for (auto _ : state) {
        for (int i = 0; i < kChartRoutingMoves; ++i) {
            ChartMouseEvent event;
            event.location = QPointF(1 + (i % 700), 1 + (i % 500));
            benchmark::DoNotOptimize(c.container.processMouseMove(event));
        }
    }
    benchmark::DoNotOptimize(c.renderers.front()->moves);
}
BENCHMARK(BM_ContainerRoutesMoves)->Unit(benchmark::kMicrosecond);

void BM_PlainLoopOfMoves(benchmark::State& state) {
    RoutedChart& c = routedChart();
    for (auto _ : state) {
        for (int i = 0; i < kChartRoutingMoves; ++i) {
            ChartMouseEvent event;
            event.location = QPointF(1 + (i % 700), 1 + (i % 500));
            bool taken = false;
            for (ChartBaseRenderer* renderer : c.plain) {
                if (renderer->processMouseMove(event)) {
                    taken = true;
                    break;
                }
            }
            benchmark::DoNotOptimize(taken);
        }
    }
}
BENCHMARK(BM_PlainLoopOfMoves)->Unit(benchmark::kMicrosecond);

void BM_ContainerDrawPass(benchmark::State& state) {
    RoutedChart& c = routedChart();
    for (auto _ : state) {
        QPainter painter(&c.layer);
        ChartRendererDrawingAdvancedParams params;
        params.layoutInfo = std::make_shared<ChartPriceScaleLayoutInfo>();
        params.layoutInfo->preferredWidthScales = 40;
        c.container.draw(painter, &params);
    }
}
BENCHMARK(BM_ContainerDrawPass)->Unit(benchmark::kMicrosecond);

void BM_PreparedPenStrokes(benchmark::State& state) {
    RoutedChart& c = routedChart();
    for (auto _ : state) {
        QPainter painter(&c.layer);
        for (const auto& [line, pen] : c.prepared) {
            painter.setPen(pen);
            painter.drawLine(line);
        }
    }
}
BENCHMARK(BM_PreparedPenStrokes)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quantelo

const std::vector<quantelo::bench::RatioPair> kChartRoutingRatios = {
    {"BM_ContainerRoutesMoves", "BM_PlainLoopOfMoves", 1.3},
    {"BM_ContainerDrawPass", "BM_PreparedPenStrokes", 1.2},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kChartRoutingRatios)
