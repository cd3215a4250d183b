// Volume bars, session shading and the countdown over 1,000,000 one-minute
// bars with 2,000 of them on screen (2 points a bar on a 4,200-point chart).
// (1) One main-layer pass of the three renderers into a layer image against
//     a hand-written QPainter loop that fills the same 2,000 columns and the
//     same shading bands into the same image. Goal: at most 1.3× and under
//     2 ms a pass.
// (2) 1,000 right-drag moves of the ruler, each handled and the ruler drawn
//     on the top layer: the time a move (goal: under 1 ms).
#include "accounts/Account.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartExtendedSessionRenderer.h"
#include "chart/renderers/ChartMainPriceRenderer.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "chart/renderers/ChartRulerRenderer.h"
#include "chart/renderers/ChartTimeToNextBarRenderer.h"
#include "chart/renderers/ChartVolumeBarsRenderer.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartWindowContainer.h"
#include "controls/views/EmptyContentView.h"
#include "foundation/dates/DateUtils.h"
#include "history/series/CashItem.h"
#include "instruments/SymbolInfo.h"

#include "BenchRatios.h"
#include "WidgetPanels.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

// Builds one synthetic series of minute bars and measures drawing it in three benchmarks, two of
// which form a ratio pair. volumeChart makes a fresh chart per benchmark, but the bars behind the
// charts are one shared static object. The renderer pass and the hand-written fill both clear an
// image of the same size inside the timed loop, so that cost weighs on both sides. The ruler
// benchmark instead replays a press, a run of drags and a release. widgetBenchApplication has to
// run before volumeChart, since Qt needs its application object before a widget is built.
constexpr std::int64_t kVolumeMinute = 60'000;
// 2027-01-15 00:00 UTC.
constexpr std::int64_t kVolumeStart = 1'800'000'000'000 / 86'400'000 * 86'400'000;
constexpr int kVolumeBars = 1'000'000;
const QSize kVolumeSize(4200, 1080);

// Bars of a volume that varies and a session that alternates by the hour:
// one hour in four outside the main session.
class VolumeBars : public CashItem {
public:
    static std::shared_ptr<VolumeBars> make(int count) {
        const TimeFrameInfo info(SymbolID(1, 7), 1, QuoteBarType::trade, nullptr);
        // The constructor is private, so std::make_shared could not reach it; plain new inside the
        // class can.
        std::shared_ptr<VolumeBars> made(new VolumeBars(info));
        // The closure holds count and made by reference, so it has to finish before make returns.
        made->perform([&] {
            std::vector<std::shared_ptr<BaseInterval>> bars;
            bars.reserve(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) {
                // Bar i ends where bar i + 1 begins, leaving no gaps. kVolumeMinute makes the
                // product 64-bit: the last offsets are near 60,000,000,000 ms, far beyond an int.
                auto bar = BaseInterval::withRange(kVolumeStart + i * kVolumeMinute,
                                                   kVolumeStart + (i + 1) * kVolumeMinute, 1);
                // Opens swing between 90 and 110, one wave in about 628 bars. The fixed offsets
                // below keep low under open and close, and high above both.
                const double open = 100 + 10 * std::sin(i * 0.01);
                bar->open = open;
                bar->close = open + 0.1;
                bar->high = open + 0.4;
                bar->low = open - 0.3;
                // Volumes run from 100 to 999. As 37 and 900 share no factor, 900 bars in a row
                // take 900 different values; bar 25 gives 100 + 925 % 900 = 125.
                bar->volume = 100 + (i * 37) % 900;
                // Bars 0 to 59 fall outside the main session, 60 to 239 inside, and 240 starts the
                // next cycle (240 / 60 = 4, 4 % 4 = 0).
                bar->sessionPeriodType = (i / 60) % 4 == 0 ? TradeSessionPeriodType::postContinuous
                                                           : TradeSessionPeriodType::mainContinuous1;
                bars.push_back(std::move(bar));
            }
            BaseIntervalHolder holder(1);
            holder.setArray(std::move(bars));
            made->setBars(std::move(holder));
        });
        return made;
    }

private:
    explicit VolumeBars(const TimeFrameInfo& info) : CashItem(info, SymbolID(1, 7), true, nullptr) {}
};

