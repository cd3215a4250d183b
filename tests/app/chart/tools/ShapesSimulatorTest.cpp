// Drawing tools end to end on a chart of the simulated demo instrument: the
// toolbar's kinds are drawn with the mouse over a fixed listed history (a
// rectangle, a polygon ended by a right click, a pitchfork, a Gann fan and
// an impulse wave), a rectangle corner is dragged, and a new chart restored
// from the pane's record has every drawing back with its fill and labels.
#include "app/chart/ChartTestApplication.h"
#include "support/HistorySimulatorFixture.h"
#include "support/TestSession.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "chart/core/ChartAction.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/tools/ChartToolRenderer.h"
#include "chart/tools/FillableDataCacheTool.h"
#include "chart/tools/ToolView.h"
#include "chart/tools/library/BaseElliottWaveToolView.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartActionProcessor.h"
#include "chart/view/ChartWindowEncoder.h"
#include "foundation/dates/DateUtils.h"
#include "history/series/CashItem.h"
#include "history/series/CashItemEnvironment.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "session/SessionBarSeries.h"

#include <QMouseEvent>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using Kind = DataCacheToolToolType;

constexpr std::int32_t kDrawingSimRoute = 1;
constexpr std::int64_t kDrawingSimTradable = 1001;
constexpr std::int64_t kShapesMinuteMs = 60'000;
constexpr int kShapesListedBars = 600;

// The instrument's minute bars as a fixed list in place of the market walk:
// the clicks below land on the same bars, at the same prices, in every run.
// A slow wave with a small range per bar, around the demo's quote.
void listFixedHistory(nlohmann::ordered_json& json, std::int64_t first) {
    auto& records = json["history"]["instruments"][0]["records"];
    for (int i = 0; i < kShapesListedBars; ++i) {
        const double open = 1.0843 + 0.0020 * std::sin(i / 40.0) + 0.0004 * ((i % 7) - 3) / 3.0;
        const double close = open + (i % 2 == 0 ? 0.0002 : -0.0002);
        records.push_back({{"barsType", "bid"},
                           {"period", "minute"},
                           {"fields",
                            {{"timestamp", first + i * kShapesMinuteMs},
                             {"open", open},
                             {"high", std::max(open, close) + 0.0001},
                             {"low", std::min(open, close) - 0.0001},
                             {"previousClosePrice", close},
                             {"ticks", 10}}}});
    }
}

class ChartDrawingToolsSimulatorTest : public test::HistorySimulatorFixture {
protected:
    ChartDrawingToolsSimulatorTest() : HistorySimulatorFixture("chart-drawing-sim") {}

    void SetUp() override {
        HistorySimulatorFixture::SetUp();
        test::chartApplication();
        // The last listed bar ends a few minutes before now.
        firstBar_ =
            (millisecondsSince1970(dateNow()) / kShapesMinuteMs - kShapesListedBars - 5) * kShapesMinuteMs;
        startWithHistory(test::scenario("demo.json",
                                        [first = firstBar_](nlohmann::ordered_json& json) {
                                            test::makeDemoTradable(json, 1001); // the demo account
                                            listFixedHistory(json, first);
                                        }),
                         "chart-drawing-sim-test");
        test::session().queues().tradeQueue().sync([&] {
            const auto cache = test::session().dataCache();
            symbol_ = cache->symbolWithID(SymbolID(kDrawingSimRoute, kDrawingSimTradable));
            account_ = cache->mainUsersAccount();
        });
        ASSERT_TRUE(symbol_);
        ASSERT_TRUE(account_);
    }

    void TearDown() override {
        charts_.clear();
        HistorySimulatorFixture::TearDown();
    }

