// End to end over the demo platform: on a EUR/USD chart of five-minute bars
// the user drops a long position tool with one click from the drawing toolbar's
// prediction group, drags its top level and its entry, and sees its labels,
// price marks and order button. The button opens an order entry filled with
// the planned limit order, its stop and its target; the trade node receives
// no order until the user sends it from there, then one. The workspace is
// saved and read back: the tool returns at the same points.
#include "ChartDrawingsFixture.h"
#include "cache/DataCache.h"
#include "chart/tools/library/BasePositionDataCacheTool.h"
#include "chart/tools/library/BasePositionToolView.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "history/cache/HistoryFilesSavingMaster.h"
#include "history/loader/ChartHistoryLoader.h"
#include "platform/NotificationCenter.h"
#include "session/SessionComposition.h"
#include "session/SessionHistoryLoading.h"
#include "settings/Settings.h"
#include "stores/MarketOperationExecutor.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "workspace/PanelContext.h"
#include "workspace/main/RootWindowController.h"

#include <cmath>

namespace quantelo::position_tools_sim {
namespace {

using chart_drawings::ChartDrawingsFixture;
using chart_drawings::kEurUsd;
using chart_drawings::Kind;
using chart_drawings::kRoute;
using chart_drawings::ofKind;
using chart_drawings::pointsOf;
using chart_drawings::toolBarOf;
using chart_drawings::toolsOf;

constexpr std::int64_t kAccount = 1001;

// The prediction group's item: long and short positions.
ChartToolBarItem& predictionGroup(ChartPanelViewController& panel) { return *toolBarOf(panel).items.at(8); }

class PositionToolsSimulatorTest : public ChartDrawingsFixture {
protected:
    PositionToolsSimulatorTest() : ChartDrawingsFixture("position-tools-sim") {}

    // The demo platform with account 1001 allowed to trade, a session with
    // the history loader and the order executor, logged on.
    void startTrading() {
        startSimulator(test::scenario(
            "demo.json", [](nlohmann::ordered_json& json) { test::makeDemoTradable(json, kAccount); }));
        auto environment =
            std::make_shared<HistoryLoaderEnvironment>(*makeHistoryLoaderEnvironment(test::session()));
        environment->savingMaster = std::make_shared<HistoryFilesSavingMaster>(folder_);
        SessionParts parts;
        parts.historyLoader = ChartHistoryLoader::factory(environment);
        parts.stores = [executor = executor_](const std::shared_ptr<DataCache>& setupCache) {
            return makeSessionStores(test::session(), setupCache, executor);
        };
        composeSession(test::session(), std::move(parts));
        ASSERT_NO_FATAL_FAILURE(logOn("demo", "position-tools-test"));
        test::session().setIsTradingUnlocked(true);
    }

    int newOrders() const {
        int count = 0;
        for (const sim::ReceivedMessage& received : sim_->received()) {
            if (received.role == sim::SimRole::tradeNode &&
                received.message->type() == static_cast<int16_t>(rawValue(MessageID::newOrder))) {
                ++count;
            }
        }
        return count;
    }

