/*
 * Turns clicks on a pane into the model points of a drawing. A click first moves the not yet
 * placed points to its position, then is counted in the list of screen points, whose size is the
 * number of placed points. When that count reaches the tool's full number, or the user finishes
 * early with enough points, the drawing passes to the tool renderer of the pane held in toolWindow
 * and the state is emptied for the next one. The chart is reached through optional callbacks.
 */
#include "chart/tools/NewToolClickStrategy.h"

#include "chart/core/ChartWindow.h"
#include "chart/core/IPointConverter.h"
#include "chart/renderers/ChartCashItemSeriesSettings.h"
#include "chart/tools/ChartToolRenderer.h"
#include "controls/views/ChartMouseEvent.h"

namespace quantelo {

NewToolClickStrategy::NewToolClickStrategy(ChartLink link) : chart(std::move(link)) {
    currentType = DataCacheToolToolType::line;
}

std::shared_ptr<DataCacheTool> NewToolClickStrategy::toolBuilder(DataCacheToolToolType type) {
    return chart.buildTool ? chart.buildTool(type) : DataCacheTool::makeForType(type);
}

// The clicks are forgotten first, so the new tool starts with a placed count of 0.
void NewToolClickStrategy::startTool(DataCacheToolToolType type) {
    points.clear();
    INewToolStrategy::startTool(type);
}

// The chosen kind is left in currentType, which lets placePoint build another tool of it after a
// commit.
void NewToolClickStrategy::drop() {
    points.clear();
    toolWindow.reset();
    currentTool.reset();
}

// The pane is held weakly: when it is gone by now, the drawing is discarded with the rest of the
// state.
bool NewToolClickStrategy::commitTool() {
    const std::shared_ptr<ChartWindow> window = toolWindow.lock();
    if (currentTool && window) {
        if (auto* tools = dynamic_cast<ChartToolRenderer*>(window->toolRenderer.get())) {
            tools->addTool(currentTool, true);
        }
    }
    drop();
    return true;
}

bool NewToolClickStrategy::finishTool() {
    if (!currentTool) {
        if (chart.refreshToolBar) {
            chart.refreshToolBar();
        }
        return false;
    }
    const int placed = placedCount();
    if (placed < currentTool->minPointsCount()) {
        drop();
    } else {
        // Points still following the mouse are cut off: with 3 placed of 4 in the model, the last
        // one goes.
        currentTool->removeLastPoints(currentTool->points.count() - placed);
        commitTool();
    }
    if (chart.refreshToolBar) {
        chart.refreshToolBar();
    }
    return true;
}

// Adds a point only when every model point is placed and there is room: at n = 3 with 3 points in
// a tool of 10, a fourth is added since 4 < 10.
void NewToolClickStrategy::ensureFloatingPoint(int n) {
    if (currentTool && currentTool->points.count() == n && n + 1 < currentTool->pointsCount()) {
        currentTool->addPoint(1);
    }
}

void NewToolClickStrategy::updateFloatingPoints(ChartWindow* window, int n, double x, double y) {
    if ((chart.alive && !chart.alive()) || !currentTool || window == nullptr || !window->pointConverter) {
        return;
    }
    const ChartCashItemSeriesSettings* settings = chart.seriesSettings ? chart.seriesSettings() : nullptr;
    if (settings == nullptr) {
        return;
    }
    ensureFloatingPoint(n);
    // Panes other than the main one read their scale as absolute values, whatever data type the
    // series shows.
    const ChartCashItemSeriesDataType mode =
        window->isMainWindow ? settings->dataType : ChartCashItemSeriesDataType::absolute;
    if (currentTool->points.count() < n) {
        return;
    }
    currentTool->_placedPoints = n;
    if (currentTool->points.count() == n) {
        return;
    }
    // 0 without a basis.
    const double value = settings->priceOfScaleValue(window->pointConverter->valueFromY(y), mode).value_or(0);
    const double time = window->pointConverter->timeFromX(x);
    for (int i = n; i < currentTool->points.count(); ++i) {
        Point* point = currentTool->points.at(i);
        // The point is replaced by a changed copy, so a holder of the old Point keeps its old
        // numbers.
        auto copy = std::make_shared<Point>(point->point);
        copy->set(0, time);
        copy->set(1, value);
        currentTool->points.points[static_cast<std::size_t>(i)] = copy;
    }
}

bool NewToolClickStrategy::placePoint(ChartMouseEvent& event, bool stayInDrawingMode) {
    auto* window = const_cast<ChartWindow*>(static_cast<const ChartWindow*>(event.chartWindow));
    if (window == nullptr || !window->clientRectangle().contains(event.location)) {
        return false;
    }
    // The pane is held through its tool renderer, which the drawing joins.
    auto* tools = dynamic_cast<ChartToolRenderer*>(window->toolRenderer.get());
    if (tools == nullptr || tools->instanceWindow.expired()) {
        return false;
    }
    // This must run before the click is counted: with the old count as n, the point being placed
    // still belongs to the floating ones and takes the click's time and price.
    updateFloatingPoints(window, placedCount(), event.location.x(), event.location.y());
    points.push_back(event.location);
    toolWindow = tools->instanceWindow;
    if (currentTool && placedCount() == currentTool->pointsCount()) {
        commitTool();
        if (stayInDrawingMode) {
            // The commit emptied currentTool, so staying in the mode needs a fresh tool.
            currentTool = toolBuilder(currentType);
        } else if (chart.cancel) {
            chart.cancel();
        }
    }
    return true;
}

} // namespace quantelo
