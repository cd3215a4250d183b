/*
 * Turns mouse events and repaints of a pane into steps of the drawing under construction. Moves,
 * presses, releases and repaints all pass acceptsPoint, which decides whether the strategy has a
 * tool that is available and belongs to this pane. Moves then shift the floating points, releases
 * place points, and repaints build toolView and draw it. A mouse move has to record
 * windowUnderCursor first, because creationWindow relies on it until the strategy holds a pane of
 * its own.
 */
#include "chart/tools/ChartNewToolRenderer.h"

#include "chart/core/ChartWindow.h"
#include "chart/core/IScreenPointsConverter.h"
#include "chart/tools/ChartToolRenderer.h"
#include "chart/tools/INewToolStrategy.h"
#include "chart/tools/ToolView.h"

#include <QPainter>

#include <cmath>
#include <limits>

namespace quantelo {

namespace {

// The right and bottom edges count as outside, unlike QRectF::contains, which takes all edges.
// With a client area from 0 to 100, x = 0 is in and x = 100 is out.
bool makingInsideClient(const ChartWindow& window, const QPointF& point) {
    const QRectF r = window.clientRectangle();
    return r.left() <= point.x() && point.x() < r.left() + r.width() && r.top() <= point.y() &&
           point.y() < r.top() + r.height();
}

// Also false for NaN and both infinities, since a comparison with NaN fails and the bounds are
// strict.
bool makingDrawable(double value) {
    return value < std::numeric_limits<double>::max() && value > -std::numeric_limits<double>::max();
}

} // namespace

ChartNewToolRenderer::ChartNewToolRenderer(ChartLink link, std::shared_ptr<INewToolStrategy> strategy)
    : newToolStrategy(std::move(strategy)), chart(std::move(link)) {}

nlohmann::ordered_json ChartNewToolRenderer::encode() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["stayInDrawingMode"] = stayInDrawingMode;
    return json;
}

// A value of another type, such as the number 1, counts as absent and is not converted.
std::optional<bool> ChartNewToolRenderer::decodeStayInDrawingMode(const nlohmann::ordered_json& json) {
    if (!json.is_object()) {
        return std::nullopt;
    }
    const auto found = json.find("stayInDrawingMode");
    if (found == json.end() || !found->is_boolean()) {
        return std::nullopt;
    }
    return found->get<bool>();
}

ChartCashItemSeries* ChartNewToolRenderer::mainSeries() const {
    return chart.mainSeries ? chart.mainSeries() : nullptr;
}

// The strategy's own pane wins. Before the first point the pane under the cursor stands in for it;
// after that a vanished pane yields null, so a half-made drawing cannot carry on in another one.
const ChartWindow* ChartNewToolRenderer::creationWindow() const {
    if (!newToolStrategy) {
        return nullptr;
    }
    if (const std::shared_ptr<ChartWindow> window = newToolStrategy->toolWindow.lock()) {
        return window.get();
    }
    if (newToolStrategy->placedCount() > 0) {
        return nullptr; // its pane is gone
    }
    // The lock ends with this statement, so the raw pointer owns nothing. Both callers only
    // compare its address.
    return windowUnderCursor.lock().get();
}

// Stricter than acceptsPoint about the position, as (0, 0) gets no exception, but it does not ask
// whether the tool is available.
bool ChartNewToolRenderer::isCreatingAt(const ChartWindow* window, const QPointF& point) const {
    if (window == nullptr || !newToolStrategy || !newToolStrategy->currentTool) {
        return false;
    }
    return creationWindow() == window && window->clientRectangle().contains(point);
}

// True implies that the window, the strategy and its current tool are all set; the callers
// dereference them without testing again.
bool ChartNewToolRenderer::acceptsPoint(const ChartWindow* window, const QPointF& point) const {
    if (window == nullptr || !newToolStrategy || !newToolStrategy->currentTool) {
        return false;
    }
    if (chart.facts) {
        const ToolChartFacts facts = chart.facts();
        if (!newToolStrategy->currentTool->isAvailable(&facts)) {
            return false;
        }
    } else if (!newToolStrategy->currentTool->isAvailable(nullptr)) {
        return false;
    }
    if (creationWindow() != window) {
        return false;
    }
    // The point (0, 0) passes wherever the client area lies, because drawNewTool sends it to ask
    // about the pane alone.
    return point == QPointF(0, 0) || window->clientRectangle().contains(point);
}

