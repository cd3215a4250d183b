// The chart's action processor: the cancel rules, tool creation, zoom and
// scaling states, deleting a drawing, model commands and the default states.
#include "ChartTestApplication.h"
#include "ChartWithBars.h"
#include "support/ManualMainQueue.h"
#include "support/SymbolBuilder.h"

#include "chart/core/ChartContextMenuItem.h"
#include "chart/core/ChartDrawingType.h"
#include "chart/core/ChartHistoryTypeEnum.h"
#include "chart/core/ChartMVCCommand.h"
#include "chart/core/ChartMVCController.h"
#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartScalingByRectangleRenderer.h"
#include "chart/renderers/ChartZoomRendererButtonType.h"
#include "chart/tools/ChartToolBarItem.h"
#include "chart/tools/ChartToolRenderer.h"
#include "chart/tools/INewToolStrategy.h"
#include "chart/tools/ToolSelectionToolBar.h"
#include "chart/tools/ToolView.h"
#include "chart/view/ChartActionProcessor.h"
#include "chart/view/ChartDelegate.h"
#include "chart/view/ChartWindowContainer.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// A drawing that needs a number of points, of which some are placed.
class PointTool : public DataCacheTool {
public:
    // finishTool weighs these two against each other: a fresh tool has 0 of 2 points and would be
    // discarded, and it counts as completed from the second point on.
    int needed = 2;
    int placed = 0;
    std::string_view holderClassName() const override { return "PointTool"; }
};

// Makes drawings and ends them: completed with all their points, dropped
// with fewer; writes what happened.
class FakeNewToolStrategy : public INewToolStrategy {
public:
    // One entry for each finish that found a tool, in order. Finishing with nothing under way adds
    // nothing, so an empty log means that no drawing was ended through finishTool.
    std::vector<std::string> log;
    // Builds the same PointTool for every kind and keeps the kind in toolType, where the tests
    // read it back. It does not set currentTool or currentType itself; the caller does that.
    std::shared_ptr<DataCacheTool> toolBuilder(DataCacheToolToolType type) override {
        auto tool = std::make_shared<PointTool>();
        tool->toolType = type;
        return tool;
    }
    // The cast yields null both for an empty currentTool and for a tool of another class; both
    // return false and leave the state untouched. A successful finish clears the tool and its kind
    // together, so a second call straight after it returns false.
    bool finishTool() override {
        auto* tool = dynamic_cast<PointTool*>(currentTool.get());
        if (tool == nullptr) {
            return false;
        }
        log.push_back(tool->placed >= tool->needed ? "completed" : "discarded");
        currentTool.reset();
        currentType = DataCacheToolToolType::none;
        return true;
    }
};

// Plays the panel around the chart and records what it is asked to show: a count for the chart
// settings, the last drawing for the tool settings. The button is a real one, so the tests can
// watch its check mark change.
class ProcessorPanel : public QObject, public ChartDelegate {
public:
    QPushButton button;
    // Not owned. The fixture holds the chart and sets this pointer once the chart exists.
    Chart* chart = nullptr;
    int settingsShown = 0;
    std::shared_ptr<DataCacheTool> toolShown;
    Chart* delegateChart() override { return chart; }
    QAbstractButton* mouseTradingButton() override { return &button; }
    void showChartSettings() override { ++settingsShown; }
    void showToolSettings(const std::shared_ptr<DataCacheTool>& tool) override { toolShown = tool; }
};

// fromValue stores the enum under its own type. Details are read back by type, so a plain number
// in its place would count as missing.
ChartAction creationOf(DataCacheToolToolType type) {
    return ChartAction(ChartActionEnum::creationTool, QVariant::fromValue(type));
}
ChartAction zoomButton(ChartZoomRendererButtonType button) {
    return ChartAction(ChartActionEnum::zoom, QVariant::fromValue(button));
}

