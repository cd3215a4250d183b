// A chart loading its symbol's history from a bar series over a fake
// session: when a load starts and when it ends at once, the main series
// built from the answer, answers of a replaced series, older bars keeping
// the view, and the model changes that reload.
#include "ChartTestApplication.h"
#include "support/ManualMainQueue.h"
#include "support/SymbolBuilder.h"

#include "accounts/Account.h"
#include "chart/core/ChartMVCController.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/core/IAccountRenderer.h"
#include "chart/core/IInstrumentRenderer.h"
#include "chart/core/ISetDefaultRange.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartZoomRendererButtonType.h"
#include "chart/tools/ChartToolRenderer.h"
#include "chart/trading/TradingToolsRenderer.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartActionProcessor.h"
#include "chart/view/ChartCashItemListener.h"
#include "chart/view/ChartWindowEncoder.h"
#include "chart/view/PaddingHistoryStrategy.h"
#include "controls/views/EmptyContentView.h"
#include "foundation/dates/DateUtils.h"
#include "history/bars/BarRecords.h"
#include "history/bars/LoadedHistory.h"
#include "history/series/CashItem.h"
#include "instruments/Instrument.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

// Drives a chart's history loading against a fake session that records requests and leaves the
// answering to the tests. A load goes from the chart to its bar series, whose own queue files the
// request with the fake; answer() then hands bars to that series and drains the main queue, where
// the chart's part runs. Since requests arrive from another thread, tests wait for them by index,
// and the index counts on across the charts that share the session. The later tests follow the
// cycle that fetches older bars after a drag or a zoom, up to the point where it gives up.
constexpr std::int64_t kHistoryMinute = 60'000;
constexpr std::int64_t kHistoryHour = 60 * kHistoryMinute;
// 2027-01-15 00:00 UTC, a Friday.
constexpr std::int64_t kHistoryDay0 = 1'800'000'000'000 / 86'400'000 * 86'400'000;

// The session the chart's bar series see: one symbol and a server that keeps
// every load it is asked for, with the series that asked.
class FakeChartSession {
public:
    // What was asked and by whom. The series is held weakly, so the record does not keep a
    // replaced series alive; a default request, with no time frame in its params, stands for one
    // that never came.
    struct Request {
        ReloadHistoryParams params;
        std::weak_ptr<CashItem> series;
    };

    std::shared_ptr<const SymbolInfo> symbol;

    // The callbacks capture this session and read its symbol when called, so the session has to
    // outlive the series that use them. The symbol is the same for whatever id is asked.
    std::shared_ptr<const CashItemEnvironment> environment() {
        auto environment = std::make_shared<CashItemEnvironment>();
        environment->symbol = [this](const SymbolID&) { return symbol; };
        environment->hasServer = [] { return true; };
        // Periods 0 and 1 count as supported by the server; the 5, 15, 30 and 1440 used further
        // down do not.
        environment->supportsPeriod = [](std::int64_t period) { return period < 2; };
        environment->startHistoryLoad = [this](const ReloadHistoryParams& params,
                                               std::weak_ptr<CashItem> series) -> std::shared_ptr<void> {
            // Runs on the queue of the series that asks, while the test thread reads the list,
            // hence the lock. Nothing is answered here; the non-null handle merely stands for a
            // running load.
            std::lock_guard lock(mutex_);
            requests_.push_back({params, std::move(series)});
            return std::make_shared<int>(0);
        };
        environment->now = [] { return kHistoryDay0 + 10 * kHistoryHour; };
        return environment;
    }

    std::size_t requestCount() {
        std::lock_guard lock(mutex_);
        return requests_.size();
    }
    // The n-th request, waiting for the series' queue to make it.
    Request request(std::size_t n) {
        // Polls for up to 1000 × 5 ms, about five seconds. The loop has to stay ahead of the lock
        // below, because requestCount() takes the same non-recursive mutex.
        for (int i = 0; i < 1000 && requestCount() <= n; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::lock_guard lock(mutex_);
        // On a timeout the caller gets an empty request, so a check of its time frame or series
        // fails instead of an index running past the end. The copy is made under the lock.
        return requests_.size() > n ? requests_[n] : Request{};
    }

private:
    std::mutex mutex_;
    std::vector<Request> requests_;
};

// One-minute bars from `left` on, rising by one a bar.
std::shared_ptr<const LoadedHistory> minuteBars(std::int64_t left, int count, double first = 10) {
    BarRecords records;
    for (int i = 0; i < count; ++i) {
        // Bar i covers the minute from left + i to left + i + 1, with no gap to the next. With
        // first = 10, bar 2 opens at 12, peaks at 13, dips to 11 and closes at 12.5.
        auto bar = BaseInterval::withRange(left + i * kHistoryMinute, left + (i + 1) * kHistoryMinute, 1);
        bar->open = first + i;
        bar->high = first + i + 1;
        bar->low = first + i - 1;
        bar->close = first + i + 0.5;
        bar->volume = 1;
        bar->ticks = 1;
        records.append(*bar);
    }
    return std::make_shared<const LoadedHistory>(LoadedHistory::oneSide(std::move(records), false));
}

// Holds one fake session and a chart built on it. Tests that need another symbol, period or a
// fresh state call makeChart() again, and the new chart's requests are appended to the same list.
class ChartHistoryTest : public ::testing::Test {
public:
    void SetUp() override {
        test::chartApplication();
        // The history's days are the machine's: these tests read them in UTC.
        ASSERT_TRUE(setSystemTimeZone("UTC"));
        auto instrument = std::make_shared<Instrument>();
        instrument->chartBarType = QuoteBarType::bid;
        instrument_ = instrument;
        // Has to be set before makeChart(), which passes the session's symbol on to the model.
        session_.symbol = symbolWith(instrument_);
        chart_ = makeChart();
    }

