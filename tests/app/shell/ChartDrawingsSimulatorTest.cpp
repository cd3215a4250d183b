// End to end over the demo platform: in a chart panel on EUR/USD the user
// docks the drawing toolbar on the right, picks a horizontal, a trend and a
// vertical line from its trend group and places them click by click with the
// mouse; selects, drags, edits and deletes the vertical one from its menu.
// The workspace is saved and read back: the two lines return at the same
// times and prices with the toolbar's side and group tool, a damaged record
// beside them is written back in its place, another instrument hides the
// lines and they return with EUR/USD. Leaves the panel's picture.
#include "ChartDrawingsFixture.h"

namespace quantelo::chart_drawings_sim {
namespace {

using chart_drawings::ChartDrawingsFixture;
using chart_drawings::kEurUsd;
using chart_drawings::kFuture;
using chart_drawings::Kind;
using chart_drawings::kRoute;
using chart_drawings::ofKind;
using chart_drawings::pointsOf;
using chart_drawings::toolBarOf;
using chart_drawings::toolsOf;

// The trend group's item: the first group of drawing tools.
ChartToolBarItem& trendGroup(ChartPanelViewController& panel) { return *toolBarOf(panel).items.at(4); }

class ChartDrawingsSimulatorTest : public ChartDrawingsFixture {
protected:
    ChartDrawingsSimulatorTest() : ChartDrawingsFixture("chart-drawings-sim") {}
};

TEST_F(ChartDrawingsSimulatorTest, LinesArePickedPlacedEditedSavedAndFollowTheirInstrument) {
    startWithHistory(test::scenario("demo.json"), "chart-drawings-test");
    ApplicationRoot root(test::session(), ApplicationRoot::Options::composedElsewhere());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    registerPanelKinds(root.registry());

    std::unique_ptr<BaseViewController> made =
        makePanelController(root.registry(), "ChartPanelViewController");
    auto* panel = dynamic_cast<ChartPanelViewController*>(made.get());
    ASSERT_NE(panel, nullptr);
    panel->resize(900, 560);
    panel->show();
    panel->loadViewIfNeeded();
    ASSERT_TRUE(panel->chart);
    const std::shared_ptr<const SymbolInfo> eurUsd =
        root.panelContext().lookups.symbol(SymbolID(kRoute, kEurUsd));
    const std::shared_ptr<const SymbolInfo> future =
        root.panelContext().lookups.symbol(SymbolID(kRoute, kFuture));
    ASSERT_TRUE(eurUsd && future);
    panel->instrumentSelected(eurUsd);
    ASSERT_TRUE(pump([&] { return loaded(*panel, kEurUsd); }));

    Chart& chart = *panel->chart;
    showDrawingToolBar(*panel);
    ToolSelectionToolBar& toolBar = toolBarOf(*panel);
    ASSERT_TRUE(toolBar.visible());
    ASSERT_EQ(toolBar.items.size(), 10u);

    // The toolbar is dragged by its handle to the right side.
    const QRectF handle = toolBar.items.at(0)->rectangle;
    drag(chart, handle.center(), QPointF(chart.width() - 8, chart.height() / 2.0));
    EXPECT_EQ(toolBar.direction, ToolBarDirection::right);
    // Exact placement: the snap switch on the toolbar turned off.
    ASSERT_TRUE(chart.snapToCandle());
    click(chart, toolBar.items.at(1)->rectangle.center());
    ASSERT_FALSE(chart.snapToCandle());

    ChartToolRenderer& tools = toolsOf(*panel);
    ChartWindow& pane = *chart.mainWindow;
    const IPointConverter& converter = *pane.pointConverter;
    const QRectF client = pane.clientRectangle();
    const auto at = [&](double fx, double fy) {
        return QPointF(client.left() + fx * client.width(), client.top() + fy * client.height());
    };
    ASSERT_FALSE(toolBar.rectangle.intersects(client));

    // A horizontal line: the group's current tool, one click.
    ASSERT_EQ(trendGroup(*panel).currentAction()->detailsAs<Kind>(), Kind::horizontalLine);
    click(chart, trendGroup(*panel).rectangle.center());
    EXPECT_TRUE(trendGroup(*panel).isChecked);
    const QPointF level = at(0.3, 0.35);
    click(chart, level);
    ASSERT_EQ(ofKind(tools, Kind::horizontalLine).size(), 1u);
    const std::shared_ptr<DataCacheTool> horizontal = ofKind(tools, Kind::horizontalLine)[0]->dataCacheTool;
    EXPECT_DOUBLE_EQ(horizontal->points.value(0, 1), converter.valueFromY(level.y()));
    EXPECT_FALSE(trendGroup(*panel).isChecked);

    // A trend line from the group's menu, by two clicks with the mouse
    // moving between them; it lands selected.
    choose(contextMenuAt(chart, trendGroup(*panel).rectangle.center()), ChartActionEnum::creationTool,
           Kind::line);
    EXPECT_EQ(trendGroup(*panel).currentAction()->detailsAs<Kind>(), Kind::line);
    EXPECT_TRUE(trendGroup(*panel).isChecked);
    const QPointF a = at(0.25, 0.75);
    const QPointF b = at(0.65, 0.5);
    click(chart, a);
    EXPECT_TRUE(ofKind(tools, Kind::line).empty()) << "one point placed";
    hover(chart, (a + b) / 2);
    hover(chart, b);
    click(chart, b);
    ASSERT_EQ(ofKind(tools, Kind::line).size(), 1u);
    const std::shared_ptr<ToolView> trendView = ofKind(tools, Kind::line)[0];
    const std::shared_ptr<DataCacheTool> trend = trendView->dataCacheTool;
    EXPECT_TRUE(trendView->currentSelection->isSelected());
    EXPECT_DOUBLE_EQ(trend->points.value(0, 0), converter.timeFromX(a.x()));
    EXPECT_DOUBLE_EQ(trend->points.value(0, 1), converter.valueFromY(a.y()));
    EXPECT_DOUBLE_EQ(trend->points.value(1, 0), converter.timeFromX(b.x()));
    EXPECT_DOUBLE_EQ(trend->points.value(1, 1), converter.valueFromY(b.y()));
    EXPECT_EQ(trend->assignedSymbol, eurUsd);
    // A click on empty chart deselects it, a click on it selects it again.
    click(chart, at(0.5, 0.1));
    EXPECT_FALSE(trendView->currentSelection->isSelected());
    click(chart, (a + b) / 2);
    EXPECT_TRUE(trendView->currentSelection->isSelected());
    click(chart, at(0.5, 0.1));

    // A vertical line, one click; dragged sideways, its date edited in its
    // settings, then deleted from its menu.
    choose(contextMenuAt(chart, trendGroup(*panel).rectangle.center()), ChartActionEnum::creationTool,
           Kind::verticalLine);
    const QPointF mark = at(0.8, 0.5);
    click(chart, mark);
    ASSERT_EQ(ofKind(tools, Kind::verticalLine).size(), 1u);
    const std::shared_ptr<ToolView> verticalView = ofKind(tools, Kind::verticalLine)[0];
    const std::shared_ptr<DataCacheTool> vertical = verticalView->dataCacheTool;
    EXPECT_NEAR(converter.xFromTime(vertical->points.value(0, 0)), mark.x(), 0.5);
    drag(chart, QPointF(mark.x(), at(0, 0.2).y()), QPointF(mark.x() - 60, at(0, 0.25).y()));
    EXPECT_NEAR(converter.xFromTime(vertical->points.value(0, 0)), mark.x() - 60, 0.5);
    EXPECT_TRUE(verticalView->currentSelection->isSelected());
    const auto table = std::dynamic_pointer_cast<PointsTableDynProperty>(vertical->properties().at(1));
    ASSERT_NE(table, nullptr);
    const auto date =
        std::dynamic_pointer_cast<DatePickerDynProperty>(table->propertyForValue(table->val[0], 0));
    ASSERT_NE(date, nullptr);
    const double picked = chart.mainCashItemSeries->timeForIndex(chart.mainCashItemSeries->count() - 20);
    date->closure(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(picked), Qt::UTC));
    EXPECT_EQ(vertical->points.value(0, 0), picked);
    chart.refresh(true, true);
    QCoreApplication::processEvents();
    const QPointF onVertical(converter.xFromTime(picked), at(0, 0.6).y());
    hover(chart, onVertical);
    QMenu* menu = contextMenuAt(chart, onVertical);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(entry(*menu, ChartActionEnum::hoverAndSelectedToolSettings), nullptr);
    choose(menu, ChartActionEnum::deleteTool);
    EXPECT_TRUE(ofKind(tools, Kind::verticalLine).empty());
    ASSERT_EQ(tools.tools.size(), 2u);
    EXPECT_EQ(trendGroup(*panel).currentAction()->detailsAs<Kind>(), Kind::verticalLine);
    save(*panel, "chart-panel-drawings.png");

