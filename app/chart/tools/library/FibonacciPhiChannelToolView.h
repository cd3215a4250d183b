#pragma once

#include "chart/tools/library/BaseFibonacciToolView.h"

namespace quantelo {

// The phi channel's view: level lines parallel to the base line, spaced by
// the third anchor's distance from it, labels turned to the channel.
class FibonacciPhiChannelToolView : public BaseFibonacciToolView {
public:
    using BaseFibonacciToolView::BaseFibonacciToolView;

    static std::shared_ptr<ToolView> make(const std::shared_ptr<DataCacheTool>& tool);

    void drawLevels(QPainter& painter, ChartWindow* window, bool highlighted) override;
    bool hitTest(const QPointF& point, const QRectF& rect) const override;
    // Its hits reach past the base's segments: tested at every hover.
    HitBounds hitBounds(const QRectF& /*rect*/) const override { return HitBounds::unbounded(); }
    void drawSelection(QPainter& painter, ChartWindow* window) override;
};

} // namespace quantelo
