// The chart panel opened over 100,000 one-minute bars in the history disk
// cache, wall time from decoding the panel's stored state to the end of the
// first paint of its chart with bars (five-minute bars built from the
// cache's one-minute bars), and the switch of an open panel to one-minute
// bars up to its first paint with them. The series' history loads are
// served by the cache's own reader on a queue of their own, as a history
// node reads its cache first.
// Anchor in the same program: the cache's reader loading the same range the
// panel asked for, the bars read out of its records (folded into five
// minutes for the open), and a hand-written QPainter candle loop over as many
// of the newest bars as the chart shows, into an image of the chart's size.
// A second anchor builds the panel's widget tree with plain Qt (toolbar,
// selectors, an empty chart of the same four layer images), shows it at the
// panel's size, reads and draws the bars as the first does into the chart's
// bar layer and paints the chart; its switch reads and folds the one-minute
// bars on a queue of its own (the main thread never waits on the disk),
// then draws them on the main thread into the cleared layer and paints
// again.
// Goals: open under 30 ms and switch under 15 ms on a calm machine, each at
// most 2× the plain-Qt anchor.

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/panel/ChartAggregationsManager.h"
#include "chart/panel/ChartPanelViewController.h"
#include "chart/renderers/ChartAggregation.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/view/Chart.h"
#include "history/bars/BarRecords.h"
#include "history/bars/LoadedHistory.h"
#include "history/cache/FileSavingWrapper.h"
#include "history/cache/HistoryFilesSavingMaster.h"
#include "history/series/CashItem.h"
#include "history/series/CashItemEnvironment.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "platform/NotificationCenter.h"
#include "platform/QtMainQueue.h"
#include "platform/SerialQueue.h"
#include "workspace/PanelContext.h"

#include "BenchRatios.h"
#include "WidgetPanels.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace quantelo {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kChartPanelOpenMinute = 60'000;
constexpr std::int64_t kCacheBars = 100'000;
constexpr std::int64_t kAccount = 7;
const SymbolID kSymbol(1, 1001);

// The bars end at the present minute, so the ranges the chart asks for,
// counted back from now, fall inside the cache.
std::int64_t cacheEnd() {
    static const std::int64_t end = [] {
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        return now / kChartPanelOpenMinute * kChartPanelOpenMinute + kChartPanelOpenMinute;
    }();
    return end;
}
std::int64_t cacheStart() { return cacheEnd() - kCacheBars * kChartPanelOpenMinute; }

double barPrice(std::int64_t i) { return 1.1 + 0.01 * std::sin(static_cast<double>(i) * 0.01); }

BarRecords cacheRecords(std::int64_t from, std::int64_t count) {
    BarRecords records(1, QuoteBarType::bid);
    records.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = from; i < from + count; ++i) {
        BaseInterval bar(1);
        bar.leftTimeTicks = cacheStart() + i * kChartPanelOpenMinute;
        bar.open = barPrice(i);
        bar.close = barPrice(i + 1);
        bar.high = std::max(bar.open, bar.close) + 0.0003;
        bar.low = std::min(bar.open, bar.close) - 0.0003;
        bar.volume = 1;
        bar.ticks = 1;
        records.append(bar);
    }
    return records;
}

// The disk cache of the symbol's one-minute bid bars, saved in two halves as
// two history answers would leave it; removed with the program.
struct DiskHistory {
    fs::path folder = fs::temp_directory_path() / ("quantelo-panel-bench-" + std::to_string(::getpid()));
    std::shared_ptr<HistoryFilesSavingMaster> master;

    DiskHistory() {
        fs::remove_all(folder);
        fs::create_directories(folder);
        master = std::make_shared<HistoryFilesSavingMaster>(folder);
        FileSavingWrapper cache = reader();
        const std::int64_t half = kCacheBars / 2;
        const std::int64_t mid = cacheStart() + half * kChartPanelOpenMinute;
        cache.save(cacheRecords(0, half), {cacheStart(), mid});
        cache.save(cacheRecords(half, kCacheBars - half), {mid, cacheEnd()});
    }
    ~DiskHistory() { fs::remove_all(folder); }

