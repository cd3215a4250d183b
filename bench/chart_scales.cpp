// The label layout of a chart's scales, without painting.
// (1) A price scale 1,000 points high: step, values, texts and their widths
//     and the preferred width, against a plain loop formatting the same
//     values with snprintf and measuring them with QFontMetricsF.
// (2) The time scale over 960 one-minute and 960 daily bars: step, label
//     decision, texts, widths and placement (ChartTimeScaleRenderer::layout),
//     against a plain loop formatting the times of the same labelled bars
//     with the same DateFormatter and measuring them with QFontMetricsF.
// Goal: at most 1.5× and 1 ms each. The pan frame with the scales and the
// marker is chart_frame's (the chart now draws them).

#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/core/PanePointConverter.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartPriceScaleRenderer.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "chart/renderers/ChartTimeScaleRenderer.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartWindowContainer.h"
#include "controls/views/EmptyContentView.h"
#include "foundation/dates/DateFormatter.h"
#include "foundation/dates/FormatType.h"
#include "history/series/CashItem.h"

#include "BenchRatios.h"
#include "WidgetPanels.h"

#include <QFontMetricsF>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

constexpr std::int64_t kScaleStart = 1'800'000'000'000 / 86'400'000 * 86'400'000;
constexpr int kScaleBars = 960;

class ScaleBars : public CashItem {
public:
    static std::shared_ptr<ScaleBars> make(std::int64_t period, std::int64_t spacing) {
        const TimeFrameInfo info(SymbolID(1, 7), period, QuoteBarType::bid, nullptr);
        std::shared_ptr<ScaleBars> made(new ScaleBars(info));
        made->perform([&] {
            std::vector<std::shared_ptr<BaseInterval>> bars;
            for (int i = 0; i < kScaleBars; ++i) {
                auto bar =
                    BaseInterval::withRange(kScaleStart + i * spacing, kScaleStart + (i + 1) * spacing, 1);
                const double price = 100 + 5 * std::sin(i * 0.05);
                bar->open = price;
                bar->close = price + 0.1;
                bar->high = price + 0.4;
                bar->low = price - 0.4;
                bars.push_back(std::move(bar));
            }
            BaseIntervalHolder holder(period);
            holder.setArray(std::move(bars));
            made->setBars(std::move(holder));
        });
        return made;
    }

private:
    explicit ScaleBars(const TimeFrameInfo& info) : CashItem(info, SymbolID(1, 7), false, nullptr) {}
};

// A price scale over 0…1000 on a pane 1,000 points high, no symbol.
struct PriceScalePane {
    std::shared_ptr<ChartWindow> window = std::make_shared<ChartWindow>();
    std::shared_ptr<ChartPriceScaleRenderer> scale = std::make_shared<ChartPriceScaleRenderer>();
    ChartRendererDrawingAdvancedParams params;

    PriceScalePane() {
        window->rectangle = QRectF(0, 0, 1200, 1000);
        window->paddingRight = 60;
        window->pointConverter = std::make_shared<PanePointConverter>(window);
        window->setPriceRange(1000, 0);
        scale->window = window;
        scale->rectangle = window->priceScaleRectangle();
    }
};

void BM_PriceScaleLayout(benchmark::State& state) {
    bench::widgetBenchApplication();
    PriceScalePane pane;
    const QFontMetricsF metrics(pane.scale->settings->scaleFont);
    const double textHeight = metrics.boundingRect(QStringLiteral("Aq")).height();
    for (auto _ : state) {
        const double step = pane.scale->labelStep(*pane.window, nullptr, textHeight);
        double widths = 0;
        for (const double value : ChartPriceScaleRenderer::labelValues(0, 1000, step)) {
            widths += metrics.horizontalAdvance(
                pane.scale->labelText(value, &pane.params, ChartCashItemSeriesDataType::absolute));
        }
        widths += pane.scale->preferredWidth(nullptr, nullptr);
        benchmark::DoNotOptimize(widths);
    }
}
BENCHMARK(BM_PriceScaleLayout)->Unit(benchmark::kMicrosecond);

