#pragma once

#include "chart/tools/ToolView.h"

namespace quantelo {

// The view of a vertical line: the pane's whole height at its point's x,
// hit anywhere along it; selected, the halo covers the whole height.
class VerticalLineToolView : public ToolView {
public:
    using ToolView::ToolView;

    static std::shared_ptr<ToolView> make(const std::shared_ptr<DataCacheTool>& tool);

    void draw(QPainter& painter, ChartWindow* window, ChartRendererDrawingAdvancedParams* params) override;
    bool hitTest(const QPointF& point, const QRectF& rect) const override;
    // Its hits reach past the base's segments: tested at every hover.
    HitBounds hitBounds(const QRectF& /*rect*/) const override { return HitBounds::unbounded(); }
    void drawHaloSegment(QPainter& painter, ChartWindow* window, double x1, double y1, double x2,
                         double y2) override;
};

} // namespace quantelo
