// Position tools on a chart of minute bars: a long and a short tool
// selected with their labels, price marks and order button, and a tool
// between its click and its layout, in the light and the dark theme; and
// the tools of a pane written with it and read back.

#include "app/chart/ChartTestApplication.h"
#include "app/chart/ChartWithBars.h"
#include "app/chart/tools/PositionToolsTestSupport.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/tools/ChartNewToolRenderer.h"
#include "chart/tools/INewToolStrategy.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartWindowContainer.h"
#include "chart/view/ChartWindowEncoder.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"

#include <QApplication>

namespace quantelo {
namespace {

using Kind = DataCacheToolToolType;

// A chart that never asks a session for history.
class QuietPositionChart : public Chart {
public:
    using Chart::Chart;
    void loadHistory(bool) override {}
    void cancelHistoryLoading() override {}
};

// The charts share one account, symbol and set of bars, so a bar's number gives its place: bar n
// lies n minutes after the first and closes at 10.5 + n.
class PositionPicturesTest : public test::ToolFolders {
protected:
    void SetUp() override {
        test::ToolFolders::SetUp();
        registerPositionTools();
    }
    void TearDown() override {
        // The theme is shared by the whole process, so it goes back to light; otherwise a later
        // test would start in the dark one.
        ColorManager::applyTheme(ColorTheme::light);
        test::ToolFolders::TearDown();
    }