    // The id is the one makeChart() puts into the time frame, so symbol and frame agree whichever
    // instrument is passed in.
    static std::shared_ptr<const SymbolInfo> symbolWith(std::shared_ptr<const Instrument> instrument) {
        return test::SymbolBuilder()
            .id(SymbolID(1, 7))
            .tickSize(0.01)
            .instrument(std::move(instrument))
            .shared();
    }

    // Builds a chart that is ready to load but has not started: services first, then a size and a
    // layout so that the panes have a width, then account, symbol and time frame. The period is in
    // minutes, with 0 for ticks.
    std::unique_ptr<Chart> makeChart(std::int64_t period = 1) {
        ChartServices services;
        // Reads ready_ on each call, so a test can take the session away from a chart that already
        // exists.
        services.sessionReady = [this] { return ready_; };
        services.mainAccountID = [] { return std::optional<std::int64_t>(42); };
        services.barSeries = session_.environment();
        auto chart = std::make_unique<Chart>(services);
        chart->resize(800, 600);
        chart->layoutContainers();
        ChartMVCModel& model = *chart->model;
        // The same fixed moment as the environment's clock, 10:00 on the test day, so the
        // requested range does not depend on when the test runs.
        model.now = [] { return dateFromMilliseconds(kHistoryDay0 + 10 * kHistoryHour); };
        model.setAccount(std::make_shared<Account>());
        model.setSymbol(session_.symbol);
        model.setTimeFrameInfo(TimeFrameInfo(SymbolID(1, 7), period, QuoteBarType::bid, nullptr));
        // The loads of these tests stand alone: 30 bars do not fill the pane,
        // which would have older history follow (tested on its own below).
        chart->paddingHistoryStrategy->availableDragging = false;
        return chart;
    }

    // Answers the n-th request with bars and runs the chart's side of it.
    void answer(std::size_t n, const std::shared_ptr<const LoadedHistory>& bars) {
        // Waits until the request exists. The bars are then delivered with that request's own
        // params, to the series that made it.
        const FakeChartSession::Request request = session_.request(n);
        const std::shared_ptr<CashItem> series = request.series.lock();
        // A fatal assertion in a helper leaves just the helper, not the test, so callers check the
        // chart's state again afterwards.
        ASSERT_TRUE(series);
        series->historyLoaded(bars, request.params, std::nullopt, -1, false);
        // The empty job follows the delivery through the series, and the main queue is drained
        // after it; draining first could miss what the delivery posts for the chart.
        series->perform([] {});
        mainQueue_->drain();
    }

    // A first load of 30 bars that has landed.
    std::size_t fruitlessDeliveries(Chart& chart, std::size_t first);

    // Answers request 0, so it has to be the first load of a test. The bars run from 09:00 to
    // 09:30, before the fixed clock's 10:00.
    void loadThirtyBars() {
        chart_->loadHistory(false);
        answer(0, minuteBars(kHistoryDay0 + 9 * kHistoryHour, 30));
        ASSERT_TRUE(chart_->mainCashItemSeries);
    }

