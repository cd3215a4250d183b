// Indicators on a chart of a simulated instrument end to end: added through
// the lookup, computed by the library over the node's history, following
// live quotes, and back after the panes are saved and a new chart restores
// them.
#include "ChartTestApplication.h"
#include "support/HistorySimulatorFixture.h"
#include "support/TestSession.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/indicators/ChartIndicatorRenderer.h"
#include "chart/indicators/EMAIndicator.h"
#include "chart/indicators/IndicatorLine.h"
#include "chart/indicators/SMAIndicator.h"
#include "chart/indicators/lookup/IndicatorLookupViewController.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartWindowEncoder.h"
#include "controls/inputs/KXTextEdit.h"
#include "foundation/dates/DateUtils.h"
#include "history/series/CashItem.h"
#include "indicators/IndEMADataSource.h"
#include "indicators/IndSMADataSource.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "session/SessionBarSeries.h"
#include "tables/small/KXOutlineView.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace quantelo {
namespace {

constexpr std::int32_t kIndicatorSimRoute = 1;
constexpr std::int64_t kIndicatorSimTradable = 1001;

bool sameValues(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::isnan(a[i]) != std::isnan(b[i]) || (!std::isnan(a[i]) && std::abs(a[i] - b[i]) > 1e-9)) {
            return false;
        }
    }
    return true;
}

class IndicatorSimulatorTest : public test::HistorySimulatorFixture {
protected:
    IndicatorSimulatorTest() : HistorySimulatorFixture("indicator-sim") {}

    void SetUp() override {
        HistorySimulatorFixture::SetUp();
        test::chartApplication();
        startWithHistory(
            test::scenario("demo.json",
                           [](nlohmann::ordered_json& json) { test::makeDemoTradable(json, 1001); }),
            "indicator-sim-test");
        test::session().queues().tradeQueue().sync([&] {
            const auto cache = test::session().dataCache();
            symbol_ = cache->symbolWithID(SymbolID(kIndicatorSimRoute, kIndicatorSimTradable));
            account_ = cache->mainUsersAccount();
        });
        ASSERT_TRUE(symbol_);
        ASSERT_TRUE(account_);
    }
    void TearDown() override {
        charts_.clear();
        HistorySimulatorFixture::TearDown();
    }

    // A chart of the instrument in the period (−2: two-tick bars).
    Chart& makeChart(std::int64_t period = 1) {
        ChartServices services;
        services.sessionReady = [] { return true; };
        services.mainAccountID = [id = account_->accountID] { return std::optional<std::int64_t>(id); };
        services.barSeries = makeCashItemEnvironment(test::session());
        auto chart = std::make_unique<Chart>(services);
        chart->seriesScheduler.runAfter = [this](double, std::function<void()> task) {
            timers_.push_back(std::move(task));
        };
        chart->resize(800, 500);
        chart->layoutContainers();
        chart->model->setAccount(account_);
        chart->model->setSymbol(symbol_);
        chart->model->setTimeFrameInfo(TimeFrameInfo(SymbolID(kIndicatorSimRoute, kIndicatorSimTradable),
                                                     period, QuoteBarType::bid, nullptr));
        // A whole day back from now: the window's own start (the day's
        // beginning) holds only a few bars just after midnight.
        chart->model->historyFrom = dateFromMilliseconds(millisecondsSince1970(dateNow()) - 24 * 3'600'000);
        charts_.push_back(std::move(chart));
        return *charts_.back();
    }
    bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
        return waitFor(
            [&] {
                std::vector<std::function<void()>> due = std::move(timers_);
                timers_.clear();
                for (auto& task : due) {
                    task();
                }
                return condition();
            },
            timeout);
    }
    bool load(Chart& chart) {
        chart.loadHistory(false);
        return pumpUntil([&] { return !chart.loadingNow && chart.mainCashItemSeries; },
                         std::chrono::seconds(20));
    }
    // What the library computes over the chart's bars, made apart.
    template <class Calculator>
    static std::vector<double> libraryValues(Chart& chart, std::int64_t period) {
        std::vector<double> values;
        const std::shared_ptr<CashItem> item = chart.cashItem;
        item->perform([&] {
            const auto calculator = Calculator::make(item, false, period, EPriceType::close, -1);
            values = calculator->output()->values();
        });
        return values;
    }
    static std::vector<double> output(const BaseIndicator& indicator) {
        std::vector<double> values;
        const std::shared_ptr<CashItem> item = indicator.dataSource->cashItem();
        item->perform([&] { values = indicator.dataSource->dataSet(0)->values(); });
        return values;
    }

    std::shared_ptr<const SymbolInfo> symbol_;
    std::shared_ptr<const Account> account_;
    std::vector<std::unique_ptr<Chart>> charts_;
    std::vector<std::function<void()>> timers_;
};

