/*
 * Drives the making of a tool from mouse moves and releases to the finished drawing in the pane.
 * The strategy holds the tool being made and counts its placed points; the renderer hands it the
 * mouse, and a finished tool turns up in the pane's tool renderer. startTool has to come before
 * the clicks, and a click is a move followed by a release. The last test needs no pane and checks
 * how the drawing mode switch is stored.
 */
#include "app/chart/tools/ToolLineTestSupport.h"
#include "chart/tools/ChartNewToolRenderer.h"
#include "chart/tools/NewToolClickStrategy.h"

namespace quantelo {
namespace {

using Kind = DataCacheToolToolType;

// A shape of up to 1,000 points, kept with 3 or more (a polygon's rule).
class ManyPointTool : public DataCacheTool {
public:
    QUANTELO_PROPERTY_HOLDER(ManyPointTool)
    ManyPointTool() = default;
    int pointsCount() const override { return 1000; }
    int minPointsCount() const override { return 3; }
    static std::shared_ptr<DataCacheTool> make() { return made<ManyPointTool>(Kind::polygon, 3, {}); }
};

class NewToolCreationTest : public test::LinePane {
protected:
    // The panes and their renderers are built by member initialisers before this body runs, so it
    // can wire them together. The links capture the fixture, so the strategy must not outlive it.
    NewToolCreationTest() {
        NewToolClickStrategy::ChartLink link;
        link.alive = [] { return true; };
        link.buildTool = [this](Kind kind) {
            // Polygons come from the test's own class, not from the factory, so the minimum of 3
            // and the limit of 1,000 are set here.
            auto tool = kind == Kind::polygon ? ManyPointTool::make() : DataCacheTool::makeForType(kind);
            tool->assignedSymbol = symbolA;
            return tool;
        };
        link.seriesSettings = [this]() -> const ChartCashItemSeriesSettings* { return &series->settings(); };
        link.cancel = [this] { ++cancels; };
        strategy = std::make_shared<NewToolClickStrategy>(std::move(link));
        ChartNewToolRenderer::ChartLink rendererLink;
        rendererLink.mainSeries = [this] { return series.get(); };
        making = std::make_shared<ChartNewToolRenderer>(std::move(rendererLink), strategy);
        window->newToolRenderer = making;
        tools->newToolRenderer = making;

        // Lies directly below the first pane, from y 600 to 800, and shares its converter, so a
        // click at y 700 belongs to it.
        other->rectangle = QRectF(0, 600, 800, 200);
        other->paddingRight = 0;
        other->pointConverter = window->pointConverter;
        otherTools->instanceWindow = other;
        other->toolRenderer = otherTools;
        otherTools->setSymbol(symbolA);
    }

    // A move then a release at the point, as the pane hands them on.
    bool click(double x, double y, Qt::MouseButton button = Qt::LeftButton, ChartWindow* pane = nullptr) {
        ChartMouseEvent move = event(x, y, std::nullopt);
        move.chartWindow = pane != nullptr ? pane : window.get();
        // The move comes first because the point being placed follows the mouse; the release then
        // fixes it. Only the release's answer is returned.
        making->processMouseMove(move);
        ChartMouseEvent up = event(x, y, button);
        up.chartWindow = move.chartWindow;
        return making->processMouseUp(up);
    }