std::unique_ptr<Chart> volumeChart() {
    // Built on the first call only, so the million bars are paid for once; a change made to them
    // through one chart would show in the later ones.
    static const std::shared_ptr<VolumeBars> bars = VolumeBars::make(kVolumeBars);
    auto chart = std::make_unique<Chart>();
    chart->emptyView->hide();
    chart->resize(kVolumeSize);
    chart->frameChanged();
    chart->layoutContainers();
    ChartMVCModel& model = *chart->model;
    model.rangeMode = ChartHistoryRangeMode::custom;
    model.historyFrom = dateFromMilliseconds(kVolumeStart);
    // The range ends ten minutes after the last bar closes.
    model.storedHistoryTo = dateFromMilliseconds(kVolumeStart + (kVolumeBars + 10) * kVolumeMinute);
    chart->cashItem = bars;
    chart->rebuildMainSeries(chart->cashItem, false);
    // 2,000 bars at this scale take 4,000 of the 4,200 points of width.
    chart->mainWindow->xScale = 2;
    chart->scrollToEnd();
    chart->cashItemSeriesSettings->showVolume = true;
    // One full paint before the chart is handed out keeps any first-paint work out of the timed
    // loops.
    QImage warm(kVolumeSize, QImage::Format_ARGB32_Premultiplied);
    chart->render(&warm);
    return chart;
}

void BM_ChartVolumeShadingCountdownPass(benchmark::State& state) {
    bench::widgetBenchApplication();
    const auto chart = volumeChart();
    ChartRendererDrawingAdvancedParams params;
    params.chart = chart.get();
    params.mainPriceRenderer = chart->mainPriceRenderer.get();
    params.symbol = std::make_shared<SymbolInfo>(SymbolInfo::Fields{});
    QImage layer(kVolumeSize, QImage::Format_ARGB32_Premultiplied);
    ChartWindow& main = *chart->mainWindow;
    state.counters["entries"] =
        static_cast<double>(chart->mainCashItemSeries->chartScreenData().storage.size());
    for (auto _ : state) {
        layer.fill(Qt::transparent);
        QPainter painter(&layer);
        // Emptied on each pass so that entries left by an earlier one cannot pile up and change
        // the work measured.
        main.mainDrawPointers.clear();
        // Shading goes first because later fills land on top of it.
        chart->extendedSessionRenderer->draw(painter, &main, *chart->windowContainer, &params);
        chart->volumeBarsRenderer->draw(painter, &main, *chart->windowContainer, &params);
        chart->timeToNextBarRenderer->draw(painter, &main, *chart->windowContainer, &params);
        // Painting must be finished before the pixels are read below.
        painter.end();
        benchmark::DoNotOptimize(layer.constBits());
    }
}
BENCHMARK(BM_ChartVolumeShadingCountdownPass)->Unit(benchmark::kMicrosecond);

