// A chart's frames over 1,000,000 one-minute bars at 1,920 × 1,080 with 2
// points a bar.
// (1) A pan frame (moveTo, refresh, the marked layers repainted and
//     composed) and a pinch frame (the slot width changes) against a
//     hand-written QPainter routine that draws the same candles and a grid
//     from prepared geometry into one image and blits it. The chart draws
//     both scales and the current-price marker, so the routine draws them
//     too: a price scale strip with a label every 30 points, a time scale
//     strip with a label every 80, their texts formatted by snprintf, and a
//     price line with its label. Goal: at most 1.5× and 8 ms; 3,840 × 2,160
//     reported. The same candles drawn straight into the target, wicks
//     batched per colour (the fastest known way), is the second anchor.
// (2) A live burst of 1,000 last-bar updates at 200 a second through the
//     real road (the series' queue, the chart's listener, the throttle,
//     repaints): main-thread CPU time over the burst per update (goal
//     0.5 ms), repaints a second (at most 6), against the same burst
//     setting a flag that a 5 Hz timer repaints with the hand-written
//     routine (goal: at most 1.5×).
// (3) The longest wait of the main thread on a bar series' queue while the
//     queue builds a 100,000-bar load (reported as max_wait_us).

#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartCashItemListener.h"
#include "controls/views/EmptyContentView.h"
#include "foundation/dates/DateUtils.h"
#include "history/bars/BarRecords.h"
#include "history/bars/LoadedHistory.h"
#include "history/series/CashItem.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "platform/QtMainQueue.h"
#include "platform/SerialQueue.h"

#include "BenchRatios.h"
#include "WidgetPanels.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <ctime>
#include <thread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

// Measures the chart's frame cost, live-update cost and queue waits with Google Benchmark, each
// chart case run beside simpler drawing code on the same data. One price formula feeds both sides:
// the chart reads bars stored in a shared series, while the hand-written routines work out their
// geometry from the formula itself. The frame benchmarks alternate between two positions or two
// slot widths and draw into an off-screen image. The burst benchmarks change the last bar from a
// feeder thread and the series' queue while the main thread runs an event loop and counts its own
// CPU time. The table at the end pairs benchmarks by their reported names, so registrations and
// table have to change together.
constexpr std::int64_t kFrameMinute = 60'000;
// 2027-01-15 00:00 UTC.
constexpr std::int64_t kFrameStart = 1'800'000'000'000 / 86'400'000 * 86'400'000;
constexpr int kFrameBars = 1'000'000;

// A pure function of the index, so a bar's close equals the next bar's open and any index works,
// even one past the series' end. Values lie between 90 and 110.6; with the 0.3 added for highs and
// lows they stay inside the fixed 80 to 120 range the hand-written drawing uses.
double chartFrameBarPrice(int i) { return 100 + 10 * std::sin(i * 0.01) + (i % 7) * 0.1; }

// A bar series whose bars are set directly, with no session behind it.
class FrameBars : public CashItem {
public:
    // Builds the series and fills it inside perform, on the series' own queue. The lambda captures
    // locals by reference and the result is returned right after it, so this relies on perform
    // finishing before it returns.
    static std::shared_ptr<FrameBars> make(int count) {
        const TimeFrameInfo info(SymbolID(1, 7), 1, QuoteBarType::bid, nullptr);
        // The constructor is private, which std::make_shared cannot reach, hence the plain new.
        std::shared_ptr<FrameBars> made(new FrameBars(info));
        made->perform([&] {
            std::vector<std::shared_ptr<BaseInterval>> bars;
            bars.reserve(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) {
                // kFrameMinute is 64-bit, so the products are too: the last bar starts 999,999 ×
                // 60,000 ms after the first, about 6 × 10^10, which a 32-bit int could not hold.
                auto bar = BaseInterval::withRange(kFrameStart + i * kFrameMinute,
                                                   kFrameStart + (i + 1) * kFrameMinute, 1);
                const double open = chartFrameBarPrice(i);
                const double close = chartFrameBarPrice(i + 1);
                bar->open = open;
                bar->close = close;
                bar->high = std::max(open, close) + 0.3;
                bar->low = std::min(open, close) - 0.3;
                bar->volume = 1;
                bars.push_back(std::move(bar));
            }
            BaseIntervalHolder holder(1);
            holder.setArray(std::move(bars));
            made->setBars(std::move(holder));
        });
        return made;
    }

private:
    explicit FrameBars(const TimeFrameInfo& info) : CashItem(info, SymbolID(1, 7), false, nullptr) {}
};

