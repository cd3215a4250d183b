#pragma once

#include "chart/tools/library/BaseFibonacciToolView.h"

namespace quantelo {

// The fan's view: rays from anchor 0 through points on the vertical of
// anchor 1, clipped to the pane, each labelled with its level at its end.
class FibonacciFansToolView : public BaseFibonacciToolView {
public:
    using BaseFibonacciToolView::BaseFibonacciToolView;

    static std::shared_ptr<ToolView> make(const std::shared_ptr<DataCacheTool>& tool);

    void drawLevels(QPainter& painter, ChartWindow* window, bool highlighted) override;
    bool hitTest(const QPointF& point, const QRectF& rect) const override;
    // Its hits reach past the base's segments: tested at every hover.
    HitBounds hitBounds(const QRectF& /*rect*/) const override { return HitBounds::unbounded(); }
    // A level as its label writes it: the shortest decimal that reads back
    // as the number, with one digit after the point at least.
    static QString levelNumberText(double level);
};

} // namespace quantelo
