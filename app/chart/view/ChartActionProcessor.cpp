/*
 * Answers how a control should show a chart action, judged from the chart as it is at that moment,
 * and carries the action out. A request enters through execute, which asks getState first and
 * refuses a disabled action, then acts on the chart directly or hands a value to the model
 * controller through runModelCommand. Cancelling sends further actions back through execute and
 * turns last to the new-tool strategy. The branches that start or end a drawing, or flip a drawing
 * switch, call refreshToolBar after the change, so the order of change first and refresh second
 * matters.
 */
#include "chart/view/ChartActionProcessor.h"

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
#include "chart/view/Chart.h"
#include "chart/view/ChartDelegate.h"
#include "chart/view/ChartWindowContainer.h"
#include "chart/view/PaddingHistoryStrategy.h"

#include <algorithm>
#include <array>
#include <memory>

namespace quantelo {

namespace {

// A tool kind's name key and its two toolbar images.
struct ToolKindLook {
    DataCacheToolToolType type;
    const char* nameKey;
    const char* imageKey;
    const char* imageCheckedKey;
};

// The size is spelled out: a 26th row fails to compile until it is raised, while a size above the
// number of rows would leave entries with null strings, and toolNameKey would build a std::string
// from null. The search takes the first row that matches, so each kind stands here once.
constexpr std::array<ToolKindLook, 25> toolKindLooks{{
    {DataCacheToolToolType::horizontalLine, "chart.tools.horizontal", "drawingsHorizontalLineIcon",
     "drawingsHorizontalLineIconActive"},
    {DataCacheToolToolType::verticalLine, "chart.tools.vertical", "drawingsVerticalLineIcon",
     "drawingsVerticalLineIconActive"},
    {DataCacheToolToolType::line, "chart.tools.Line", "drawingsLineIcon", "drawingsLineIconActive"},
    {DataCacheToolToolType::rectangle, "chart.tools.Rectangle", "drawingsRectangleIcon",
     "drawingsRectangleIconActive"},
    {DataCacheToolToolType::triangle, "chart.tools.Triangle", "drawingsTriangleIcon",
     "drawingsTriangleIconActive"},
    {DataCacheToolToolType::polygon, "chart.tools.Polygon", "drawingsPolygonIcon",
     "drawingsPolygonIconActive"},
    {DataCacheToolToolType::circle, "chart.tools.Circle", "drawingsCircleIcon", "drawingsCircleIconActive"},
    {DataCacheToolToolType::ellipse, "chart.tools.Elipse", "drawingsElipseIcon", "drawingsElipseIconActive"},
    {DataCacheToolToolType::andrewsPitchFork, "chart.tools.andrewPitchfork", "drawingsAndrewsPitchforkIcon",
     "drawingsAndrewsPitchforkIconActive"},
    {DataCacheToolToolType::priceChanel, "chart.tools.priceChannel", "drawingsPriceChannelIcon",
     "drawingsPriceChannelIconActive"},
    {DataCacheToolToolType::fibonacciRetracement, "chart.tools.Fibretr", "drawingsFibonacciRetracementIcon",
     "drawingsFibonacciRetracementIconActive"},
    {DataCacheToolToolType::fibonacciExpansion, "chart.tools.FibExp", "drawingsFibonacciExpansionIcon",
     "drawingsFibonacciExpansionIconActive"},
    {DataCacheToolToolType::fibonacciFans, "chart.tools.FibFan", "drawingsFibonacciFansIcon",
     "drawingsFibonacciFansIconActive"},
    {DataCacheToolToolType::fibonacciPhiChannel, "chart.tools.FibPhiChannel",
     "drawingsFibonacciPhiChannelIcon", "drawingsFibonacciPhiChannelIconActive"},
    {DataCacheToolToolType::fibonacciTimeGoal, "chart.tools.FibTga", "drawingsFibonacciTimeGoalIcon",
     "drawingsFibonacciTimeGoalIconActive"},
    {DataCacheToolToolType::gannLine, "chart.tools.GannLine", "drawingsGannLineIcon",
     "drawingsGannLineIconActive"},
    {DataCacheToolToolType::gannFan, "chart.tools.GannFan", "drawingsGannFanIcon",
     "drawingsGannFanIconActive"},
    {DataCacheToolToolType::gannGrid, "chart.tools.GannGrid", "drawingsGannGridIcon",
     "drawingsGannGridIconActive"},
    {DataCacheToolToolType::shortPosition, "chart.tools.shortPosition", "drawingsShortPosition",
     "drawingsShortPositionActive"},
    {DataCacheToolToolType::longPosition, "chart.tools.longPosition", "drawingsLongPosition",
     "drawingsLongPositionActive"},
    {DataCacheToolToolType::elliottImpulseWave, "chart.tools.elliottImpulseWave", "elliottImpulseWave",
     "elliottImpulseWaveActive"},
    {DataCacheToolToolType::elliottCorrectionWave, "chart.tools.elliottCorrectionWave",
     "elliottCorrectionWave", "elliottCorrectionWaveActive"},
    {DataCacheToolToolType::elliottTriangleWave, "chart.tools.elliottTriangleWave", "elliottTriangleWave",
     "elliottTriangleWaveActive"},
    {DataCacheToolToolType::elliottTripleComboWave, "chart.tools.elliottTripleComboWave",
     "elliottTripleComboWave", "elliottTripleComboWaveActive"},
    {DataCacheToolToolType::elliottDoubleComboWave, "chart.tools.elliottDoubleComboWave",
     "elliottDoubleComboWave", "elliottDoubleComboWaveActive"},
}};

// Scans the rows and returns a pointer into the constexpr table, which stays valid for the whole
// run and is not to be freed. A kind without a row gives null, so callers have to test the result.
const ToolKindLook* toolKindLook(DataCacheToolToolType type) {
    const auto found = std::find_if(toolKindLooks.begin(), toolKindLooks.end(),
                                    [type](const ToolKindLook& look) { return look.type == type; });
    return found == toolKindLooks.end() ? nullptr : &*found;
}

// A chart action whose details are the Bool false, as the cancel rules ask.
ChartAction plainChartAction(ChartActionEnum type) { return ChartAction(type, QVariant(false), true); }

// The history type a data-type action carries; none for details of another kind.
std::optional<ChartHistoryTypeEnum> carriedHistoryType(const ChartAction& action) {
    // constData hands out an untyped pointer, so the exact type is compared before the cast. On
    // details of another type, such as the Bool of plainChartAction, the cast would read the bytes
    // as something they are not. No conversion between types is tried.
    const QVariant& details = action.details();
    if (details.isValid() && details.metaType() == QMetaType::fromType<ChartHistoryType>()) {
        return static_cast<const ChartHistoryType*>(details.constData())->chartDataType;
    }
    return std::nullopt;
}

} // namespace

ChartActionProcessor::ChartActionProcessor(Chart* chart) : chart_(chart) {}

// The key is copied out of the table: horizontalLine gives chart.tools.horizontal, and a kind with
// no row gives an empty string instead of an error.
std::string ChartActionProcessor::toolNameKey(DataCacheToolToolType type) {
    const ToolKindLook* look = toolKindLook(type);
    return look != nullptr ? look->nameKey : std::string();
}

// Starts from a default ChartActionState and fills in what the action type needs. A field that no
// branch sets keeps its default, and that includes enabled, which execute goes by. Nothing is
// assigned on the chart here, so asking several times for one click is fine.
ChartActionState ChartActionProcessor::getState(const ChartAction& action) {
    ChartActionState state;
    Chart* chart = chart_.data();
    if (chart == nullptr) {
        return state;
    }
    switch (action.type()) {
    case ChartActionEnum::cancel: {
        state.setLocKey("chart.tools.default");
        state.imageKey = "drawingsArrowIcon";
        state.imageCheckedKey = "drawingsArrowIconActive";
        // The arrow is the counterpart of the other modes: a tool being drawn turns it off, and so
        // does an active state of any of the four actions asked below. These questions call
        // getState again, but never with cancel itself, so the recursion ends one level down.
        if (chart->newToolStrategy && chart->newToolStrategy->currentTool) {
            state.active = false;
        } else if (getState(plainChartAction(ChartActionEnum::scalingByRect)).active ||
                   getState(plainChartAction(ChartActionEnum::eraser)).active ||
                   getState(plainChartAction(ChartActionEnum::toolSelector)).active) {
            state.active = false;
        } else {
            state.active = !getState(plainChartAction(ChartActionEnum::chartTrading)).active;
        }
        break;
    }
    case ChartActionEnum::creationTool:
        // With a tool kind in its details the action stands for one tool; without one it gets a
        // general label, and its active and enabled fields stay at their defaults. A kind missing
        // from the table gets an empty key and no images, but its active and enabled fields are
        // still worked out.
        if (const auto kind = action.detailsAs<DataCacheToolToolType>()) {
            state.setLocKey(toolNameKey(*kind));
            if (const ToolKindLook* look = toolKindLook(*kind)) {
                state.imageKey = look->imageKey;
                state.imageCheckedKey = look->imageCheckedKey;
            }
            const std::shared_ptr<INewToolStrategy>& strategy = chart->newToolStrategy;
            // The strategy has one current tool, so at most one kind is active at a time. execute
            // makes the same comparison to decide whether a click ends the drawing or starts one.
            state.active = strategy && strategy->currentTool && strategy->currentTool->toolType == *kind;
            // A kind whose class is not built would draw nothing.
            state.enabled = DataCacheTool::hasMaker(*kind);
        } else {
            state.setLocKey("chart.head.line");
        }
        break;
    case ChartActionEnum::zoom: {
        const auto button = action.detailsAs<ChartZoomRendererButtonType>();
        // Details that name no zoom button leave the default state; zoom turns such an action down
        // by the same test.
        if (!button) {
            break;
        }
        switch (*button) {
        case ChartZoomRendererButtonType::toBegin:
            state.toolTipLocKey = "chart.chartScroll.toBegin";
            // Since execute tests enabled, the jump in zoom runs only while the chart says it is
            // scrolled back.
            state.enabled = chart->isScrolledBack();
            state.active = chart->isScrolledPastEnd();
            break;
        case ChartZoomRendererButtonType::zoomIn:
            state.toolTipLocKey = "chart.chartScroll.zoomInButton";
            if (chart->mainWindow) {
                // The limits 200 here and 2 below are the ones zoom clamps to. At an xScale of 150
                // zooming in is still allowed, gives 300, is clamped to 200, and the button then
                // goes off. If one place changed without the other, a button would stop too early
                // or stay on without effect.
                state.enabled = chart->mainWindow->xScale < 200;
            }
            break;
        case ChartZoomRendererButtonType::zoomOut:
            state.toolTipLocKey = "chart.chartScroll.zoomOutButton";
            if (chart->mainWindow) {
                state.enabled = chart->mainWindow->xScale > 2;
            }
            break;
        case ChartZoomRendererButtonType::scalingByRectangle:
            if (chart->chartScalingByRectangleRenderer) {
                // The same flag that zoom flips, so the button cannot disagree with the mode.
                state.active = chart->chartScalingByRectangleRenderer->active;
            }
            break;
        case ChartZoomRendererButtonType::none:
        case ChartZoomRendererButtonType::all: break;
        }
        break;
    }
    case ChartActionEnum::refresh: state.setLocKey("chart.refresh"); break;
    case ChartActionEnum::snapToCandle:
        state.setLocKey("chart.tools.snapToCandle");
        state.imageKey = "drawingsSnapToCandleIcon";
        state.imageCheckedKey = "drawingsSnapToCandleIconActive";
        state.active = chart->snapToCandle();
        break;
    case ChartActionEnum::setStayInDrawingMode:
        state.setLocKey("chart.tools.StayDrawingMode");
        state.imageKey = "drawingsStayInDrawingModeIcon";
        state.imageCheckedKey = "drawingsStayInDrawingModeIconActive";
        // The new-tool renderer keeps the switch.
        state.active = chart->stayInDrawingMode();
        break;
    case ChartActionEnum::settings: state.setLocKey("chart.layerManager"); break;
    case ChartActionEnum::deleteTool: state.setLocKey("chart.tool.delete"); break;
    case ChartActionEnum::hoverAndSelectedToolSettings: state.setLocKey("chart.tool.properties"); break;
    case ChartActionEnum::move:
        state.imageKey = "movePanelLine";
        state.imageCheckedKey = "movePanelLineVertical";
        break;
    // These types are listed rather than caught by a default, so a compiler that warns about
    // unhandled enumerators points here when an action type is added. They answer with the default
    // state.
    case ChartActionEnum::none:
    case ChartActionEnum::eraser:
    case ChartActionEnum::toolSelector:
    case ChartActionEnum::scalingByRect:
    case ChartActionEnum::chartTrading:
    case ChartActionEnum::dataType:
    case ChartActionEnum::style:
    case ChartActionEnum::agregation:
    case ChartActionEnum::separator:
    case ChartActionEnum::moveActive: break;
    }
    return state;
}

// The result does not say whether something was done. A refresh and a handled zoom return true and
// cancel passes on its own answer, while creating a tool, flipping a switch, opening a panel,
// deleting a tool and changing the model return false even after acting. cancel reads true as the
// sign to stop trying.
bool ChartActionProcessor::execute(const ChartAction& action) {
    Chart* chart = chart_.data();
    // The state that greys out a control guards the call as well, so a caller that never looked at
    // it is refused too, for example for a tool kind without a maker or for zooming in at an
    // xScale of 200.
    if (chart == nullptr || !getState(action).enabled) {
        return false;
    }
    const auto toolView = action.detailsAs<std::shared_ptr<ToolView>>();
    switch (action.type()) {
    case ChartActionEnum::cancel: return cancel(action);
    case ChartActionEnum::creationTool: {
        const auto kind = action.detailsAs<DataCacheToolToolType>();
        if (!kind) {
            return false;
        }
        // A shared pointer of its own keeps the strategy alive through finishTool and startTool,
        // even if the chart replaces its member meanwhile.
        const std::shared_ptr<INewToolStrategy> strategy = chart->newToolStrategy;
        if (strategy && strategy->currentTool && strategy->currentTool->toolType == *kind) {
            // The tool already being drawn: its button ends the drawing.
            strategy->finishTool();
            refreshToolBar();
            return false;
        }
        // Choosing another kind during a drawing goes straight to startTool; finishTool is called
        // from here just for the same kind. The toolbar is refreshed last because the state of its
        // tools depends on the current tool. Mouse trading is switched off even when there is no
        // strategy.
        if (strategy) {
            strategy->startTool(*kind);
        }
        chart->setMouseTradeEnabled(false);
        refreshToolBar();
        return false;
    }
    case ChartActionEnum::zoom: return zoom(action);
    case ChartActionEnum::refresh: chart->loadHistory(true); return true;
    case ChartActionEnum::snapToCandle:
        // Flipped before the refresh, so that a button asking getState meets the new value. The
        // next branch keeps the same order.
        chart->setSnapToCandle(!chart->snapToCandle());
        refreshToolBar();
        return false;
    case ChartActionEnum::setStayInDrawingMode:
        chart->setStayInDrawingMode(!chart->stayInDrawingMode());
        refreshToolBar();
        return false;
    case ChartActionEnum::settings:
        if (ChartDelegate* panel = chart->delegate()) {
            panel->showChartSettings();
        }
        return false;
    case ChartActionEnum::dataType:
        if (const auto type = carriedHistoryType(action)) {
            // The std::any holds a ChartHistoryTypeEnum, not the ChartHistoryType wrapper of the
            // details. std::any_cast needs the exact type, so changing what is passed here means
            // changing the receiver too.
            runModelCommand(ModelDataType::historyType, *type);
        }
        return false;
    case ChartActionEnum::style:
        if (const auto style = action.detailsAs<ChartDrawingType>()) {
            runModelCommand(ModelDataType::style, *style);
        }
        return false;
    case ChartActionEnum::deleteTool: {
        // Two tests, because the details may hold no tool view at all, and a view that is held may
        // be null.
        if (!toolView || !*toolView || !chart->windowContainer) {
            return false;
        }
        // The action does not say which pane the view belongs to, so every pane is searched. Panes
        // without a tool renderer, or whose renderer has no symbol, are passed over.
        for (const auto& window : chart->windowContainer->windows) {
            auto* tools = window ? dynamic_cast<ChartToolRenderer*>(window->toolRenderer.get()) : nullptr;
            if (tools == nullptr || !tools->symbol) {
                continue;
            }
            const auto found = std::find(tools->tools.begin(), tools->tools.end(), *toolView);
            if (found != tools->tools.end()) {
                tools->tools.erase(found);
            }
            // The hovered tool is kept apart from the list; left set, it would go on naming a view
            // that was just removed.
            if (tools->hoverTool == *toolView) {
                tools->hoverTool.reset();
            }
        }
        chart->redrawToolsLayer(true);
        return false;
    }
    case ChartActionEnum::hoverAndSelectedToolSettings:
        if (toolView && *toolView) {
            if (ChartDelegate* panel = chart->delegate()) {
                panel->showToolSettings((*toolView)->dataCacheTool);
            }
        }
        return false;
    case ChartActionEnum::move:
        if (chart->windowContainer && chart->windowContainer->toolBarRenderer) {
            // Move mode is only ever turned on from here; no action of this class turns it off.
            chart->windowContainer->toolBarRenderer->setMoveMode(true);
        }
        return false;
    case ChartActionEnum::none:
    case ChartActionEnum::eraser:
    case ChartActionEnum::toolSelector:
    case ChartActionEnum::scalingByRect:
    case ChartActionEnum::chartTrading:
    case ChartActionEnum::agregation:
    case ChartActionEnum::separator:
    case ChartActionEnum::moveActive: return false;
    }
    return false;
}

// The mode actions are tried in turn, each through execute and so behind its own enabled test, and
// the first true ends the search. chartTrading is tried in the esc context alone. If none answers
// true, the current tool is finished and finishTool's answer becomes the result.
bool ChartActionProcessor::cancel(const ChartAction& action) {
    const CancelActionContext context = action.cancelContext();
    bool done = execute(plainChartAction(ChartActionEnum::scalingByRect));
    if (!done) {
        done = execute(plainChartAction(ChartActionEnum::eraser));
    }
    if (!done) {
        done = execute(plainChartAction(ChartActionEnum::toolSelector));
    }
    if (context == CancelActionContext::esc && !done) {
        done = execute(plainChartAction(ChartActionEnum::chartTrading));
    }
    if (done) {
        return true;
    }
    Chart* chart = chart_.data();
    if (chart != nullptr && chart->newToolStrategy) {
        return chart->newToolStrategy->finishTool();
    }
    return false;
}

bool ChartActionProcessor::zoom(const ChartAction& action) {
    Chart* chart = chart_.data();
    const auto button = action.detailsAs<ChartZoomRendererButtonType>();
    if (chart == nullptr || !button) {
        return false;
    }
    switch (*button) {
    case ChartZoomRendererButtonType::toBegin: chart->scrollToEnd(); return true;
    case ChartZoomRendererButtonType::zoomIn:
    case ChartZoomRendererButtonType::zoomOut: {
        const bool in = *button == ChartZoomRendererButtonType::zoomIn;
        if (const std::shared_ptr<ChartWindow> main = chart->mainWindow) {
            // Each step doubles or halves the scale within 2 to 200: 3 halves to 1.5 and is raised
            // to 2. The scale is set before moveTo, which gets the pane's own i1, so the move
            // works with the new scale from the same index.
            main->xScale = std::clamp(in ? main->xScale * 2 : main->xScale / 2, 2.0, 200.0);
            chart->moveTo(main.get(), nullptr, false, main->i1);
        }
        // Asked after the scale has changed, and for zooming out alone: a smaller scale shows a
        // wider span, which may reach beyond the loaded history.
        if (!in && chart->paddingHistoryStrategy) {
            chart->paddingHistoryStrategy->checkNeedMoreHistory();
        }
        return true;
    }
    case ChartZoomRendererButtonType::scalingByRectangle:
        if (!chart->chartScalingByRectangleRenderer) {
            return false;
        }
        chart->chartScalingByRectangleRenderer->active = !chart->chartScalingByRectangleRenderer->active;
        return true;
    case ChartZoomRendererButtonType::none:
    case ChartZoomRendererButtonType::all: return false;
    }
    return false;
}

bool ChartActionProcessor::runModelCommand(ModelDataType kind, const std::any& value) {
    Chart* chart = chart_.data();
    if (chart == nullptr || !chart->chartController) {
        return false;
    }
    ChartMVCController& controller = *chart->chartController;
    // A command given while another runs is dropped.
    if (controller.activeCommand != nullptr) {
        return false;
    }
    // The command lives in this stack frame and the controller keeps a bare pointer to it, so
    // activeCommand has to be cleared before returning. The pointer is also the running mark: a
    // change requested from inside controller.execute comes back here, finds it set and returns
    // false. It is not queued for later.
    const ChartMVCCommand command(kind);
    controller.activeCommand = &command;
    controller.execute(command, value);
    controller.activeCommand = nullptr;
    return true;
}

void ChartActionProcessor::refreshToolBar() {
    Chart* chart = chart_.data();
    if (chart == nullptr || !chart->mainWindow || !chart->windowContainer ||
        !chart->windowContainer->toolBarRenderer) {
        return;
    }
    // Copied: an item's refresh may change the list.
    const auto items = chart->windowContainer->toolBarRenderer->items;
    // Goes through the items as they stood at the start: one added during the loop is not renewed
    // in this pass, and an empty entry is skipped.
    for (const auto& item : items) {
        if (item) {
            item->updateState();
        }
    }
}

void ChartActionProcessor::contextMenuItemClicked(QAction* item) {
    // A null item fails the cast as well and is dropped with the foreign entries.
    auto* entry = dynamic_cast<ChartContextMenuItem*>(item);
    if (entry == nullptr || !entry->chartAction) {
        return;
    }
    const ChartActionPtr action = entry->chartAction;
    execute(*action);
    // Read after execute, so the mark shows the outcome. With snapping off, the click turns it on,
    // active becomes true and the entry is checked. A checkable QAction flips its own mark when
    // triggered; this call puts it right when the action was refused.
    entry->setChecked(getState(*action).active);
    if (Chart* chart = chart_.data()) {
        chart->refresh(false, true);
    }
}

} // namespace quantelo