// The anchor: the same column and band rectangles, prepared, filled by hand.
void BM_PlainColumnsAndBands(benchmark::State& state) {
    bench::widgetBenchApplication();
    const auto chart = volumeChart();
    const ChartWindow& main = *chart->mainWindow;
    const auto& entries = chart->mainCashItemSeries->chartScreenData().storage;
    const QRectF client = main.clientRectangle();
    double largest = 0;
    for (const auto& entry : entries) {
        largest = std::max(largest, std::fabs(entry.volume));
    }
    // The largest volume on screen gets 30% of the pane's height: in a pane 1,000 points high, 999
    // gives 300 points and 333 gives 100.
    const double scale = client.height() * 0.3 / largest;
    std::vector<QRectF> columns;
    std::vector<QRectF> bands;
    // Only the newest entry's time is converted; the loop steps left from there by one bar width.
    // entries must not be empty here.
    double x = main.pointConverter->xFromTime(static_cast<double>(entries.back().time));
    // The test comes before the decrement, so the body sees size - 1 down to 0 and the unsigned
    // index never wraps inside it.
    for (std::size_t i = entries.size(); i-- > 0; x -= main.xScale) {
        const double height = std::fabs(entries[i].volume) * scale;
        columns.emplace_back(x, client.bottom() - height, 1, height);
        // One band per bar, a full bar wide, so neighbours touch: an hour outside the session is
        // 60 rectangles covering 120 points.
        if (entries[i].isMainSession == false) {
            bands.emplace_back(x, client.top(), main.xScale, client.height());
        }
    }
    QImage layer(kVolumeSize, QImage::Format_ARGB32_Premultiplied);
    const QColor band(0xF5, 0xF6, 0xF8);
    const QColor column(0x5F, 0x66, 0x73);
    for (auto _ : state) {
        layer.fill(Qt::transparent);
        QPainter painter(&layer);
        painter.setClipRect(client);
        // Bands come before columns; both colours are opaque, so the reverse order would hide the
        // columns under the shading.
        for (const QRectF& each : bands) {
            painter.fillRect(each, band);
        }
        for (const QRectF& each : columns) {
            painter.fillRect(each, column);
        }
        painter.end();
        benchmark::DoNotOptimize(layer.constBits());
    }
}
BENCHMARK(BM_PlainColumnsAndBands)->Unit(benchmark::kMicrosecond);

// 1,000 moves of a right drag, each handled and drawn on a top-layer image:
// the milliseconds of one iteration are the microseconds of one move.
void BM_RulerDragMoves(benchmark::State& state) {
    bench::widgetBenchApplication();
    const auto chart = volumeChart();
    chart->mouseIn = true;
    ChartRendererDrawingAdvancedParams params;
    params.symbol = std::make_shared<SymbolInfo>(SymbolInfo::Fields{});
    params.account = std::make_shared<Account>();
    ChartRulerRenderer& ruler = *chart->rulerRenderer;
    ChartWindow& main = *chart->mainWindow;
    const QRectF client = main.clientRectangle();
    QImage top(kVolumeSize, QImage::Format_ARGB32_Premultiplied);
    // Cleared once, since a new QImage holds undefined pixels. The moves then draw over one
    // another, and no clearing is timed.
    top.fill(Qt::transparent);
    for (auto _ : state) {
        ChartMouseEvent down;
        down.location = QPointF(client.left() + 100, client.top() + 100);
        down.button = Qt::RightButton;
        ruler.processMouseDown(down);
        for (int move = 0; move < 1000; ++move) {
            ChartMouseEvent drag;
            // x grows by 3 a move while y starts again after 700: move 750 lies 2,360 points right
            // of the pane's corner and 160 below it.
            drag.location = QPointF(client.left() + 110 + move * 3, client.top() + 110 + move % 700);
            drag.button = Qt::RightButton;
            ruler.processRightMouseDragged(drag);
            // Made anew for each move and ended at the close of the loop body, so its setup counts
            // in the time of a move.
            QPainter painter(&top);
            ruler.draw(painter, &main, *chart->windowContainer, &params);
        }
        ChartMouseEvent up;
        ruler.processMouseUp(up);
        benchmark::DoNotOptimize(top.constBits());
    }
}
BENCHMARK(BM_RulerDragMoves)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quantelo

// The names must match the benchmark functions registered above. The ruler has no hand-written
// counterpart, so it is not in the list.
const std::vector<quantelo::bench::RatioPair> kChartVolumeRatios = {
    {"BM_ChartVolumeShadingCountdownPass", "BM_PlainColumnsAndBands", 1.3},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kChartVolumeRatios)