    // A chart of the instrument's minute bars, 800 × 500, loaded.
    Chart& loadedChart() {
        ChartServices services;
        services.sessionReady = [] { return true; };
        services.mainAccountID = [id = account_->accountID] { return std::optional<std::int64_t>(id); };
        services.barSeries = std::make_shared<CashItemEnvironment>(*makeCashItemEnvironment(test::session()));
        auto chart = std::make_unique<Chart>(services);
        chart->resize(800, 500);
        chart->layoutContainers();
        ChartMVCModel& model = *chart->model;
        model.setAccount(account_);
        model.setSymbol(symbol_);
        model.setTimeFrameInfo(
            TimeFrameInfo(SymbolID(kDrawingSimRoute, kDrawingSimTradable), 1, QuoteBarType::bid, nullptr));
        // From the first listed bar: the window's own start (the day's
        // beginning) may cut the listed bars off just after midnight.
        model.historyFrom = dateFromMilliseconds(firstBar_);
        charts_.push_back(std::move(chart));
        Chart& made = *charts_.back();
        made.loadHistory(false);
        EXPECT_TRUE(waitFor([&] { return !made.loadingNow; }, std::chrono::seconds(20)));
        // A short history makes the chart load older bars to fill its pane,
        // and each load can rescale it: the drawing starts once the bars stay
        // put, so no rescale moves the screen under the mouse.
        std::int64_t settled = -1;
        EXPECT_TRUE(waitFor(
            [&] {
                made.grab();
                const std::int64_t now = made.cashItem ? made.cashItem->bars().count() : 0;
                QThread::msleep(300);
                QCoreApplication::processEvents();
                const bool still = now == settled && made.cashItem && now == made.cashItem->bars().count();
                settled = now;
                return still && !made.loadingNow;
            },
            std::chrono::seconds(20)));
        made.grab();
        return made;
    }

