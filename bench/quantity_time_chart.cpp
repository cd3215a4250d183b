// The aggressor balance's quantity-time chart: (1) one tick over 10 visible
// lines of 100,000 points each in a 1,000 px wide view, waited for on the
// chart's queue (the lock, the ranges, the scales, a path per line and the
// frame published), against a hand-written loop that builds the same min and
// max step lines on the bench thread with the mapping written out (goal: at
// most 1.3×, under 20 ms, wall time); (2) the paint of that frame into an
// image of the view's size (goal: under 4 ms).

#include "foundation/locale/LanguageSwitch.h"
#include "info/aggressor/AggressorCalculation.h"
#include "info/aggressor/SimpleQtyTimeChart.h"
#include "info/aggressor/SimpleQtyTimeFrame.h"
#include "info/aggressor/SimpleQtyTimeStore.h"
#include "platform/BundleResources.h"

#include "BenchRatios.h"
#include "WidgetPanels.h"

#include <QApplication>
#include <QImage>
#include <QPainterPath>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

constexpr int kQuantityTimeChartLines = 10;
constexpr int kQuantityTimeChartPoints = 100'000;
constexpr int kQuantityTimeChartWidth = 1000;
constexpr int kQuantityTimeChartHeight = 400;
constexpr std::int64_t kQuantityTimeChartStart = 20'000LL * 86'400'000;
// The plot's left edge and the time scale's height as the chart lays them
// out for these values (the quantity scale's width settles on the first tick).
constexpr double kTimeScaleHeight = 18;

// A broker's running net quantity: a point every 50 ms to two seconds,
// deltas of either sign.
std::vector<SimpleQtyTimeDataItem> deltas(int line) {
    std::vector<SimpleQtyTimeDataItem> made;
    made.reserve(kQuantityTimeChartPoints);
    std::uint32_t seed = 2'654'435'761u * static_cast<std::uint32_t>(line + 1);
    std::int64_t time = kQuantityTimeChartStart;
    for (int index = 0; index < kQuantityTimeChartPoints; ++index) {
        seed = seed * 1'664'525u + 1'013'904'223u;
        time += 50 + static_cast<std::int64_t>(seed >> 21);
        const double delta = static_cast<double>(static_cast<int>((seed >> 8) % 201) - 100 + line);
        made.push_back({time, delta});
    }
    return made;
}

struct Fixture {
    std::shared_ptr<AggressorCalculation> calculation = std::make_shared<AggressorCalculation>();
    std::unique_ptr<SimpleQtyTimeChart> chart;
    // The lines as the store holds them (running values), for the anchor.
    std::vector<SimpleQtyTimeLine> lines;

    Fixture() {
        bench::widgetBenchApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        chart = std::make_unique<SimpleQtyTimeChart>(calculation, nullptr,
                                                     [] { return kQuantityTimeChartStart + 86'400'000; });
        chart->resize(kQuantityTimeChartWidth, kQuantityTimeChartHeight);
        chart->frameChanged();
        RecursiveMutexLock lock(calculation->lockObject);
        SimpleQtyTimeStore& store = calculation->chart();
        for (int line = 0; line < kQuantityTimeChartLines; ++line) {
            const auto id = static_cast<std::int16_t>(line + 1);
            for (const SimpleQtyTimeDataItem& item : deltas(line)) {
                store.addPoint(id, item.time, item.data);
            }
            SimpleQtyTimeLine& stored = *store.dataStore.at(id);
            stored.isVisible = true;
            stored.color = QColor::fromHsv(line * 36, 200, 220);
            lines.push_back(stored);
        }
    }

    static Fixture& shared() {
        static Fixture fixture;
        return fixture;
    }
};

