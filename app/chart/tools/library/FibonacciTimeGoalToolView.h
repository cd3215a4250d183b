#pragma once

#include "chart/tools/library/BaseFibonacciToolView.h"

namespace quantelo {

// The time goal's view: a vertical line across the pane per level, labelled
// at the pane's bottom edge.
class FibonacciTimeGoalToolView : public BaseFibonacciToolView {
public:
    using BaseFibonacciToolView::BaseFibonacciToolView;

    static std::shared_ptr<ToolView> make(const std::shared_ptr<DataCacheTool>& tool);

    void drawLevels(QPainter& painter, ChartWindow* window, bool highlighted) override;
    bool hitTest(const QPointF& point, const QRectF& rect) const override;
    // Its hits reach past the base's segments: tested at every hover.
    HitBounds hitBounds(const QRectF& /*rect*/) const override { return HitBounds::unbounded(); }
};

} // namespace quantelo