    FileSavingWrapper reader() const {
        return FileSavingWrapper(kSymbol, 1, QuoteBarType::bid, "Bench", master);
    }
};

DiskHistory& diskHistory() {
    static DiskHistory history;
    return history;
}

// The session the panel sees: one instrument, one account, and bar series
// whose loads the disk cache answers on a queue of their own.
struct BenchSession {
    std::shared_ptr<Account> account = std::make_shared<Account>();
    std::shared_ptr<SymbolInfo> symbol;
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<NotificationCenter> notifications = std::make_shared<NotificationCenter>();
    SerialQueue loader{"com.bench.historyLoader"};
    PanelContext context;
    std::mutex lock;
    ReloadHistoryParams lastAsked; // guarded by lock
    std::size_t lastRead = 0;      // guarded by lock

    BenchSession() {
        account->accountID = kAccount;
        account->spreadPlanID = -1;
        SymbolInfo::Fields fields;
        fields.symbolID = kSymbol;
        auto instrument = std::make_shared<Instrument>();
        instrument->barType = QuoteBarType::bid;
        instrument->chartBarType = QuoteBarType::bid;
        fields.instrument = instrument;
        symbol = std::make_shared<SymbolInfo>(fields);
        cache->accountsDictionary.setValue(account, kAccount);
        cache->setMainUsersAccount(account);
        auto symbols = std::make_shared<DataCache::SymbolDictionary>();
        symbols->setValue(symbol, kSymbol);
        cache->symbolsDictionary.set(symbols);
        context.lookups = SessionLookups([c = cache] { return c; });
        context.notifications = notifications;

        auto environment = std::make_shared<CashItemEnvironment>();
        const std::shared_ptr<const SymbolInfo> shown = symbol;
        environment->symbol = [shown](const SymbolID&) { return shown; };
        environment->hasServer = [] { return true; };
        // The cache holds one-minute bars: longer ones are built from them.
        environment->supportsPeriod = [](std::int64_t period) { return period == 1; };
        environment->startHistoryLoad = [this](const ReloadHistoryParams& params,
                                               std::weak_ptr<CashItem> series) -> std::shared_ptr<void> {
            loader.async([this, params, series] {
                // What the cache holds of the range (a node asks its server
                // for the rest; here there is none).
                BarRecords records = diskHistory().reader().readBars(std::max(params.fromTime, cacheStart()),
                                                                     std::min(params.toTime, cacheEnd()));
                {
                    const std::lock_guard<std::mutex> guard(lock);
                    lastAsked = params;
                    lastRead = records.size();
                }
                const auto history =
                    std::make_shared<const LoadedHistory>(LoadedHistory::oneSide(std::move(records), false));
                if (const auto item = series.lock()) {
                    item->historyLoaded(history, params, std::nullopt, -1, false);
                }
            });
            return std::make_shared<int>(0);
        };
        environment->now = [] { return cacheEnd(); };
        context.barSeries = environment;
    }

    std::pair<ReloadHistoryParams, std::size_t> asked() {
        const std::lock_guard<std::mutex> guard(lock);
        return {lastAsked, lastRead};
    }
};

ChartPanelServices panelServices() {
    ChartPanelServices services;
    services.aggregations = [] {
        return ChartAggregationList{ChartAggregation::make(ChartAggregationType::time, 1, 1),
                                    ChartAggregation::make(ChartAggregationType::time, 5, 1)};
    };
    return services;
}

nlohmann::json fiveMinuteState() {
    nlohmann::ordered_json state;
    state["chartId"] = 0;
    state["currentAggregation"] =
        encodedAggregation(*ChartAggregation::make(ChartAggregationType::time, 5, 1));
    state["snapToCandle"] = true;
    return nlohmann::json::parse(state.dump());
}

constexpr QSize kPanelSize(1600, 900);

// The chart's main series shows bars of the period. The series shown must be
// the one loaded for the period: after a switch the earlier series stays the
// main one, behind the loading view, until the new one's history arrives.
bool showsBarsOf(const Chart& chart, std::int64_t period) {
    const auto frame = chart.timeFrameInfo();
    return chart.mainCashItemSeries && chart.mainCashItemSeries->count() > 0 && frame &&
           frame->period == period && chart.cashItem &&
           chart.mainCashItemSeries->cashItem() == chart.cashItem && !chart.loadingNow;
}

