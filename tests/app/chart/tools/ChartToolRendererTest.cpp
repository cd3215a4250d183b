/*
 * Drives the drawings' renderer with the mouse moves, presses, drags, releases and clicks of a
 * pane, and checks which drawing is hovered, selected, moved, painted or counted in the scale.
 * Drawings are made from pixel coordinates but keep prices, so expectations go through priceAt.
 * Tests that hit a drawing lay it out first, since hits are looked up on screen. A press on a
 * drawing fills movingTools, drags then change its points, and a release or a right press empties
 * the list again.
 */
#include "app/chart/tools/ToolLineTestSupport.h"
#include "chart/core/IScreenPointsConverter.h"

#include <QMenu>

#include <array>
#include <functional>
#include <limits>
#include <optional>

namespace quantelo {
namespace {

using Kind = DataCacheToolToolType;
using State = SelectionState;

class ChartToolRendererTest : public test::LinePane {};

// Puts every point at one height, as a snap to a bar's high would.
class SnapToHigh : public IScreenPointsConverter {
public:
    // Ignores the incoming y altogether, so a snapped point cannot be mistaken for one that merely
    // followed the mouse.
    bool convert(const ChartWindow*, double&, double& y) const override {
        y = 250;
        return true;
    }
};

TEST_F(ChartToolRendererTest, OfTwoOverlappingLinesTheTopOneIsHoveredSelectedAndMoved) {
    // The drawing added later lies on top. Both lines pass through (300, 300), halfway between
    // (100, 400) and (500, 200), so only their order can decide which one is hit.
    const auto below = add(make(Kind::line, 100, 400, 500, 200));
    const auto top = add(make(Kind::line, 100, 400, 500, 200));
    layout();

    // An event without a button stands for a plain mouse move.
    auto move = event(300, 300, std::nullopt);
    EXPECT_TRUE(tools->updateHover(QPointF(300, 300), move));
    EXPECT_EQ(tools->hoverTool, top);
    EXPECT_EQ(top->currentSelection->currentState, State::hovered);
    EXPECT_EQ(below->currentSelection->currentState, State::none);

    auto press = event(300, 300);
    EXPECT_TRUE(tools->processMouseDown(press));
    EXPECT_EQ(top->currentSelection->currentState, State::selected);
    EXPECT_EQ(below->currentSelection->currentState, State::none);
    ASSERT_EQ(tools->movingTools.size(), 1U);
    EXPECT_EQ(tools->movingTools[0], top);

    // A whole-line drag moves once the mouse went one unit (|dx| + |dy|).
    auto small = event(300.4, 300.5);
    tools->processMouseDragged(small);
    EXPECT_DOUBLE_EQ(top->dataCacheTool->points.value(0, 1), priceAt(400));
    EXPECT_FALSE(small.needRedrawDrawingsLayer);
    auto enough = event(300.6, 300.5);
    tools->processMouseDragged(enough);
    EXPECT_TRUE(toolDragged);
    EXPECT_TRUE(enough.needRedrawDrawingsLayer);
    // The shift counts from the press and not from the previous event, so the 0.5 held back
    // earlier is not lost: 400 becomes 400.5.
    EXPECT_DOUBLE_EQ(top->dataCacheTool->points.value(0, 1), priceAt(400.5));
    EXPECT_DOUBLE_EQ(below->dataCacheTool->points.value(0, 1), priceAt(400));

    auto release = event(300.6, 300.5);
    // The release returns false even though it ends a drag, so the result does not tell whether
    // something was being moved.
    EXPECT_FALSE(tools->processMouseUp(release));
    EXPECT_TRUE(tools->movingTools.empty());
    EXPECT_FALSE(toolDragged);
    EXPECT_FALSE(top->currentMovement->isMovingRightNow);
}

TEST_F(ChartToolRendererTest, ClicksSelectToggleAndClear) {
    const auto a = add(make(Kind::line, 100, 100, 300, 100));
    const auto b = add(make(Kind::line, 100, 500, 300, 500));
    layout();
    const auto click = [&](double x, double y, bool control) {
        ctrl = control;
        tools->selectToolAt(QPointF(x, y), window->clientRectangle());
        return std::make_pair(a->currentSelection->currentState, b->currentSelection->currentState);
    };
    struct Case {
        double x, y;
        bool control;
        State a, b;
    };
    // The rows are one sequence, each starting from the selection the row before left. The third
    // can show b still selected only because the second selected both, so reordering them changes
    // the expected states.
    const Case cases[] = {
        {200, 100, false, State::selected, State::none},    // plain click selects
        {200, 500, true, State::selected, State::selected}, // Control adds
        {200, 100, true, State::none, State::selected},     // Control on a selected one drops it
        {200, 100, false, State::selected, State::none},    // a plain click drops the others
        {200, 300, false, State::none, State::none},        // an empty click drops all
    };
    for (const Case& c : cases) {
        EXPECT_EQ(click(c.x, c.y, c.control), std::make_pair(c.a, c.b))
            << c.x << "," << c.y << " " << c.control;
    }
}

TEST_F(ChartToolRendererTest, AnotherInstrumentsLineIsNeitherDrawnNorHitUntilItsInstrumentReturns) {
    add(make(Kind::horizontalLine, 100, 300, 0, 0, symbolA));
    const auto other = add(make(Kind::horizontalLine, 100, 200, 0, 0, symbolB));
    layout();
    // Gives the other instrument's line its screen points explicitly, so that the misses below
    // come from its instrument and not from a missing position.
    other->updateScreenPoints(window.get(), series.get(), true);

    QImage image = paint();
    EXPECT_TRUE(inked(image, 400, 300));
    EXPECT_FALSE(inked(image, 400, 200));
    auto over = event(400, 200, std::nullopt);
    EXPECT_FALSE(tools->updateHover(QPointF(400, 200), over));
    auto press = event(400, 200);
    EXPECT_FALSE(tools->processMouseDown(press)); // not selected, not moved
    EXPECT_EQ(other->currentSelection->currentState, State::none);

    auto onA = event(400, 300, std::nullopt);
    EXPECT_TRUE(tools->updateHover(QPointF(400, 300), onA));
    // The hovered line belongs to the instrument being left, so the switch itself must clear
    // hoverTool, without waiting for another mouse move.
    tools->setSymbol(symbolB);
    EXPECT_EQ(tools->hoverTool, nullptr);
    image = paint();
    EXPECT_FALSE(inked(image, 400, 300));
    EXPECT_TRUE(inked(image, 400, 200));
    auto overB = event(400, 200, std::nullopt);
    EXPECT_TRUE(tools->updateHover(QPointF(400, 200), overB));
    EXPECT_EQ(tools->hoverTool, other);
    // Going back has to undo everything: the hover on the second instrument's line is dropped, and
    // the first line is painted again without being added anew.
    tools->setSymbol(symbolA);
    EXPECT_EQ(tools->hoverTool, nullptr);
    image = paint();
    EXPECT_TRUE(inked(image, 400, 300));
    EXPECT_FALSE(inked(image, 400, 200));
}

TEST_F(ChartToolRendererTest, WithSnappingThePointLandsOnTheHighWhileTheThresholdReadsTheRawPoint) {
    // The converter is in place before the press, so the whole drag runs with snapping on.
    tools->screenPointsConverter = std::make_shared<SnapToHigh>();
    const auto line = add(make(Kind::line, 100, 300, 500, 300));
    layout();
    auto press = event(300, 300);
    ASSERT_TRUE(tools->processMouseDown(press));
    auto small = event(300.4, 300.5); // snapped it would be 50 away
    tools->processMouseDragged(small);
    EXPECT_DOUBLE_EQ(line->dataCacheTool->points.value(0, 1), priceAt(300));
    auto enough = event(300.6, 300.5);
    tools->processMouseDragged(enough);
    // Adding the raw movement of 0.5 would give 300.5; ending at 250 shows that the converter's y
    // is what reaches the stored point.
    EXPECT_DOUBLE_EQ(line->dataCacheTool->points.value(0, 1), priceAt(250));
}

TEST_F(ChartToolRendererTest, ARightPressEndsADragAndIsTakenOnlyThen) {
    add(make(Kind::line, 100, 300, 500, 300));
    layout();
    // With no drag running, a right press is refused even directly over a line, where a left press
    // would be taken.
    auto right = event(300, 300, Qt::RightButton);
    EXPECT_FALSE(tools->processMouseDown(right));
    auto press = event(300, 300);
    ASSERT_TRUE(tools->processMouseDown(press));
    auto rightAgain = event(300, 300, Qt::RightButton);
    EXPECT_TRUE(tools->processMouseDown(rightAgain));
    EXPECT_TRUE(tools->movingTools.empty());
}

TEST_F(ChartToolRendererTest, TheMenuIsOfferedOnlyWhileHovering) {
    add(make(Kind::line, 100, 300, 500, 300));
    layout();
    auto away = event(300, 500, Qt::RightButton);
    // The hover has to be updated before the menu is asked for, because whether a menu comes back
    // depends on what is hovered, not on the button.
    tools->updateHover(QPointF(300, 500), away);
    EXPECT_EQ(tools->fillContextMenu(away), nullptr);
    auto over = event(300, 300, Qt::RightButton);
    tools->updateHover(QPointF(300, 300), over);
    const std::unique_ptr<QMenu> menu = tools->fillContextMenu(over);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().size(), 2);
}

TEST_F(ChartToolRendererTest, AutoscaleCountsThisChartsDrawingsAndSyncedOnes) {
    double low = 0;
    double high = 0;
    std::map<double, double> room;
    // With nothing drawn the call still returns true and overwrites the zeros with an inverted
    // range, low above high. A caller must not read true as a usable range; any real price
    // replaces both ends.
    EXPECT_TRUE(tools->findMinMax(low, high, room, room, window.get()));
    EXPECT_EQ(low, std::numeric_limits<double>::max());
    EXPECT_EQ(high, -std::numeric_limits<double>::max());

    add(make(Kind::line, 100, 400, 500, 300));                // 100 … 150, this chart
    // This line reaches lower and higher than everything else here, so counting it by mistake
    // would break both the low and the high expectation.
    const auto foreign = make(Kind::line, 100, 590, 500, 10); // another chart
    foreign->chartId = 8;
    add(foreign);
    const auto synced = make(Kind::horizontalLine, 100, 100); // 250, synced
    // Without a chart id the drawing belongs to no single chart, and it counts here with sync
    // active. It alone lifts the high from 150 to 250.
    synced->chartId.reset();
    synced->isSyncActive = true;
    add(synced);
    EXPECT_TRUE(tools->findMinMax(low, high, room, room, window.get()));
    EXPECT_DOUBLE_EQ(low, 100);
    EXPECT_DOUBLE_EQ(high, 250);
}

TEST_F(ChartToolRendererTest, ANewDrawingWithoutAnInstrumentWaitsAndJoinsWithTheInstrument) {
    tools->setSymbol(nullptr);
    tools->addTool(make(Kind::line, 100, 300, 500, 300), true);
    // Until an instrument is set, the drawing is kept in storedTools but is absent from tools, the
    // list of the instrument on show.
    EXPECT_TRUE(tools->tools.empty());
    EXPECT_EQ(tools->storedTools().size(), 1U);
    tools->setSymbol(symbolA);
    ASSERT_EQ(tools->tools.size(), 1U);
}

// The hover keeps where each drawing can be hit between passes: whatever
// moves a drawing, shows or hides it, or changes what it reaches renews that.
TEST_F(ChartToolRendererTest, TheHoverFollowsEveryChangeOfWhereADrawingLies) {
    // A null drawnOn leaves the drawing to the instrument on show, symbolA, which is why such rows
    // can be hit before their change.
    struct Case {
        const char* name;
        std::shared_ptr<const SymbolInfo> drawnOn;
        std::array<double, 4> line;
        std::function<void(ToolView&)> change;
        // Hit before the change and not after; not hit before and hit after.
        std::optional<QPointF> gone;
        std::optional<QPointF> now;
    };
    const auto giveRightRay = [](ToolView& view) {
        view.dataCacheTool->rightRay = true;
        view.dataCacheTool->updateRayType();
    };
    const Case cases[] = {
        {"dragged, released, deselected and drawn",
         nullptr,
         {100, 300, 500, 300},
         [this](ToolView&) {
             auto press = event(300, 300);
             // Inside a lambda a failed ASSERT leaves only the lambda; the row's checks after the
             // change still run.
             ASSERT_TRUE(tools->processMouseDown(press));
             // Two steps show that the drag does not add up its offsets: from the press at 300,
             // the second event means a shift of -200 and puts the line at 100, whereas summing
             // -50 and -200 would put it at 50.
             for (const double y : {250.0, 100.0}) {
                 auto drag = event(300, y);
                 tools->processMouseDragged(drag);
             }
             auto release = event(300, 100);
             tools->processMouseUp(release);
             // A click far from the line clears the selection, so the final hit test meets a
             // drawing that is neither moving nor selected.
             tools->selectToolAt(QPointF(700, 550), window->clientRectangle());
             paint();
         },
         QPointF(300, 300),
         QPointF(300, 100)},
        {"moved and laid out outside a pass",
         nullptr,
         {100, 300, 500, 300},
         [this](ToolView& view) {
             // Writes the prices straight into the points, keeping each x, so no mouse handling
             // takes part and layout alone has to make the hover notice.
             ScreenPoints& points = view.dataCacheTool->points;
             for (int i = 0; i < 2; ++i) {
                 points.setPoint(
                     std::make_shared<Point>(std::vector<double>{points.value(i, 0), priceAt(100)}), i);
             }
             layout();
         },
         QPointF(300, 300),
         QPointF(300, 100)},
        {"its instrument shown",
         symbolB,
         {100, 300, 500, 300},
         [this](ToolView&) { tools->setSymbol(symbolB); },
         std::nullopt,
         QPointF(300, 300)},
        {"another instrument shown",
         nullptr,
         {100, 300, 500, 300},
         [this](ToolView&) { tools->setSymbol(symbolB); },
         QPointF(300, 300),
         std::nullopt},
        {"a right ray given, then drawn",
         nullptr,
         {100, 300, 200, 300},
         [this, giveRightRay](ToolView& view) {
             // The line itself ends at x = 200, so a hit at 600 can come only from the ray.
             giveRightRay(view);
             paint();
         },
         std::nullopt,
         QPointF(600, 300)},
        {"the pane widened under a ray",
         nullptr,
         {100, 300, 200, 300},
         [this, giveRightRay](ToolView& view) {
             giveRightRay(view);
             paint();
             // Hovering near the right edge makes the hover work out the ray's reach for the 800
             // wide pane. The pane is then widened with no layout or paint, so x = 950 is hit only
             // if the new width is noticed.
             auto first = event(790, 300, std::nullopt);
             ASSERT_TRUE(tools->updateHover(QPointF(790, 300), first));
             auto away = event(400, 550, std::nullopt);
             ASSERT_FALSE(tools->updateHover(QPointF(400, 550), away));
             window->rectangle = QRectF(0, 0, 1000, 600);
         },
         std::nullopt,
         QPointF(950, 300)},
    };
    for (const Case& c : cases) {
        // Every row gets a fresh renderer, so no drawing or hover carries over. The window is
        // shared and the last row widens it, hence the reset to 800 by 600.
        tools = std::make_shared<ChartToolRenderer>();
        tools->instanceWindow = window;
        tools->chart.alive = [] { return true; };
        tools->chart.mainSeries = [this] { return series.get(); };
        tools->setSymbol(symbolA);
        window->rectangle = QRectF(0, 0, 800, 600);
        const auto view = add(make(Kind::line, c.line[0], c.line[1], c.line[2], c.line[3], c.drawnOn));
        layout();
        const auto hits = [&](QPointF at) {
            auto move = event(at.x(), at.y(), std::nullopt);
            // Another drawing under the mouse would not do: the hovered one must be this row's
            // view.
            return tools->updateHover(at, move) && tools->hoverTool == view;
        };
        // These probes before the change do more than check the start: they make the hover store
        // where the drawing lies, so a position that is not renewed shows up in the same probes
        // afterwards.
        if (c.gone) {
            ASSERT_TRUE(hits(*c.gone)) << c.name;
        }
        if (c.now) {
            ASSERT_FALSE(hits(*c.now)) << c.name;
        }
        c.change(*view);
        if (c.gone) {
            EXPECT_FALSE(hits(*c.gone)) << c.name;
        }
        if (c.now) {
            EXPECT_TRUE(hits(*c.now)) << c.name;
        }
    }
}

} // namespace
} // namespace quantelo