class ChartActionProcessorTest : public ::testing::Test {
protected:
    // The application comes first because the panel contains a QPushButton, and Qt widgets may
    // only be created once an application object exists. The delegate is connected last, when the
    // panel already knows its chart and its button is set up.
    void SetUp() override {
        test::chartApplication();
        panelHolder = std::make_unique<ProcessorPanel>();
        chart = std::make_unique<Chart>();
        test::showBars(*chart, 300);
        chart->mainWindow->rectangle = QRectF(0, 0, 440, 300);
        chart->mainWindow->paddingRight = 40;
        // A starting width at which both zooming in and zooming out are possible; the zoom test
        // moves it to 200 and to 2 to reach the ends.
        chart->mainWindow->xScale = 4;
        strategy = std::make_shared<FakeNewToolStrategy>();
        // Chart and fixture share the strategy, so a test can read the log and the current tool
        // directly, and the fixture's copy stays alive when the chart's is reset.
        chart->newToolStrategy = strategy;
        panelRef().chart = chart.get();
        // setChecked has no effect on a button that is not checkable, so this has to precede it.
        // The button starts checked so that a test can see it go off.
        panelRef().button.setCheckable(true);
        panelRef().button.setChecked(true);
        chart->setDelegate(&panelRef());
    }
    ProcessorPanel& panelRef() { return *panelHolder; }
    ChartActionProcessor& processor() { return *chart->chartActionProcessor; }
    // Asks for the state anew on each call. The arrow stands for "no drawing tool chosen", so it
    // is active exactly when the strategy has no tool in these tests.
    bool arrowActive() { return processor().getState(ChartAction(ChartActionEnum::cancel)).active; }

    // The order of these members matters: they are destroyed from the bottom up. The chart goes
    // before the panel it uses as delegate, and the queue, created before SetUp runs, outlives
    // both.
    test::ScopedManualMainQueue mainQueue_;
    std::unique_ptr<ProcessorPanel> panelHolder;
    std::unique_ptr<Chart> chart;
    std::shared_ptr<FakeNewToolStrategy> strategy;
};

// Runs through a cancel with nothing under way, with a drawing under way, with the scaling mode on
// and with no strategy. The result of execute tells whether there was a drawing to end.
TEST_F(ChartActionProcessorTest, CancelEndsTheDrawingBeingMadeAndTheArrowShowsWhenNoneIs) {
    const ChartActionState arrow = processor().getState(ChartAction(ChartActionEnum::cancel));
    EXPECT_EQ(arrow.locKey(), "chart.tools.default");
    EXPECT_EQ(arrow.toolTipLocKey, "chart.tools.default");
    EXPECT_EQ(arrow.imageKey, "drawingsArrowIcon");
    EXPECT_EQ(arrow.imageCheckedKey, "drawingsArrowIconActive");
    EXPECT_TRUE(arrow.active);
    // Nothing being drawn: nothing to cancel.
    EXPECT_FALSE(processor().execute(ChartAction(ChartActionEnum::cancel)));
    EXPECT_TRUE(strategy->log.empty());

    struct Case {
        int placed;
        const char* outcome;
    };
    // PointTool needs 2 points: with 1 placed, 1 >= 2 fails and the drawing is dropped; with 2
    // placed it is kept. Cancelling therefore does not always throw the work away.
    for (const Case& c : {Case{1, "discarded"}, Case{2, "completed"}}) {
        SCOPED_TRACE(c.outcome);
        // The log is compared as a whole below, so the entry of the previous case has to go first.
        strategy->log.clear();
        processor().execute(creationOf(DataCacheToolToolType::line));
        ASSERT_TRUE(strategy->currentTool);
        // The downcast is sound because toolBuilder makes nothing but PointTools, and the
        // assertion above has ruled out null.
        static_cast<PointTool&>(*strategy->currentTool).placed = c.placed;
        EXPECT_FALSE(arrowActive());
        // True this time, because a tool was ended. The action also carries the right button as
        // its context, while the other cancels in this test carry none.
        EXPECT_TRUE(processor().execute(
            ChartAction(ChartActionEnum::cancel, QVariant::fromValue(CancelActionContext::rightButton))));
        EXPECT_EQ(strategy->log, std::vector<std::string>{c.outcome});
        EXPECT_TRUE(arrowActive());
    }
    // Cancelling leaves the scaling mode on.
    chart->chartScalingByRectangleRenderer->active = true;
    // No drawing is under way here, so the cancel meets the scaling mode alone, and the flag must
    // survive it.
    processor().execute(ChartAction(ChartActionEnum::cancel));
    EXPECT_TRUE(chart->chartScalingByRectangleRenderer->active);
    // Without a strategy a cancel does nothing.
    chart->newToolStrategy.reset();
    EXPECT_FALSE(processor().execute(ChartAction(ChartActionEnum::cancel)));
}