    std::shared_ptr<MarketOperationExecutor> executor_ = std::make_shared<MarketOperationExecutor>();
};

TEST_F(PositionToolsSimulatorTest, ALongToolIsDrawnDraggedAndOpensAFilledOrderEntrySendingNothing) {
    ASSERT_NO_FATAL_FAILURE(startTrading());
    ApplicationRoot root(test::session(), ApplicationRoot::Options::composedElsewhere(executor_));
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    registerPanelKinds(root.registry());
    const PanelContext& context = root.panelContext();
    ASSERT_TRUE(context.settings);
    context.settings->confirmOrderPlacement = false;
    context.settings->warnIfAggressiveOrder = false;
    context.settings->warnIdenticalOrder = false;

    std::unique_ptr<BaseViewController> made =
        makePanelController(root.registry(), "ChartPanelViewController");
    auto* panel = dynamic_cast<ChartPanelViewController*>(made.get());
    ASSERT_NE(panel, nullptr);
    panel->resize(1000, 600);
    panel->show();
    panel->loadViewIfNeeded();
    ASSERT_TRUE(panel->chart);
    const std::shared_ptr<const SymbolInfo> eurUsd = context.lookups.symbol(SymbolID(kRoute, kEurUsd));
    ASSERT_TRUE(eurUsd);
    panel->instrumentSelected(eurUsd);
    ASSERT_TRUE(pump([&] { return loaded(*panel, kEurUsd); }));
    ASSERT_TRUE(pump(
        [&] { return test::session().dataCache()->accountsDictionary.valueForKey(kAccount).has_value(); }));

    Chart& chart = *panel->chart;
    showDrawingToolBar(*panel);
    ASSERT_TRUE(toolBarOf(*panel).visible());
    ChartToolRenderer& tools = toolsOf(*panel);
    ChartWindow& pane = *chart.mainWindow;
    const QRectF client = pane.clientRectangle();
    const auto at = [&](double fx, double fy) {
        return QPointF(client.left() + fx * client.width(), client.top() + fy * client.height());
    };

    // One click with the group's current tool lays the whole box out.
    ASSERT_EQ(predictionGroup(*panel).currentAction()->detailsAs<Kind>(), Kind::longPosition);
    click(chart, predictionGroup(*panel).rectangle.center());
    ASSERT_TRUE(predictionGroup(*panel).isChecked) << "the tool is available on bars of minutes";
    click(chart, at(0.4, 0.5));
    ASSERT_EQ(ofKind(tools, Kind::longPosition).size(), 1u);
    const auto view = std::dynamic_pointer_cast<BasePositionToolView>(ofKind(tools, Kind::longPosition)[0]);
    ASSERT_NE(view, nullptr);
    const std::shared_ptr<DataCacheTool> tool = view->dataCacheTool;
    EXPECT_EQ(tool->assignedSymbol, eurUsd);
    ASSERT_EQ(tool->points.count(), 4);
    const double entry = tool->points.value(0, 1);
    EXPECT_GT(tool->points.value(1, 1), entry);
    EXPECT_LT(tool->points.value(2, 1), entry);
    EXPECT_GT(tool->points.value(3, 0), tool->points.value(0, 0));

    // The top level dragged further up, then the entry down: the levels
    // stay on their sides and the bottom follows the entry no further than
    // it was.
    const auto handle = [&](int index) {
        return QPointF(view->screenPoints.value(index, 0), view->screenPoints.value(index, 1));
    };
    const double topBefore = tool->points.value(1, 1);
    drag(chart, handle(1), handle(1) - QPointF(0, client.height() * 0.1));
    EXPECT_GT(tool->points.value(1, 1), topBefore);
    const double movedTop = tool->points.value(1, 1);
    drag(chart, handle(0), handle(0) + QPointF(0, client.height() * 0.05));
    const double movedEntry = tool->points.value(0, 1);
    EXPECT_LT(movedEntry, entry);
    EXPECT_DOUBLE_EQ(tool->points.value(1, 1), movedTop);
    EXPECT_LT(tool->points.value(2, 1), movedEntry);

    // Selected: labels, the three price marks and the order button drawn.
    click(chart, at(0.1, 0.1));
    EXPECT_FALSE(view->currentSelection->isSelected());
    const QPointF inside((handle(0).x() + handle(3).x()) / 2, (handle(0).y() + handle(1).y()) / 2);
    click(chart, inside);
    ASSERT_TRUE(view->currentSelection->isSelected());
    chart.refresh(true, true);
    QCoreApplication::processEvents();
    chart.repaint();
    const std::optional<BasePositionToolView::Labels> labels = view->labelValues(&pane, std::nullopt);
    ASSERT_TRUE(labels);
    for (const QString& text : {labels->profit, labels->middle, labels->stop}) {
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.contains("shortLongPositionDrawing.")) << text.toStdString();
    }
    EXPECT_EQ(pane.toolsDrawPointers.size(), 3u);
    const auto found = view->eToolBlocks.find(EToolBlock::orderEntry);
    ASSERT_NE(found, view->eToolBlocks.end());
    const auto button = std::dynamic_pointer_cast<PositionOrderButtonBlock>(found->second);
    ASSERT_TRUE(button && button->button.rect);
    EXPECT_TRUE(view->orderButtonActive());
    save(*panel, "chart-panel-long-position.png");