    // The workspace is saved; its panel file gets a record this program
    // cannot read between the two lines (from a later version, say). Then
    // the workspace is read back and the panel made from its file.
    const std::filesystem::path file = saveWorkspace(*root.workspaces(), *panel);
    nlohmann::json state = nlohmann::json::parse(readText(file));
    nlohmann::json& records = state.at("windowEncoders").at(0).at("toolViews");
    ASSERT_EQ(records.size(), 2u);
    const nlohmann::json damaged = {
        {"type", "ToolFromALaterVersion"}, {"points", {{"x", 1}}}, {"z", nullptr}};
    records.insert(records.begin() + 1, damaged);
    std::ofstream(file, std::ios::trunc) << state.dump();
    const std::vector<std::pair<double, double>> horizontalPoints = pointsOf(*horizontal);
    const std::vector<std::pair<double, double>> trendPoints = pointsOf(*trend);
    made.reset();

    WorkspaceManager next;
    std::unique_ptr<BaseViewController> again = reopenedChartPanel(root, next, 900, 560, kEurUsd);
    ASSERT_NE(again, nullptr);
    auto* restored = static_cast<ChartPanelViewController*>(again.get());
    EXPECT_FALSE(restored->isNewController);
    ChartToolRenderer& back = toolsOf(*restored);
    ASSERT_EQ(back.tools.size(), 2u);
    ASSERT_EQ(ofKind(back, Kind::horizontalLine).size(), 1u);
    ASSERT_EQ(ofKind(back, Kind::line).size(), 1u);
    EXPECT_EQ(pointsOf(*ofKind(back, Kind::horizontalLine)[0]->dataCacheTool), horizontalPoints);
    EXPECT_EQ(pointsOf(*ofKind(back, Kind::line)[0]->dataCacheTool), trendPoints);
    EXPECT_EQ(toolBarOf(*restored).direction, ToolBarDirection::right);
    EXPECT_EQ(trendGroup(*restored).currentAction()->detailsAs<Kind>(), Kind::verticalLine);
    EXPECT_FALSE(restored->chart->snapToCandle());
    const auto savedRecords = [&] {
        return nlohmann::json::parse(restored->encoded().dump()).at("windowEncoders").at(0).at("toolViews");
    };
    ASSERT_EQ(savedRecords().size(), 3u);
    EXPECT_EQ(savedRecords()[1].dump(), damaged.dump());
    // Saved again: the record is in the file, in its place.
    const nlohmann::json resaved = nlohmann::json::parse(readText(saveWorkspace(next, *restored)));
    ASSERT_EQ(resaved.at("windowEncoders").at(0).at("toolViews").size(), 3u);
    EXPECT_EQ(resaved.at("windowEncoders").at(0).at("toolViews")[1].dump(), damaged.dump());