TEST_F(ChartActionProcessorTest, AToolButtonStartsItsToolTwiceFinishesItAndAnotherReplacesIt) {
    // A toolbar item of the trend-line group follows the tool being made.
    const auto line = std::make_shared<ChartAction>(creationOf(DataCacheToolToolType::line));
    const auto ray = std::make_shared<ChartAction>(creationOf(DataCacheToolToolType::horizontalLine));
    auto item =
        std::make_shared<ChartToolBarItem>(std::vector<ChartActionPtr>{line, ray}, chart->toolBarItemLink());
    // The item has to be in the toolbar's list before the first action runs: from here on its
    // check mark and current action are expected to follow without the test updating it.
    chart->windowContainer->toolBarRenderer->items.push_back(item);
    EXPECT_FALSE(item->isChecked);

    // False although a tool is started, so the result of a creation action must not be read as
    // "nothing happened". The strategy's current tool is what shows the effect.
    EXPECT_FALSE(processor().execute(*line));
    ASSERT_TRUE(strategy->currentTool);
    EXPECT_EQ(strategy->currentType, DataCacheToolToolType::line);
    EXPECT_TRUE(processor().getState(*line).active);
    // Both buttons issue the same command and differ in their details alone, so the active state
    // has to depend on the kind and not just on a tool being made.
    EXPECT_FALSE(processor().getState(*ray).active);
    EXPECT_TRUE(item->isChecked);
    // Mouse trading went off with the panel's button.
    EXPECT_FALSE(panelRef().button.isChecked());

    // Another tool replaces the one being made.
    const std::shared_ptr<DataCacheTool> first = strategy->currentTool;
    // The first start switched the button off; it is checked again so that the second start has
    // something to switch off.
    panelRef().button.setChecked(true);
    processor().execute(*ray);
    EXPECT_NE(strategy->currentTool, first);
    EXPECT_EQ(strategy->currentTool->toolType, DataCacheToolToolType::horizontalLine);
    // Replacing does not go through finishTool while the old tool is current, since that would
    // have logged "discarded" for its 0 of 2 points.
    EXPECT_TRUE(strategy->log.empty());
    EXPECT_FALSE(panelRef().button.isChecked());
    // A group item shows one action at a time: starting the ray action moves it from line to ray.
    EXPECT_EQ(item->currentAction(), ray);

    // Its own button again finishes it.
    EXPECT_FALSE(processor().execute(*ray));
    // No point was ever placed, so 0 of 2 gives "discarded".
    EXPECT_EQ(strategy->log, std::vector<std::string>{"discarded"});
    EXPECT_FALSE(strategy->currentTool);
    EXPECT_FALSE(item->isChecked);
    // Finishing clears the check mark but not the choice: the group goes on offering the kind used
    // last.
    EXPECT_EQ(item->currentAction(), ray);

    // States by tool kind; a creation action without a kind.
    const ChartActionState fib =
        processor().getState(creationOf(DataCacheToolToolType::fibonacciRetracement));
    EXPECT_EQ(fib.locKey(), "chart.tools.Fibretr");
    EXPECT_EQ(fib.imageKey, "drawingsFibonacciRetracementIcon");
    EXPECT_EQ(fib.imageCheckedKey, "drawingsFibonacciRetracementIconActive");
    // Without a kind the state still has a general title but no image, and executing it starts
    // nothing.
    const ChartActionState bare = processor().getState(ChartAction(ChartActionEnum::creationTool));
    EXPECT_EQ(bare.locKey(), "chart.head.line");
    EXPECT_TRUE(bare.imageKey.empty());
    EXPECT_FALSE(processor().execute(ChartAction(ChartActionEnum::creationTool)));
    // These kinds have no title key, and the answer is an empty string rather than a substitute.
    // The number printed on failure identifies the kind, as a scoped enum has no text form of its
    // own.
    for (const auto kind : {DataCacheToolToolType::fibonacciArc, DataCacheToolToolType::fibonacciSpiral,
                            DataCacheToolToolType::fibonacciEllipse, DataCacheToolToolType::fibonacciTimeZone,
                            DataCacheToolToolType::infoLine, DataCacheToolToolType::customVolumeProfile,
                            DataCacheToolToolType::none, DataCacheToolToolType::tradingTool}) {
        EXPECT_EQ(ChartActionProcessor::toolNameKey(kind), "") << static_cast<int>(kind);
    }
    EXPECT_EQ(ChartActionProcessor::toolNameKey(DataCacheToolToolType::ellipse), "chart.tools.Elipse");
}

