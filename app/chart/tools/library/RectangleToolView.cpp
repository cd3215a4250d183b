/*
 * Draws a rectangle from two placed corners, finds hits on its edges and keeps the two derived
 * corners in the model. On screen, draw rebuilds the outline and corners 2 and 3 from corners 0
 * and 1; hitTest and the selection then use that stored outline. In the model, onCreated fills the
 * derived corners and updateAdditionalPoints moves the neighbours of a dragged corner.
 */
#include "chart/tools/library/RectangleToolView.h"

#include "chart/core/ChartMath.h"
#include "chart/tools/FillableDataCacheTool.h"

#include <QPainter>

#include <algorithm>

namespace quantelo {

namespace {

// Model point `to` takes element `element` (0 time, 1 price) of model point
// `from`.
void copyCornerElement(ScreenPoints& model, int from, int to, std::size_t element) {
    const Point* source = model.at(from);
    const Point* target = model.at(to);
    if (source == nullptr || target == nullptr) {
        return;
    }
    // The change is made on a copy that replaces the old point, so whoever still holds the old one
    // does not see it change.
    auto moved = target->copy();
    moved->set(element, source->at(element));
    model.setPoint(std::move(moved), to);
}

} // namespace

bool RectangleToolView::outlineHit(const QPointF* outline, std::size_t n, const QPointF& point,
                                   double hitTestSize) {
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF& a = outline[i];
        // The last entry is joined to the first: with n = 4 the edges are 0–1, 1–2, 2–3 and 3–0.
        const QPointF& b = outline[i + 1 < n ? i + 1 : 0];
        // A squared distance is compared, so hitTestSize is in squared units: a value of 25
        // reaches 5 units from the edge.
        if (ChartMath::squaredDistanceToSegment({a.x(), a.y()}, {b.x(), b.y()}, {point.x(), point.y()}) <=
            hitTestSize) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<ToolView> RectangleToolView::make(const std::shared_ptr<DataCacheTool>& tool) {
    return std::make_shared<RectangleToolView>(tool);
}

void RectangleToolView::draw(QPainter& painter, ChartWindow* window,
                             ChartRendererDrawingAdvancedParams* params) {
    // The fill and its pen belong to the fillable model; for another kind nothing is drawn.
    const auto* shape = dynamic_cast<const FillableDataCacheTool*>(dataCacheTool.get());
    if (shape == nullptr) {
        return;
    }
    const double x0 = screenPoints.value(0, 0);
    const double y0 = screenPoints.value(0, 1);
    const double x1 = screenPoints.value(1, 0);
    const double y1 = screenPoints.value(1, 1);
    // The corners are listed in the order 0, 2, 1, 3. In index order the steps from 0 to 1 and
    // from 2 to 3 would be diagonals.
    points = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    // The derived corners are shown (and grabbed) where the outline has them.
    screenPoints.setPoint(std::make_shared<Point>(std::vector<double>{x0, y1}), 2);
    screenPoints.setPoint(std::make_shared<Point>(std::vector<double>{x1, y0}), 3);
    screenPointsChanged();

    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The fill goes first so that the outline is drawn over it.
    if (shape->fill) {
        drawFilledShape(painter, &shape->fillPen, points, true);
    }
    drawFilledShape(painter, &shape->pen, points, false);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    ToolView::draw(painter, window, params);
}

bool RectangleToolView::hitTest(const QPointF& point, const QRectF& /*rect*/) const {
    return outlineHit(points.data(), points.size(), point, dataCacheTool->hitTestSize);
}

void RectangleToolView::updateAdditionalPoints(ChartWindow* /*window*/, int pointIndex,
                                               ChartCashItemSeries* /*series*/) {
    if (pointIndex < 0 || pointIndex > 3) {
        return;
    }
    ScreenPoints& model = dataCacheTool->points;
    // Dragging corner 2, for example, gives its price to corner 1 and its time to corner 0, while
    // corner 3 stays.
    copyCornerElement(model, pointIndex, 3 - pointIndex, 1);
    copyCornerElement(model, pointIndex, (pointIndex + 2) % 4, 0);
}

void RectangleToolView::onCreated(ChartWindow* /*window*/, ChartWindowContainerBase* /*container*/,
                                  ChartCashItemSeries* /*series*/, bool /*isNew*/) {
    ScreenPoints& model = dataCacheTool->points;
    copyCornerElement(model, 0, 2, 0);
    copyCornerElement(model, 1, 2, 1);
    copyCornerElement(model, 1, 3, 0);
    copyCornerElement(model, 0, 3, 1);
}

void RectangleToolView::drawSelection(QPainter& painter, ChartWindow* window) {
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const Pen& halo = dataCacheTool->penHalo;
    // The loop covers no more edges than the model has points, and none before the first drawing,
    // when the outline is empty.
    const std::size_t n = std::min(points.size(), static_cast<std::size_t>(dataCacheTool->points.count()));
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF& a = points[i];
        const QPointF& b = points[i + 1 < points.size() ? i + 1 : 0];
        drawHaloLine(painter, window, dataCacheTool->rayType, halo.color, halo.linePattern, a.x(), a.y(),
                     b.x(), b.y(), halo.lineWidth);
    }
    drawSelectionMarkers(painter, window);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
}

void RectangleToolView::drawSelectionMarkers(QPainter& painter, ChartWindow* /*window*/) {
    for (const QPointF& corner : points) {
        drawSelectionMarker(painter, corner.x(), corner.y());
    }
}

} // namespace quantelo
