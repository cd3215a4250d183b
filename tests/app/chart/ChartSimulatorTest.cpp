// A chart of a simulated instrument end to end: it loads the history
// node's bars with its loading label, is dragged back and returns, follows
// the quote node's quotes with throttled repaints, and drops the first
// answer when a second load replaces it; dragged past its first bar it
// loads older history until the pane is filled or the depth limit is met.
// Leaves its pictures.
#include "ChartTestApplication.h"
#include "support/HistorySimulatorFixture.h"
#include "support/TestSession.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "chart/core/ChartMVCController.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/view/Chart.h"
#include "chart/view/PaddingHistoryStrategy.h"
#include "controls/views/EmptyContentView.h"
#include "foundation/dates/DateUtils.h"
#include "history/series/CashItem.h"
#include "history/series/CashItemEnvironment.h"
#include "platform/SerialQueue.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "session/SessionBarSeries.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

constexpr std::int32_t kChartSimRoute = 1;
constexpr std::int64_t kChartSimTradable = 1001;

double steadyNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A chart that notes when it was asked to repaint.
class NotingChart : public Chart {
public:
    using Chart::Chart;
    void refresh(bool forcePriceScale, bool forceTools) override {
        refreshes.push_back(steadyNow());
        Chart::refresh(forcePriceScale, forceTools);
    }
    std::vector<double> refreshes;
};

class ChartSimulatorTest : public test::HistorySimulatorFixture {
protected:
    ChartSimulatorTest() : HistorySimulatorFixture("chart-sim") {}

    void SetUp() override {
        HistorySimulatorFixture::SetUp();
        test::chartApplication();
        startWithHistory(test::scenario("demo.json",
                                        [this](nlohmann::ordered_json& json) {
                                            test::makeDemoTradable(json, 1001);
                                            editScenario(json);
                                        }),
                         "chart-sim-test");
        test::session().queues().tradeQueue().sync([&] {
            const auto cache = test::session().dataCache();
            symbol_ = cache->symbolWithID(SymbolID(kChartSimRoute, kChartSimTradable));
            account_ = cache->mainUsersAccount();
        });
        ASSERT_TRUE(symbol_);
        ASSERT_TRUE(account_);
    }

    void TearDown() override {
        charts_.clear();
        HistorySimulatorFixture::TearDown();
    }

    // Changes of a test to the scenario, before the platform starts.
    virtual void editScenario(nlohmann::ordered_json& /*json*/) {}

    // The range of each history request the charts' series send.
    struct Range {
        std::int64_t from, to;
    };
    std::vector<Range> requests() {
        std::lock_guard lock(requestsMutex_);
        return requests_;
    }

    // A chart of the instrument in the period, 800 × 500, not yet loading.
    NotingChart& makeChart(std::int64_t period) {
        ChartServices services;
        services.sessionReady = [] { return true; };
        services.mainAccountID = [id = account_->accountID] { return std::optional<std::int64_t>(id); };
        auto environment = std::make_shared<CashItemEnvironment>(*makeCashItemEnvironment(test::session()));
        // Sent from the series' queues.
        environment->startHistoryLoad =
            [this, load = environment->startHistoryLoad](const ReloadHistoryParams& params,
                                                         std::weak_ptr<CashItem> series) {
                {
                    std::lock_guard lock(requestsMutex_);
                    requests_.push_back({params.fromTime, params.toTime});
                }
                return load(params, std::move(series));
            };
        services.barSeries = environment;
        auto chart = std::make_unique<NotingChart>(services);
        // The throttle's trailing repaints run as the test drains.
        chart->seriesScheduler.runAfter = [this](double delay, std::function<void()> task) {
            timers_.emplace_back(steadyNow() + delay, std::move(task));
        };
        chart->resize(800, 500);
        chart->layoutContainers();
        ChartMVCModel& model = *chart->model;
        model.setAccount(account_);
        model.setSymbol(symbol_);
        model.setTimeFrameInfo(
            TimeFrameInfo(SymbolID(kChartSimRoute, kChartSimTradable), period, QuoteBarType::bid, nullptr));
        // A whole day back from now: the window's own start (the day's
        // beginning) holds only a few bars just after midnight.
        model.historyFrom = dateFromMilliseconds(millisecondsSince1970(dateNow()) - 24 * 3'600'000);
        charts_.push_back(std::move(chart));
        return *charts_.back();
    }