// Covers two sorts of state: zoom buttons that are enabled or not by the current slot width, and
// the scaling button, which is a switch and is active or not.
TEST_F(ChartActionProcessorTest, ZoomStatesFollowTheSlotWidthAndTheScalingMode) {
    ChartWindow& main = *chart->mainWindow;
    struct Case {
        double xScale;
        bool zoomIn, zoomOut;
    };
    // At 200 the slots cannot grow further, so only zooming out is left; at 2 they cannot shrink,
    // so only zooming in is; 4 lies between and allows both.
    for (const Case& c : {Case{4, true, true}, Case{200, false, true}, Case{2, true, false}}) {
        main.xScale = c.xScale;
        // The width was assigned directly and nothing was notified, so the state has to be worked
        // out from the window at the moment it is asked for.
        EXPECT_EQ(processor().getState(zoomButton(ChartZoomRendererButtonType::zoomIn)).enabled, c.zoomIn);
        EXPECT_EQ(processor().getState(zoomButton(ChartZoomRendererButtonType::zoomOut)).enabled, c.zoomOut);
    }
    EXPECT_EQ(processor().getState(zoomButton(ChartZoomRendererButtonType::zoomIn)).toolTipLocKey,
              "chart.chartScroll.zoomInButton");
    EXPECT_EQ(processor().getState(zoomButton(ChartZoomRendererButtonType::toBegin)).toolTipLocKey,
              "chart.chartScroll.toBegin");
    // The scaling button switches the rectangle mode and shows it.
    const ChartAction scaling = zoomButton(ChartZoomRendererButtonType::scalingByRectangle);
    EXPECT_FALSE(processor().getState(scaling).active);
    EXPECT_TRUE(processor().execute(scaling));
    EXPECT_TRUE(chart->chartScalingByRectangleRenderer->active);
    EXPECT_TRUE(processor().getState(scaling).active);
    // The same action switches the mode off again. It returns true in both directions, so the new
    // mode must be read from the state and not from the result.
    EXPECT_TRUE(processor().execute(scaling));
    EXPECT_FALSE(chart->chartScalingByRectangleRenderer->active);
    // No button, or all of them: nothing.
    EXPECT_FALSE(processor().execute(zoomButton(ChartZoomRendererButtonType::all)));
    EXPECT_FALSE(processor().execute(ChartAction(ChartActionEnum::zoom)));
}