    // The button opens one order entry, filled with the planned order.
    std::vector<BaseViewController*> opened;
    const ObserverRegistration opening =
        observe(context.notifications, RootWindowController::shouldOpenTabInWindowNotification,
                [&](const Notification& note) {
                    if (const auto* object = note.objectAs<BaseViewController*>()) {
                        opened.push_back(*object);
                    }
                });
    const int ordersBefore = newOrders();
    click(chart, button->button.rect->center());
    ASSERT_TRUE(pump([&] { return !opened.empty(); }, std::chrono::seconds(5)));
    ASSERT_EQ(opened.size(), 1u);
    std::unique_ptr<BaseViewController> entryPanel(opened.front());
    auto* orderEntry = dynamic_cast<OrderEntryViewController*>(entryPanel.get());
    ASSERT_NE(orderEntry, nullptr);
    const MarketOperationsBuilder& order = *orderEntry->builder();
    EXPECT_EQ(order.symbolID, eurUsd->symbolID());
    EXPECT_EQ(order.accountID, kAccount);
    EXPECT_EQ(order.side, MarketOperationType::buy);
    EXPECT_EQ(order.orderType, OrderType::limit);
    ASSERT_TRUE(order.price);
    EXPECT_NEAR(order.price->doubleValue(), eurUsd->roundPrice(movedEntry, true), 1e-9);
    // The demo account allows stops and targets with its orders.
    EXPECT_TRUE(order.slControlEnabled && order.tpControlEnabled);
    if (order.slControlEnabled) {
        ASSERT_TRUE(order.slPrice && order.tpPrice);
        EXPECT_NEAR(order.tpPrice->doubleValue(), eurUsd->roundPrice(movedTop, true), 1e-9);
        EXPECT_NEAR(order.slPrice->doubleValue(), eurUsd->roundPrice(tool->points.value(2, 1), true), 1e-9);
    }
    pump([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(newOrders(), ordersBefore) << "nothing is sent by the chart";

    // Sent from the order entry by the user: one order.
    entryPanel->resize(460, 420);
    entryPanel->loadViewIfNeeded();
    orderEntry->sendOperation(nullptr);
    EXPECT_TRUE(pump([&] { return newOrders() == ordersBefore + 1; }))
        << (orderEntry->error() ? *orderEntry->error() : std::string("no error shown"));
    pump([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(newOrders(), ordersBefore + 1);
    entryPanel.reset();

    // Saved and read back: the tool at the same points.
    saveWorkspace(*root.workspaces(), *panel);
    const std::vector<std::pair<double, double>> points = pointsOf(*tool);
    made.reset();
    WorkspaceManager next;
    std::unique_ptr<BaseViewController> again = reopenedChartPanel(root, next, 1000, 600, kEurUsd);
    ASSERT_NE(again, nullptr);
    auto* restored = static_cast<ChartPanelViewController*>(again.get());
    ChartToolRenderer& back = toolsOf(*restored);
    ASSERT_EQ(ofKind(back, Kind::longPosition).size(), 1u);
    EXPECT_EQ(pointsOf(*ofKind(back, Kind::longPosition)[0]->dataCacheTool), points);
}

} // namespace
} // namespace quantelo::position_tools_sim
