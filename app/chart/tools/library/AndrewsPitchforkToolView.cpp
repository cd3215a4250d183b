/*
 * Draws a pitchfork as a median line from the handle through the middle of the other two points,
 * plus a parallel line from each of those. drawPitchfork works out the middle and the offset from
 * the current screen points and stores them in the view, and hitTest reads them from there, so
 * hits on these three lines follow the last drawing.
 */
#include "chart/tools/library/AndrewsPitchforkToolView.h"

#include "chart/tools/DataCacheTool.h"

namespace quantelo {

std::shared_ptr<ToolView> AndrewsPitchforkToolView::make(const std::shared_ptr<DataCacheTool>& tool) {
    return std::make_shared<AndrewsPitchforkToolView>(tool);
}

void AndrewsPitchforkToolView::drawPitchfork(QPainter& painter, ChartWindow* window, bool highlighted) {
    const DataCacheTool& tool = *dataCacheTool;
    const double x0 = screenPoints.value(0, 0);
    const double y0 = screenPoints.value(0, 1);
    const double x1 = screenPoints.value(1, 0);
    const double y1 = screenPoints.value(1, 1);
    const double x2 = screenPoints.value(2, 0);
    const double y2 = screenPoints.value(2, 1);
    // With the handle at (0, 0) and the others at (100, 20) and (100, 60), the middle is (100, 40)
    // and the offset (100, 40), so the side lines run to (200, 60) and (200, 100) before their
    // rays.
    yc = (y2 + y1) / 2;
    xc = (x2 + x1) / 2;
    dx = xc - x0;
    dy = yc - y0;
    const Pen* halo = highlighted ? &tool.penHalo : nullptr;
    drawSegment(painter, window, tool.rayType, tool.pen, &tool.penRay, highlighted, halo, x0, y0, xc, yc);
    drawSegment(painter, window, tool.rayType, tool.pen, &tool.penRay, highlighted, halo, x1, y1, x1 + dx,
                y1 + dy);
    drawSegment(painter, window, tool.rayType, tool.pen, &tool.penRay, highlighted, halo, x2, y2, x2 + dx,
                y2 + dy);
}

void AndrewsPitchforkToolView::draw(QPainter& painter, ChartWindow* window,
                                    ChartRendererDrawingAdvancedParams* params) {
    drawPitchfork(painter, window, false);
    // The base adds the selection, which thus lies over the plain lines.
    ToolView::draw(painter, window, params);
}

void AndrewsPitchforkToolView::drawSelection(QPainter& painter, ChartWindow* window) {
    const DataCacheTool& tool = *dataCacheTool;
    const double x0 = screenPoints.value(0, 0);
    const double y0 = screenPoints.value(0, 1);
    for (int i = 1; i <= 2; ++i) {
        drawSegment(painter, window, tool.rayType, tool.penGeneratix, &tool.penGeneratix, false, nullptr, x0,
                    y0, screenPoints.value(i, 0), screenPoints.value(i, 1));
    }
    drawSelectionMarkers(painter, window);
    // Drawn again with halos, after the handles and the construction lines, so it covers them
    // where they cross.
    drawPitchfork(painter, window, true);
}

bool AndrewsPitchforkToolView::hitTest(const QPointF& point, const QRectF& rect) const {
    const DataCacheToolRayType rayType = dataCacheTool->rayType;
    const QPointF p0 = flatScreenPoint(0);
    const QPointF p1 = flatScreenPoint(1);
    const QPointF p2 = flatScreenPoint(2);
    // The last two tests are the construction lines of drawSelection, so they pick the tool as
    // well, extended by the same ray type.
    return hitTestSegment(p0.x(), p0.y(), xc, yc, rect, point, rayType) ||
           hitTestSegment(p1.x(), p1.y(), p1.x() + dx, p1.y() + dy, rect, point, rayType) ||
           hitTestSegment(p2.x(), p2.y(), p2.x() + dx, p2.y() + dy, rect, point, rayType) ||
           hitTestSegment(p0.x(), p0.y(), p1.x(), p1.y(), rect, point, rayType) ||
           hitTestSegment(p0.x(), p0.y(), p2.x(), p2.y(), rect, point, rayType);
}

} // namespace quantelo
