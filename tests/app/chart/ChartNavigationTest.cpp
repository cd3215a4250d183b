// Moving a chart: the one operation that changes its position, the right
// margin that follows a drag, pinching, zooming to a rectangle, dragging
// with the mouse and the keys that repaint.
#include "ChartTestApplication.h"
#include "ChartWithBars.h"
#include "support/ManualMainQueue.h"

#include "RecordingRenderer.h"
#include "chart/core/ChartWindow.h"

#include "chart/renderers/ChartScrollerRenderer.h"
#include "chart/view/ChartActionProcessor.h"
#include "chart/view/ChartWindowContainer.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <memory>

namespace quantelo {
namespace {

// The tests call the chart's operations directly and read the resulting position, scale and flags,
// without painting. i1 is the position at the right edge of the bars area; with a margin it may
// lie beyond the last bar.
class ChartNavigationTest : public ::testing::Test {
protected:
    // The application must exist before the first chart is made, since a chart receives Qt events.
    void SetUp() override { test::chartApplication(); }

    // A chart of `bars` bars whose main pane shows 100 slots of 4 points
    // with a 10-slot margin.
    std::unique_ptr<Chart> chartOf(int bars) {
        // The pane is 440 wide with 40 of padding, which leaves 400 points, or 100 slots of 4. Ten
        // percent of these is the margin of 10 slots. The rectangle, padding and scale have to be
        // set before updateBarsToRight, which works the margin out from them.
        auto chart = std::make_unique<Chart>();
        test::showBars(*chart, bars);
        ChartWindow& main = *chart->mainWindow;
        main.rectangle = QRectF(0, 0, 440, 300);
        main.paddingRight = 40;
        main.xScale = 4;
        chart->barsToRight_Percent = 10;
        chart->updateBarsToRight();
        return chart;
    }

