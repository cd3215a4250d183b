#pragma once

#include "chart/tools/ToolView.h"

namespace quantelo {

// The view of a Gann line: a 45° line from the anchor to the pane's top
// (mirrored: its bottom), not limited on the right. Worked out with y up
// from the pane's bottom (price_up_frame); `startPoint` and `endPoint` are
// the line of the last drawing in that frame.
class GannLineToolView : public ToolView {
public:
    using ToolView::ToolView;

    static std::shared_ptr<ToolView> make(const std::shared_ptr<DataCacheTool>& tool);

    QPointF startPoint;
    QPointF endPoint;

    void draw(QPainter& painter, ChartWindow* window, ChartRendererDrawingAdvancedParams* params) override;
    // The anchor to the kept end, with the tool's rays.
    bool hitTest(const QPointF& point, const QRectF& rect) const override;
    // Its hits reach past the base's segments: tested at every hover.
    HitBounds hitBounds(const QRectF& /*rect*/) const override { return HitBounds::unbounded(); }
    void drawSelection(QPainter& painter, ChartWindow* window) override;

    // The end of the line from `anchor` in a pane `height` high, both in
    // the price-up frame.
    static QPointF lineEnd(const QPointF& anchor, double height, bool mirrored);
    void drawLine(QPainter& painter, ChartWindow* window, bool selected);
};

} // namespace quantelo
