#pragma once

#include "chart/tools/ToolView.h"

namespace quantelo {

// The view of an Andrews pitchfork: the median line from the handle P0 to
// the middle of P1 and P2, and two tines of the same direction and length
// from P1 and P2, each with its ray; while selected, the construction lines
// P0 → P1 and P0 → P2. The hit test takes all five lines, selected or not.
class AndrewsPitchforkToolView : public ToolView {
public:
    using ToolView::ToolView;

    static std::shared_ptr<ToolView> make(const std::shared_ptr<DataCacheTool>& tool);

    // Of the last drawing (0 before the first): the middle of P1 and P2, and
    // the median line's offset from P0 to it.
    double yc = 0;
    double xc = 0;
    double dx = 0;
    double dy = 0;

    void draw(QPainter& painter, ChartWindow* window, ChartRendererDrawingAdvancedParams* params) override;
    bool hitTest(const QPointF& point, const QRectF& rect) const override;
    // Its hits reach past the base's segments: tested at every hover.
    HitBounds hitBounds(const QRectF& /*rect*/) const override { return HitBounds::unbounded(); }
    void drawSelection(QPainter& painter, ChartWindow* window) override;

    // Recomputes the middle and the offset, then strokes the median line and
    // the tines (with the halo when highlighted).
    void drawPitchfork(QPainter& painter, ChartWindow* window, bool highlighted);
};

} // namespace quantelo