    std::shared_ptr<NewToolClickStrategy> strategy;
    std::shared_ptr<ChartNewToolRenderer> making;
    std::shared_ptr<ChartWindow> other = std::make_shared<ChartWindow>();
    std::shared_ptr<ChartToolRenderer> otherTools = std::make_shared<ChartToolRenderer>();
    int cancels = 0;
};

TEST_F(NewToolCreationTest, ALineCommitsOnTheSecondReleaseSelected) {
    strategy->startTool(Kind::line);
    ChartMouseEvent hover = event(100, 400, std::nullopt);
    EXPECT_TRUE(making->processMouseMove(hover));
    EXPECT_DOUBLE_EQ(strategy->currentTool->points.value(1, 1), priceAt(400)); // both follow
    EXPECT_TRUE(click(100, 400));
    EXPECT_EQ(strategy->placedCount(), 1);
    // A line with one of its two points isn't in the pane yet; the second release adds it whole.
    EXPECT_TRUE(tools->tools.empty());
    EXPECT_TRUE(click(300, 200));
    EXPECT_EQ(strategy->currentTool, nullptr);
    ASSERT_EQ(tools->tools.size(), 1U);
    const auto& line = *tools->tools[0];
    EXPECT_EQ(line.currentSelection->currentState, SelectionState::selected);
    EXPECT_DOUBLE_EQ(line.dataCacheTool->points.value(0, 0), timeAt(100));
    EXPECT_DOUBLE_EQ(line.dataCacheTool->points.value(1, 1), priceAt(200));
    EXPECT_EQ(cancels, 1); // the chart's cancel refreshes the toolbar: the button is no longer active
}

TEST_F(NewToolCreationTest, ClickSequences) {
    // A right release after one point drops a line.
    strategy->startTool(Kind::line);
    click(100, 400);
    // The right release is handled, hence true, but one point is below the line's minimum of two,
    // so nothing is kept.
    EXPECT_TRUE(click(150, 300, Qt::RightButton));
    EXPECT_EQ(strategy->currentTool, nullptr);
    EXPECT_TRUE(tools->tools.empty());

    // A click in another pane after the first places nothing.
    strategy->startTool(Kind::line);
    click(100, 400);
    EXPECT_FALSE(click(200, 700, Qt::LeftButton, other.get()));
    EXPECT_EQ(strategy->placedCount(), 1);
    EXPECT_TRUE(otherTools->tools.empty());

    // A double click places one point: its second release is too close.
    strategy->startTool(Kind::line);
    click(100, 400);
    ChartMouseEvent second = event(100, 400);
    EXPECT_TRUE(making->processDoubleClick(second));
    EXPECT_EQ(strategy->placedCount(), 1);
    strategy->finishTool();

    // Stay in drawing mode: the same kind starts again at once.
    making->stayInDrawingMode = true;
    strategy->startTool(Kind::horizontalLine);
    click(100, 300);
    EXPECT_EQ(tools->tools.size(), 1U);
    ASSERT_NE(strategy->currentTool, nullptr);
    EXPECT_EQ(strategy->currentTool->toolType, Kind::horizontalLine);
    // Counts over the whole test: neither the dropped line nor the horizontal line committed in
    // drawing mode called the chart's cancel.
    EXPECT_EQ(cancels, 0);
}

TEST_F(NewToolCreationTest, APercentPaneStoresThePrice) {
    series->settings().dataType = ChartCashItemSeriesDataType::relative;
    // The stored price is worked back from the shown percentage: 200 * (1 + 50 / 100) = 300.
    series->settings().relativeDataConverter.basisValue = 200;
    strategy->startTool(Kind::horizontalLine);
    click(100, 500); // shown value 50 %
    ASSERT_EQ(tools->tools.size(), 1U);
    EXPECT_DOUBLE_EQ(tools->tools[0]->dataCacheTool->points.value(0, 1), 300);
}

TEST_F(NewToolCreationTest, AShapeOfManyPointsEndedByARightReleaseKeepsThePlacedOnes) {
    strategy->startTool(Kind::polygon);
    for (int i = 0; i < 5; ++i) {
        // x runs 100, 150, 200, 250, 300, so each point is at least 50 pixels from the one before
        // and isn't turned away as too close.
        ASSERT_TRUE(click(100 + 50 * i, 300 + 20 * (i % 2)));
    }
    EXPECT_EQ(strategy->placedCount(), 5);
    // The right release ends the shape without adding its own position: five points remain, and
    // the last has the time at x 300, not 400.
    EXPECT_TRUE(click(400, 400, Qt::RightButton));
    ASSERT_EQ(tools->tools.size(), 1U);
    const auto& kept = *tools->tools[0]->dataCacheTool;
    ASSERT_EQ(kept.points.count(), 5);
    EXPECT_DOUBLE_EQ(kept.points.value(4, 0), timeAt(300));

    // With two it is dropped.
    strategy->startTool(Kind::polygon);
    click(100, 300);
    click(150, 300);
    click(200, 300, Qt::RightButton);
    EXPECT_EQ(tools->tools.size(), 1U);
}

TEST_F(NewToolCreationTest, WhileCreatingThePaneLeavesTheMouseToTheNewTool) {
    add(make(Kind::line, 100, 300, 500, 300));
    layout();
    tools->tools[0]->currentSelection->currentState = SelectionState::selected;
    strategy->startTool(Kind::line);
    ChartMouseEvent hover = event(300, 300, std::nullopt);
    making->processMouseMove(hover);
    // The press lands on the older line, which runs along y 300 from x 100 to 500. While a tool is
    // being made it is neither grabbed nor left selected.
    ChartMouseEvent press = event(300, 300);
    EXPECT_FALSE(tools->processMouseDown(press));
    EXPECT_EQ(tools->tools[0]->currentSelection->currentState, SelectionState::none);
    EXPECT_TRUE(tools->movingTools.empty());
}

TEST(ChartNewToolRendererStoredTest, TheSwitchIsStoredAndAFormWithoutItReadsAsNone) {
    ChartNewToolRenderer renderer({}, nullptr);
    renderer.stayInDrawingMode = true;
    EXPECT_EQ(renderer.encode().dump(), R"({"stayInDrawingMode":true})");
    EXPECT_EQ(ChartNewToolRenderer::decodeStayInDrawingMode(renderer.encode()), true);
    EXPECT_EQ(ChartNewToolRenderer::decodeStayInDrawingMode(nlohmann::ordered_json::object()), std::nullopt);
    // The number 1 isn't taken for true; a value of another type reads like a missing one.
    EXPECT_EQ(ChartNewToolRenderer::decodeStayInDrawingMode(
                  nlohmann::ordered_json::parse(R"({"stayInDrawingMode":1})")),
              std::nullopt);
}

} // namespace
} // namespace quantelo
