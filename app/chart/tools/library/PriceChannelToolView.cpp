/*
 * Draws a price channel on screen and tests the mouse against it. Both draw and drawSelection go
 * through drawChannel, which draws the base line, works out the parallel through the third point
 * and keeps its ends in addP1 and addP2. hitTest reads those ends, so a drawing has to come before
 * a hit on the parallel can be found.
 */
#include "chart/tools/library/PriceChannelToolView.h"

#include "chart/tools/DataCacheTool.h"

#include <cmath>

namespace quantelo {

std::shared_ptr<ToolView> PriceChannelToolView::make(const std::shared_ptr<DataCacheTool>& tool) {
    return std::make_shared<PriceChannelToolView>(tool);
}

void PriceChannelToolView::drawChannel(QPainter& painter, ChartWindow* window, bool highlighted) {
    const DataCacheTool& tool = *dataCacheTool;
    const double x0 = screenPoints.value(0, 0);
    const double y0 = screenPoints.value(0, 1);
    const double x1 = screenPoints.value(1, 0);
    const double y1 = screenPoints.value(1, 1);
    const double x2 = screenPoints.value(2, 0);
    const double y2 = screenPoints.value(2, 1);
    const Pen* halo = highlighted ? &tool.penHalo : nullptr;
    drawSegment(painter, window, tool.rayType, tool.pen, &tool.penRay, highlighted, halo, x0, y0, x1, y1);

    // The foot of the perpendicular from P2 onto the base line, from the
    // three sides of the triangle.
    const double a = std::hypot(x2 - x0, y2 - y0);
    const double b = std::hypot(x2 - x1, y2 - y1);
    const double c = std::hypot(x0 - x1, y0 - y1);
    // How far the foot lies from P0 along the base line, by the law of cosines. With P0 (0, 0), P1
    // (10, 0) and P2 (4, 3), a² is 25, b² is 45 and c is 10, so t is 80 / 20 = 4, s is 6 and the
    // foot is (4, 0).
    const double t = (c * c + a * a - b * b) / (2 * c);
    const double s = c - t;
    const double fx = (x1 * t + x0 * s) / (t + s);
    const double fy = (y1 * t + y0 * s) / (t + s);
    // When P0 and P1 coincide, c is 0 and the divisions give NaN.
    if (std::isnan(fx) || std::isnan(fy) || (std::fabs(fx - x2) <= 1e-6 && std::fabs(fy - y2) <= 1e-6)) {
        // P2 on the base line, or no base line: no parallel.
        return;
    }
    const double vx = x2 - fx;
    const double vy = y2 - fy;
    addP1 = QPointF(x0 + vx, y0 + vy);
    addP2 = QPointF(x1 + vx, y1 + vy);
    // Sliding the handle along the parallel does not change the next result: (4, 3) becomes (5,
    // 3), whose foot is (5, 0), and the shift stays (0, 3).
    screenPoints.setPoint(std::make_shared<Point>(
                              std::vector<double>{(addP1.x() + addP2.x()) / 2, (addP1.y() + addP2.y()) / 2}),
                          2);
    screenPointsChanged();
    drawSegment(painter, window, tool.rayType, tool.pen, &tool.penRay, highlighted, halo, addP1.x(),
                addP1.y(), addP2.x(), addP2.y());
}

void PriceChannelToolView::draw(QPainter& painter, ChartWindow* window,
                                ChartRendererDrawingAdvancedParams* params) {
    drawChannel(painter, window, false);
    ToolView::draw(painter, window, params);
}

void PriceChannelToolView::drawSelection(QPainter& painter, ChartWindow* window) {
    drawChannel(painter, window, true);
    for (int i = 0; i < 3; ++i) {
        drawSelectionMarker(painter, screenPoints.value(i, 0), screenPoints.value(i, 1));
    }
}

bool PriceChannelToolView::hitTest(const QPointF& point, const QRectF& rect) const {
    const DataCacheToolRayType rayType = dataCacheTool->rayType;
    const QPointF p0 = flatScreenPoint(0);
    const QPointF p1 = flatScreenPoint(1);
    return hitTestSegment(p0.x(), p0.y(), p1.x(), p1.y(), rect, point, rayType) ||
           hitTestSegment(addP1.x(), addP1.y(), addP2.x(), addP2.y(), rect, point, rayType);
}

int PriceChannelToolView::hitTestPoint(const QPointF& point) const {
    for (int i = 0; i < 3; ++i) {
        const QPointF at = flatScreenPoint(i);
        // Where handles overlap the lowest index wins; the reach is a square, not a circle.
        if (std::fabs(at.x() - point.x()) < POINT_DX && std::fabs(at.y() - point.y()) < POINT_DX) {
            return i;
        }
    }
    return -1;
}

} // namespace quantelo
