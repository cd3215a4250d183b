#pragma once

#include "chart/tools/ToolView.h"

#include <array>

namespace quantelo {

// The view of a Gann fan: seven rays from the anchor at the Gann angles,
// each to the pane's top (mirrored: its bottom) or, sooner, its right edge,
// labelled with its ratio just inside the end. Worked out with y up from
// the pane's bottom (price_up_frame); nothing is kept between drawings.
class GannFanToolView : public ToolView {
public:
    using ToolView::ToolView;

    static std::shared_ptr<ToolView> make(const std::shared_ptr<DataCacheTool>& tool);

    // One ray: its screen angle (radians; p/t rises p pixels per t) and label.
    struct Ray {
        double angle;
        const char* label;
    };
    // The rays in drawing order, 1/4 to 4/1.
    static const std::array<Ray, 7>& rays();

    void draw(QPainter& painter, ChartWindow* window, ChartRendererDrawingAdvancedParams* params) override;
    // Every ray, recomputed for `rect`, with the tool's rays.
    bool hitTest(const QPointF& point, const QRectF& rect) const override;
    // Its hits reach past the base's segments: tested at every hover.
    HitBounds hitBounds(const QRectF& /*rect*/) const override { return HitBounds::unbounded(); }
    void drawSelection(QPainter& painter, ChartWindow* window) override;

    // In the price-up frame of `rect`: the end of the ray at `angle` from
    // `anchor`; (0, 0) when the model is no fan.
    QPointF rayEnd(const QPointF& anchor, const QRectF& rect, double angle) const;
    // Where a ray's label is anchored: 25 before its end (mirrored: 10
    // after it) on the y axis, in the same frame.
    static QPointF labelPoint(const QPointF& end, bool mirrored);
    void drawRays(QPainter& painter, ChartWindow* window, bool selected);
};

} // namespace quantelo