bool ChartNewToolRenderer::processMouseMove(ChartMouseEvent& event) {
    auto* window = const_cast<ChartWindow*>(static_cast<const ChartWindow*>(event.chartWindow));
    // The pane is held through its tool renderer's link back to it.
    const auto* tools =
        window != nullptr ? dynamic_cast<const ChartToolRenderer*>(window->toolRenderer.get()) : nullptr;
    // Recorded before any test, so that entering a pane counts within this same event and a move
    // over no pane clears it.
    windowUnderCursor = tools != nullptr ? tools->instanceWindow : std::weak_ptr<ChartWindow>();
    if (window == nullptr || !makingInsideClient(*window, event.location)) {
        return false;
    }
    if (!acceptsPoint(window, event.location)) {
        return false;
    }
    double x = event.location.x();
    double y = event.location.y();
    if (screenPointsConverter) {
        screenPointsConverter->convert(window, x, y);
    }
    // Written back so that whoever handles the event next sees the converted position.
    event.location = QPointF(x, y);
    // The number of placed points serves as an index: with 2 placed, points 0 and 1 stay and 2 is
    // passed.
    newToolStrategy->updateFloatingPoints(window, newToolStrategy->placedCount(), x, y);
    // There is no view until the first repaint of the drawing makes one.
    if (toolView) {
        toolView->updateAdditionalPoints(window, -1, mainSeries());
    }
    event.needRedrawDrawingsLayer = true;
    return true;
}

bool ChartNewToolRenderer::processMouseDown(ChartMouseEvent& event) {
    auto* window = const_cast<ChartWindow*>(static_cast<const ChartWindow*>(event.chartWindow));
    if (!acceptsPoint(window, event.location) || !event.button) {
        return false;
    }
    // The right press is only claimed here; the tool is finished on the release.
    if (*event.button == Qt::RightButton) {
        return true;
    }
    // A left press is claimed for one-point tools alone; with other tools it returns false and the
    // release does the work.
    if (*event.button != Qt::LeftButton || newToolStrategy->currentTool->pointsCount() != 1) {
        return false;
    }
    if (toolView) {
        toolView->updateAdditionalPoints(window, -1, mainSeries());
    }
    return true;
}

bool ChartNewToolRenderer::processMouseUp(ChartMouseEvent& event) {
    auto* window = const_cast<ChartWindow*>(static_cast<const ChartWindow*>(event.chartWindow));
    if (!acceptsPoint(window, event.location) || !event.button) {
        return false;
    }
    if (*event.button == Qt::RightButton) {
        newToolStrategy->finishTool();
        return true;
    }
    if (*event.button != Qt::LeftButton) {
        return false;
    }
    // Kept from before the conversion, which may move the point: the distance below must compare
    // mouse positions with mouse positions.
    const QPointF raw = event.location;
    // After a point at (100, 50), a release at (101, 51) is 1 + 1 = 2 away and places nothing,
    // while (102, 51) is 3 away and does. This also stops a double click, which arrives here too,
    // from placing a second point on the spot. The event still counts as handled.
    if (newToolStrategy->currentTool->pointsCount() != 1 && newToolStrategy->placedCount() > 0 &&
        std::fabs(raw.x() - lastAddedPoint.x()) + std::fabs(raw.y() - lastAddedPoint.y()) <= NEW_POINT_DX) {
        return true;
    }
    double x = raw.x();
    double y = raw.y();
    if (screenPointsConverter) {
        screenPointsConverter->convert(window, x, y);
    }
    event.location = QPointF(x, y);
    // The reference point moves only when the strategy reports success, so a refused point does
    // not block the next release nearby.
    if (newToolStrategy->placePoint(event, stayInDrawingMode)) {
        lastAddedPoint = raw;
    }
    return true;
}

void ChartNewToolRenderer::draw(QPainter& painter, ChartWindow* window,
                                ChartWindowContainerBase& /*container*/,
                                ChartRendererDrawingAdvancedParams* params) {
    drawNewTool(painter, window, params);
}

void ChartNewToolRenderer::drawNewTool(QPainter& painter, ChartWindow* window,
                                       ChartRendererDrawingAdvancedParams* params) {
    ChartCashItemSeries* series = mainSeries();
    if (window == nullptr || params == nullptr || series == nullptr || !acceptsPoint(window, QPointF(0, 0))) {
        return;
    }
    const std::shared_ptr<DataCacheTool>& tool = newToolStrategy->currentTool;
    // The view is rebuilt when the tool has been replaced or has gained points beyond the rows the
    // view holds.
    if (!toolView || toolView->dataCacheTool != tool ||
        toolView->screenPoints.count() < tool->points.count()) {
        toolView = ToolView::makeForTool(tool);
        toolView->currentSelection->currentState = SelectionState::selected;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Intersecting keeps whatever clip the caller has already set.
    painter.setClipRect(window->clientRectangle(), Qt::IntersectClip);
    toolView->updateScreenPoints(window, series, true);
    // The request is cleared before it is served, so it costs one extra pass. The screen points
    // are then computed again because the additional points may have changed.
    if (tool->forceUpdateAdditionalPoints) {
        tool->forceUpdateAdditionalPoints = false;
        toolView->updateAdditionalPoints(window, -1, series);
        toolView->updateScreenPoints(window, series, false);
    }
    // The first point may have no usable screen position; the view is then left undrawn, but the
    // painter is still restored.
    if (makingDrawable(toolView->screenPoints.value(0, 0)) &&
        makingDrawable(toolView->screenPoints.value(0, 1))) {
        toolView->draw(painter, window, params);
    }
    painter.restore();
}

} // namespace quantelo
