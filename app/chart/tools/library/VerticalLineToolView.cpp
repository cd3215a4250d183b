/*
 * Draws a line over the pane's full height at the point's x and finds hits by horizontal distance.
 * The window's client rectangle gives top and bottom both for the line and for the halo of a
 * selected one.
 */
#include "chart/tools/library/VerticalLineToolView.h"

#include "chart/core/ChartWindow.h"
#include "chart/tools/DataCacheTool.h"

#include <QPainter>

#include <limits>

namespace quantelo {

namespace {

// False for NaN as well, since its comparisons fail, and for the infinities and the largest
// double.
bool verticalDrawable(double value) {
    return value < std::numeric_limits<double>::max() && value > -std::numeric_limits<double>::max();
}

} // namespace

std::shared_ptr<ToolView> VerticalLineToolView::make(const std::shared_ptr<DataCacheTool>& tool) {
    return std::make_shared<VerticalLineToolView>(tool);
}

void VerticalLineToolView::draw(QPainter& painter, ChartWindow* window,
                                ChartRendererDrawingAdvancedParams* params) {
    const double x0 = screenPoints.value(0, 0);
    const double y0 = screenPoints.value(0, 1);
    // The y plays no part in the line's shape, yet a point whose y cannot be drawn hides the line.
    if (window == nullptr || screenPoints.count() == 0 || !verticalDrawable(x0) || !verticalDrawable(y0)) {
        return;
    }
    const QRectF r = window->clientRectangle();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    applyPen(painter, dataCacheTool->pen);
    strokeLine(painter, QPointF(x0, r.top()), QPointF(x0, r.bottom()));
    painter.restore();
    ToolView::draw(painter, window, params);
}

bool VerticalLineToolView::hitTest(const QPointF& point, const QRectF& /*rect*/) const {
    if (flatScreenPoints.isEmpty()) {
        return false;
    }
    const double x0 = flatScreenPoints[0].x();
    const double y0 = flatScreenPoints[0].y();
    if (!verticalDrawable(x0) || !verticalDrawable(y0)) {
        return false;
    }
    // Squared below to match hitTestSize: with 25 the line is hit up to 5 units to either side.
    const double dx = point.x() - x0;
    return dx * dx <= dataCacheTool->hitTestSize;
}

void VerticalLineToolView::drawHaloSegment(QPainter& painter, ChartWindow* window, double x1, double /*y1*/,
                                           double x2, double /*y2*/) {
    if (window == nullptr) {
        return;
    }
    const QRectF r = window->clientRectangle();
    ToolView::drawHaloSegment(painter, window, x1, r.top(), x2, r.bottom());
}

} // namespace quantelo