TEST_F(IndicatorSimulatorTest, AveragesAddedThroughTheLookupEqualTheLibraryAndComeBackAfterARestart) {
    Chart& chart = makeChart();
    ASSERT_TRUE(load(chart));

    // The lookup (the chart panel's "add indicator"), its job run at once.
    std::vector<Task> jobs;
    IndicatorLookupViewController lookup(
        &chart, nullptr, {}, nullptr,
        [&](std::chrono::milliseconds, Task task) { jobs.push_back(std::move(task)); });
    lookup.show();
    lookup.filterView->searchField()->setText(QStringLiteral("ma"));
    for (const Task& job : jobs) {
        job();
    }
    ASSERT_TRUE(pumpUntil([&] { return lookup.filteringsRun() > 0 && !lookup.indicatorGroups.empty(); },
                          std::chrono::seconds(5)));
    const auto& averages = lookup.indicatorGroups[0]->indicators;
    ASSERT_EQ(averages.size(), 5U);
    lookup.outlineView->selectItem(averages[0].get()); // SMA
    lookup.outlineView->selectItem(averages[3].get()); // EMA
    lookup.addButton->click();

    const auto renderers = chart.indicatorRenderers();
    ASSERT_EQ(renderers.size(), 2U);
    const auto sma = std::dynamic_pointer_cast<SMAIndicator>(renderers[0]->indicator);
    const auto ema = std::dynamic_pointer_cast<EMAIndicator>(renderers[1]->indicator);
    ASSERT_TRUE(sma && ema);
    EXPECT_EQ(sma->shortName(), QStringLiteral("SMA(200)"));
    EXPECT_EQ(ema->shortName(), QStringLiteral("EMA(13)"));
    const std::vector<double> smaValues = output(*sma);
    EXPECT_TRUE(sameValues(smaValues, libraryValues<IndSMADataSource>(chart, 200)));
    EXPECT_FALSE(std::isnan(smaValues.back())) << smaValues.size() << " bars";
    const std::vector<double> emaBefore = output(*ema);
    EXPECT_TRUE(sameValues(emaBefore, libraryValues<IndEMADataSource>(chart, 13)));
    ASSERT_FALSE(std::isnan(emaBefore.back()));

    // Drawn: the screen series follow the visible bars.
    chart.grab();
    ASSERT_FALSE(ema->screenSeries.empty());
    EXPECT_GT(ema->screenSeries[0]->count(), 0);

    // Edited, saved, and restored on a new chart.
    sma->period = 50;
    ema->indicatorLines[0]->pen = Pen::make(QColor(10, 200, 30), 2.0, DashStyle::dot);
    const nlohmann::ordered_json saved = ChartWindowEncoder::fromWindow(*chart.mainWindow).toJson();
    Chart& again = makeChart();
    again.restoreWindows({ChartWindowEncoder::fromJson(nlohmann::ordered_json::parse(saved.dump()))});
    ASSERT_TRUE(load(again));
    const auto restored = again.indicatorRenderers();
    ASSERT_EQ(restored.size(), 2U);
    const auto sma2 = std::dynamic_pointer_cast<SMAIndicator>(restored[0]->indicator);
    const auto ema2 = std::dynamic_pointer_cast<EMAIndicator>(restored[1]->indicator);
    ASSERT_TRUE(sma2 && ema2);
    EXPECT_EQ(sma2->period, 50);
    EXPECT_EQ(ema2->period, 13);
    EXPECT_EQ(ema2->indicatorLines[0]->pen, Pen::make(QColor(10, 200, 30), 2.0, DashStyle::dot));
    ASSERT_TRUE(sma2->dataSource);
    EXPECT_EQ(sma2->shortName(), QStringLiteral("SMA(50)"));
    EXPECT_TRUE(sameValues(output(*sma2), libraryValues<IndSMADataSource>(again, 50)));
}

// The library computes an average's value for a bar when the bar opens; on
// a chart of two-tick bars each two live quotes open one.
TEST_F(IndicatorSimulatorTest, LiveQuotesMoveTheLastValue) {
    Chart& chart = makeChart(-2);
    ASSERT_TRUE(load(chart));
    const auto ema = BaseIndicator::make<EMAIndicator>();
    ema->period = 2;
    ASSERT_TRUE(chart.addIndicator(ema));
    ASSERT_TRUE(ema->dataSource);
    const std::vector<double> emaBefore = output(*ema);
    ASSERT_TRUE(pumpUntil(
        [&] { return !sim_->quoteSubscribers(kIndicatorSimRoute, kIndicatorSimTradable, 1).empty(); },
        std::chrono::seconds(10)));
    const auto bars = chart.cashItem->bars();
    const double lastClose = bars.count() > 0 ? bars.bar(bars.count() - 1).close : 1.3;
    sim_->quoteBurst(kIndicatorSimRoute, kIndicatorSimTradable, 4, lastClose + 0.05, 0.0001, 0.0002);
    ASSERT_TRUE(pumpUntil(
        [&] {
            const std::vector<double> now = output(*ema);
            return !now.empty() && !std::isnan(now.back()) &&
                   (now.size() != emaBefore.size() || std::abs(now.back() - emaBefore.back()) > 1e-6);
        },
        std::chrono::seconds(10)));
    // Towards the quotes, above the last close.
    EXPECT_GT(output(*ema).back(), lastClose);
}

} // namespace
} // namespace quantelo