    // A one-minute chart of the instrument for the account, 150 rising bars.
    std::unique_ptr<QuietPositionChart> makeChart() {
        ChartServices services;
        // Order entry only records the plan in the fixture. The lambda keeps a pointer to the
        // fixture, so a chart must not outlive its test.
        services.openOrderEntry = [this](const PositionOrderPlan& plan) { plans.push_back(plan); };
        auto chart = std::make_unique<QuietPositionChart>(std::move(services));
        chart->aggregationType = ChartAggregationType::time;
        chart->model->setAccount(account);
        chart->model->setSymbol(symbol);
        chart->model->setTimeFrameInfo(TimeFrameInfo(symbol->symbolID(), 1, QuoteBarType::bid, nullptr));
        test::showBars(*chart, 150);
        // Painted once: the pane knows its visible prices before a click.
        QApplication::processEvents();
        chart->layoutContainers();
        // Called for the paint it causes; the picture itself is thrown away.
        chart->grab();
        return chart;
    }
    static ChartToolRenderer& toolsOf(Chart& chart) {
        return dynamic_cast<ChartToolRenderer&>(*chart.mainWindow->toolRenderer);
    }
    // A new tool clicked at the bar's close, laid out by its view.
    std::shared_ptr<DataCacheTool> click(Chart& chart, Kind kind, int bar, bool selected) {
        auto tool = chart.buildNewTool(kind);
        // Bar 40 lies 40 * 60,000 = 2,400,000 ms after the first, at price 50.5. The product is
        // made in 64 bits, since an int would overflow from bar 35,792 on.
        const double time = static_cast<double>(test::kChartBarsStart + std::int64_t{bar} * 60'000);
        // Every point starts at the one clicked spot; the distances between them come later, from
        // the view's layout.
        for (int i = 0; i < tool->points.count(); ++i) {
            tool->points.setPoint(std::make_shared<Point>(std::vector<double>{time, 10.5 + bar}), i);
        }
        toolsOf(chart).addTool(tool, selected);
        return tool;
    }

    static ChartMouseEvent at(Chart& chart, QPointF point) {
        ChartMouseEvent event;
        event.location = point;
        event.button = Qt::LeftButton;
        event.chartWindow = chart.mainWindow.get();
        return event;
    }

    std::vector<PositionOrderPlan> plans;
    std::shared_ptr<const SymbolInfo> symbol = test::PositionPane::makeSymbol();
    std::shared_ptr<const Account> account = test::PositionPane::makeAccount(10000);
};

TEST_F(PositionPicturesTest, LongAndShortToolsSelectedWithLabelsMarksAndButtonAndACollapsedOne) {
    for (const auto& [theme, name] : {std::pair{ColorTheme::light, "position-tools-light.png"},
                                      std::pair{ColorTheme::dark, "position-tools-dark.png"}}) {
        ColorManager::applyTheme(theme);
        const auto chart = makeChart();
        click(*chart, Kind::longPosition, 40, true);
        click(*chart, Kind::shortPosition, 95, true);
        // Read back before its layout: one round handle.
        auto collapsed = chart->buildNewTool(Kind::longPosition);
        // As after a click, every point gets the same time and price, here bar 130 and 60.0, well
        // below that bar's close of 140.5.
        for (int i = 0; i < collapsed->points.count(); ++i) {
            collapsed->points.setPoint(
                std::make_shared<Point>(std::vector<double>{
                    static_cast<double>(test::kChartBarsStart + std::int64_t{130} * 60'000), 60.0}),
                i);
        }
        toolsOf(*chart).addTools({collapsed});
        chart->refreshToolsLayer();
        QApplication::processEvents();
        chart->layoutContainers();
        const QImage picture = chart->grab().toImage();
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(test::keepChartPicture(picture, name));
        // The marks of both selected tools reached the price scale.
        EXPECT_EQ(chart->mainWindow->toolsDrawPointers.size(), 6U);
    }
}

TEST_F(PositionPicturesTest, OneClickMakesALongToolWhoseHandlesDragAndWhoseButtonPlansTheOrder) {
    const auto chart = makeChart();
    ChartWindow& pane = *chart->mainWindow;
    const QRectF client = pane.clientRectangle();
    // Taken as shares of the pane, so the spot lies inside it whatever size the layout gives.
    const QPointF clicked(client.left() + client.width() * 0.4, client.top() + client.height() * 0.5);
    chart->newToolStrategy->startTool(Kind::longPosition);
    for (int i = 0; i < 2; ++i) {
        ChartMouseEvent move = at(*chart, clicked);
        // No button means a hover, which moves the tool being made without placing it.
        move.button.reset();
        chart->newToolRenderer->processMouseMove(move);
    }
    ChartMouseEvent up = at(*chart, clicked);
    chart->newToolRenderer->processMouseUp(up);
    ChartToolRenderer& tools = toolsOf(*chart);
    ASSERT_EQ(tools.tools.size(), 1U) << "one click makes the tool";
    auto view = std::dynamic_pointer_cast<BasePositionToolView>(tools.tools.front());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->currentSelection->isSelected());
    const auto& model = dynamic_cast<const BasePositionDataCacheTool&>(*view->dataCacheTool);
    // Point 0 is the entry, point 1 a tenth of the visible price range above it, point 2 a tenth
    // below, and point 3 fourteen one-minute bars to the right. With a visible range of 150,
    // points 1 and 2 would each be 15 away from the entry.
    const double range = pane.fMaxFloatY - pane.fMinFloatY;
    EXPECT_NEAR(model.priceAt(1) - model.priceAt(0), range * 0.1, 0.02);
    EXPECT_NEAR(model.priceAt(0) - model.priceAt(2), range * 0.1, 0.02);
    EXPECT_NEAR(model.timeAt(3) - model.timeAt(0), 14 * 60'000, 1);
    chart->refreshToolsLayer();
    chart->grab();

    // The top dragged up, the base dragged down: each takes its new price.
    const auto drag = [&](int handle, double dy) {
        // The handle's place is read from the screen points, which is why each drag ends with a
        // refresh and a grab: the next one starts from the tool as last laid out.
        const QPointF from(view->screenPoints.value(handle, 0), view->screenPoints.value(handle, 1));
        ChartMouseEvent press = at(*chart, from);
        ASSERT_TRUE(tools.processMouseDown(press));
        ASSERT_EQ(view->currentMovement->movingPointNo, handle);
        // Both steps count from the press, not from each other: for dy -40 the mouse goes to -20
        // and then to -40.
        for (const double step : {dy / 2, dy}) {
            ChartMouseEvent dragged = at(*chart, from + QPointF(0, step));
            tools.processMouseDragged(dragged);
        }
        ChartMouseEvent release = at(*chart, from + QPointF(0, dy));
        tools.processMouseUp(release);
        chart->refreshToolsLayer();
        chart->grab();
    };
    const double top = model.priceAt(1);
    const double base = model.priceAt(0);
    // Screen y grows downward, so -40 raises the price of the top and +20 lowers that of the base.
    drag(1, -40);
    EXPECT_GT(model.priceAt(1), top);
    drag(0, 20);
    EXPECT_LT(model.priceAt(0), base);
    // Point 3 has followed the base, whose price it shares.
    EXPECT_EQ(model.priceAt(3), model.priceAt(0));
    EXPECT_EQ(pane.toolsDrawPointers.size(), 3U) << "labels and marks of the selected tool";

    // The button beyond the profit plate plans the order; nothing is sent.
    ASSERT_TRUE(view->eToolBlocks.count(EToolBlock::orderEntry));
    const auto* block =
        dynamic_cast<const PositionOrderButtonBlock*>(view->eToolBlocks.at(EToolBlock::orderEntry).get());
    ASSERT_NE(block, nullptr);
    // The rectangle is optional and is dereferenced for the press, so it has to be there first.
    ASSERT_TRUE(block->button.rect);
    ChartMouseEvent press = at(*chart, block->button.rect->center());
    // The press alone makes the plan; no release is sent.
    tools.processMouseDown(press);
    ASSERT_EQ(plans.size(), 1U);
    EXPECT_EQ(plans.front().side, MarketOperationType::buy);
    // A dragged price can fall between two ticks. The plan carries it rounded, so it is compared
    // with the rounded model price.
    EXPECT_EQ(plans.front().entryPrice, view->roundToTick(model.priceAt(0)));
    EXPECT_EQ(plans.front().targetPrice, view->roundToTick(model.priceAt(1)));
    EXPECT_EQ(plans.front().account, account);
}

TEST_F(PositionPicturesTest, APanesPositionToolsAreBackAfterARestart) {
    const auto chart = makeChart();
    const auto tool = click(*chart, Kind::shortPosition, 60, false);
    auto& model = dynamic_cast<BasePositionDataCacheTool&>(*tool);
    // Two settings besides the points are changed before the pane is written, to show that the
    // tool's own values are stored too.
    model.calculateType = BasePositionDataCacheTool::ECalculatePositionType::availableFunds;
    model.riskValue = Decimal::fromSigned(2);
    const nlohmann::ordered_json written = ChartWindowEncoder::fromWindow(*chart->mainWindow).toJson();

    const auto again = makeChart();
    // The second chart has the same bars, but its tool comes from the JSON alone. Its tool
    // renderer is fetched only after the restore.
    again->restoreWindows({ChartWindowEncoder::fromJson(written)});
    const std::vector<std::shared_ptr<DataCacheTool>> back = toolsOf(*again).storedTools();
    ASSERT_EQ(back.size(), 1U);
    const auto* read = dynamic_cast<const BasePositionDataCacheTool*>(back.front().get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(back.front()->toolType, Kind::shortPosition);
    EXPECT_EQ(read->calculateType, BasePositionDataCacheTool::ECalculatePositionType::availableFunds);
    EXPECT_EQ(read->riskValue.doubleValue(), 2);
    // Compared exactly: times and prices have to come through the JSON unchanged.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(read->points.value(i, 0), tool->points.value(i, 0)) << i;
        EXPECT_EQ(read->points.value(i, 1), tool->points.value(i, 1)) << i;
    }
    // The click gave every point the price 70.5, so differing prices show that the laid-out tool
    // was written, not the bare click.
    EXPECT_NE(read->priceAt(1), read->priceAt(0));
}

} // namespace
} // namespace quantelo