    static void mouse(Chart& chart, QEvent::Type type, QPointF at, Qt::MouseButton button,
                      Qt::MouseButtons held) {
        QMouseEvent event(type, at, chart.mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&chart, &event);
    }
    static void click(Chart& chart, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
        mouse(chart, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        mouse(chart, QEvent::MouseButtonPress, at, button, button);
        mouse(chart, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }
    static void drag(Chart& chart, QPointF from, QPointF to) {
        mouse(chart, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        mouse(chart, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step) {
            mouse(chart, QEvent::MouseMove, from + (to - from) * (step / 4.0), Qt::NoButton, Qt::LeftButton);
        }
        mouse(chart, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    static void draw(Chart& chart, Kind kind, const std::vector<QPointF>& clicks,
                     bool rightClickEnds = false) {
        chart.chartActionProcessor->execute(
            ChartAction(ChartActionEnum::creationTool, QVariant::fromValue(kind)));
        for (const QPointF& at : clicks) {
            click(chart, at);
        }
        if (rightClickEnds) {
            click(chart, clicks.back() + QPointF(30, 30), Qt::RightButton);
        }
        chart.grab();
    }
    static ChartToolRenderer& toolsOf(Chart& chart) {
        return dynamic_cast<ChartToolRenderer&>(*chart.mainWindow->toolRenderer);
    }

    std::int64_t firstBar_ = 0;
    std::shared_ptr<const SymbolInfo> symbol_;
    std::shared_ptr<const Account> account_;
    std::vector<std::unique_ptr<Chart>> charts_;
};

TEST_F(ChartDrawingToolsSimulatorTest, ToolsDrawnWithTheMouseAreDraggedAndComeBackAfterARestart) {
    Chart& chart = loadedChart();
    ASSERT_TRUE(chart.mainCashItemSeries);
    ChartToolRenderer& tools = toolsOf(chart);
    const QRectF client = chart.mainWindow->clientRectangle();
    ASSERT_GT(client.width(), 500);
    const double left = client.left() + 40;
    const double top = client.top() + 40;

    draw(chart, Kind::rectangle, {{left, top}, {left + 120, top + 80}});
    draw(chart, Kind::polygon,
         {{left + 200, top},
          {left + 280, top + 10},
          {left + 300, top + 70},
          {left + 240, top + 100},
          {left + 190, top + 60}},
         true);
    draw(chart, Kind::andrewsPitchFork,
         {{left, top + 200}, {left + 100, top + 150}, {left + 110, top + 260}});
    draw(chart, Kind::gannFan, {{left + 300, top + 300}});
    draw(chart, Kind::elliottImpulseWave,
         {{left + 400, top + 200},
          {left + 430, top + 150},
          {left + 460, top + 180},
          {left + 490, top + 100},
          {left + 520, top + 130},
          {left + 550, top + 60}});
    ASSERT_EQ(tools.tools.size(), 5U);
    const Kind kinds[] = {Kind::rectangle, Kind::polygon, Kind::andrewsPitchFork, Kind::gannFan,
                          Kind::elliottImpulseWave};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(tools.tools[i]->dataCacheTool->toolType, kinds[i]) << i;
    }
    EXPECT_EQ(tools.tools[1]->dataCacheTool->points.count(), 5);
    EXPECT_EQ(tools.tools[4]->dataCacheTool->points.count(), 6);

    // Corner 0 of the rectangle dragged up and left: corner 2 takes its
    // time, corner 3 its price, corner 1 stays.
    ToolView& rectangle = *tools.tools[0];
    // Clicks snap to the bars: the corners as drawn.
    const QPointF corner0(rectangle.screenPoints.value(0, 0), rectangle.screenPoints.value(0, 1));
    const QPointF corner1(rectangle.screenPoints.value(1, 0), rectangle.screenPoints.value(1, 1));
    click(chart, {(corner0.x() + corner1.x()) / 2, corner0.y()}); // selects it on an edge
    chart.grab();
    ASSERT_TRUE(rectangle.currentSelection->isSelected());
    const DataCacheTool& corners = *rectangle.dataCacheTool;
    const std::vector<double> opposite = corners.points.at(1)->point;
    // Twenty points up, or down where the corner snapped near the pane's top.
    const double up = corner0.y() - 20 > client.top() + 25 ? -20 : 20;
    drag(chart, corner0, corner0 + QPointF(-20, up));
    chart.grab();
    EXPECT_EQ(corners.points.at(1)->point, opposite);
    EXPECT_EQ(corners.points.value(2, 0), corners.points.value(0, 0));
    EXPECT_EQ(corners.points.value(3, 1), corners.points.value(0, 1));
    // The drop snaps to the bars too: the corner lies towards the drop, by
    // whatever the nearest bar's time and price make of it.
    EXPECT_LT(rectangle.screenPoints.value(0, 0), corner0.x());
    EXPECT_GT((rectangle.screenPoints.value(0, 1) - corner0.y()) * up, 0);
    chart.grab().save(QString::fromStdString((test::chartArtefactFolder() / "drawings-sim.png").string()));

    // A restart: a new chart from the pane's record.
    const nlohmann::ordered_json record = ChartWindowEncoder::fromWindow(*chart.mainWindow).toJson();
    Chart& restored = loadedChart();
    restored.restoreWindows({ChartWindowEncoder::fromJson(record)});
    restored.grab();
    ChartToolRenderer& back = toolsOf(restored);
    const std::vector<std::shared_ptr<DataCacheTool>> stored = back.storedTools();
    ASSERT_EQ(stored.size(), 5U);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(stored[i]->toolType, kinds[i]) << i;
        EXPECT_EQ(stored[i]->points.count(), tools.tools[i]->dataCacheTool->points.count()) << i;
    }
    for (const std::size_t i : {0U, 1U}) {
        const auto* shape = dynamic_cast<const FillableDataCacheTool*>(stored[i].get());
        ASSERT_NE(shape, nullptr);
        EXPECT_TRUE(shape->fill);
        EXPECT_EQ(shape->fillPen.color,
                  dynamic_cast<const FillableDataCacheTool&>(*tools.tools[i]->dataCacheTool).fillPen.color);
    }
    EXPECT_EQ(stored[0]->points.at(0)->point, corners.points.at(0)->point);
    ASSERT_EQ(back.tools.size(), 5U);
    const auto* wave = dynamic_cast<const BaseElliottWaveToolView*>(back.tools[4].get());
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->shownLabels(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(stored[3]->textColorPlate.currentColor(),
              tools.tools[3]->dataCacheTool->textColorPlate.currentColor());
    restored.grab().save(
        QString::fromStdString((test::chartArtefactFolder() / "drawings-sim-restored.png").string()));
}

} // namespace
} // namespace quantelo
