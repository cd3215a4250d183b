#pragma once

#include "chart/tools/library/BaseFibonacciToolView.h"

namespace quantelo {

// The expansion's view: construction lines A–B and B–C, one horizontal line
// per level above C, labels of percent and price. Levels and construction
// lines are hit.
class FibonacciExpansionToolView : public BaseFibonacciToolView {
public:
    using BaseFibonacciToolView::BaseFibonacciToolView;

    static std::shared_ptr<ToolView> make(const std::shared_ptr<DataCacheTool>& tool);

    void drawLevels(QPainter& painter, ChartWindow* window, bool highlighted) override;
    bool hitTest(const QPointF& point, const QRectF& rect) const override;
    // Its hits reach past the base's segments: tested at every hover.
    HitBounds hitBounds(const QRectF& /*rect*/) const override { return HitBounds::unbounded(); }
};

} // namespace quantelo