// Notes a paint of the chart by Qt (the frame the user sees) while it shows
// bars of the period.
class BarsPaintWatch : public QObject {
public:
    BarsPaintWatch(Chart& chart, std::int64_t period) : chart_(chart), period_(period) {
        chart_.installEventFilter(this);
    }
    ~BarsPaintWatch() override { chart_.removeEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &chart_ && event->type() == QEvent::Paint && showsBarsOf(chart_, period_)) {
            painted = true;
        }
        return false;
    }

private:
    Chart& chart_;
    std::int64_t period_;
};

// Runs the main thread's events until the chart shows bars of the period
// and they are painted: by Qt, when its repaint came with the events that
// brought the bars, or else by painting the chart once. False after 10 s
// without them. A frame Qt painted is not painted again: no user sees a
// second one.
bool paintWhenBarsArrive(Chart& chart, std::int64_t period, QImage& image) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    BarsPaintWatch watch(chart, period);
    // The thread sleeps between events, as an event loop does, so the
    // queues that load and build the bars run meanwhile; the timer wakes it
    // to look at the deadline.
    QTimer wake;
    wake.start(10);
    while (std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!showsBarsOf(chart, period)) {
            continue;
        }
        if (!watch.painted) {
            if (image.size() != chart.size()) {
                image = QImage(chart.size(), QImage::Format_ARGB32_Premultiplied);
            }
            chart.refresh(false, false);
            chart.render(&image);
        }
        if (!chart.mainCashItemSeries->chartScreenData().storage.empty()) {
            return true;
        }
        watch.painted = false;
    }
    return false;
}

struct OpenFigures {
    std::size_t visible = 0;
    std::size_t read = 0;
    ReloadHistoryParams asked;
    QSize chartSize;
};

// What the last open or switch asked and showed, for the anchors.
OpenFigures& openFigures(std::int64_t period) {
    static OpenFigures five;
    static OpenFigures one;
    return period == 1 ? one : five;
}

std::unique_ptr<ChartPanelViewController> openPanel(BenchSession& session) {
    auto panel = std::make_unique<ChartPanelViewController>(session.context, panelServices());
    panel->initFromDecoder(fiveMinuteState());
    panel->setSelectedSymbolID(kSymbol);
    panel->selectedAccountID = kAccount;
    panel->resize(kPanelSize);
    panel->loadViewIfNeeded();
    panel->show(); // lays the chart out at the panel's size
    return panel;
}

void noteFigures(std::int64_t period, BenchSession& session, const ChartPanelViewController& panel) {
    OpenFigures& figures = openFigures(period);
    figures.visible = panel.chart->mainCashItemSeries->chartScreenData().storage.size();
    std::tie(figures.asked, figures.read) = session.asked();
    figures.chartSize = panel.chart->size();
}