    // The chart is declared last and therefore destroyed first, while the session and the main
    // queue it was built on still exist.
    test::ScopedManualMainQueue mainQueue_;
    FakeChartSession session_;
    std::shared_ptr<const Instrument> instrument_;
    bool ready_ = true;
    std::unique_ptr<Chart> chart_;
};

TEST_F(ChartHistoryTest, ALoadShowsItsLabelThenTheBarsWithTheLastAtTheRight) {
    chart_->loadHistory(true);
    EXPECT_TRUE(chart_->loadingNow);
    EXPECT_TRUE(chart_->emptyView->isLoading());
    EXPECT_EQ(chart_->emptyView->emptyLabel()->text(), QString::fromUtf8("Loading data…"))
        << chart_->emptyView->emptyLabel()->text().toStdString();
    ASSERT_NE(chart_->cashItemListener(), nullptr);
    EXPECT_TRUE(chart_->cashItemListener()->loading());

    const FakeChartSession::Request request = session_.request(0);
    ASSERT_TRUE(request.params.timeFrameInfo);
    EXPECT_TRUE(request.params.forceReload);
    EXPECT_TRUE(request.params.needCheckSequenceNum);
    EXPECT_EQ(request.params.accountId, 42);
    EXPECT_EQ(request.params.symbolID, SymbolID(1, 7));
    EXPECT_EQ(request.params.timeFrameInfo->period, 1);
    EXPECT_TRUE(request.params.useDefaultInstrumentHistoryType);
    // The range comes from the model, so the request covers the stretch the model considers its
    // history.
    EXPECT_EQ(request.params.fromTime, millisecondsSince1970(chart_->model->historyFrom));
    EXPECT_EQ(request.params.toTime, millisecondsSince1970(chart_->model->historyTo()));
    // The chart notes the frame it loads; this is what later lets a notice with an unchanged frame
    // pass without a reload.
    EXPECT_EQ(chart_->refreshTimeFrameInfo, chart_->model->timeFrameInfo());

    answer(0, minuteBars(kHistoryDay0 + 9 * kHistoryHour, 30));
    EXPECT_FALSE(chart_->loadingNow);
    EXPECT_FALSE(chart_->emptyView->isLoading());
    EXPECT_FALSE(chart_->cashItemListener()->loading());
    ASSERT_TRUE(chart_->mainCashItemSeries);
    EXPECT_EQ(chart_->mainCashItemSeries->count(), 30);
    EXPECT_EQ(chart_->mainCashItemSeries->cashItem(), chart_->cashItem);
    // The last bar and the 10 % margin at the right edge.
    EXPECT_EQ(chart_->mainWindow->i1, 29 + chart_->barsToRight_Bars);
    EXPECT_GT(chart_->barsToRight_Bars, 0);
    EXPECT_TRUE(chart_->mainWindow->stickToEnd);
    // Every pane converts through the new series.
    ASSERT_TRUE(chart_->mainWindow->pointConverter);
    // Two neighbouring bars at different positions show that the converter has a usable scale.
    EXPECT_NE(chart_->mainWindow->pointConverter->xFromIndex(29),
              chart_->mainWindow->pointConverter->xFromIndex(28));
}

TEST_F(ChartHistoryTest, AnAskBidInstrumentLoadsBidBarsAndKeepsItsRecord) {
    auto instrument = std::make_shared<Instrument>();
    instrument->chartBarType = QuoteBarType::askBid;
    // The symbol is replaced before the new chart is made, since the model receives it during the
    // set-up.
    session_.symbol = symbolWith(instrument);
    chart_ = makeChart();
    const QuoteBarType modelType = chart_->model->timeFrameInfo()->historyType;
    chart_->loadHistory(false);
    const FakeChartSession::Request request = session_.request(0);
    ASSERT_TRUE(request.params.timeFrameInfo);
    EXPECT_EQ(request.params.timeFrameInfo->historyType, QuoteBarType::bid);
    EXPECT_EQ(chart_->cashItem->historyType(), QuoteBarType::bid);
    EXPECT_EQ(chart_->cashItem->timeFrameInfo().chartId, -1);
    // The instrument is shared, so the switch to bid may affect the request and its series but not
    // the record itself. The model's own time frame has to stay as it was too.
    EXPECT_EQ(instrument->chartBarType, QuoteBarType::askBid);
    EXPECT_EQ(chart_->model->timeFrameInfo()->historyType, modelType);
}

TEST_F(ChartHistoryTest, WithoutModelOrTimeFrameOnlyALineIsWritten) {
    for (const bool withModel : {false, true}) {
        SCOPED_TRACE(withModel ? "no time frame" : "no model");
        Chart chart;
        // The chart comes up with a model but no time frame, so the second pass needs no change to
        // reach the other case.
        if (!withModel) {
            chart.model.reset();
        }
        mainQueue_->drain(); // what the chart's set-up posted (its drawing toolbar is built now)
        testing::internal::CaptureStdout();
        chart.loadHistory(false);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Try load chart on unknown time frame\n");
        EXPECT_FALSE(chart.loadingNow);
        EXPECT_FALSE(chart.cashItem);
        // Meaningful because the queue was drained before the load: anything pending now would
        // come from loadHistory().
        EXPECT_EQ(mainQueue_->pending(), 0U);
    }
}

TEST_F(ChartHistoryTest, AMissingPreconditionEndsTheLoadingAndKeepsTheOldSeries) {
    // Each case takes one precondition away from a chart that has already loaded. The fixture is
    // passed in because the session's readiness lives there and not in the chart.
    struct Case {
        const char* name;
        std::function<void(ChartHistoryTest&)> spoil;
    };
    const std::vector<Case> cases{
        {"no symbol", [](ChartHistoryTest& t) { t.chart_->model->setSymbol(nullptr); }},
        {"session not ready", [](ChartHistoryTest& t) { t.ready_ = false; }},
        {"no account", [](ChartHistoryTest& t) { t.chart_->model->setAccount(nullptr); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Undoes the case before: the readiness flag is shared, while a removed symbol or account
        // goes away with the old chart.
        ready_ = true;
        chart_ = makeChart();
        // The session keeps counting over the cases, so this chart's first request has the index
        // 0, 1 or 2, depending on the case.
        const std::size_t before = session_.requestCount();
        chart_->loadHistory(false);
        answer(before, minuteBars(kHistoryDay0 + 9 * kHistoryHour, 30));
        const std::shared_ptr<CashItem> item = chart_->cashItem;
        const std::shared_ptr<ChartCashItemSeries> series = chart_->mainCashItemSeries;
        ASSERT_TRUE(series);

        each.spoil(*this);
        // A loading state left over from elsewhere ends as well.
        chart_->loadingNow = true;
        chart_->loadHistory(true);
        mainQueue_->drain();
        EXPECT_FALSE(chart_->loadingNow);
        EXPECT_FALSE(chart_->emptyView->isLoading());
        // Compared by pointer: the refused load must leave the very same series in place, not an
        // equal one built anew.
        EXPECT_EQ(chart_->cashItem, item);
        EXPECT_EQ(chart_->mainCashItemSeries, series);
        // A request would be filed from the series' queue, possibly after loadHistory() has
        // returned. The pause gives a wrong one time to show up before the count is read.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(session_.requestCount(), before + 1);
    }
}

TEST_F(ChartHistoryTest, AStartOfZeroSendsNoRequestAndEndsTheLoading) {
    chart_->model->historyFrom = dateFromMilliseconds(0);
    testing::internal::CaptureStdout();
    chart_->loadHistory(false);
    const std::string banner = testing::internal::GetCapturedStdout();
    const std::string slashes(62, '/');
    EXPECT_EQ(banner, slashes + "\n////////    DANGER - HISTORY REQUEST LIMIT EXCEEDED   ////////\n" +
                          slashes + "\n");
    // The series is created even though nothing is sent. Its listener stops loading at once,
    // whereas the chart's own flag is checked after the main queue has run.
    ASSERT_TRUE(chart_->cashItem);
    EXPECT_FALSE(chart_->cashItemListener()->loading());
    mainQueue_->drain();
    EXPECT_FALSE(chart_->loadingNow);
    EXPECT_EQ(chart_->emptyView->emptyLabel()->text(), QStringLiteral("No data available"))
        << chart_->emptyView->emptyLabel()->text().toStdString();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(session_.requestCount(), 0U);
}

TEST_F(ChartHistoryTest, TheAnswerOfAReplacedSeriesIsIgnored) {
    chart_->loadHistory(false);
    // Holding the pointer keeps the replaced series alive, so that its late answer can still be
    // delivered below.
    const std::shared_ptr<CashItem> first = chart_->cashItem;
    // The symbol changes while the first load runs.
    chart_->loadHistory(false);
    const std::shared_ptr<CashItem> second = chart_->cashItem;
    ASSERT_NE(second, first);
    // The two series ask on queues of their own, in either order.
    session_.request(1);
    // Finds a series' params by identity, because the index does not tell which of the two asked
    // first. It reports with ADD_FAILURE since a fatal assertion cannot be used in a function that
    // returns a value.
    const auto requestOf = [&](const std::shared_ptr<CashItem>& series) {
        for (std::size_t i = 0; i < 2; ++i) {
            if (session_.request(i).series.lock() == series) {
                return session_.request(i).params;
            }
        }
        ADD_FAILURE() << "no request";
        return ReloadHistoryParams{};
    };
    first->historyLoaded(minuteBars(kHistoryDay0 + 9 * kHistoryHour, 30), requestOf(first), std::nullopt, -1,
                         false);
    first->perform([] {});
    mainQueue_->drain();
    // Told directly as well: the chart looks at the series it came from.
    chart_->historyLoaded(first, false);
    // The chart still waits for the second series; the late answer may neither end that wait nor
    // put its 30 bars on screen.
    EXPECT_TRUE(chart_->loadingNow);
    EXPECT_FALSE(chart_->mainCashItemSeries);

    // Twelve bars instead of thirty, so the count checked below tells which answer the chart used.
    second->historyLoaded(minuteBars(kHistoryDay0 + 9 * kHistoryHour, 12), requestOf(second), std::nullopt,
                          -1, false);
    second->perform([] {});
    mainQueue_->drain();
    EXPECT_FALSE(chart_->loadingNow);
    ASSERT_TRUE(chart_->mainCashItemSeries);
    EXPECT_EQ(chart_->mainCashItemSeries->count(), 12);
}

TEST_F(ChartHistoryTest, OlderBarsKeepTheSameBarsOnScreen) {
    loadThirtyBars();
    // The right edge is put on bar 20 and released from the end; a pane that sticks to the end
    // would be expected to follow the last bar instead.
    chart_->mainWindow->i1 = 20;
    chart_->mainWindow->stickToEnd = false;
    // Five older bars land in the same series.
    const std::shared_ptr<CashItem> item = chart_->cashItem;
    // A copy of the first request, stretched 24 hours further back. The model's start is moved
    // along with it, so model and series agree on the range.
    ReloadHistoryParams older = session_.request(0).params;
    older.fromTime -= 24 * kHistoryHour;
    chart_->model->historyFrom = dateFromMilliseconds(older.fromTime);
    item->reloadHistory(older);
    const FakeChartSession::Request request = session_.request(1);
    // These bars cover 23:50 to 23:55 of the day before, clear of the ones loaded, so 30 + 5 makes
    // 35 with nothing merged.
    item->historyLoaded(minuteBars(kHistoryDay0 - 10 * kHistoryMinute, 5, 5), request.params, std::nullopt,
                        -1, false);
    item->perform([] {});
    ASSERT_EQ(item->bars().count(), 35);
    chart_->rebuildMainSeries(item, false);
    EXPECT_EQ(chart_->mainCashItemSeries->count(), 35);
    // Five bars were put in front, so the bar that had index 20 now has 25. Keeping 20 would have
    // shifted the picture by five bars.
    EXPECT_EQ(chart_->mainWindow->i1, 25);
}

TEST_F(ChartHistoryTest, ModelNoticesReloadOnlyForANewTimeFrame) {
    loadThirtyBars();
    // With the controller suspended the notices below would be ignored for that reason alone, and
    // the first check would prove nothing.
    chart_->chartController->suspendRefreshChart = false;
    ChartMVCModel& model = *chart_->model;

    // The time frame loaded last: nothing.
    model.setTimeFrameInfo(model.timeFrameInfo());
    EXPECT_EQ(session_.requestCount(), 1U);
    // A suspended controller: nothing either.
    chart_->chartController->suspendRefreshChart = true;
    model.setTimeFrameInfo(TimeFrameInfo(SymbolID(1, 7), 5, QuoteBarType::bid, nullptr));
    // The series still has the first period: the model took the five-minute frame, but the
    // suspended controller started no load for it.
    EXPECT_EQ(chart_->cashItem->period(), 1);
    // A batch applies its last time frame once.
    chart_->beginBatchUpdate();
    EXPECT_TRUE(model.propertyInitialization);
    model.setTimeFrameInfo(TimeFrameInfo(SymbolID(1, 7), 15, QuoteBarType::bid, nullptr));
    model.setTimeFrameInfo(TimeFrameInfo(SymbolID(1, 7), 30, QuoteBarType::bid, nullptr));
    EXPECT_EQ(chart_->cashItem->period(), 1);
    chart_->endBatchUpdate();
    EXPECT_FALSE(model.propertyInitialization);
    // Ending the batch lifts the suspension as well, although it was set by hand before the batch
    // began.
    EXPECT_FALSE(chart_->chartController->suspendRefreshChart);
    EXPECT_EQ(chart_->cashItem->period(), 30);
    EXPECT_EQ(session_.request(1).series.lock(), chart_->cashItem);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // One request from the first load and one for the 30-minute frame. The 5 and 15 set on the way
    // were never asked for.
    EXPECT_EQ(session_.requestCount(), 2U);

    // A new style repaints with the model's style.
    model.applyStyle(ChartDrawingType::line);
    EXPECT_TRUE(chart_->layer(ChartLayerKind::priceScale).needsDisplay);
}

// A pane renderer that follows the chart's instrument and account and sets
// the main pane's range itself.
class FollowingRenderer : public ChartBaseRenderer,
                          public IInstrumentRenderer,
                          public IAccountRenderer,
                          public ISetDefaultRange {
public:
    // Lists rather than last values, so that a notice given twice shows up as a second entry.
    std::vector<std::shared_ptr<const SymbolInfo>> symbols;
    std::vector<std::shared_ptr<const Account>> accounts;
    std::vector<ChartWindow*> ranged;
    void setSymbol(std::shared_ptr<const SymbolInfo> symbol) override {
        symbols.push_back(std::move(symbol));
    }
    void setAccount(std::shared_ptr<const Account> account) override {
        accounts.push_back(std::move(account));
    }
    void setDefaultRange(ChartWindow& window) override { ranged.push_back(&window); }
};

class CountingTradingTools : public TradingToolsRenderer {
public:
    CountingTradingTools() : TradingToolsRenderer({}, {}) {}
    int rebuilds = 0;
    // Counts without calling the base, so no tools are actually rebuilt during the test.
    void rebuildTools() override { ++rebuilds; }
};

TEST_F(ChartHistoryTest, PaneRenderersFollowTheInstrumentAndAccountAndSetTheDefaultRange) {
    auto main = std::make_shared<FollowingRenderer>();
    // In two lists of the main pane: told once all the same.
    chart_->mainWindow->renderers.push_back(main);
    chart_->mainWindow->mainThreadTopRenderers.push_back(main);
    ChartWindowEncoder record;
    record.isMain = false;
    const std::shared_ptr<ChartWindow> pane = chart_->addWindow(record, true);
    // Added after the fixture's chart received its symbol and account, so the lists start empty
    // and hold just what the changes below send.
    auto below = std::make_shared<FollowingRenderer>();
    pane->renderers.push_back(below);
    auto tools = std::make_shared<CountingTradingTools>();
    chart_->tradingToolsRenderer = tools;

    // The range is set by the main pane's renderers once a load of a new
    // frame has ended (the fresh load itself is still loading), once; other
    // panes' renderers are not asked.
    loadThirtyBars();
    EXPECT_TRUE(main->ranged.empty());
    // The request for a default range survives the fresh load and is used up by the next
    // processing, which is why the first call below sets the range and the second does not.
    EXPECT_TRUE(chart_->needSetDefaultDataRange);
    chart_->processLoadedHistory(false);
    EXPECT_EQ(main->ranged, std::vector<ChartWindow*>{chart_->mainWindow.get()});
    EXPECT_TRUE(below->ranged.empty());
    EXPECT_FALSE(chart_->needSetDefaultDataRange);
    chart_->processLoadedHistory(false);
    EXPECT_EQ(main->ranged.size(), 1U);

    // A new symbol reaches every pane's adopters, the drawings too, and
    // rebuilds the trading tools; the range is set again.
    const std::shared_ptr<const SymbolInfo> other =
        test::SymbolBuilder().id(SymbolID(1, 8)).tickSize(0.01).instrument(instrument_).shared();
    chart_->model->setSymbol(other);
    // One entry, although the renderer sits in two lists of the pane.
    EXPECT_EQ(main->symbols, std::vector<std::shared_ptr<const SymbolInfo>>{other});
    EXPECT_EQ(below->symbols, main->symbols);
    EXPECT_EQ(dynamic_cast<ChartToolRenderer&>(*pane->toolRenderer).symbol, other);
    EXPECT_EQ(dynamic_cast<ChartToolRenderer&>(*chart_->mainWindow->toolRenderer).symbol, other);
    EXPECT_EQ(tools->rebuilds, 1);
    EXPECT_TRUE(chart_->needSetDefaultDataRange);
    chart_->processLoadedHistory(false);
    EXPECT_EQ(main->ranged.size(), 2U);

    // A new account likewise, and nothing else is told.
    const auto account = std::make_shared<Account>();
    chart_->model->setAccount(account);
    EXPECT_EQ(main->accounts, std::vector<std::shared_ptr<const Account>>{account});
    EXPECT_EQ(below->accounts, main->accounts);
    EXPECT_EQ(tools->rebuilds, 2);
    // The account change must not repeat the symbol notice, whereas the trading tools are rebuilt
    // for either change.
    EXPECT_EQ(main->symbols.size(), 1U);
}

TEST_F(ChartHistoryTest, ARefreshSeesALoadOfTheSeriesOutsideOlderHistory) {
    loadThirtyBars();
    ASSERT_FALSE(chart_->loadingNow);
    // Sets the series' state behind the chart's back; the chart can learn of it just from the
    // refreshes that follow.
    chart_->cashItemListener()->setLoading(true);
    // Older history loading: the bars stay.
    chart_->paddingHistoryStrategy->enable = true;
    chart_->refresh(false, false);
    EXPECT_FALSE(chart_->loadingNow);

    chart_->paddingHistoryStrategy->enable = false;
    chart_->refresh(false, false);
    EXPECT_TRUE(chart_->loadingNow);
    EXPECT_TRUE(chart_->emptyView->isLoading());
    EXPECT_EQ(chart_->emptyView->emptyLabel()->text(), QString::fromUtf8("Loading data…"));
}

// ---- Older history at the left edge

// A chart whose main pane shows `positions` slots, with older history on.
void showPositions(Chart& chart, double positions) {
    ChartWindow& main = *chart.mainWindow;
    // The scale is the width of one slot, so the pane's width divided by 100 puts exactly 100
    // slots on screen. Dragging, which makeChart() turned off, is turned on again here.
    main.xScale = main.clientRectangle().width() / positions;
    chart.paddingHistoryStrategy->availableDragging = true;
    chart.chartController->suspendRefreshChart = false;
}

TEST_F(ChartHistoryTest, ADragPastTheFirstBarPadsUpToHalfAPane) {
    loadThirtyBars();
    struct Case {
        const char* name;
        double pastEdge;
        bool renko;
        std::int64_t padding;
    };
    const Case cases[] = {
        {"30 positions", 30, false, 30}, {"70 positions", 70, false, 50}, {"Renko", 30, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showPositions(*chart_, 100);
        PaddingHistoryStrategy& strategy = *chart_->paddingHistoryStrategy;
        // Renko is represented by the switch that makeChart() also uses, not by a chart with Renko
        // bars.
        strategy.availableDragging = !c.renko;
        // Both values carry over from the case before and would otherwise add to this drag's
        // padding.
        strategy.lastMouseDownLeftPadding = 0;
        chart_->mainCashItemSeries->setPaddingBarsCount(0);
        // The argument is a position, not a distance. With 100 slots on screen, 70 means 30 past
        // the edge and gives 30 slots of padding; 30 means 70 past it and is cut to half the pane,
        // 50.
        strategy.dragPastLeftEdge(100 - c.pastEdge);
        EXPECT_EQ(chart_->mainCashItemSeries->paddingBarsCount(), c.padding);
        EXPECT_EQ(strategy.wasDragging, !c.renko);
        const std::size_t before = session_.requestCount();
        strategy.mouseReleased();
        if (c.renko) {
            EXPECT_EQ(session_.requestCount(), before);
        } else {
            // Made on the series' queue.
            EXPECT_TRUE(session_.request(before).params.timeFrameInfo);
        }
        EXPECT_EQ(strategy.enable, !c.renko);
        // Nobody answers this request, so the cycle is ended by hand; the next case would
        // otherwise start with it still running.
        strategy.enable = false;
    }
}

TEST_F(ChartHistoryTest, TheRequestAsksForTheStretchBeforeTheOldestTimeAskedFor) {
    constexpr std::int64_t day = 24 * kHistoryHour;
    // The step is the length of the older request. 1,000 padding slots of a minute doubled are
    // 2,000 minutes, or 33 h 20 min, which beats the usual day; without padding the day wins.
    struct Case {
        const char* name;
        std::int64_t period;
        std::int64_t padding;
        std::int64_t step;
    };
    const Case cases[] = {
        {"one minute", 1, 0, day},
        // 1,000 one-minute slots of padding: twice their span is longer.
        {"one minute, long padding", 1, 1000, 2 * 1000 * kHistoryMinute},
        {"daily", 1440, 0, 365 * day},
        {"ticks", 0, 0, kHistoryHour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t base = session_.requestCount();
        auto chart = makeChart(c.period);
        chart->loadHistory(false);
        answer(base, minuteBars(kHistoryDay0 + 9 * kHistoryHour, 500));
        showPositions(*chart, 100);
        chart->barsToRight_Bars = 10;
        PaddingHistoryStrategy& strategy = *chart->paddingHistoryStrategy;
        chart->mainCashItemSeries->setPaddingBarsCount(c.padding);
        // Stands in for a real drag: the release starts a request because of this flag, and the
        // padding was set directly above.
        strategy.wasDragging = true;
        strategy.mouseReleased();
        // The series' count includes its padding, and the margin's slots are taken off: 500 + 0 −
        // 10 = 490 in the first case, 500 + 1000 − 10 = 1490 in the second.
        EXPECT_EQ(strategy.desireAmount, chart->mainCashItemSeries->count() - 10);
        if (c.period == 1) {
            EXPECT_EQ(strategy.desireAmount, 500 + c.padding - 10);
        }
        EXPECT_EQ(strategy.startingReason, StartingReason::dragging);
        const FakeChartSession::Request first = session_.request(base);
        const FakeChartSession::Request older = session_.request(base + 1);
        ASSERT_EQ(session_.requestCount(), base + 2);
        // The older stretch ends exactly where the first began, so the two ranges meet without a
        // gap. The model's start then moves back to the new beginning.
        EXPECT_EQ(older.params.toTime, first.params.fromTime);
        EXPECT_EQ(older.params.toTime - older.params.fromTime, c.step);
        EXPECT_EQ(millisecondsSince1970(chart->model->historyFrom), older.params.fromTime);
        // The spinner turns 10 points right of the pane's left edge, at its middle.
        QWidget* spinner = strategy.progressIndicator();
        ASSERT_NE(spinner, nullptr);
        EXPECT_FALSE(spinner->isHidden());
        // The indicator is a square of 20 whose top lies 20 above the centre, so its lower edge
        // meets the pane's middle line.
        const QRectF client = chart->mainWindow->clientRectangle();
        EXPECT_EQ(spinner->geometry(), QRect(static_cast<int>(client.left() + 10),
                                             static_cast<int>(client.center().y() - 20), 20, 20));
    }
}

// Every delivery brings the same 30 bars (nothing older exists) until the
// chart gives up; each follow-up steps back three days from where the last
// one began, without overlap (the padding's span is shorter). The number of
// requests the chart made from the first one on.
std::size_t ChartHistoryTest::fruitlessDeliveries(Chart& chart, std::size_t first) {
    PaddingHistoryStrategy& strategy = *chart.paddingHistoryStrategy;
    std::size_t n = first;
    // Request n is answered on each round. The bound of 40 keeps a cycle that never gives up from
    // running forever and lies well above the largest expected count, 22.
    for (; n < first + 40 && strategy.enable; ++n) {
        answer(n, minuteBars(kHistoryDay0 + 9 * kHistoryHour, 30));
        // While the cycle is still on, the answer must have led to request n + 1. After the last
        // answer there is none, and waiting for it would run into the timeout.
        if (strategy.enable) {
            const FakeChartSession::Request previous = session_.request(n);
            const FakeChartSession::Request next = session_.request(n + 1);
            EXPECT_EQ(next.params.toTime, previous.params.fromTime);
            EXPECT_EQ(next.params.toTime - next.params.fromTime, 3 * 24 * kHistoryHour);
        }
    }
    return session_.requestCount() - first;
}

TEST_F(ChartHistoryTest, FruitlessDeliveriesGiveUpAtTheLimitUntilAReload) {
    loadThirtyBars();
    showPositions(*chart_, 100);
    // A time chart gives up after five fruitless requests (a tick chart after 20, below).
    chart_->aggregationType = ChartAggregationType::time;
    PaddingHistoryStrategy& strategy = *chart_->paddingHistoryStrategy;
    EXPECT_EQ(strategy.attemptLimit(), 5);
    chart_->barsToRight_Bars = 10;
    strategy.wasDragging = true;
    strategy.mouseReleased();
    // Waits for the request the release caused, so that the count taken in the helper starts from
    // a request that exists.
    ASSERT_TRUE(session_.request(1).params.timeFrameInfo);
    // Two requests before the count stops growing, five fruitless, then the end.
    EXPECT_EQ(fruitlessDeliveries(*chart_, 1), 7U);
    // The first load is request 0 and the cycle made 1 to 7, so the reload further down is number
    // 8.
    EXPECT_EQ(session_.requestCount(), 8U);
    EXPECT_EQ(strategy.attemptCount, 5);
    EXPECT_TRUE(strategy.attemptsExhausted());
    EXPECT_TRUE(strategy.progressIndicator()->isHidden());
    EXPECT_EQ(strategy.desireAmount, 0);

    // Drags and empty space are ignored now.
    chart_->mainCashItemSeries->setPaddingBarsCount(0);
    strategy.dragPastLeftEdge(70);
    // With attempts left, the same drag would give 100 − 70 = 30 slots of padding, as it does
    // after the reload below.
    EXPECT_EQ(chart_->mainCashItemSeries->paddingBarsCount(), 0);
    strategy.checkNeedMoreHistory();
    EXPECT_FALSE(strategy.enable);
    EXPECT_EQ(session_.requestCount(), 8U);

    // A reload starts afresh.
    chart_->loadHistory(true);
    // The count is cleared when the reload starts, before its answer arrives.
    EXPECT_EQ(strategy.attemptCount, 0);
    answer(8, minuteBars(kHistoryDay0 + 9 * kHistoryHour, 30));
    chart_->mainCashItemSeries->setPaddingBarsCount(0);
    strategy.dragPastLeftEdge(70);
    EXPECT_EQ(chart_->mainCashItemSeries->paddingBarsCount(), 30);

    // A tick chart tries 20 times.
    const std::size_t base = session_.requestCount();
    auto ticks = makeChart(1);
    // The period stays at one minute, so the higher limit comes from the aggregation type and not
    // from the time frame.
    ticks->aggregationType = ChartAggregationType::tick;
    ticks->loadHistory(false);
    answer(base, minuteBars(kHistoryDay0 + 9 * kHistoryHour, 30));
    showPositions(*ticks, 100);
    PaddingHistoryStrategy& tickStrategy = *ticks->paddingHistoryStrategy;
    EXPECT_EQ(tickStrategy.attemptLimit(), 20);
    ticks->barsToRight_Bars = 10;
    tickStrategy.wasDragging = true;
    tickStrategy.mouseReleased();
    ASSERT_TRUE(session_.request(base + 1).params.timeFrameInfo);
    // The same pattern as above with the larger limit: two requests before the count stands still,
    // then 20 fruitless ones.
    EXPECT_EQ(fruitlessDeliveries(*ticks, base + 1), 22U);
    EXPECT_EQ(tickStrategy.attemptCount, 20);
    EXPECT_TRUE(tickStrategy.attemptsExhausted());
}

TEST_F(ChartHistoryTest, AFilledPaneEndsTheCycleAndAZoomOutStartsOneForTheEmptySpace) {
    loadThirtyBars();
    showPositions(*chart_, 20);
    PaddingHistoryStrategy& strategy = *chart_->paddingHistoryStrategy;
    chart_->barsToRight_Bars = 2;
    // Puts the strategy in the middle of a cycle by hand: three attempts made, 25 bars wanted. The
    // series has 30 and the pane shows 20, so the wish is already met.
    strategy.enable = true;
    strategy.attemptCount = 3;
    strategy.desireAmount = 25;
    EXPECT_FALSE(strategy.needMoreHistory(*chart_->mainCashItemSeries, *chart_->model, false));
    EXPECT_FALSE(strategy.enable);
    EXPECT_EQ(strategy.attemptCount, 0);
    EXPECT_EQ(strategy.desireAmount, 0);
    // The remembered count goes back to −1, a number no series can have, so the next cycle does
    // not compare its bars with those of this one.
    EXPECT_EQ(strategy.lastCashItemCount, -1);

    // Zooming out to 60 positions leaves 30 missing.
    showPositions(*chart_, 30);
    ChartActionProcessor& processor = *chart_->chartActionProcessor;
    EXPECT_TRUE(processor.execute(
        ChartAction(ChartActionEnum::zoom, QVariant::fromValue(ChartZoomRendererButtonType::zoomOut))));
    EXPECT_TRUE(strategy.enable);
    EXPECT_EQ(strategy.startingReason, StartingReason::emptySpace);
    // 60 slots after the zoom less the 30 loaded bars leaves 30 to ask for. No drag took place,
    // which the starting reason records.
    EXPECT_EQ(strategy.desireAmount, 30);
    EXPECT_TRUE(session_.request(1).params.timeFrameInfo);

    // Without a model no request can be made: the cycle ends at once.
    strategy.enable = false;
    chart_->model.reset();
    strategy.startLoading(false);
    EXPECT_FALSE(strategy.enable);
    // The spinner has to go with the cycle, since no answer will come that could hide it later.
    EXPECT_TRUE(strategy.progressIndicator()->isHidden());
}

} // namespace
} // namespace quantelo
