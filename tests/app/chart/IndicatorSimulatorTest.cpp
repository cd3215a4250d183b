// Indicators on a chart of a simulated instrument end to end: added through
// the lookup, computed by the library over the node's history, following
// live quotes, VWAP leaving Renko bars and coming back on minute bars, and
// back after the panes are saved and a new chart restores them.
#include "ChartTestApplication.h"
#include "IndicatorTestSupport.h"
#include "support/HistorySimulatorFixture.h"
#include "support/TestSession.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/indicators/BBIndicator.h"
#include "chart/indicators/ChartIndicatorRenderer.h"
#include "chart/indicators/EMAIndicator.h"
#include "chart/indicators/ICHIndicator.h"
#include "chart/indicators/IndicatorLine.h"
#include "chart/indicators/MACDIndicator.h"
#include "chart/indicators/RSIIndicator.h"
#include "chart/indicators/SMAIndicator.h"
#include "chart/indicators/VWAPIndicator.h"
#include "chart/indicators/lookup/IndicatorLookupViewController.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartWindowContainer.h"
#include "chart/view/ChartWindowEncoder.h"
#include "controls/inputs/KXTextEdit.h"
#include "foundation/dates/DateUtils.h"
#include "history/Periods.h"
#include "history/TFAggregationModeRenko.h"
#include "history/series/CashItem.h"
#include "indicators/IndBBDataSource.h"
#include "indicators/IndEMADataSource.h"
#include "indicators/IndICHDataSource.h"
#include "indicators/IndMACDDataSource.h"
#include "indicators/IndRSIDataSource.h"
#include "indicators/IndSMADataSource.h"
#include "indicators/IndVWAPDataSource.h"
#include "platform/SessionQueues.h"
#include "properties/model/IntDynProperty.h"
#include "session/Session.h"
#include "session/SessionBarSeries.h"
#include "tables/small/KXOutlineView.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

namespace quantelo {
namespace {

// Runs charts against a simulated trading node and compares what each indicator shows with a
// second calculator made over the same bars. The fixture starts the session, finds the instrument
// and account, and builds charts whose delayed tasks are collected in a list instead of running on
// timers. Nothing scheduled by a chart runs until pumpUntil drains that list, so each wait for a
// chart goes through it. A test makes a chart, loads it, adds indicators, reads their outputs
// inside the cash item's perform, and may then save the panes and restore them on a second chart
// of the same session.
constexpr std::int32_t kIndicatorSimRoute = 1;
// SetUp gives the same number as a literal to makeDemoTradable. The two have to stay equal, or the
// symbol is looked up under an id that the scenario does not define.
constexpr std::int64_t kIndicatorSimTradable = 1001;

// Compares two outputs value by value within 1e-9. NaN marks a bar without a value and differs
// from itself, so it is matched by position: {NaN, 1.0} equals {NaN, 1.0} but not {0.0, 1.0}. Two
// empty or all-NaN vectors count as equal, so a match alone does not show that anything was
// computed.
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

// Owns the charts and their postponed tasks, and offers the helpers that read values from an
// indicator or from a calculator made beside it.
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
        // The cache is read on the trade queue. sync returns after the job is done, so the members
        // are filled when the assertions run. These stand outside the lambda because a failed
        // ASSERT returns only from the function it is written in.
        test::session().queues().tradeQueue().sync([&] {
            const auto cache = test::session().dataCache();
            symbol_ = cache->symbolWithID(SymbolID(kIndicatorSimRoute, kIndicatorSimTradable));
            account_ = cache->mainUsersAccount();
        });
        ASSERT_TRUE(symbol_);
        ASSERT_TRUE(account_);
    }
    void TearDown() override {
        // The charts draw on the session's bar series, so they are destroyed before the base
        // fixture takes its part down.
        charts_.clear();
        HistorySimulatorFixture::TearDown();
    }