// The anchor: the ranges, the same padding and margins, then per line the
// step path with at most four vertices per pixel column, the mapping of x to
// time and of value to y written out inline.
std::vector<QPainterPath> handWrittenTick(const std::vector<SimpleQtyTimeLine>& lines, double scaleWidth) {
    double vmin = std::numeric_limits<double>::max();
    double vmax = -std::numeric_limits<double>::max();
    std::int64_t tmin = std::numeric_limits<std::int64_t>::max();
    std::int64_t tmax = std::numeric_limits<std::int64_t>::min();
    for (const SimpleQtyTimeLine& line : lines) {
        vmin = std::min(vmin, line.minValue);
        vmax = std::max(vmax, line.maxValue);
        tmin = std::min(tmin, line.lineData.front().time);
        tmax = std::max(tmax, line.lineData.back().time);
    }
    const std::int64_t margin = (tmax - tmin) / 100;
    tmin -= margin;
    tmax += margin;
    const double pad =
        std::max((vmax - vmin) * SimpleQtyTimeChart::paddingTopBottom / kQuantityTimeChartHeight, 10.0);
    vmin -= pad;
    vmax += pad;
    const double lower = vmin > 0 ? 0 : vmin;
    const double left = scaleWidth;
    const double right = kQuantityTimeChartWidth;
    const double bottom = kQuantityTimeChartHeight - kTimeScaleHeight;
    const double yScale = bottom / (vmax - lower);
    const double xScale = (right - left) / static_cast<double>(tmax - tmin);
    const auto y = [&](double value) { return std::round(bottom - (value - lower) * yScale) + 0.5; };

    std::vector<QPainterPath> paths;
    paths.reserve(lines.size());
    for (const SimpleQtyTimeLine& line : lines) {
        const std::vector<SimpleQtyTimeDataItem>& data = line.lineData;
        QPainterPath path;
        double lastY = y(0);
        path.moveTo(std::round(left) + 0.5, lastY);
        std::size_t cursor = 0;
        const auto last = static_cast<std::int64_t>(right);
        for (auto x = static_cast<std::int64_t>(left); x <= last && cursor < data.size(); ++x) {
            const auto t = static_cast<std::int64_t>((static_cast<double>(x) - left) / xScale +
                                                     static_cast<double>(tmin));
            if (data[cursor].time > t) {
                continue;
            }
            double low = data[cursor].data;
            double high = low;
            double value = low;
            for (; cursor < data.size() && data[cursor].time <= t; ++cursor) {
                value = data[cursor].data;
                low = std::min(low, value);
                high = std::max(high, value);
            }
            const double column = static_cast<double>(x) + 0.5;
            path.lineTo(column, lastY);
            if (low != value) {
                path.lineTo(column, y(low));
            }
            if (high != value) {
                path.lineTo(column, y(high));
            }
            lastY = y(value);
            path.lineTo(column, lastY);
        }
        path.lineTo(std::round(right) + 0.5, lastY);
        paths.push_back(std::move(path));
    }
    return paths;
}

void BM_ChartTick(benchmark::State& state) {
    Fixture& fixture = Fixture::shared();
    for (auto _ : state) {
        fixture.chart->updateNow();
        benchmark::DoNotOptimize(fixture.chart->frame().get());
        // The repaint each tick asks for, outside the measure.
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    const auto frame = fixture.chart->frame();
    state.counters["lines"] = static_cast<double>(frame->lines.size());
    state.counters["vertices"] = frame->lines.empty() ? 0 : frame->lines.front().path.elementCount();
    QApplication::processEvents();
}
BENCHMARK(BM_ChartTick)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChartTickAnchor(benchmark::State& state) {
    Fixture& fixture = Fixture::shared();
    fixture.chart->updateNow();
    const double scaleWidth = fixture.chart->frame()->geometry.clientRectangle.left();
    for (auto _ : state) {
        std::vector<QPainterPath> paths = handWrittenTick(fixture.lines, scaleWidth);
        benchmark::DoNotOptimize(paths.data());
    }
    const std::vector<QPainterPath> paths = handWrittenTick(fixture.lines, scaleWidth);
    state.counters["vertices"] = paths.front().elementCount();
    QApplication::processEvents();
}
BENCHMARK(BM_ChartTickAnchor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChartPaint(benchmark::State& state) {
    Fixture& fixture = Fixture::shared();
    fixture.chart->updateNow();
    QApplication::processEvents();
    QImage target(kQuantityTimeChartWidth, kQuantityTimeChartHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        fixture.chart->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_ChartPaint)->Unit(benchmark::kMillisecond);

const std::vector<bench::RatioPair> kQuantityTimeChartRatios = {
    {"BM_ChartTick/real_time", "BM_ChartTickAnchor/real_time", 1.3},
};

} // namespace
} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kQuantityTimeChartRatios)