    // Drains the main queue and runs the due timers until the condition holds.
    bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
        return waitFor(
            [&] {
                runDueTimers();
                return condition();
            },
            timeout);
    }
    void runDueTimers() {
        const double now = steadyNow();
        for (std::size_t i = 0; i < timers_.size();) {
            if (timers_[i].first <= now) {
                auto task = std::move(timers_[i].second);
                timers_.erase(timers_.begin() + static_cast<std::ptrdiff_t>(i));
                task();
            } else {
                ++i;
            }
        }
    }

    static void save(Chart& chart, const char* name) {
        chart.grab().save(QString::fromStdString((test::chartArtefactFolder() / name).string()));
    }

    std::shared_ptr<const SymbolInfo> symbol_;
    std::shared_ptr<const Account> account_;
    std::vector<std::unique_ptr<NotingChart>> charts_;
    std::vector<std::pair<double, std::function<void()>>> timers_;
    std::mutex requestsMutex_;
    std::vector<Range> requests_;
};

TEST_F(ChartSimulatorTest, ShowsTheNodesBarsAndFollowsTheQuotes) {
    NotingChart& chart = makeChart(1);
    chart.loadHistory(false);
    ASSERT_TRUE(chart.loadingNow);
    EXPECT_EQ(chart.emptyView->emptyLabel()->text(), QString::fromUtf8("Loading data…"));
    save(chart, "chart-loading.png");
    EXPECT_FALSE(chart.emptyView->isHidden());

    ASSERT_TRUE(pumpUntil([&] { return !chart.loadingNow; }, std::chrono::seconds(20)));
    ASSERT_TRUE(chart.mainCashItemSeries);
    const std::int64_t count = chart.mainCashItemSeries->count();
    ASSERT_GT(count, 30);
    chart.grab();
    EXPECT_TRUE(chart.emptyView->isHidden());
    ChartWindow& main = *chart.mainWindow;
    EXPECT_EQ(main.i1, count - 1 + chart.barsToRight_Bars);
    EXPECT_GT(chart.barsToRight_Bars, 0);
    EXPECT_TRUE(main.stickToEnd);
    save(chart, "chart-loaded.png");

    // A drag to the right shows older loaded bars.
    chart.hoverWindow = chart.mainWindow;
    ChartMouseEvent down;
    down.location = QPointF(400, 200);
    chart.handleMouseDown(down);
    ChartMouseEvent drag;
    drag.location = QPointF(400 + 60 * main.xScale, 200);
    chart.handleMouseDragged(drag);
    chart.handleMouseUp(drag);
    EXPECT_EQ(main.i1, count - 1 + chart.barsToRight_Bars - 60);
    EXPECT_FALSE(main.stickToEnd);
    EXPECT_TRUE(chart.isScrolledBack());
    save(chart, "chart-panned.png");
    chart.scrollToEnd();
    EXPECT_EQ(main.i1, count - 1 + chart.barsToRight_Bars);
    EXPECT_TRUE(main.stickToEnd);

    // Zoomed to the last 20 slots.
    chart.grab();
    const QRectF client = main.clientRectangle();
    chart.zoomToRectangle(
        QRectF(client.right() - 20 * main.xScale, client.top() + 20, 20 * main.xScale, client.height() - 40),
        client.center());
    EXPECT_GT(main.xScale, 4);
    save(chart, "chart-zoomed.png");
    chart.scrollToEnd();

    // Live quotes change the last bar, at most one repaint each 0.2 s and a
    // trailing one.
    ASSERT_TRUE(
        pumpUntil([&] { return !sim_->quoteSubscribers(kChartSimRoute, kChartSimTradable, 1).empty(); },
                  std::chrono::seconds(10)));
    chart.refreshes.clear();
    const double start = steadyNow();
    double bid = 1.3000;
    while (steadyNow() - start < 1.0) {
        sim_->quoteBurst(kChartSimRoute, kChartSimTradable, 3, bid, 0.0001, 0.0002);
        bid += 0.0003;
        pumpUntil([] { return false; }, std::chrono::milliseconds(40));
    }
    const double lastBid = bid - 0.0001;
    ASSERT_TRUE(pumpUntil(
        [&] {
            const auto bars = chart.cashItem->bars();
            return bars.count() > 0 && std::abs(bars.bar(bars.count() - 1).close - lastBid) < 1e-9 &&
                   timers_.empty();
        },
        std::chrono::seconds(5)));
    pumpUntil([] { return false; }, std::chrono::milliseconds(400));
    ASSERT_GE(chart.refreshes.size(), 2U);
    // One a burst of 1 s at most every 0.2 s, and the trailing one after it.
    EXPECT_LE(chart.refreshes.size(), 7U);
    for (std::size_t i = 1; i < chart.refreshes.size(); ++i) {
        EXPECT_GE(chart.refreshes[i] - chart.refreshes[i - 1], 0.19) << i;
    }
    // The series shows the live last bar.
    chart.grab();
    const auto& storage = chart.mainCashItemSeries->chartScreenData().storage;
    ASSERT_FALSE(storage.empty());
    const BaseInterval* last = chart.mainCashItemSeries->barAtPosition(chart.mainCashItemSeries->count() - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_NEAR(last->close, lastBid, 1e-9);
}

TEST_F(ChartSimulatorTest, ATwoTickChartOpensABarEveryTwoQuotes) {
    NotingChart& chart = makeChart(-2);
    chart.loadHistory(false);
    ASSERT_TRUE(pumpUntil([&] { return !chart.loadingNow; }, std::chrono::seconds(20)));
    ASSERT_TRUE(
        pumpUntil([&] { return !sim_->quoteSubscribers(kChartSimRoute, kChartSimTradable, 1).empty(); },
                  std::chrono::seconds(10)));
    const std::int64_t before = chart.cashItem->bars().count();
    sim_->quoteBurst(kChartSimRoute, kChartSimTradable, 6, 1.4000, 0.0001, 0.0002);
    ASSERT_TRUE(pumpUntil(
        [&] {
            return chart.mainCashItemSeries && chart.mainCashItemSeries->count() >= before + 2 &&
                   timers_.empty();
        },
        std::chrono::seconds(10)))
        << chart.cashItem->bars().count() << " bars, " << before << " before";
}

TEST_F(ChartSimulatorTest, ASecondLoadDuringTheFirstDropsItsAnswer) {
    NotingChart& chart = makeChart(1);
    chart.loadHistory(false);
    const std::weak_ptr<CashItem> first = chart.cashItem;
    chart.loadHistory(false);
    const std::shared_ptr<CashItem> second = chart.cashItem;
    ASSERT_TRUE(pumpUntil([&] { return !chart.loadingNow; }, std::chrono::seconds(20)));
    ASSERT_TRUE(chart.mainCashItemSeries);
    EXPECT_EQ(chart.mainCashItemSeries->cashItem(), second);
    EXPECT_TRUE(first.expired() || first.lock() != second);
}

// Drags the chart's main pane right until its first bar would stand
// `beyond` slots inside the left edge, then lets go.
void dragPastTheFirstBar(Chart& chart, double beyond) {
    ChartWindow& main = *chart.mainWindow;
    const double visible = main.clientRectangle().width() / main.xScale;
    chart.hoverWindow = chart.mainWindow;
    ChartMouseEvent down;
    down.location = QPointF(100, 200);
    chart.handleMouseDown(down);
    ChartMouseEvent drag;
    drag.location = QPointF(100 + (main.i1 - visible + beyond) * main.xScale, 200);
    chart.handleMouseDragged(drag);
    chart.handleMouseUp(drag);
}

TEST_F(ChartSimulatorTest, DraggingPastTheFirstBarLoadsOlderHistoryUntilThePaneIsFilled) {
    NotingChart& chart = makeChart(1);
    chart.aggregationType = ChartAggregationType::time;
    chart.chartController->suspendRefreshChart = false;
    chart.loadHistory(false);
    ASSERT_TRUE(pumpUntil([&] { return !chart.loadingNow; }, std::chrono::seconds(20)));
    PaddingHistoryStrategy& strategy = *chart.paddingHistoryStrategy;
    ASSERT_TRUE(pumpUntil([&] { return !strategy.enable; }, std::chrono::seconds(20)));
    const std::size_t before = requests().size();
    const std::int64_t bars = chart.mainCashItemSeries->count();

    dragPastTheFirstBar(chart, 60);
    EXPECT_TRUE(strategy.enable);
    EXPECT_FALSE(strategy.progressIndicator()->isHidden());
    save(chart, "chart-older-history-loading.png");
    ASSERT_TRUE(pumpUntil([&] { return !strategy.enable; }, std::chrono::seconds(20)));
    const std::vector<Range> sent = requests();
    ASSERT_GT(sent.size(), before);
    // Each request asks for the stretch before the one before it.
    for (std::size_t i = before; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].to, sent[i - 1].from) << i;
        EXPECT_LT(sent[i].from, sent[i].to) << i;
    }
    EXPECT_GT(chart.mainCashItemSeries->count(), bars);
    EXPECT_EQ(chart.mainCashItemSeries->paddingBarsCount(), 0);
    EXPECT_TRUE(strategy.progressIndicator()->isHidden());
    EXPECT_EQ(strategy.attemptCount, 0);
}

