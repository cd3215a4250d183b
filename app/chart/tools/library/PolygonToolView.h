#pragma once

#include "chart/tools/ToolView.h"

#include <vector>

namespace quantelo {

// The view of a triangle or a polygon: the closed outline through every
// screen point, filled when the model says so, hit on its edges only. While
// a polygon is made its floating point is a vertex too.
class PolygonToolView : public ToolView {
public:
    using ToolView::ToolView;

    static std::shared_ptr<ToolView> make(const std::shared_ptr<DataCacheTool>& tool);

    // The outline of the last drawing; empty before the first.
    std::vector<QPointF> points;

    void draw(QPainter& painter, ChartWindow* window, ChartRendererDrawingAdvancedParams* params) override;
    bool hitTest(const QPointF& point, const QRectF& rect) const override;
    // Its hits reach past the base's segments: tested at every hover.
    HitBounds hitBounds(const QRectF& /*rect*/) const override { return HitBounds::unbounded(); }
    void drawSelection(QPainter& painter, ChartWindow* window) override;
};

} // namespace quantelo