    // A chart of the instrument in the period (−2: two-tick bars).
    Chart& makeChart(std::int64_t period = 1) {
        ChartServices services;
        services.sessionReady = [] { return true; };
        // The id is copied into the lambda, which therefore does not depend on the fixture or on
        // account_ later.
        services.mainAccountID = [id = account_->accountID] { return std::optional<std::int64_t>(id); };
        services.barSeries = makeCashItemEnvironment(test::session());
        auto chart = std::make_unique<Chart>(services);
        // The delay is dropped and the task is kept for the next pumpUntil, so the tests do not
        // wait for real timers. A chart that is not pumped makes no progress with its scheduled
        // work.
        chart->seriesScheduler.runAfter = [this](double, std::function<void()> task) {
            timers_.push_back(std::move(task));
        };
        chart->resize(800, 500);
        // Qt holds back the resize event of a widget that is not shown, so the layout is asked for
        // directly.
        chart->layoutContainers();
        chart->model->setAccount(account_);
        chart->model->setSymbol(symbol_);
        chart->model->setTimeFrameInfo(TimeFrameInfo(SymbolID(kIndicatorSimRoute, kIndicatorSimTradable),
                                                     period, QuoteBarType::bid, nullptr));
        // A whole day back from now: the window's own start (the day's
        // beginning) holds only a few bars just after midnight.
        chart->model->historyFrom = dateFromMilliseconds(millisecondsSince1970(dateNow()) - 24 * 3'600'000);
        charts_.push_back(std::move(chart));
        // The vector holds pointers, so this reference stays valid when a test makes a second
        // chart and the vector grows.
        return *charts_.back();
    }
    // Polls the condition until it holds or the time runs out, running the collected tasks before
    // each check. The result is false on a timeout, so callers have to test it.
    bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
        return waitFor(
            [&] {
                // The list is moved out first because a running task may schedule another, which
                // would grow the vector during the loop. New tasks wait for the next poll.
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
        // Both parts are needed: loadingNow can also be false when there is no series yet.
        return pumpUntil([&] { return !chart.loadingNow && chart.mainCashItemSeries; },
                         std::chrono::seconds(20));
    }
    // What the library computes over the chart's bars, made apart.
    template <class Calculator>
    static std::vector<double> libraryValues(Chart& chart, std::int64_t period) {
        std::vector<double> values;
        // A pointer of its own keeps these bars alive even if the chart changes to another cash
        // item.
        const std::shared_ptr<CashItem> item = chart.cashItem;
        item->perform([&] {
            const auto calculator = Calculator::make(item, false, period, EPriceType::close, -1);
            // Values are copied out while perform still holds its turn; the calculator itself ends
            // with the lambda.
            values = calculator->output()->values();
        });
        return values;
    }
    // Every output of the indicator's calculator, and of one the library
    // makes apart over the same bars (and then lets go).
    static std::vector<std::vector<double>> outputs(const BaseIndicator& indicator) {
        std::vector<std::vector<double>> values;
        // The indicator must have a calculator at this point. VWAP on Renko bars has none, so
        // tests that change the bars check dataSource first.
        const std::shared_ptr<CashItem> item = indicator.dataSource->cashItem();
        item->perform([&] {
            for (const auto& output : indicator.dataSource->dataSets()) {
                values.push_back(output->values());
            }
        });
        return values;
    }
    static std::vector<std::vector<double>> apartOutputs(
        const std::shared_ptr<CashItem>& item,
        const std::function<std::shared_ptr<IndDataSource>(const std::shared_ptr<CashItem>&)>& make) {
        std::vector<std::vector<double>> values;
        item->perform([&] {
            const std::shared_ptr<IndDataSource> calculator = make(item);
            // The outputs are taken in the order of dataSets(), as outputs() does, so index k
            // means the same line in both results.
            for (const auto& output : calculator->dataSets()) {
                values.push_back(output->values());
            }
            // The extra calculator works on the chart's own cash item and is detached before it
            // goes, so that it does not keep following the bars.
            calculator->detachFromCashItem();
        });
        return values;
    }
    static std::vector<double> output(const BaseIndicator& indicator) {
        std::vector<double> values;
        const std::shared_ptr<CashItem> item = indicator.dataSource->cashItem();
        // Reads the first data set alone, which is enough for the averages compared through this
        // helper.
        item->perform([&] { values = indicator.dataSource->dataSet(0)->values(); });
        return values;
    }

    std::shared_ptr<const SymbolInfo> symbol_;
    std::shared_ptr<const Account> account_;
    std::vector<std::unique_ptr<Chart>> charts_;
    // Filled by each chart's runAfter and emptied by pumpUntil; all charts of a test share it.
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
    // Running the job does not mean that the result is there, so the test waits until a filtering
    // has finished and left a group.
    ASSERT_TRUE(pumpUntil([&] { return lookup.filteringsRun() > 0 && !lookup.indicatorGroups.empty(); },
                          std::chrono::seconds(5)));
    // The picks below go by position and rely on the catalogue's order of averages: SMA, MMA,
    // LWMA, EMA, SMMA. Reordering them would select other classes.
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
    // Needed beside the comparison, which would also accept two results made of NaN alone. An
    // average over 200 bars needs a long history, and a day of minute bars offers up to 1440.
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
    // The panes are restored before the history is loaded, so the indicators already exist when
    // the bars arrive and get their calculators then.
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
    // The expected values come from the new chart's bars, since its history was requested later
    // and may hold other bars than the first chart's.
    EXPECT_TRUE(sameValues(output(*sma2), libraryValues<IndSMADataSource>(again, 50)));
}

// Takes one set of indicators through minute bars, two-tick bars, Renko bricks, minute bars again
// and a restored chart. The stages build on each other: periods set for the tick stage are still
// in force when the panes are saved.
TEST_F(IndicatorSimulatorTest, FiveFamiliesFromTheLookupEqualTheLibraryFollowQuotesAndComeBack) {
    Chart& chart = makeChart();
    chart.aggregationType = ChartAggregationType::time;
    ASSERT_TRUE(load(chart));

    // The whole catalogue in the lookup; five of it picked and added.
    std::vector<Task> jobs;
    IndicatorLookupViewController lookup(
        &chart, nullptr, {}, nullptr,
        [&](std::chrono::milliseconds, Task task) { jobs.push_back(std::move(task)); });
    lookup.show();
    // Clearing a field that is already empty may count as no change, so a letter goes in first.
    // That makes two filterings, which is why the wait below asks for more than one.
    lookup.filterView->searchField()->setText(QStringLiteral("x"));
    lookup.filterView->searchField()->setText(QString());
    for (const Task& job : jobs) {
        job();
    }
    ASSERT_TRUE(pumpUntil([&] { return lookup.filteringsRun() > 1 && lookup.indicatorGroups.size() == 6; },
                          std::chrono::seconds(5)));
    const std::set<std::string> picked{"indicators.name.RSI", "indicators.name.MACD", "indicators.name.BB",
                                       "indicators.name.ICH", "indicators.name.VWAP"};
    for (const auto& group : lookup.indicatorGroups) {
        for (const auto& indicator : group->indicators) {
            // Picked by key and not by position, so the order inside the groups does not matter
            // here.
            if (picked.count(indicator->nameKey()) != 0) {
                lookup.outlineView->selectItem(indicator.get());
            }
        }
    }
    EXPECT_EQ(lookup.addButton->text(), QStringLiteral("Add [5]"));
    lookup.addButton->click();

    // Keyed by class name, so a second indicator of the same class would replace the first; a size
    // of five shows five different classes.
    std::map<std::string, std::shared_ptr<BaseIndicator>> added;
    for (const auto& renderer : chart.indicatorRenderers()) {
        added[renderer->indicator->typeName()] = renderer->indicator;
    }
    ASSERT_EQ(added.size(), 5U);
    // RSI and MACD in panes of their own under the price pane.
    EXPECT_EQ(chart.windowContainer->windows.size(), 3U);
    for (const auto& [type, indicator] : added) {
        ASSERT_TRUE(indicator->dataSource) << type;
    }
    const std::shared_ptr<CashItem> item = chart.cashItem;
    const auto vwap = std::static_pointer_cast<VWAPIndicator>(added.at("VWAPIndicator"));
    // A reference to the live line: the VWAP entry below reads the period, days and times each
    // time it is called, so the comparison after the Renko stage uses the settings of that moment.
    const IndicatorLine& vwapLine = *vwap->indicatorLines.front();
    // Each maker repeats the settings that the indicator has when it is added. The order of
    // arguments is the library's: MACD takes the signal period 9 first, while the short name
    // MACD(12,26,9) puts it last.
    const std::map<std::string,
                   std::function<std::shared_ptr<IndDataSource>(const std::shared_ptr<CashItem>&)>>
        library{
            {"RSIIndicator",
             [](const auto& series) {
                 return IndRSIDataSource::make(series, 14, EMovingAverageType::simple);
             }},
            {"MACDIndicator",
             [](const auto& series) {
                 return IndMACDDataSource::make(series, 9, 12, 26, EPriceType::close);
             }},
            {"BBIndicator",
             [](const auto& series) {
                 return IndBBDataSource::make(series, 20, EPriceType::close, EMovingAverageType::simple, 2.0);
             }},
            {"ICHIndicator", [](const auto& series) { return IndICHDataSource::make(series, 9, 26, 52); }},
            {"VWAPIndicator",
             [&](const auto& series) {
                 return IndVWAPDataSource::make(series, false, vwap->period, vwapLine.daysNumber,
                                                vwapLine.lineStartTime, vwapLine.lineEndTime,
                                                static_cast<std::int64_t>(ChartAggregationType::time));
             }},
        };
    std::map<std::string, std::vector<std::vector<double>>> before;
    for (const auto& [type, make] : library) {
        SCOPED_TRACE(type);
        before[type] = outputs(*added.at(type));
        const auto apart = apartOutputs(item, make);
        // Asserted because the loop indexes both lists up to the size of the second.
        ASSERT_EQ(before[type].size(), apart.size());
        for (std::size_t k = 0; k < apart.size(); ++k) {
            EXPECT_TRUE(sameValues(before[type][k], apart[k])) << "output " << k;
        }
    }
    EXPECT_EQ(added.at("MACDIndicator")->shortName(), QStringLiteral("MACD(12,26,9)"));
    EXPECT_EQ(added.at("BBIndicator")->shortName(), QStringLiteral("BB(20, 2)"));

    // On two-tick bars each two live quotes open a bar, and the library
    // computes the indicators there (VWAP gets a calculator that computes
    // nothing on tick bars). The node keeps few ticks: short periods.
    const auto showFrame = [&](ChartAggregationType aggregation, std::int64_t period,
                               std::shared_ptr<const TFAggregationMode> mode) {
        chart.aggregationType = aggregation;
        chart.model->setTimeFrameInfo(TimeFrameInfo(SymbolID(kIndicatorSimRoute, kIndicatorSimTradable),
                                                    period, QuoteBarType::bid, std::move(mode)));
        if (!load(chart)) {
            return false;
        }
        // A short history makes the chart load older bars to fill its pane:
        // the values are read once the bars stay put.
        std::int64_t settled = -1;
        return pumpUntil(
            [&] {
                const std::int64_t now = chart.cashItem->bars().count();
                // The condition never holds, so this is a pause of 300 ms during which the chart's
                // tasks still run; a plain sleep would stop the loading it waits for.
                pumpUntil([] { return false; }, std::chrono::milliseconds(300));
                chart.cashItem->perform([] {});
                const bool still = now == settled && now == chart.cashItem->bars().count();
                settled = now;
                return still && !chart.loadingNow;
            },
            std::chrono::seconds(20));
    };
    const auto rsi = std::static_pointer_cast<RSIIndicator>(added.at("RSIIndicator"));
    const auto macd = std::static_pointer_cast<MACDIndicator>(added.at("MACDIndicator"));
    const auto bb = std::static_pointer_cast<BBIndicator>(added.at("BBIndicator"));
    const auto ich = std::static_pointer_cast<ICHIndicator>(added.at("ICHIndicator"));
    // Set before the switch so that the tick bars are computed with them. The longest is 4, and
    // the test asks for more than 5 bars below.
    rsi->period = 3;
    bb->period = 3;
    macd->fastPeriod = Decimal(2);
    macd->slowPeriod = Decimal(4);
    macd->signalPeriod = Decimal(2);
    ich->tenkanPeriod = 2;
    ich->kijunPeriod = 3;
    ich->senkouSpanBPeriod = 4;
    ASSERT_TRUE(showFrame(ChartAggregationType::tick, -2, nullptr));
    EXPECT_TRUE(vwap->dataSource);
    // Quotes sent before anyone has subscribed would reach no chart, so the burst waits for the
    // subscription.
    ASSERT_TRUE(pumpUntil(
        [&] { return !sim_->quoteSubscribers(kIndicatorSimRoute, kIndicatorSimTradable, 1).empty(); },
        std::chrono::seconds(10)));
    // One output of each indicator is enough to show that it follows the quotes. VWAP is left out
    // because it gives no values on tick bars.
    const std::vector<std::pair<std::string, std::size_t>> followed{
        {"RSIIndicator", IndRSIDataSource::rsiLineIndex},
        {"MACDIndicator", IndMACDDataSource::macdLineIndex},
        {"BBIndicator", IndBBDataSource::middleLineIndex},
        {"ICHIndicator", IndICHDataSource::tenkanIndex}};
    // The state before the burst; it has to be taken first, as moved() measures against it.
    std::map<std::string, std::vector<double>> onTicks;
    for (const auto& [type, k] : followed) {
        ASSERT_TRUE(added.at(type)->dataSource) << type;
        onTicks[type] = outputs(*added.at(type))[k];
    }
    const auto bars = chart.cashItem->bars();
    ASSERT_GT(bars.count(), 5);
    // Kept as a number, so it stays the close from before the burst whatever bars follow. Later
    // bursts are placed relative to it.
    const double lastClose = bars.bar(bars.count() - 1).close;
    // Falling quotes, after a history that rose or fell.
    sim_->quoteBurst(kIndicatorSimRoute, kIndicatorSimTradable, 6, lastClose - 0.02, -0.002, 0.0002);
    int bursts = 1;
    // New bars give each line new values; a line that can stand at its
    // bound (RSI at 0 after falling quotes) need not change its value.
    const auto moved = [&](const std::string& type, std::size_t k) {
        const std::vector<double> now = outputs(*added.at(type))[k];
        const std::vector<double>& was = onTicks.at(type);
        // The empty case is tested first so that back() is not called on an empty vector; the
        // return below rejects it anyway.
        const bool bounded = type == "RSIIndicator" && (now.empty() || now.back() <= 0 || now.back() >= 100);
        // More values are required in every case. The difference is written as a negated "at
        // most", because a NaN before the burst makes the comparison false and so counts as moved,
        // whereas a plain "greater than" would not. An RSI of 0 before and after passes on its
        // longer output; an unchanged MACD does not.
        return !now.empty() && !std::isnan(now.back()) && now.size() > was.size() &&
               (bounded || was.empty() || !(std::abs(now.back() - was.back()) <= 1e-9));
    };
    // On a loaded machine the first quotes may reach the node before the
    // chart's live series listens: a later burst gives the bars again.
    const auto allMoved = [&] {
        return std::all_of(followed.begin(), followed.end(),
                           [&](const auto& entry) { return moved(entry.first, entry.second); });
    };
    // Gives each of at most three bursts five seconds. The second and third start 0.04 and 0.06
    // below the last close, so prices keep falling from one burst to the next.
    while (!pumpUntil(allMoved, std::chrono::seconds(5)) && bursts < 3) {
        ++bursts;
        sim_->quoteBurst(kIndicatorSimRoute, kIndicatorSimTradable, 6, lastClose - 0.02 * bursts, -0.002,
                         0.0002);
    }
    // The streamed lambda is evaluated only if the expectation fails, so a passing run does not
    // read the outputs again.
    EXPECT_TRUE(allMoved()) << [&] {
        std::string seen;
        for (const auto& [type, k] : followed) {
            const std::vector<double> now = outputs(*added.at(type))[k];
            seen += type + ": " + std::to_string(onTicks.at(type).size()) + " -> " +
                    std::to_string(now.size()) + " values, last " +
                    (now.empty() ? std::string("none") : std::to_string(now.back())) + "; ";
        }
        return seen;
    }();

    // Renko bricks: no VWAP; minute bars again: it is back.
    ASSERT_TRUE(showFrame(ChartAggregationType::renko, 1,
                          std::make_shared<TFAggregationModeRenko>("10$0$100$100$false$true$false")));
    // Bars that VWAP does not support take away its calculator but not the indicator, which stays
    // on the chart and can get a new one. RSI keeps working on the bricks.
    EXPECT_FALSE(vwap->dataSource);
    EXPECT_TRUE(added.at("RSIIndicator")->dataSource);
    ASSERT_TRUE(showFrame(ChartAggregationType::time, 1, nullptr));
    ASSERT_TRUE(vwap->dataSource);
    EXPECT_EQ(vwap->shortName(), QStringLiteral("VWAP(1)"));
    // Uses the chart's present cash item, not the one kept from the start of the test, since both
    // sides have to be computed over the same bars.
    EXPECT_TRUE(sameValues(outputs(*vwap)[0], apartOutputs(chart.cashItem, library.at("VWAPIndicator"))[0]));

    // Settings edited, every pane saved, a new chart restores them.
    rsi->movingAverageType = EMovingAverageType::exponential;
    macd->fastPeriod = Decimal(3);
    bb->deviation = Decimal::fromString("2.5");
    ich->kijunPeriod = 30;
    const auto days = std::dynamic_pointer_cast<IntDynProperty>(
        test::findProperty(vwap->getProperties(), "property.indicator.daysNumber"));
    ASSERT_TRUE(days);
    // setValue reports whether the value was accepted. The 3 ends up in the daysNumber of the
    // first VWAP line, where the restored chart is checked for it.
    ASSERT_TRUE(days->setValue(3));
    // Every pane is saved, not just the main one, because RSI and MACD live in panes of their own.
    std::vector<ChartWindowEncoder> saved;
    for (const auto& window : chart.windowContainer->windows) {
        saved.push_back(ChartWindowEncoder::fromJson(
            nlohmann::ordered_json::parse(ChartWindowEncoder::fromWindow(*window).toJson().dump())));
    }
    Chart& again = makeChart();
    again.aggregationType = ChartAggregationType::time;
    again.restoreWindows(saved);
    ASSERT_TRUE(load(again));
    std::map<std::string, std::shared_ptr<BaseIndicator>> restored;
    for (const auto& renderer : again.indicatorRenderers()) {
        restored[renderer->indicator->typeName()] = renderer->indicator;
    }
    ASSERT_EQ(restored.size(), 5U);
    EXPECT_EQ(again.windowContainer->windows.size(), 3U);
    again.cashItem->perform([] {});
    for (const auto& [type, indicator] : restored) {
        EXPECT_TRUE(indicator->dataSource) << type;
    }
    EXPECT_EQ(std::static_pointer_cast<RSIIndicator>(restored.at("RSIIndicator"))->movingAverageType,
              EMovingAverageType::exponential);
    EXPECT_EQ(restored.at("RSIIndicator")->shortName(), QStringLiteral("RSI(3)"));
    // The 3 is the last edit; the 4 and the 2 were set for the tick bars, so the name shows that
    // all three periods were stored.
    EXPECT_EQ(restored.at("MACDIndicator")->shortName(), QStringLiteral("MACD(3,4,2)"));
    EXPECT_EQ(restored.at("BBIndicator")->shortName(), QStringLiteral("BB(3, 2.5)"));
    EXPECT_EQ(std::static_pointer_cast<ICHIndicator>(restored.at("ICHIndicator"))->kijunPeriod, 30);
    EXPECT_EQ(restored.at("VWAPIndicator")->indicatorLines.front()->daysNumber, 3);
}

// The library computes an average's value for a bar when the bar opens; on
// a chart of two-tick bars each two live quotes open one.
TEST_F(IndicatorSimulatorTest, LiveQuotesMoveTheLastValue) {
    Chart& chart = makeChart(-2);
    ASSERT_TRUE(load(chart));
    const auto ema = BaseIndicator::make<EMAIndicator>();
    // A period of 2 lets the average react quickly: with the usual weight of 2/(2+1), one bar
    // closing 0.05 higher moves it by about 0.033.
    ema->period = 2;
    ASSERT_TRUE(chart.addIndicator(ema));
    ASSERT_TRUE(ema->dataSource);
    const std::vector<double> emaBefore = output(*ema);
    ASSERT_TRUE(pumpUntil(
        [&] { return !sim_->quoteSubscribers(kIndicatorSimRoute, kIndicatorSimTradable, 1).empty(); },
        std::chrono::seconds(10)));
    const auto bars = chart.cashItem->bars();
    // With no bars there is no last one to read, so a fixed price serves as the starting point.
    const double lastClose = bars.count() > 0 ? bars.bar(bars.count() - 1).close : 1.3;
    // Four quotes at two a bar open two bars, all well above the last close.
    sim_->quoteBurst(kIndicatorSimRoute, kIndicatorSimTradable, 4, lastClose + 0.05, 0.0001, 0.0002);
    ASSERT_TRUE(pumpUntil(
        [&] {
            // A changed size or a changed last value is enough here. If there were no values
            // before, the sizes differ and the test of back() on the empty vector is skipped.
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
