// End to end over the demo platform: in a chart panel on EUR/USD the user
// draws a Fibonacci retracement by two clicks from the drawing toolbar's
// Fibonacci group, adds the level 78.6 in its settings and sets its labels to
// percent, then draws a fan and a time goal. The workspace is saved and read
// back: the retracement returns with the same levels and format, the fan and
// the time goal beside it. Leaves the panel's picture.
#include "ChartDrawingsFixture.h"
#include "chart/tools/library/BaseFibonacciDataCacheTool.h"
#include "properties/kinds/DecimalNumberDynProperty.h"
#include "properties/kinds/LevelsTableDynProperty.h"
#include "properties/model/PopUpDynProperty.h"

namespace quantelo::fibonacci_drawings_sim {
namespace {

using chart_drawings::ChartDrawingsFixture;
using chart_drawings::kEurUsd;
using chart_drawings::Kind;
using chart_drawings::kRoute;
using chart_drawings::ofKind;
using chart_drawings::pointsOf;
using chart_drawings::toolBarOf;
using chart_drawings::toolsOf;

// The Fibonacci group's item: the third group of drawing tools.
ChartToolBarItem& fibonacciGroup(ChartPanelViewController& panel) { return *toolBarOf(panel).items.at(6); }

class FibonacciDrawingsSimulatorTest : public ChartDrawingsFixture {
protected:
    FibonacciDrawingsSimulatorTest() : ChartDrawingsFixture("fibonacci-drawings-sim") {}
};

std::vector<double> levelsOf(const DataCacheTool& tool) {
    std::vector<double> out;
    for (const auto& level : dynamic_cast<const BaseFibonacciDataCacheTool&>(tool).levelsOptions) {
        out.push_back(level->level);
    }
    return out;
}

TEST_F(FibonacciDrawingsSimulatorTest, ARetracementEditedInItsSettingsReturnsWithAFanAndATimeGoal) {
    startWithHistory(test::scenario("demo.json"), "fibonacci-drawings-test");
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
    ASSERT_TRUE(eurUsd);
    panel->instrumentSelected(eurUsd);
    ASSERT_TRUE(pump([&] { return loaded(*panel, kEurUsd); }));

    Chart& chart = *panel->chart;
    showDrawingToolBar(*panel);
    ASSERT_TRUE(toolBarOf(*panel).visible());
    ChartToolRenderer& tools = toolsOf(*panel);
    ChartWindow& pane = *chart.mainWindow;
    const QRectF client = pane.clientRectangle();
    const auto at = [&](double fx, double fy) {
        return QPointF(client.left() + fx * client.width(), client.top() + fy * client.height());
    };

    // The retracement: the group's current tool, two clicks.
    ASSERT_EQ(fibonacciGroup(*panel).currentAction()->detailsAs<Kind>(), Kind::fibonacciRetracement);
    click(chart, fibonacciGroup(*panel).rectangle.center());
    const QPointF start = at(0.2, 0.7);
    const QPointF end = at(0.45, 0.3);
    click(chart, start);
    hover(chart, (start + end) / 2);
    hover(chart, end);
    click(chart, end);
    ASSERT_EQ(ofKind(tools, Kind::fibonacciRetracement).size(), 1u);
    const std::shared_ptr<DataCacheTool> retracement =
        ofKind(tools, Kind::fibonacciRetracement)[0]->dataCacheTool;
    EXPECT_EQ(retracement->assignedSymbol, eurUsd);
    EXPECT_EQ(levelsOf(*retracement).size(), 11u);

    // In its settings: a level added and set to 78.6, the labels in percent.
    auto& fibonacci = dynamic_cast<BaseFibonacciDataCacheTool&>(*retracement);
    std::shared_ptr<LevelsTableDynProperty> table;
    for (const auto& property : fibonacci.properties()) {
        if (auto found = std::dynamic_pointer_cast<LevelsTableDynProperty>(property)) {
            table = found;
        }
    }
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->editable());
    const auto added = table->newValue();
    const auto row = std::dynamic_pointer_cast<DecimalNumberDynProperty>(table->propertyForValue(added, 11));
    ASSERT_NE(row, nullptr);
    row->valueChanged(Decimal::fromString("78.6"));
    fibonacci.percentPriceProperty->userChose(2);
    const std::vector<double> levels = levelsOf(*retracement);
    ASSERT_EQ(levels.size(), 12u);
    EXPECT_EQ(levels.back(), 78.6);
    EXPECT_EQ(fibonacci.dataFormat, FibonacciDataFormat::percent);

    // A fan and a time goal from the group's menu.
    for (const Kind kind : {Kind::fibonacciFans, Kind::fibonacciTimeGoal}) {
        choose(contextMenuAt(chart, fibonacciGroup(*panel).rectangle.center()), ChartActionEnum::creationTool,
               kind);
        const QPointF from = at(0.55, 0.6);
        const QPointF to = at(0.65, 0.4);
        click(chart, from);
        hover(chart, to);
        click(chart, to);
        ASSERT_EQ(ofKind(tools, kind).size(), 1u) << static_cast<int>(kind);
    }
    chart.refresh(true, true);
    QCoreApplication::processEvents();
    save(*panel, "chart-panel-fibonacci.png");

    // Saved and read back.
    saveWorkspace(*root.workspaces(), *panel);
    const std::vector<std::pair<double, double>> points = pointsOf(*retracement);
    made.reset();
    WorkspaceManager next;
    std::unique_ptr<BaseViewController> again = reopenedChartPanel(root, next, 900, 560, kEurUsd);
    ASSERT_NE(again, nullptr);
    auto* restored = static_cast<ChartPanelViewController*>(again.get());
    ChartToolRenderer& back = toolsOf(*restored);
    ASSERT_EQ(back.tools.size(), 3u);
    ASSERT_EQ(ofKind(back, Kind::fibonacciRetracement).size(), 1u);
    const auto& read = dynamic_cast<BaseFibonacciDataCacheTool&>(
        *ofKind(back, Kind::fibonacciRetracement)[0]->dataCacheTool);
    EXPECT_EQ(levelsOf(read), levels);
    EXPECT_EQ(read.dataFormat, FibonacciDataFormat::percent);
    EXPECT_EQ(read.percentPriceProperty->value(), 2);
    EXPECT_EQ(pointsOf(read), points);
    ASSERT_EQ(ofKind(back, Kind::fibonacciFans).size(), 1u);
    EXPECT_EQ(levelsOf(*ofKind(back, Kind::fibonacciFans)[0]->dataCacheTool),
              (std::vector<double>{38.2, 50, 61.8}));
    ASSERT_EQ(ofKind(back, Kind::fibonacciTimeGoal).size(), 1u);
    EXPECT_EQ(levelsOf(*ofKind(back, Kind::fibonacciTimeGoal)[0]->dataCacheTool).size(), 6u);
}

} // namespace
} // namespace quantelo::fibonacci_drawings_sim