// Built on the first call and then kept until the program ends, so whichever benchmark asks first
// pays for the million bars. All callers share the one series, and a burst leaves its last close
// in it for the benchmarks that run later.
const std::shared_ptr<FrameBars>& millionBars() {
    static const std::shared_ptr<FrameBars> bars = FrameBars::make(kFrameBars);
    return bars;
}

// The width is the benchmark's argument. Every value other than 1920 gives the 3840 × 2160 size,
// so a new Arg needs its own case here.
QSize frameSize(std::int64_t width) { return width == 1920 ? QSize(1920, 1080) : QSize(3840, 2160); }

// A chart showing the million bars at the size, 2 points a bar, at the end.
std::unique_ptr<Chart> frameChart(QSize size) {
    auto chart = std::make_unique<Chart>();
    chart->emptyView->hide();
    chart->resize(size);
    // The size is set before the frame and layout calls, and those come before the data, so that
    // the series is built into a chart that already has its final dimensions.
    chart->frameChanged();
    chart->layoutContainers();
    ChartMVCModel& model = *chart->model;
    model.rangeMode = ChartHistoryRangeMode::custom;
    model.historyFrom = dateFromMilliseconds(kFrameStart);
    // The range reaches ten minutes past the end of the last bar, so the whole series falls inside
    // it.
    model.storedHistoryTo = dateFromMilliseconds(kFrameStart + (kFrameBars + 10) * kFrameMinute);
    chart->cashItem = millionBars();
    chart->rebuildMainSeries(chart->cashItem, false);
    // The slot width goes in before the scroll, so the end position is found at 2 points a bar,
    // where 1920 points span at most 960 bars.
    chart->mainWindow->xScale = 2;
    chart->scrollToEnd();
    return chart;
}

