#pragma once

#include "chart/tools/library/BaseFibonacciToolView.h"

namespace quantelo {

// The retracement's view: the construction line between the anchors, one
// horizontal line per level at the price that retraces the move, labels in
// the tool's format. Only the level lines are hit.
class FibonacciRetracementToolView : public BaseFibonacciToolView {
public:
    using BaseFibonacciToolView::BaseFibonacciToolView;

    static std::shared_ptr<ToolView> make(const std::shared_ptr<DataCacheTool>& tool);

    void drawLevels(QPainter& painter, ChartWindow* window, bool highlighted) override;
    bool hitTest(const QPointF& point, const QRectF& rect) const override;
    // Its hits reach past the base's segments: tested at every hover.
    HitBounds hitBounds(const QRectF& /*rect*/) const override { return HitBounds::unbounded(); }
};

} // namespace quantelo
