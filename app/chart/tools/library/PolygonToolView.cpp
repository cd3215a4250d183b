/*
 * Draws a closed shape through the tool's screen points, with an optional fill, and redraws its
 * outline when selected. Each drawing rebuilds the kept outline, and the selection pass reuses it,
 * so drawSelection needs a drawing before it. Hit testing reads the flat screen points instead and
 * does not depend on a drawing.
 */
#include "chart/tools/library/PolygonToolView.h"

#include "chart/tools/FillableDataCacheTool.h"
#include "chart/tools/library/RectangleToolView.h"

#include <QPainter>

namespace quantelo {

std::shared_ptr<ToolView> PolygonToolView::make(const std::shared_ptr<DataCacheTool>& tool) {
    return std::make_shared<PolygonToolView>(tool);
}

void PolygonToolView::draw(QPainter& painter, ChartWindow* window,
                           ChartRendererDrawingAdvancedParams* params) {
    const auto* shape = dynamic_cast<const FillableDataCacheTool*>(dataCacheTool.get());
    // Leaves before the base drawing, and the outline kept from an earlier pass stays as it was.
    if (shape == nullptr) {
        return;
    }
    // Without clearing, the vertices would pile up from one drawing to the next.
    points.clear();
    points.reserve(static_cast<std::size_t>(screenPoints.count()));
    for (int i = 0; i < screenPoints.count(); ++i) {
        points.emplace_back(screenPoints.value(i, 0), screenPoints.value(i, 1));
    }
    // The painter is shared with the caller, so its antialiasing hint is remembered here and put
    // back after the shape.
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The fill goes first so that it cannot cover the outline.
    if (shape->fill) {
        drawFilledShape(painter, &shape->fillPen, points, true);
    }
    drawFilledShape(painter, &shape->pen, points, false);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    ToolView::draw(painter, window, params);
}

bool PolygonToolView::hitTest(const QPointF& point, const QRectF& /*rect*/) const {
    // The screen points as the last update left them (the same as `points`
    // after a drawing).
    return RectangleToolView::outlineHit(flatScreenPoints.constData(),
                                         static_cast<std::size_t>(flatScreenPoints.size()), point,
                                         dataCacheTool->hitTestSize);
}

void PolygonToolView::drawSelection(QPainter& painter, ChartWindow* window) {
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Uses the outline of the last drawing; the halo is painted over the highlight and the markers
    // go on top of both.
    drawFilledShape(painter, &dataCacheTool->penHighlight, points, false);
    drawFilledShape(painter, &dataCacheTool->penHalo, points, false);
    drawSelectionMarkers(painter, window);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
}

} // namespace quantelo