    // As a member it outlives the charts, which are locals of the test bodies, so the replaced
    // queue is in place for a chart's whole life.
    test::ScopedManualMainQueue mainQueue_;
};

TEST_F(ChartNavigationTest, MoveToKeepsTheBarsOnScreenAndTheMarginFollowsADrag) {
    // to is the position asked for; i1, percent and stickToEnd are what the move must leave
    // behind.
    struct Case {
        const char* name;
        int bars;
        bool user;
        double to;
        double i1;
        double percent;
        bool stickToEnd;
    };
    // visible = 100 slots; the margin starts at 10 slots.
    for (const Case& each : {
             Case{"first bar stays at the left", 300, true, 10, 99, 10, false},
             Case{"far to the right", 300, true, -500, 99, 10, false},
             Case{"inside the bars", 300, true, 150, 150, 10, false},
             Case{"dragged past the last bar", 300, true, 349, 349, 50, true},
             Case{"dragged past 90 %", 300, true, 420, 389, 90, true},
             Case{"dragged to 75 %: kept", 300, true, 374, 374, 75, true},
             Case{"dragged just past 90 %: held at 90 %", 300, true, 391, 389, 90, true},
             Case{"not the user's: held at the end", 300, false, 420, 309, 10, true},
             Case{"less than a screen", 50, true, 20, 59, 10, true},
             Case{"less than a screen, past the end", 50, false, 80, 59, 10, true},
         }) {
        SCOPED_TRACE(each.name);
        const auto chart = chartOf(each.bars);
        // No row expects 200, so each move really changes the position and must return true.
        chart->mainWindow->i1 = 200;
        // The flag starts as the opposite of the expected value, so a move that fails to write it
        // is noticed.
        chart->mainWindow->stickToEnd = !each.stickToEnd;
        EXPECT_TRUE(chart->moveTo(nullptr, nullptr, each.user, each.to));
        EXPECT_EQ(chart->mainWindow->i1, each.i1);
        EXPECT_EQ(chart->barsToRight_Percent, each.percent);
        EXPECT_EQ(chart->mainWindow->stickToEnd, each.stickToEnd);
    }

    // The same position: nothing changes.
    const auto chart = chartOf(300);
    chart->mainWindow->i1 = 150;
    chart->mainWindow->stickToEnd = true;
    // Position 150 is inside the bars, where a real move would clear stickToEnd, as in the table
    // above. Staying at the same place returns false and leaves the flag alone.
    EXPECT_FALSE(chart->moveTo(nullptr, nullptr, true, 150));
    EXPECT_TRUE(chart->mainWindow->stickToEnd);
    EXPECT_TRUE(chart->isScrolledBack());
    EXPECT_FALSE(chart->isScrolledPastEnd());
    // Goes to 299 + 10 = 309. The margin belongs to the end, so there the chart counts as neither
    // scrolled back nor past the end.
    chart->scrollToEnd();
    EXPECT_EQ(chart->mainWindow->i1, 309);
    EXPECT_FALSE(chart->isScrolledBack());
    EXPECT_FALSE(chart->isScrolledPastEnd());
}

// Each paint pass puts the position back within the bars: the first bar at
// the left edge, the last one plus the margin at the right, and a chart
// that follows the end at the end.
TEST_F(ChartNavigationTest, APaintKeepsTheFirstBarAtTheLeftEdgeAndTheEndWithinTheMargin) {
    struct Case {
        const char* name;
        double i1;
        bool stickToEnd;
        double painted;
    };
    // The limits are again 99 and 309. In the last row 150 would be a valid position, but
    // following the end takes precedence over it.
    for (const Case& each :
         {Case{"left of the first bar", 10, false, 99}, Case{"at the left edge", 99, false, 99},
          Case{"inside the bars", 150, false, 150}, Case{"past the margin", 1000, false, 309},
          Case{"following the end", 150, true, 309}}) {
        SCOPED_TRACE(each.name);
        const auto chart = chartOf(300);
        chart->mainWindow->i1 = each.i1;
        chart->mainWindow->stickToEnd = each.stickToEnd;
        // i1 was written straight into the window, so the request for a correction is raised by
        // hand, and the correction is called without a paint around it.
        chart->needCorrectI1 = true;
        chart->correctI1();
        EXPECT_EQ(chart->mainWindow->i1, each.painted);
    }
}

TEST_F(ChartNavigationTest, PinchAndZoomStayWithinTheirLimits) {
    const auto chart = chartOf(300);
    ChartWindow& main = *chart->mainWindow;
    // The scale is multiplied by 1 + the amount: 4 × 1.5 = 6, then 6 × 2 = 12. A further 12 × 101
    // is held at 200, and 200 × 0.001 = 0.2 is raised to 2.
    chart->magnify(0.5, true);
    EXPECT_EQ(main.xScale, 6);
    chart->magnify(1, false);
    EXPECT_EQ(main.xScale, 12);
    chart->magnify(100, false);
    EXPECT_EQ(main.xScale, 200);
    chart->magnify(-0.999, true);
    EXPECT_EQ(main.xScale, 2);

    // A rectangle narrower than one slot does nothing.
    main.xScale = 4;
    main.i1 = 150;
    // The rectangle is 3 points wide and a slot 4. Scale, position and autoscale must all stay as
    // they were.
    chart->zoomToRectangle(QRectF(100, 50, 3, 80), QPointF(101, 60));
    EXPECT_EQ(main.xScale, 4);
    EXPECT_EQ(main.i1, 150);
    EXPECT_TRUE(main.autoScale);

    // 40 slots fill the pane: 10 points a slot, the rectangle's values
    // become the pane's range.
    main.fMaxFloatY = 400;
    main.fMinFloatY = 100;
    main.yScale = 1;
    // The width of 160 covers 40 slots of 4, and 400 / 40 gives the new scale of 10. The rectangle
    // runs from y 50 to y 150, so the values are 400 − 50 = 350 and 400 − 150 = 250. Autoscale
    // goes off together with the chosen range.
    chart->zoomToRectangle(QRectF(200, 50, 160, 100), QPointF(250, 100));
    EXPECT_EQ(main.xScale, 10);
    EXPECT_FALSE(main.autoScale);
    EXPECT_DOUBLE_EQ(main.fMaxFloatY, 350);
    EXPECT_DOUBLE_EQ(main.fMinFloatY, 250);
}

TEST_F(ChartNavigationTest, ADragMovesTheChartUnlessItLoads) {
    for (const bool loading : {false, true}) {
        SCOPED_TRACE(loading ? "loading" : "idle");
        const auto chart = chartOf(300);
        ChartWindow& main = *chart->mainWindow;
        main.i1 = 200;
        // The window under the pointer is set by hand, because no mouse move comes before the
        // press.
        chart->hoverWindow = chart->mainWindow;
        ChartMouseEvent down;
        down.location = QPointF(200, 100);
        // The press returns false although it does start the drag, so the state and not the result
        // tells that the chart is moving.
        EXPECT_FALSE(chart->handleMouseDown(down));
        EXPECT_EQ(chart->mouseState, ChartMouseState::moving);
        // Loading begins after the press here: the drag is under way and each drag event has to
        // look at the flag itself.
        chart->loadingNow = loading;
        // Cleared so that the check after the drag sees a request made by the drag and not an
        // older one.
        chart->layer(ChartLayerKind::mainChart).needsDisplay = false;

        ChartMouseEvent drag;
        drag.location = QPointF(240, 100);
        EXPECT_TRUE(chart->handleMouseDragged(drag));
        // Dragging right shows earlier bars, 40 points = 10 slots.
        EXPECT_EQ(main.i1, loading ? 200 : 190);
        // A repaint is asked for even while loading, when the position stays put.
        EXPECT_TRUE(chart->layer(ChartLayerKind::mainChart).needsDisplay);
        EXPECT_EQ(chart->windowContainer->scrollerRenderer->isScrolling, !loading);

        ChartMouseEvent up;
        up.location = drag.location;
        chart->handleMouseUp(up);
        EXPECT_EQ(chart->mouseState, ChartMouseState::none);
    }

    // The release of a double click ends the drag too.
    const auto chart = chartOf(300);
    chart->hoverWindow = chart->mainWindow;
    ChartMouseEvent down;
    down.location = QPointF(200, 100);
    chart->handleMouseDown(down);
    ASSERT_EQ(chart->mouseState, ChartMouseState::moving);
    // No mouse-up follows, so the double click itself has to reset the state.
    chart->handleDoubleClick(down);
    EXPECT_EQ(chart->mouseState, ChartMouseState::none);
}

TEST_F(ChartNavigationTest, ArrowsAndEscapeRepaint) {
    const auto chart = chartOf(30);
    for (const auto& [key, repaints] : std::vector<std::pair<int, bool>>{
             {Qt::Key_Down, true}, {Qt::Key_Up, true}, {Qt::Key_Escape, true}, {Qt::Key_A, false}}) {
        // Press and release are sent one by one, with the flag cleared before each, so both must
        // ask for the repaint on their own. sendEvent delivers at once, and the result can be read
        // right after it.
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            chart->layer(ChartLayerKind::top).needsDisplay = false;
            QKeyEvent event(type, key, Qt::NoModifier);
            QApplication::sendEvent(chart.get(), &event);
            EXPECT_EQ(chart->layer(ChartLayerKind::top).needsDisplay, repaints) << key;
        }
    }
}

// An action processor that keeps what it is given.
class KeepingActionProcessor : public ChartActionProcessor {
public:
    using ChartActionProcessor::ChartActionProcessor;
    // Keeps the action and reports it as handled without passing it to the base class, so nothing
    // is carried out on the chart.
    bool execute(const ChartAction& action) override {
        actions.push_back(action);
        return true;
    }
    std::vector<ChartAction> actions;
};

TEST_F(ChartNavigationTest, ChartLevelRenderersAnswerFirstAndCancelGoesToTheProcessor) {
    const auto chart = chartOf(30);
    const auto log = std::make_shared<test::CallLog>();
    // The set names what this renderer answers to, here the cursor; the tooltip is given through
    // its own field.
    auto renderer = std::make_shared<test::RecordingRenderer>("chart", log, std::set<std::string>{"cursor"});
    renderer->tooltip = QStringLiteral("over the chart");
    // Put at the front, so it is asked before the chart's other renderers.
    chart->mainThreadRenderers.insert(chart->mainThreadRenderers.begin(), renderer);
    ChartMouseEvent event;
    event.location = QPointF(100, 100);
    const std::optional<QCursor> cursor = chart->cursorFor(event);
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->shape(), Qt::CrossCursor);
    const std::optional<CustomTooltip> tip = chart->tooltipFor(event);
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text, QStringLiteral("over the chart"));

    // The container keeps a reference to the processor it was made with:
    // that one is put back before the chart goes.
    std::unique_ptr<ChartActionProcessor> keeping = std::make_unique<KeepingActionProcessor>(chart.get());
    // The reference stays valid through both swaps, because these exchange the pointers and do not
    // move the processor itself.
    auto& processor = static_cast<KeepingActionProcessor&>(*keeping);
    // Afterwards the chart owns the recording processor and the local variable keeps the original
    // one alive.
    std::swap(chart->chartActionProcessor, keeping);
    EXPECT_TRUE(chart->cancelAction(CancelActionContext::rightButton));
    ASSERT_EQ(processor.actions.size(), 1U);
    EXPECT_EQ(processor.actions[0].type(), ChartActionEnum::cancel);
    EXPECT_EQ(processor.actions[0].detailsAs<CancelActionContext>(), CancelActionContext::rightButton);
    std::swap(chart->chartActionProcessor, keeping);

    // Done after the original processor is back, since the container refers to it. A chart without
    // a container has no properties to offer and returns an empty list.
    chart->windowContainer.reset();
    EXPECT_TRUE(chart->getProperties().empty());
}

} // namespace
} // namespace quantelo