// The instrument's history starts two days back.
class ChartSimulatorDepthLimitTest : public ChartSimulatorTest {
protected:
    void editScenario(nlohmann::ordered_json& json) override {
        const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
        for (auto& instrument : json["history"]["instruments"]) {
            instrument["depthLimit"] = now - 2 * 86'400'000;
        }
    }
};

TEST_F(ChartSimulatorDepthLimitTest, AtTheDepthLimitTheCycleEndsUntilAReload) {
    NotingChart& chart = makeChart(1);
    chart.aggregationType = ChartAggregationType::time;
    chart.chartController->suspendRefreshChart = false;
    chart.loadHistory(false);
    ASSERT_TRUE(pumpUntil([&] { return !chart.loadingNow; }, std::chrono::seconds(20)));
    PaddingHistoryStrategy& strategy = *chart.paddingHistoryStrategy;
    // Drag until the older requests bring nothing more.
    for (int i = 0; i < 10 && !strategy.attemptsExhausted(); ++i) {
        ASSERT_TRUE(pumpUntil([&] { return !strategy.enable; }, std::chrono::seconds(30)));
        dragPastTheFirstBar(chart, 80);
        ASSERT_TRUE(pumpUntil([&] { return !strategy.enable; }, std::chrono::seconds(30)));
    }
    ASSERT_TRUE(strategy.attemptsExhausted());
    EXPECT_TRUE(strategy.progressIndicator()->isHidden());
    const std::vector<Range> sent = requests();
    for (std::size_t i = 2; i < sent.size(); ++i) {
        EXPECT_LE(sent[i].to, sent[i - 1].to) << i;
    }
    // Further drags are ignored: no padding, no request.
    const std::size_t count = sent.size();
    chart.mainCashItemSeries->setPaddingBarsCount(0);
    dragPastTheFirstBar(chart, 80);
    EXPECT_EQ(chart.mainCashItemSeries->paddingBarsCount(), 0);
    EXPECT_FALSE(strategy.enable);
    pumpUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(requests().size(), count);

    // A reload makes dragging work again.
    chart.loadHistory(true);
    EXPECT_EQ(strategy.attemptCount, 0);
    ASSERT_TRUE(pumpUntil([&] { return !chart.loadingNow; }, std::chrono::seconds(20)));
    ASSERT_TRUE(pumpUntil([&] { return !strategy.enable; }, std::chrono::seconds(30)));
    ASSERT_FALSE(strategy.attemptsExhausted());
    dragPastTheFirstBar(chart, 80);
    EXPECT_GT(chart.mainCashItemSeries->paddingBarsCount(), 0);
    // The reload's request, then the drag's.
    EXPECT_TRUE(pumpUntil([&] { return requests().size() > count + 1; }, std::chrono::seconds(10)));
}

} // namespace
} // namespace quantelo