// Two panes hold the same drawings and differ in one point, the symbol of their tool renderer. One
// delete action then shows which pane reacts.
TEST_F(ChartActionProcessorTest, DeletingADrawingActsOnlyInItsPaneAndClearsItsHover) {
    const auto symbol = test::SymbolBuilder().id(SymbolID(1, 7)).shared();
    const auto drawing = std::make_shared<ToolView>(DataCacheTool::makeForType(DataCacheToolToolType::none));
    const auto other = std::make_shared<ToolView>(DataCacheTool::makeForType(DataCacheToolToolType::none));
    // Builds a pane and adds it to the chart's container, but returns its tool renderer, because
    // the drawings and the hover are checked there.
    auto paneWith = [&](bool withSymbol) {
        auto pane = std::make_shared<ChartWindow>();
        auto tools = std::make_shared<ChartToolRenderer>();
        if (withSymbol) {
            tools->symbol = symbol;
        }
        // The drawing to delete stands second, so the check that `other` remains shows that it was
        // found by identity and not taken from the front.
        tools->tools = {other, drawing};
        tools->hoverTool = drawing;
        pane->toolRenderer = tools;
        chart->windowContainer->windows.push_back(pane);
        return tools;
    };
    const auto holding = paneWith(true);
    const auto noSymbol = paneWith(false);
    // The details hold the shared pointer itself, so the action keeps the drawing alive for as
    // long as it exists, even after the pane has let go of it.
    const ChartAction remove(ChartActionEnum::deleteTool, QVariant::fromValue(drawing));
    // Cleared by hand so that the true value checked below can only come from the deletion.
    chart->layer(ChartLayerKind::tools).needsDisplay = false;
    // As with tool creation, false here does not mean that nothing was done; the pane's list and
    // the redraw flag show the effect.
    EXPECT_FALSE(processor().execute(remove));
    EXPECT_EQ(holding->tools, std::vector<std::shared_ptr<ToolView>>{other});
    // If the hover stayed, the renderer would go on holding a drawing that is no longer in its
    // list.
    EXPECT_FALSE(holding->hoverTool);
    // A pane whose tool renderer has no symbol is left alone.
    EXPECT_EQ(noSymbol->tools.size(), 2U);
    EXPECT_EQ(noSymbol->hoverTool, drawing);
    EXPECT_TRUE(chart->layer(ChartLayerKind::tools).needsDisplay);
    // The settings of a drawing and of the chart go to the panelRef().
    processor().execute(
        ChartAction(ChartActionEnum::hoverAndSelectedToolSettings, QVariant::fromValue(other)));
    // The action carries a ToolView, but the panel is handed the data object inside it.
    EXPECT_EQ(panelRef().toolShown, other->dataCacheTool);
    processor().execute(ChartAction(ChartActionEnum::settings));
    EXPECT_EQ(panelRef().settingsShown, 1);
    EXPECT_FALSE(processor().execute(ChartAction(ChartActionEnum::deleteTool)));
}

// The controller's activeCommand acts as the lock: while it is set, a command that would change
// the model has no effect.
TEST_F(ChartActionProcessorTest, ModelCommandsAreDroppedWhileAnotherRuns) {
    ChartMVCController& controller = *chart->chartController;
    const ChartAction bars(ChartActionEnum::style, QVariant::fromValue(ChartDrawingType::bar));
    const ChartMVCCommand running(ModelDataType::range);
    // Simulates a command in progress. The controller keeps a bare pointer to this local object,
    // so it must be set back to null before the test ends.
    controller.activeCommand = &running;
    processor().execute(bars);
    // Candle is the type the chart started with, which shows that the bar command did not get
    // through.
    EXPECT_EQ(chart->model->chartDrawingType, ChartDrawingType::candle);
    controller.activeCommand = nullptr;
    processor().execute(bars);
    EXPECT_EQ(chart->model->chartDrawingType, ChartDrawingType::bar);
    // The command that just ran has released the lock itself; if it did not, every later model
    // command would be dropped.
    EXPECT_EQ(controller.activeCommand, nullptr);
    // A data-type action carries its history type.
    processor().execute(ChartAction(ChartActionEnum::dataType,
                                    QVariant::fromValue(ChartHistoryType(ChartHistoryTypeEnum::byAsk))));
    EXPECT_EQ(chart->model->chartHistoryType, ChartHistoryTypeEnum::byAsk);
    // A plain number is not a history type, so it is ignored and the type set before stays.
    processor().execute(ChartAction(ChartActionEnum::dataType, QVariant(2)));
    EXPECT_EQ(chart->model->chartHistoryType, ChartHistoryTypeEnum::byAsk);
}

