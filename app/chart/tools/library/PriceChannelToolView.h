#pragma once

#include "chart/tools/ToolView.h"

namespace quantelo {

// The view of a price channel: the base line P0 → P1 and, unless P2 lies on
// it, its parallel through P2, whose ends are kept for the hit test. The
// third handle is shown at the parallel's middle; handles answer whether
// the channel is selected or not.
class PriceChannelToolView : public ToolView {
public:
    using ToolView::ToolView;

    static std::shared_ptr<ToolView> make(const std::shared_ptr<DataCacheTool>& tool);

    // The parallel's ends (P0 and P1 shifted onto it) of the last drawing.
    QPointF addP1;
    QPointF addP2;

    void draw(QPainter& painter, ChartWindow* window, ChartRendererDrawingAdvancedParams* params) override;
    bool hitTest(const QPointF& point, const QRectF& rect) const override;
    // Its hits reach past the base's segments: tested at every hover.
    HitBounds hitBounds(const QRectF& /*rect*/) const override { return HitBounds::unbounded(); }
    int hitTestPoint(const QPointF& point) const override;
    void drawSelection(QPainter& painter, ChartWindow* window) override;

    // Both lines (with the halo when highlighted); moves the third screen
    // point to the parallel's middle.
    void drawChannel(QPainter& painter, ChartWindow* window, bool highlighted);
};

} // namespace quantelo
