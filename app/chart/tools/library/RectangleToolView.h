#pragma once

#include "chart/tools/ToolView.h"

#include <vector>

namespace quantelo {

// The view of a rectangle: the outline through corners 0, 2, 1, 3 (each
// entry beside its neighbours), filled when the model says so, hit on its
// edges only. The derived corners 2 and 3 are shown where the outline has
// them and follow the placed ones when the view is made and while a corner
// is dragged (the opposite corner stays).
class RectangleToolView : public ToolView {
public:
    using ToolView::ToolView;

    static std::shared_ptr<ToolView> make(const std::shared_ptr<DataCacheTool>& tool);

    // The closed outline of the last drawing; empty before the first.
    std::vector<QPointF> points;

    // Whether the point lies within the hit size of an edge of the closed
    // outline (the last entry joined to the first); never for an empty one.
    static bool outlineHit(const QPointF* outline, std::size_t n, const QPointF& point, double hitTestSize);

    void draw(QPainter& painter, ChartWindow* window, ChartRendererDrawingAdvancedParams* params) override;
    bool hitTest(const QPointF& point, const QRectF& rect) const override;
    // Its hits reach past the base's segments: tested at every hover.
    HitBounds hitBounds(const QRectF& /*rect*/) const override { return HitBounds::unbounded(); }
    // After corner k moved: corner 3 − k takes its price, corner (k + 2) mod 4
    // its time. Nothing for k < 0.
    void updateAdditionalPoints(ChartWindow* window, int pointIndex, ChartCashItemSeries* series) override;
    // Corners 2 and 3 from the placed corners 0 and 1.
    void onCreated(ChartWindow* window, ChartWindowContainerBase* container, ChartCashItemSeries* series,
                   bool isNew) override;
    void drawSelection(QPainter& painter, ChartWindow* window) override;
    void drawSelectionMarkers(QPainter& painter, ChartWindow* window) override;
};

} // namespace quantelo