TEST_F(ChartActionProcessorTest, CommandsWithoutBehaviourHaveDefaultStatesAndMenuEntriesFollowTheirAction) {
    for (const ChartActionEnum type :
         {ChartActionEnum::eraser, ChartActionEnum::toolSelector, ChartActionEnum::chartTrading,
          ChartActionEnum::agregation, ChartActionEnum::separator, ChartActionEnum::moveActive,
          ChartActionEnum::scalingByRect, ChartActionEnum::none}) {
        SCOPED_TRACE(static_cast<int>(type));
        const ChartActionState state = processor().getState(ChartAction(type));
        // The default state is visible and enabled, so a command that does nothing does not look
        // disabled on a control.
        EXPECT_TRUE(state.visible && state.enabled && !state.active);
        EXPECT_TRUE(state.locKey().empty() && state.toolTipLocKey.empty() && state.imageKey.empty() &&
                    state.imageCheckedKey.empty());
        EXPECT_FALSE(processor().execute(ChartAction(type)));
    }
    // One key per command is enough, because setting the title key also sets the tool tip key;
    // both are compared with it below.
    struct Keys {
        ChartActionEnum type;
        const char* locKey;
    };
    for (const Keys& k : {Keys{ChartActionEnum::refresh, "chart.refresh"},
                          Keys{ChartActionEnum::snapToCandle, "chart.tools.snapToCandle"},
                          Keys{ChartActionEnum::setStayInDrawingMode, "chart.tools.StayDrawingMode"},
                          Keys{ChartActionEnum::settings, "chart.layerManager"},
                          Keys{ChartActionEnum::deleteTool, "chart.tool.delete"},
                          Keys{ChartActionEnum::hoverAndSelectedToolSettings, "chart.tool.properties"}}) {
        const ChartActionState state = processor().getState(ChartAction(k.type));
        EXPECT_EQ(state.locKey(), k.locKey);
        EXPECT_EQ(state.toolTipLocKey, k.locKey);
    }
    EXPECT_EQ(processor().getState(ChartAction(ChartActionEnum::move)).imageKey, "movePanelLine");
    // Execute switches the toolbar itself into move mode, so the effect is read from the toolbar
    // renderer.
    processor().execute(ChartAction(ChartActionEnum::move));
    EXPECT_TRUE(chart->windowContainer->toolBarRenderer->moveMode);

    // A menu entry for snapping flips it and takes its check mark from the state.
    ASSERT_TRUE(chart->snapToCandle());
    ChartContextMenuItem* entry = ChartContextMenuItem::initWithChartAction(
        std::make_shared<ChartAction>(ChartActionEnum::snapToCandle));
    // The entry comes back as a raw pointer and is put in no menu here, so the test takes
    // ownership.
    const std::unique_ptr<ChartContextMenuItem> owned(entry);
    // Connects the entry to the chart's click handler. It has to be set before trigger, which
    // reaches the processor through it.
    entry->target = chart->toolBarItemLink().menuItemClicked;
    // Brings both the check mark and the localized title from the state; the entry has neither
    // checked by the test before this call.
    entry->applyState(processor().getState(*entry->chartAction));
    EXPECT_TRUE(entry->isChecked());
    EXPECT_EQ(entry->text(), "Snap to candle");
    // One trigger flips the setting and also refreshes the entry, as the check mark is gone
    // without another applyState here.
    entry->trigger();
    EXPECT_FALSE(chart->snapToCandle());
    EXPECT_FALSE(entry->isChecked());

    // With the chart gone nothing runs and every state is plain.
    ChartActionProcessor orphan(nullptr);
    EXPECT_FALSE(orphan.execute(ChartAction(ChartActionEnum::refresh)));
    // With a chart the cancel action has the title key "chart.tools.default", so the empty key
    // shows that the null chart is handled before any state is filled in.
    EXPECT_TRUE(orphan.getState(ChartAction(ChartActionEnum::cancel)).locKey().empty());
}

} // namespace
} // namespace quantelo