void BM_PlainPriceLabels(benchmark::State& state) {
    bench::widgetBenchApplication();
    PriceScalePane pane;
    const QFontMetricsF metrics(pane.scale->settings->scaleFont);
    const double textHeight = metrics.boundingRect(QStringLiteral("Aq")).height();
    const double step = pane.scale->labelStep(*pane.window, nullptr, textHeight);
    const std::vector<double> values = ChartPriceScaleRenderer::labelValues(0, 1000, step);
    char buffer[64];
    for (auto _ : state) {
        double widths = 0;
        for (const double value : values) {
            std::snprintf(buffer, sizeof buffer, "%.1f", value);
            widths += metrics.horizontalAdvance(QString::fromLatin1(buffer));
        }
        for (const double value : {0.0, 1000.0}) {
            std::snprintf(buffer, sizeof buffer, "%.1f", value);
            widths += metrics.horizontalAdvance(QString::fromLatin1(buffer));
        }
        benchmark::DoNotOptimize(widths);
    }
}
BENCHMARK(BM_PlainPriceLabels)->Unit(benchmark::kMicrosecond);

// A chart of 960 bars of the period, all on screen at 2 points a bar.
std::unique_ptr<Chart> scaleChart(std::int64_t period) {
    bench::widgetBenchApplication();
    FormatType::setGlobalTimeZone("UTC");
    auto chart = std::make_unique<Chart>();
    chart->emptyView->hide();
    chart->resize(1920, 1080);
    chart->frameChanged();
    chart->layoutContainers();
    const std::int64_t spacing = period * 60'000;
    ChartMVCModel& model = *chart->model;
    model.rangeMode = ChartHistoryRangeMode::custom;
    model.historyFrom = dateFromMilliseconds(kScaleStart);
    model.storedHistoryTo = dateFromMilliseconds(kScaleStart + (kScaleBars + 10) * spacing);
    chart->cashItem = ScaleBars::make(period, spacing);
    chart->rebuildMainSeries(chart->cashItem, false);
    chart->mainWindow->xScale = 2;
    chart->scrollToEnd();
    QImage target(chart->size(), QImage::Format_RGB32);
    chart->render(&target);
    return chart;
}

void BM_TimeScaleLayout(benchmark::State& state) {
    const auto chart = scaleChart(state.range(0));
    ChartTimeScaleRenderer& scale = *chart->windowContainer->timeScaleRenderer;
    std::size_t labels = 0;
    for (auto _ : state) {
        const std::vector<ChartTimeScaleRenderer::Label> layout = scale.layout(*chart->mainWindow);
        labels = layout.size();
        benchmark::DoNotOptimize(layout.data());
    }
    state.counters["labels"] = static_cast<double>(labels);
}
BENCHMARK(BM_TimeScaleLayout)->Arg(1)->Arg(1440)->Unit(benchmark::kMicrosecond);

void BM_PlainTimeLabels(benchmark::State& state) {
    const std::int64_t period = state.range(0);
    const auto chart = scaleChart(period);
    ChartTimeScaleRenderer& scale = *chart->windowContainer->timeScaleRenderer;
    // The same labelled bars, by their centres.
    std::vector<std::int64_t> times;
    for (const ChartTimeScaleRenderer::Label& label : scale.layout(*chart->mainWindow)) {
        times.push_back(
            static_cast<std::int64_t>(chart->mainWindow->pointConverter->timeFromX(label.item.x)));
    }
    const std::shared_ptr<DateFormatter> formatter =
        period < 1440
            ? FormatType::dateFormatter(std::nullopt, std::nullopt, FormatType::Style::short_,
                                        FormatType::Style::none, FormatType::currentLocale(), "UTC")
            : FormatType::dateFormatter(std::nullopt, std::nullopt, FormatType::Style::none,
                                        FormatType::Style::short_, FormatType::currentLocale(), "UTC");
    const QFontMetricsF metrics(scale.settings->scaleFont);
    for (auto _ : state) {
        double widths = 0;
        for (const std::int64_t time : times) {
            widths += metrics.horizontalAdvance(
                QString::fromStdString(formatter->string(dateFromMilliseconds(time))));
        }
        benchmark::DoNotOptimize(widths);
    }
}
BENCHMARK(BM_PlainTimeLabels)->Arg(1)->Arg(1440)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quantelo

namespace {
const std::vector<quantelo::bench::RatioPair> kChartScalesRatios = {
    {"BM_PriceScaleLayout", "BM_PlainPriceLabels", 1.5},
    {"BM_TimeScaleLayout/1", "BM_PlainTimeLabels/1", 1.5},
    {"BM_TimeScaleLayout/1440", "BM_PlainTimeLabels/1440", 1.5},
};
} // namespace
QUANTELO_BENCH_MAIN_WITH_RATIOS(kChartScalesRatios)