void BM_PanelOpen(benchmark::State& state) {
    bench::widgetBenchApplication();
    ScopedQtMainQueue mainQueue;
    diskHistory();
    BenchSession session;
    QImage image;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto panel = openPanel(session);
        if (!paintWhenBarsArrive(*panel->chart, 5, image)) {
            state.SkipWithError("no five-minute bars painted");
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        noteFigures(5, session, *panel);
        state.PauseTiming();
        panel.reset();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        state.ResumeTiming();
    }
    state.counters["visible"] = static_cast<double>(openFigures(5).visible);
    state.counters["minute_bars_read"] = static_cast<double>(openFigures(5).read);
}
BENCHMARK(BM_PanelOpen)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PanelSwitchToOneMinute(benchmark::State& state) {
    bench::widgetBenchApplication();
    ScopedQtMainQueue mainQueue;
    diskHistory();
    BenchSession session;
    QImage image;
    for (auto _ : state) {
        state.PauseTiming();
        auto panel = openPanel(session);
        const bool opened = paintWhenBarsArrive(*panel->chart, 5, image);
        state.ResumeTiming();
        if (!opened) {
            state.SkipWithError("no five-minute bars painted");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        panel->currentAggregation = ChartAggregation::make(ChartAggregationType::time, 1, 1);
        panel->applyAggregation();
        if (!paintWhenBarsArrive(*panel->chart, 1, image)) {
            state.SkipWithError("no one-minute bars painted");
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        noteFigures(1, session, *panel);
        state.PauseTiming();
        panel.reset();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        state.ResumeTiming();
    }
    state.counters["visible"] = static_cast<double>(openFigures(1).visible);
    state.counters["minute_bars_read"] = static_cast<double>(openFigures(1).read);
}
BENCHMARK(BM_PanelSwitchToOneMinute)->UseManualTime()->Unit(benchmark::kMillisecond);

// What an open (and a switch to one minute) asks and shows, learnt once
// from a panel when the panel's measures have not run before.
const OpenFigures& learnFigures(std::int64_t period) {
    if (openFigures(period).visible == 0) {
        ScopedQtMainQueue mainQueue;
        BenchSession session;
        auto panel = openPanel(session);
        QImage image;
        if (paintWhenBarsArrive(*panel->chart, 5, image)) {
            noteFigures(5, session, *panel);
            panel->currentAggregation = ChartAggregation::make(ChartAggregationType::time, 1, 1);
            panel->applyAggregation();
            if (paintWhenBarsArrive(*panel->chart, 1, image)) {
                noteFigures(1, session, *panel);
            }
        }
        panel.reset();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return openFigures(period);
}

// The widget tree of the panel built with plain Qt: the panel over a
// toolbar strip of the instrument field, the account selector (hidden with
// one account), the time selector and its settings button, the drawing-type
// and period selectors and five buttons, and the content stack holding an
// empty chart: a widget of four layer images of its size (shading, price
// scale, bars, drawings) composed over the background at each paint, with
// its empty view and data-source button.
class PlainChart : public QWidget {
public:
    explicit PlainChart(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        emptyView = new QLabel(QStringLiteral("Loading"), this);
        emptyView->setAlignment(Qt::AlignCenter);
        dataSource = new QToolButton(this);
        dataSource->setArrowType(Qt::DownArrow);
        dataSource->setGeometry(4, 4, 16, 16);
    }
    QImage& layer(std::size_t i) { return layers_[i]; }
    QLabel* emptyView = nullptr;
    QToolButton* dataSource = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override {
        emptyView->setGeometry(rect());
        for (QImage& each : layers_) {
            each = QImage(size(), QImage::Format_ARGB32_Premultiplied);
            each.fill(Qt::transparent);
        }
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        for (const QImage& each : layers_) {
            painter.drawImage(QPointF(0, 0), each);
        }
    }

private:
    std::array<QImage, 4> layers_;
};

struct PlainPanel {
    std::unique_ptr<QWidget> panel = std::make_unique<QWidget>();
    PlainChart* chart = nullptr;

    PlainPanel() {
        auto* column = new QVBoxLayout(panel.get());
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* strip = new QWidget(panel.get());
        strip->setFixedHeight(26);
        auto* row = new QHBoxLayout(strip);
        row->setContentsMargins(4, 3, 4, 3);
        row->setSpacing(4);
        const auto add = [row](QWidget* view, int width) {
            view->setFixedSize(width, 20);
            row->addWidget(view);
        };
        auto* instrument = new QLineEdit(strip);
        instrument->setText(QStringLiteral("EUR/USD"));
        add(instrument, 120);
        auto* account = new QComboBox(strip);
        account->addItem(QStringLiteral("7"));
        account->hide();
        auto* time = new QComboBox(strip);
        for (const char* item : {"label", "1 min", "5 min", "", "Edit"}) {
            time->addItem(QString::fromLatin1(item));
        }
        time->setCurrentIndex(2);
        add(time, 120);
        auto* timeSettings = new QToolButton(time);
        timeSettings->setGeometry(100, 2, 16, 16);
        auto* drawingType = new QComboBox(strip);
        for (const char* item : {"Candles", "Bars", "Line", "Area", "Dots"}) {
            drawingType->addItem(QString::fromLatin1(item));
        }
        add(drawingType, 38);
        auto* periodType = new QComboBox(strip);
        for (const char* item : {"1 day", "3 days", "1 week", "1 month", "Custom"}) {
            periodType->addItem(QString::fromLatin1(item));
        }
        add(periodType, 120);
        for (int i = 0; i < 2; ++i) {
            auto* button = new QToolButton(strip);
            button->setCheckable(i == 0);
            add(button, 20);
        }
        row->addStretch(1);
        for (int i = 0; i < 2; ++i) {
            auto* button = new QToolButton(strip);
            button->setCheckable(true);
            add(button, 20);
        }
        auto* content = new QWidget(panel.get());
        auto* inside = new QHBoxLayout(content);
        inside->setContentsMargins(0, 0, 0, 0);
        inside->setSpacing(0);
        chart = new PlainChart(content);
        inside->addWidget(chart);
        column->addWidget(strip);
        column->addWidget(content, 1);
    }
};

struct PlainBar {
    std::int64_t left;
    double open, high, low, close;
};

// Reads the range the panel asked for and takes the bars out of the records
// (folded into `period` minutes).
void readBars(const OpenFigures& figures, std::int64_t period, std::vector<PlainBar>& bars) {
    const BarRecords records = diskHistory().reader().readBars(std::max(figures.asked.fromTime, cacheStart()),
                                                               std::min(figures.asked.toTime, cacheEnd()));
    bars.clear();
    const std::int64_t width = period * kChartPanelOpenMinute;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const BaseInterval bar = records.bar(i);
        const std::int64_t left = bar.leftTimeTicks / width * width;
        if (bars.empty() || bars.back().left != left) {
            bars.push_back({left, bar.open, bar.high, bar.low, bar.close});
            continue;
        }
        PlainBar& last = bars.back();
        last.high = std::max(last.high, bar.high);
        last.low = std::min(last.low, bar.low);
        last.close = bar.close;
    }
}

// Draws the newest visible bars as candles into `image`.
void drawBars(const OpenFigures& figures, const std::vector<PlainBar>& bars, QImage& image) {
    const std::size_t shown = std::min(bars.size(), figures.visible);
    double low = 1e300;
    double high = -1e300;
    for (std::size_t i = bars.size() - shown; i < bars.size(); ++i) {
        low = std::min(low, bars[i].low);
        high = std::max(high, bars[i].high);
    }
    const double h = image.height();
    const double scale = high > low ? (h - 20) / (high - low) : 1;
    const auto y = [&](double v) { return 10 + (high - v) * scale; };
    const double step =
        static_cast<double>(image.width()) / static_cast<double>(std::max<std::size_t>(shown, 1));
    QPainter painter(&image);
    double x = 0;
    for (std::size_t i = bars.size() - shown; i < bars.size(); ++i, x += step) {
        const PlainBar& bar = bars[i];
        const bool rising = bar.close >= bar.open;
        painter.setPen(rising ? Qt::darkGreen : Qt::darkRed);
        painter.drawLine(QPointF(x + step / 2, y(bar.high)), QPointF(x + step / 2, y(bar.low)));
        painter.fillRect(QRectF(x, y(std::max(bar.open, bar.close)), std::max(step - 1, 1.0),
                                std::max(std::fabs(bar.open - bar.close) * scale, 1.0)),
                         rising ? Qt::green : Qt::red);
    }
}

// Reads the range the panel asked for, takes the bars out of the records
// (folded into `period` minutes) and draws the newest visible ones as candles
// into `image`.
void readAndDrawBars(const OpenFigures& figures, std::int64_t period, std::vector<PlainBar>& bars,
                     QImage& image) {
    readBars(figures, period, bars);
    drawBars(figures, bars, image);
}

// The anchor: read the range the panel asked for, take the bars out of the
// records (folded into `period` minutes), draw the newest visible ones as
// candles.
void BM_HandOpen(benchmark::State& state) {
    bench::widgetBenchApplication();
    diskHistory();
    const std::int64_t period = state.range(0);
    const OpenFigures& figures = learnFigures(period);
    if (figures.visible == 0) {
        state.SkipWithError("the panel painted no bars");
        return;
    }
    QImage image(figures.chartSize, QImage::Format_ARGB32_Premultiplied);
    std::vector<PlainBar> bars;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        image.fill(Qt::white);
        readAndDrawBars(figures, period, bars, image);
        benchmark::DoNotOptimize(image.constBits());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["visible"] = static_cast<double>(figures.visible);
    state.counters["minute_bars_read"] = static_cast<double>(figures.read);
}
BENCHMARK(BM_HandOpen)->Arg(5)->Arg(1)->ArgName("period")->UseManualTime()->Unit(benchmark::kMillisecond);

// The anchor of the panel as the user sees it: the same widget tree built
// with plain Qt, shown at the panel's size, the bars read and drawn into the
// chart's bar layer, and the chart's first paint (its layers composed).
void BM_PlainQtPanelOpen(benchmark::State& state) {
    bench::widgetBenchApplication();
    diskHistory();
    const OpenFigures& figures = learnFigures(5);
    if (figures.visible == 0) {
        state.SkipWithError("the panel painted no bars");
        return;
    }
    QImage image;
    std::vector<PlainBar> bars;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        PlainPanel plain;
        plain.panel->resize(kPanelSize);
        plain.panel->show();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        plain.chart->emptyView->hide();
        readAndDrawBars(figures, 5, bars, plain.chart->layer(2));
        if (image.size() != plain.chart->size()) {
            image = QImage(plain.chart->size(), QImage::Format_ARGB32_Premultiplied);
        }
        plain.chart->render(&image);
        benchmark::DoNotOptimize(image.constBits());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        plain.panel.reset();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        state.ResumeTiming();
    }
    state.counters["visible"] = static_cast<double>(figures.visible);
}
BENCHMARK(BM_PlainQtPanelOpen)->UseManualTime()->Unit(benchmark::kMillisecond);

// The switch of the plain panel: the bar layer cleared, the one-minute bars
// read and folded off the main thread (a view never waits on the disk), on a
// queue of their own as the panel's are, and handed to the main thread, which
// draws them and paints the chart.
void BM_PlainQtPanelSwitch(benchmark::State& state) {
    bench::widgetBenchApplication();
    diskHistory();
    const OpenFigures& figures = learnFigures(1);
    if (figures.visible == 0) {
        state.SkipWithError("the panel painted no bars");
        return;
    }
    QImage image;
    std::vector<PlainBar> bars;
    SerialQueue reader("com.bench.plainReader");
    for (auto _ : state) {
        state.PauseTiming();
        PlainPanel plain;
        plain.panel->resize(kPanelSize);
        plain.panel->show();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        plain.chart->emptyView->hide();
        readAndDrawBars(learnFigures(5), 5, bars, plain.chart->layer(2));
        image = QImage(plain.chart->size(), QImage::Format_ARGB32_Premultiplied);
        plain.chart->render(&image);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        QImage& layer = plain.chart->layer(2);
        layer.fill(Qt::transparent);
        bool painted = false;
        reader.async([&] {
            readBars(figures, 1, bars);
            QMetaObject::invokeMethod(
                plain.chart,
                [&] {
                    drawBars(figures, bars, layer);
                    plain.chart->render(&image);
                    painted = true;
                },
                Qt::QueuedConnection);
        });
        // Asleep between events, as the panel's measure waits for its bars.
        while (!painted) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        benchmark::DoNotOptimize(image.constBits());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        plain.panel.reset();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        state.ResumeTiming();
    }
    state.counters["visible"] = static_cast<double>(figures.visible);
}
BENCHMARK(BM_PlainQtPanelSwitch)->UseManualTime()->Unit(benchmark::kMillisecond);

const std::vector<bench::RatioPair> kChartPanelOpenRatios = {
    {"BM_PanelOpen/manual_time", "BM_PlainQtPanelOpen/manual_time", 2},
    {"BM_PanelSwitchToOneMinute/manual_time", "BM_PlainQtPanelSwitch/manual_time", 2},
    {"BM_PanelOpen/manual_time", "BM_HandOpen/period:5/manual_time"},
    {"BM_PanelSwitchToOneMinute/manual_time", "BM_HandOpen/period:1/manual_time"},
};

} // namespace
} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kChartPanelOpenRatios)