    // Another instrument hides both lines and keeps them; EUR/USD shows
    // them again.
    restored->instrumentSelected(future);
    ASSERT_TRUE(pump([&] { return loaded(*restored, kFuture); }));
    for (const auto& view : back.tools) {
        EXPECT_FALSE(back.shows(*view));
    }
    const QRectF backClient = restored->chart->mainWindow->clientRectangle();
    const auto trendOnScreen = [&] {
        const IPointConverter& c = *restored->chart->mainWindow->pointConverter;
        return QPointF((c.xFromTime(trendPoints[0].first) + c.xFromTime(trendPoints[1].first)) / 2,
                       (c.yFromValue(trendPoints[0].second) + c.yFromValue(trendPoints[1].second)) / 2);
    };
    hover(*restored->chart, trendOnScreen());
    EXPECT_FALSE(back.hoverTool);
    EXPECT_EQ(savedRecords().size(), 3u) << "hidden drawings are still saved";
    restored->instrumentSelected(eurUsd);
    ASSERT_TRUE(pump([&] { return loaded(*restored, kEurUsd); }));
    ASSERT_EQ(back.tools.size(), 2u);
    for (const auto& view : back.tools) {
        EXPECT_TRUE(back.shows(*view));
    }
    if (backClient.contains(trendOnScreen())) {
        hover(*restored->chart, trendOnScreen());
        EXPECT_EQ(back.hoverTool, ofKind(back, Kind::line)[0]);
    }
    EXPECT_EQ(pointsOf(*ofKind(back, Kind::line)[0]->dataCacheTool), trendPoints);
    EXPECT_EQ(savedRecords()[1].dump(), damaged.dump());
}

} // namespace
} // namespace quantelo::chart_drawings_sim
