// The chart's layers.
// (1) A paint with only the top layer marked, at 1,920 × 1,080 and
//     3,840 × 2,160, against a hand-written paintEvent that blits one prepared
//     opaque image under the same top content. Goal: at most 1.3× and under
//     1.5 ms at 1,920 × 1,080.
// (2) 100 resizes between two sizes (layers made again, the container laid
//     out) against making the five images directly. Goal: at most 1.2× and
//     under 2 ms a resize.

#include "chart/view/Chart.h"
#include "controls/views/EmptyContentView.h"

#include "BenchRatios.h"
#include "WidgetPanels.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace quantelo {
namespace {

// What the top layer shows while the pointer moves: a crosshair and its two
// value labels.
void paintCrosshair(QPainter& painter, QSize size, int step) {
    const int x = 100 + step % (size.width() - 200);
    const int y = 100 + step % (size.height() - 200);
    painter.setPen(QPen(QColor(0x5F, 0x66, 0x73), 1, Qt::DashLine));
    painter.drawLine(x, 0, x, size.height());
    painter.drawLine(0, y, size.width(), y);
    painter.fillRect(QRect(size.width() - 60, y - 9, 60, 18), QColor(0x1B, 0x1E, 0x23));
    painter.fillRect(QRect(x - 40, size.height() - 18, 80, 18), QColor(0x1B, 0x1E, 0x23));
}

// The lower layers hold some content once; the top layer a crosshair.
class BenchChart : public Chart {
public:
    int step = 0;

protected:
    void paintLayer(ChartLayerKind kind, QPainter& painter) override {
        if (kind == ChartLayerKind::top) {
            paintCrosshair(painter, size(), step);
        } else if (kind == ChartLayerKind::mainChart) {
            for (int i = 0; i < 400; ++i) {
                painter.fillRect(QRect(i * 4, 200 + (i * 37) % 300, 3, 120), QColor(0x10, 0xB9, 0x81));
            }
        }
    }
};

// The anchor: one prepared opaque image, then the same top content.
class PlainView : public QWidget {
public:
    QImage prepared;
    int step = 0;

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.drawImage(QPointF(0, 0), prepared);
        paintCrosshair(painter, size(), step);
    }
};

QSize sizeFor(std::int64_t width) { return width == 1920 ? QSize(1920, 1080) : QSize(3840, 2160); }

void BM_ChartTopLayerPaint(benchmark::State& state) {
    bench::widgetBenchApplication();
    const QSize size = sizeFor(state.range(0));
    BenchChart chart;
    chart.emptyView->hide();
    chart.resize(size);
    chart.frameChanged();
    QImage target(size, QImage::Format_RGB32);
    chart.render(&target); // the lower layers, once
    for (auto _ : state) {
        ++chart.step;
        chart.setNeedsDisplay(ChartLayerKind::top);
        chart.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_ChartTopLayerPaint)->Arg(1920)->Arg(3840)->Unit(benchmark::kMicrosecond);

void BM_PlainTopLayerPaint(benchmark::State& state) {
    bench::widgetBenchApplication();
    const QSize size = sizeFor(state.range(0));
    PlainView view;
    view.resize(size);
    view.prepared = QImage(size, QImage::Format_RGB32);
    view.prepared.fill(Qt::white);
    QImage target(size, QImage::Format_RGB32);
    for (auto _ : state) {
        ++view.step;
        view.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PlainTopLayerPaint)->Arg(1920)->Arg(3840)->Unit(benchmark::kMicrosecond);

constexpr int kResizes = 100;
constexpr std::array<QSize, 2> kSizes{QSize(1920, 1080), QSize(1600, 900)};

void BM_ChartResizes(benchmark::State& state) {
    bench::widgetBenchApplication();
    BenchChart chart;
    chart.emptyView->hide();
    for (auto _ : state) {
        for (int i = 0; i < kResizes; ++i) {
            chart.resize(kSizes[static_cast<std::size_t>(i % 2)]);
            // A hidden view gets its resize event at its next show; the frame
            // change is what a shown one runs.
            chart.frameChanged();
        }
        benchmark::DoNotOptimize(chart.layer(ChartLayerKind::mainChart).image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kResizes);
}
BENCHMARK(BM_ChartResizes)->Unit(benchmark::kMicrosecond);

void BM_MakeFiveImages(benchmark::State& state) {
    bench::widgetBenchApplication();
    std::array<QImage, 5> images;
    for (auto _ : state) {
        for (int i = 0; i < kResizes; ++i) {
            const QSize size = kSizes[static_cast<std::size_t>(i % 2)];
            for (QImage& image : images) {
                image = QImage(size, QImage::Format_ARGB32_Premultiplied);
            }
        }
        benchmark::DoNotOptimize(images[0].constBits());
    }
    state.SetItemsProcessed(state.iterations() * kResizes);
}
BENCHMARK(BM_MakeFiveImages)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quantelo

const std::vector<quantelo::bench::RatioPair> kChartLayersRatios = {
    {"BM_ChartTopLayerPaint/1920", "BM_PlainTopLayerPaint/1920", 1.3},
    {"BM_ChartTopLayerPaint/3840", "BM_PlainTopLayerPaint/3840", 1.3},
    {"BM_ChartResizes", "BM_MakeFiveImages", 1.2},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kChartLayersRatios)