void BM_ChartPanFrame(benchmark::State& state) {
    bench::widgetBenchApplication();
    const QSize size = frameSize(state.range(0));
    const auto chart = frameChart(size);
    QImage target(size, QImage::Format_RGB32);
    // One render before the loop keeps the cost of the first paint out of the measured frames.
    chart->render(&target);
    const double end = chart->mainWindow->i1;
    int step = 0;
    for (auto _ : state) {
        ++step;
        // The target alternates between end - 237 on odd steps and end - 200 on even ones. Each
        // frame therefore moves 37 bars, or 74 points, from the one before; a repeated position
        // could leave the chart nothing new to draw. The hand-written pan uses the same two
        // offsets.
        chart->moveTo(nullptr, nullptr, true, end - 200 - (step % 2) * 37);
        chart->refresh(false, false);
        chart->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_ChartPanFrame)->Arg(1920)->Arg(3840)->Unit(benchmark::kMillisecond);

// Alternates the slot width so that each frame differs from the previous one, with the same first
// render outside the timing as the pan benchmark.
void BM_ChartPinchFrame(benchmark::State& state) {
    bench::widgetBenchApplication();
    const QSize size = frameSize(state.range(0));
    const auto chart = frameChart(size);
    QImage target(size, QImage::Format_RGB32);
    chart->render(&target);
    bool wider = false;
    for (auto _ : state) {
        wider = !wider;
        // Taken as relative changes the two steps cancel, 1.25 × 0.8 = 1, so the width swings
        // between 2 and 2.5 instead of drifting over many iterations. Those are also the two
        // widths of the hand-written pinch.
        chart->magnify(wider ? 0.25 : -0.2, true);
        chart->refresh(false, false);
        chart->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_ChartPinchFrame)->Arg(1920)->Arg(3840)->Unit(benchmark::kMillisecond);

// The anchor: candles from prepared geometry and a grid into one image,
// blitted to the target.
struct PreparedCandle {
    float x, open, close, high, low;
};

// Turns bars first, first + 1 and so on into image points, one for each whole slot that fits the
// width: 1920 points give 960 candles at 2 points a bar and 768 at 2.5. Prices come from the
// formula and not from the series, so no queue is involved.
std::vector<PreparedCandle> prepareCandles(QSize size, double xScale, int first) {
    std::vector<PreparedCandle> out;
    const int visible = static_cast<int>(size.width() / xScale);
    const double top = 120, bottom = 80;
    for (int i = 0; i < visible; ++i) {
        const int bar = first + i;
        const double open = chartFrameBarPrice(bar), close = chartFrameBarPrice(bar + 1);
        const auto y = [&](double price) {
            // Price 120 maps to y = 0 and 80 to the full height; at a height of 1080, price 100
            // lands on 540. drawScalesByHand inverts this mapping with its own copy of the two
            // bounds, so the copies must stay equal or the labels would no longer match the
            // candles.
            return static_cast<float>(size.height() - (price - bottom) / (top - bottom) * size.height());
        };
        out.push_back({static_cast<float>(i * xScale), y(open), y(close), y(std::max(open, close) + 0.3),
                       y(std::min(open, close) - 0.3)});
    }
    return out;
}

// The scales and the marker as a hand-written routine draws them: strips,
// axis lines, label texts formatted on the spot and the price line.
void drawScalesByHand(QPainter& painter, QSize size, const std::vector<PreparedCandle>& candles,
                      double xScale, int first) {
    constexpr double kScaleWidth = 60;
    constexpr double kScaleHeight = 18;
    // The price strip stops where the time strip begins, while the time strip runs the full width.
    // At 1920 × 1080 the price strip covers x from 1860 to 1920 and y from 0 to 1062. Both are
    // filled over the candles already drawn there.
    const QRectF priceStrip(size.width() - kScaleWidth, 0, kScaleWidth, size.height() - kScaleHeight);
    const QRectF timeStrip(0, size.height() - kScaleHeight, size.width(), kScaleHeight);
    const QColor back(0xFF, 0xFF, 0xFF), axis(0xB2, 0xB5, 0xBE), text(0x13, 0x17, 0x22);
    painter.fillRect(priceStrip, back);
    painter.fillRect(timeStrip, back);
    painter.setPen(axis);
    painter.drawLine(priceStrip.topLeft(), priceStrip.bottomLeft());
    painter.drawLine(timeStrip.topLeft(), timeStrip.topRight());
    painter.setFont(QFont(QStringLiteral("Sans"), 10));
    char buffer[32];
    const double top = 120, bottom = 80;
    for (double y = 30; y < priceStrip.bottom(); y += 30) {
        // The inverse of the mapping in prepareCandles: at a height of 1080 the first label, y =
        // 30, reads 120 - 30 / 1080 × 40 = 118.89.
        const double price = top - y / size.height() * (top - bottom);
        std::snprintf(buffer, sizeof buffer, "%.2f", price);
        painter.setPen(axis);
        painter.drawLine(QPointF(priceStrip.left(), y), QPointF(priceStrip.left() + 4, y));
        painter.setPen(text);
        painter.drawText(QPointF(priceStrip.left() + 6, y + 4), QString::fromLatin1(buffer));
    }
    for (double x = 80; x < priceStrip.left(); x += 80) {
        // Bar 0 starts at midnight UTC and bars are one minute long, so the index modulo 1440 is
        // the minute of the day. With first = 999,040 and 2 points a bar, x = 80 is bar 999,080,
        // whose remainder is 1160, printed as 19:20.
        const int minutes = (first + static_cast<int>(x / xScale)) % (24 * 60);
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes / 60, minutes % 60);
        painter.setPen(axis);
        painter.drawLine(QPointF(x, timeStrip.top()), QPointF(x, timeStrip.top() + 3));
        painter.setPen(text);
        painter.drawText(QPointF(x - 14, timeStrip.bottom() - 4), QString::fromLatin1(buffer));
    }
    // The marker follows the last prepared candle, and back() on an empty vector is undefined, so
    // with no candles the line and label are left out.
    if (!candles.empty()) {
        const double y = candles.back().close;
        const QColor marker(0x26, 0x62, 0xD9);
        painter.setPen(marker);
        painter.drawLine(QPointF(0, y), QPointF(priceStrip.left(), y));
        const QRectF label(priceStrip.left(), y - 8, kScaleWidth, 16);
        painter.fillRect(label, marker);
        // The label's price is recovered from the y of the close, so the number agrees with where
        // the line is drawn.
        std::snprintf(buffer, sizeof buffer, "%.2f", top - y / size.height() * (top - bottom));
        painter.setPen(Qt::white);
        painter.drawText(QPointF(label.left() + 6, label.bottom() - 4), QString::fromLatin1(buffer));
    }
}

// Draws the whole picture into frame and then copies it to target. Both images are reused between
// calls, so frame is filled white first to remove the previous picture. The callers give both the
// same size and format, which leaves the blit with no scaling or conversion.
void drawByHand(QImage& frame, QImage& target, const std::vector<PreparedCandle>& candles, double xScale,
                int first) {
    frame.fill(Qt::white);
    {
        QPainter painter(&frame);
        painter.setPen(QPen(QColor(0xED, 0xEF, 0xF2), 1, Qt::DotLine));
        for (int y = 50; y < frame.height(); y += 50) {
            painter.drawLine(0, y, frame.width(), y);
        }
        for (int x = 100; x < frame.width(); x += 100) {
            painter.drawLine(x, 0, x, frame.height());
        }
        const QColor up(0x13, 0x84, 0x3F), down(0xD0, 0x21, 0x21);
        // Leaves one point between neighbouring bodies where the slot allows it: 2 gives a body of
        // 1 and 2.5 gives 1.5. The floor of 1 keeps bodies visible in narrower slots.
        const double body = std::max(1.0, xScale - 1);
        for (const PreparedCandle& candle : candles) {
            // Compared in image points, so a smaller y for the close means a higher price. Equal
            // open and close take the down colour.
            const QColor& colour = candle.close < candle.open ? up : down;
            painter.setPen(colour);
            painter.drawLine(QPointF(candle.x + body / 2, candle.high),
                             QPointF(candle.x + body / 2, candle.low));
            // The top edge is the smaller y, and the height is at least one point, so a candle
            // whose open and close nearly coincide still shows a body.
            painter.fillRect(QRectF(candle.x, std::min(candle.open, candle.close), body,
                                    std::max(1.0f, std::abs(candle.open - candle.close))),
                             colour);
        }
        drawScalesByHand(painter, frame.size(), candles, xScale, first);
    }
    QPainter blit(&target);
    blit.drawImage(QPointF(0, 0), frame);
}

void BM_HandPanFrame(benchmark::State& state) {
    bench::widgetBenchApplication();
    const QSize size = frameSize(state.range(0));
    QImage frame(size, QImage::Format_RGB32);
    QImage target(size, QImage::Format_RGB32);
    int step = 0;
    for (auto _ : state) {
        ++step;
        // At a width of 1920 this gives 998,803 on odd steps and 998,840 on even ones. The first
        // bar changes with each frame, so the candles are prepared again inside the measured time.
        const int first = kFrameBars - size.width() / 2 - 200 - (step % 2) * 37;
        const std::vector<PreparedCandle> candles = prepareCandles(size, 2, first);
        drawByHand(frame, target, candles, 2, first);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_HandPanFrame)->Arg(1920)->Arg(3840)->Unit(benchmark::kMillisecond);

void BM_HandPinchFrame(benchmark::State& state) {
    bench::widgetBenchApplication();
    const QSize size = frameSize(state.range(0));
    QImage frame(size, QImage::Format_RGB32);
    QImage target(size, QImage::Format_RGB32);
    // Both sets of candles end at the last bar, 999,999, and are prepared once before the loop, so
    // the timed part is drawing alone. The first bar for 2.5 points is found in integers: 1920 × 2
    // / 5 = 768, the same count prepareCandles gets from 1920 / 2.5.
    const std::vector<PreparedCandle> narrow = prepareCandles(size, 2, kFrameBars - size.width() / 2);
    const std::vector<PreparedCandle> wide = prepareCandles(size, 2.5, kFrameBars - size.width() * 2 / 5);
    bool wider = false;
    for (auto _ : state) {
        wider = !wider;
        drawByHand(frame, target, wider ? wide : narrow, wider ? 2.5 : 2,
                   wider ? kFrameBars - size.width() * 2 / 5 : kFrameBars - size.width() / 2);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_HandPinchFrame)->Arg(1920)->Arg(3840)->Unit(benchmark::kMillisecond);

// The fastest known way: straight into the target, no frame of its own and
// no blit; the wicks batched per colour into one drawLines call each and the
// bodies filled per colour with the brush set once.
void drawDirect(QImage& target, const std::vector<PreparedCandle>& candles, double xScale, int first,
                std::vector<QLineF>& upWicks, std::vector<QLineF>& downWicks) {
    target.fill(Qt::white);
    QPainter painter(&target);
    painter.setPen(QPen(QColor(0xED, 0xEF, 0xF2), 1, Qt::DotLine));
    for (int y = 50; y < target.height(); y += 50) {
        painter.drawLine(0, y, target.width(), y);
    }
    for (int x = 100; x < target.width(); x += 100) {
        painter.drawLine(x, 0, x, target.height());
    }
    const QColor up(0x13, 0x84, 0x3F), down(0xD0, 0x21, 0x21);
    const double body = std::max(1.0, xScale - 1);
    // clear keeps the capacity, so once the vectors have grown to the frame's candle count later
    // frames add wicks without allocating.
    upWicks.clear();
    downWicks.clear();
    for (const PreparedCandle& candle : candles) {
        auto& wicks = candle.close < candle.open ? upWicks : downWicks;
        wicks.emplace_back(candle.x + body / 2, candle.high, candle.x + body / 2, candle.low);
    }
    painter.setPen(up);
    painter.drawLines(upWicks.data(), static_cast<int>(upWicks.size()));
    painter.setPen(down);
    painter.drawLines(downWicks.data(), static_cast<int>(downWicks.size()));
    // Two passes over the candles, one for each colour. The comparison puts every candle in
    // exactly one pass, with equal open and close in the falling one, as for the wicks. Bodies
    // come after the wicks so that they cover them.
    for (const bool rising : {true, false}) {
        const QBrush brush(rising ? up : down);
        for (const PreparedCandle& candle : candles) {
            if ((candle.close < candle.open) == rising) {
                painter.fillRect(QRectF(candle.x, std::min(candle.open, candle.close), body,
                                        std::max(1.0f, std::abs(candle.open - candle.close))),
                                 brush);
            }
        }
    }
    drawScalesByHand(painter, target.size(), candles, xScale, first);
}

void BM_DirectPanFrame(benchmark::State& state) {
    bench::widgetBenchApplication();
    const QSize size = frameSize(state.range(0));
    QImage target(size, QImage::Format_RGB32);
    std::vector<QLineF> upWicks, downWicks;
    int step = 0;
    for (auto _ : state) {
        ++step;
        // The same bars as in the hand-written pan, so the two differ in how they draw and not in
        // what.
        const int first = kFrameBars - size.width() / 2 - 200 - (step % 2) * 37;
        const std::vector<PreparedCandle> candles = prepareCandles(size, 2, first);
        drawDirect(target, candles, 2, first, upWicks, downWicks);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_DirectPanFrame)->Arg(1920)->Arg(3840)->Unit(benchmark::kMillisecond);

void BM_DirectPinchFrame(benchmark::State& state) {
    bench::widgetBenchApplication();
    const QSize size = frameSize(state.range(0));
    QImage target(size, QImage::Format_RGB32);
    std::vector<QLineF> upWicks, downWicks;
    // The same two views as the hand-written pinch, again prepared outside the loop.
    const std::vector<PreparedCandle> narrow = prepareCandles(size, 2, kFrameBars - size.width() / 2);
    const std::vector<PreparedCandle> wide = prepareCandles(size, 2.5, kFrameBars - size.width() * 2 / 5);
    bool wider = false;
    for (auto _ : state) {
        wider = !wider;
        drawDirect(target, wider ? wide : narrow, wider ? 2.5 : 2,
                   wider ? kFrameBars - size.width() * 2 / 5 : kFrameBars - size.width() / 2, upWicks,
                   downWicks);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_DirectPinchFrame)->Arg(1920)->Arg(3840)->Unit(benchmark::kMillisecond);

// CPU time of the calling thread alone: work on the feeder thread or another queue thread is not
// counted, nor is time spent asleep in the event loop. A difference is meaningful only between two
// readings taken on the same thread.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

constexpr int kBurstUpdates = 1000;
constexpr int kBurstRate = 200;

// Feeds the burst on the series' queue: each update changes the last bar's
// close and tells `changed`, 5 ms apart.
void feedBurst(const std::shared_ptr<FrameBars>& bars, const std::function<void()>& changed) {
    std::thread feeder([&] {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBurstUpdates; ++i) {
            // Waiting for a time counted from the start, and not for a fixed pause, keeps late
            // wake-ups from adding up. The product is computed in int: 999 × 1,000,000 fits, but
            // more than about 2,147 updates would overflow it.
            std::this_thread::sleep_until(start + std::chrono::microseconds(i * 1'000'000 / kBurstRate));
            bars->queue().async([&bars, &changed, i] {
                if (const auto last = bars->lastBar()) {
                    // The close cycles through ten values from the formula's price up to 0.09
                    // above it. The high was set at least 0.3 above that price, so the bar stays
                    // consistent without changing its high.
                    last->close = chartFrameBarPrice(kFrameBars) + (i % 10) * 0.01;
                }
                changed();
            });
        }
        // The queued updates hold references to this function's parameters. This empty task waits
        // behind them on the queue, so the join below cannot finish while one is still pending.
        bars->perform([] {});
    });
    // The main thread runs its event loop while the burst lasts, then a
    // little longer for the trailing repaint.
    QEventLoop loop;
    // 1000 × 1000 / 200 + 400 = 5400 ms. The repaint rates divide by the same 5.4 seconds, so a
    // change to the extra 400 ms has to be made there as well.
    QTimer::singleShot(kBurstUpdates * 1000 / kBurstRate + 400, &loop, &QEventLoop::quit);
    loop.exec();
    feeder.join();
}

// A chart that repaints at once whenever it is refreshed.
class RepaintingChart : public Chart {
public:
    QImage target;
    int repaints = 0;
    // Paints inside the refresh itself, so the painting cost falls on the thread that refreshes
    // and each refresh counts as one repaint.
    void refresh(bool forcePriceScale, bool forceTools) override {
        Chart::refresh(forcePriceScale, forceTools);
        render(&target);
        ++repaints;
    }
};

// Runs the burst against a fresh chart in each iteration. The reported time is the main thread's
// CPU time handed over by hand, not the 5.4 seconds that pass.
void BM_ChartLiveBurst(benchmark::State& state) {
    bench::widgetBenchApplication();
    ScopedQtMainQueue mainQueue;
    for (auto _ : state) {
        state.PauseTiming();
        RepaintingChart chart;
        chart.emptyView->hide();
        chart.resize(1920, 1080);
        chart.frameChanged();
        chart.layoutContainers();
        // The image needs the chart's final size, and it must exist before the series is built and
        // scrolled, since a refresh from those steps would already render into it.
        chart.target = QImage(chart.size(), QImage::Format_RGB32);
        ChartMVCModel& model = *chart.model;
        model.rangeMode = ChartHistoryRangeMode::custom;
        model.historyFrom = dateFromMilliseconds(kFrameStart);
        model.storedHistoryTo = dateFromMilliseconds(kFrameStart + (kFrameBars + 10) * kFrameMinute);
        chart.cashItem = millionBars();
        chart.rebuildMainSeries(chart.cashItem, false);
        chart.mainWindow->xScale = 2;
        chart.scrollToEnd();
        auto listener = std::make_shared<ChartCashItemListener>(nullptr);
        listener->setSeries(chart.mainCashItemSeries);
        // Drops the repaints caused by the setup, so that the rate covers the burst alone.
        chart.repaints = 0;
        state.ResumeTiming();
        const double cpu = threadCpuSeconds();
        feedBurst(millionBars(), [&listener] { listener->barsDidUpdate(); });
        const double used = threadCpuSeconds() - cpu;
        // Seconds to milliseconds, shared over the 1000 updates: 0.5 s of CPU time gives 0.5 ms.
        // Each iteration overwrites the counters, so they show the last one.
        state.counters["main_ms_per_update"] = used * 1000 / kBurstUpdates;
        state.counters["repaints_per_s"] =
            chart.repaints / (kBurstUpdates / static_cast<double>(kBurstRate) + 0.4);
        state.SetIterationTime(used);
    }
}
BENCHMARK(BM_ChartLiveBurst)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_FlagTimerBurst(benchmark::State& state) {
    bench::widgetBenchApplication();
    ScopedQtMainQueue mainQueue;
    const QSize size(1920, 1080);
    for (auto _ : state) {
        state.PauseTiming();
        QImage frame(size, QImage::Format_RGB32);
        QImage target(size, QImage::Format_RGB32);
        std::atomic<bool> changed{false};
        int repaints = 0;
        // Declared after the flag, the images and the counter, so it is destroyed before the
        // objects its handler refers to.
        QTimer timer;
        timer.setInterval(200);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // The flag is set on the series' queue and taken here on the main thread. Reading and
            // clearing it in one step means an update that arrives during the drawing sets it
            // again and is picked up at the next tick. Updates between two ticks share one
            // repaint, at most five a second.
            if (changed.exchange(false)) {
                drawByHand(frame, target, prepareCandles(size, 2, kFrameBars - size.width() / 2), 2,
                           kFrameBars - size.width() / 2);
                ++repaints;
            }
        });
        timer.start();
        state.ResumeTiming();
        const double cpu = threadCpuSeconds();
        feedBurst(millionBars(), [&changed] { changed = true; });
        const double used = threadCpuSeconds() - cpu;
        state.counters["main_ms_per_update"] = used * 1000 / kBurstUpdates;
        state.counters["repaints_per_s"] = repaints / (kBurstUpdates / static_cast<double>(kBurstRate) + 0.4);
        state.SetIterationTime(used);
    }
}
BENCHMARK(BM_FlagTimerBurst)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// (3) The main thread asks the series' queue (as a paint does) while the
// queue builds a 100,000-bar load; the longest of those waits.
void BM_MainWaitDuringALoad(benchmark::State& state) {
    constexpr int kLoadBars = 100'000;
    // The records are built once, before the loop, and shared read-only by all iterations, so
    // preparing the input is not part of the timing.
    BarRecords records;
    for (int i = 0; i < kLoadBars; ++i) {
        auto bar =
            BaseInterval::withRange(kFrameStart + i * kFrameMinute, kFrameStart + (i + 1) * kFrameMinute, 1);
        bar->open = chartFrameBarPrice(i);
        bar->close = chartFrameBarPrice(i + 1);
        bar->high = std::max(bar->open, bar->close) + 0.3;
        bar->low = std::min(bar->open, bar->close) - 0.3;
        bar->volume = 1;
        bar->ticks = 1;
        records.append(*bar);
    }
    const auto history =
        std::make_shared<const LoadedHistory>(LoadedHistory::oneSide(std::move(records), false));
    SymbolInfo::Fields fields;
    fields.symbolID = SymbolID(1, 7);
    fields.instrument = std::make_shared<const Instrument>();
    const auto symbol = std::make_shared<const SymbolInfo>(fields);
    double longest = 0;
    for (auto _ : state) {
        auto environment = std::make_shared<CashItemEnvironment>();
        std::atomic<bool> started{false};
        ReloadHistoryParams asked;
        environment->hasServer = [] { return true; };
        environment->supportsPeriod = [](std::int64_t) { return true; };
        environment->symbol = [symbol](const SymbolID&) { return symbol; };
        // Stands in for the server: it starts nothing, but keeps the parameters so that the answer
        // below can be given for exactly this request. The returned pointer is a non-null
        // placeholder for a running load.
        environment->startHistoryLoad = [&](const ReloadHistoryParams& params,
                                            std::weak_ptr<CashItem>) -> std::shared_ptr<void> {
            asked = params;
            started = true;
            return std::make_shared<int>(0);
        };
        environment->now = [] { return kFrameStart + (kLoadBars + 10) * kFrameMinute; };
        const TimeFrameInfo info(SymbolID(1, 7), 1, QuoteBarType::bid, nullptr);
        const auto series = CashItem::make(info, SymbolID(1, 7), false, environment);
        ReloadHistoryParams params;
        params.symbolID = SymbolID(1, 7);
        params.timeFrameInfo = info;
        params.fromTime = kFrameStart;
        params.toTime = kFrameStart + (kLoadBars + 1) * kFrameMinute;
        series->reloadHistory(params);
        // An empty task that waits until the work queued by reloadHistory has run, so that started
        // and asked are settled before they are read.
        series->perform([] {});
        // SkipWithError does not leave the loop by itself, so the break is needed; going on would
        // deliver a history nobody had asked for.
        if (!started) {
            state.SkipWithError("no load started");
            break;
        }
        series->historyLoaded(history, asked, std::nullopt, -1, false);
        bool loading = true;
        while (loading) {
            const auto before = std::chrono::steady_clock::now();
            // Each ask waits for whatever the queue is doing at that moment, so its duration shows
            // how long the queue stays busy before it lets another task in. The loop ends once the
            // series no longer reports loading.
            series->perform([&] { loading = series->loading(); });
            longest = std::max(
                longest,
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - before).count());
        }
    }
    // The maximum is carried across all iterations and is not reset, so this is the worst single
    // wait of the run, in microseconds.
    state.counters["max_wait_us"] = longest;
    state.counters["bars"] = static_cast<double>(kLoadBars);
}
BENCHMARK(BM_MainWaitDuringALoad)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace quantelo

// Names are matched as the benchmark library reports them, with the argument and the iterations
// and manual_time suffixes, so a change to a registration must be repeated here. The third value
// is the highest accepted ratio; the pairs against the direct drawing give none.
const std::vector<quantelo::bench::RatioPair> kChartFrameRatios = {
    {"BM_ChartPanFrame/1920", "BM_HandPanFrame/1920", 1.5},
    {"BM_ChartPanFrame/3840", "BM_HandPanFrame/3840", 1.5},
    {"BM_ChartPinchFrame/1920", "BM_HandPinchFrame/1920", 1.5},
    {"BM_ChartPinchFrame/3840", "BM_HandPinchFrame/3840", 1.5},
    {"BM_ChartLiveBurst/iterations:2/manual_time", "BM_FlagTimerBurst/iterations:2/manual_time", 1.5},
    {"BM_ChartPanFrame/1920", "BM_DirectPanFrame/1920"},
    {"BM_ChartPanFrame/3840", "BM_DirectPanFrame/3840"},
    {"BM_ChartPinchFrame/1920", "BM_DirectPinchFrame/1920"},
    {"BM_ChartPinchFrame/3840", "BM_DirectPinchFrame/3840"},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kChartFrameRatios)
