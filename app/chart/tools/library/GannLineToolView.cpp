/*
 * Computes, paints and hit-tests a 45° segment running from one anchor to the pane's top or bottom
 * edge. Each drawing flips the anchor into the y-up frame, finds the end there and flips both
 * points back for painting. The computed end stays in a member, so hitTest depends on an earlier
 * drawing having filled it.
 */
#include "chart/tools/library/GannLineToolView.h"

#include "chart/core/ChartWindow.h"
#include "chart/tools/PriceUpFrame.h"
#include "chart/tools/library/BaseGannDataCacheTool.h"

#include <cmath>
#include <numbers>

namespace quantelo {

std::shared_ptr<ToolView> GannLineToolView::make(const std::shared_ptr<DataCacheTool>& tool) {
    return std::make_shared<GannLineToolView>(tool);
}

// In a pane 400 high, an anchor at (100, 150) ends at about (350, 400), or mirrored at about (250,
// 0).
QPointF GannLineToolView::lineEnd(const QPointF& anchor, double height, bool mirrored) {
    // The tangent as computed (0.9999999999999999), not 1.
    const double tan45 = std::tan(std::numbers::pi / 4);
    if (mirrored) {
        return {anchor.x() + anchor.y() / tan45, 0};
    }
    return {anchor.x() + (height - anchor.y()) / tan45, height};
}

void GannLineToolView::drawLine(QPainter& painter, ChartWindow* window, bool selected) {
    const auto* gann = dynamic_cast<const GannLineDataCacheTool*>(dataCacheTool.get());
    if (gann == nullptr || window == nullptr) {
        return;
    }
    const QRectF rect = window->clientRectangle();
    const Pen& pen = selected ? gann->penHighlight : gann->pen;
    // The same flip serves both directions, so it must be given the same rect here and below.
    startPoint = price_up_frame::flip(QPointF(screenPoints.value(0, 0), screenPoints.value(0, 1)), rect);
    endPoint = lineEnd(startPoint, rect.height(), gann->mirrored);
    const QPointF from = price_up_frame::flip(startPoint, rect);
    const QPointF to = price_up_frame::flip(endPoint, rect);
    drawSegment(painter, window, DataCacheToolRayType::noRay, pen, nullptr, selected, &gann->penHalo,
                from.x(), from.y(), to.x(), to.y());
}

void GannLineToolView::draw(QPainter& painter, ChartWindow* window,
                            ChartRendererDrawingAdvancedParams* params) {
    drawLine(painter, window, false);
    ToolView::draw(painter, window, params);
}

void GannLineToolView::drawSelection(QPainter& painter, ChartWindow* window) {
    drawLine(painter, window, true);
    drawHalo(painter, window);
    drawSelectionMarkers(painter, window);
}

bool GannLineToolView::hitTest(const QPointF& point, const QRectF& rect) const {
    const QPointF from = flatScreenPoint(0);
    // The end dates from the last drawing, while the anchor is the present one.
    const QPointF to = price_up_frame::flip(endPoint, rect);
    return hitTestSegment(from.x(), from.y(), to.x(), to.y(), rect, point, dataCacheTool->rayType);
}

} // namespace quantelo
