#pragma once

#include "chart/tools/KeptStrokeLayer.h"
#include "chart/tools/ToolView.h"

#include <QLineF>

#include <vector>

namespace quantelo {

// The view of a Gann grid: the pane covered, from the line of the second
// family through anchor 0 towards larger x and y, with a square lattice
// turned by 45° whose cell side is the anchors' distance (at least 10 on
// each axis); the dashed construction line joins the anchors while one of
// them is inside the pane. Worked out with y up from the pane's bottom
// (price_up_frame); `lines` are the segments of the last drawing in that
// frame. The drawing clips to the pane, the selection drawing does not.
class GannGridToolView : public ToolView {
public:
    using ToolView::ToolView;

    static std::shared_ptr<ToolView> make(const std::shared_ptr<DataCacheTool>& tool);

    std::vector<QLineF> lines;
    // Whether the last drawing drew the construction line.
    bool drewConstructionLine = false;

    void draw(QPainter& painter, ChartWindow* window, ChartRendererDrawingAdvancedParams* params) override;
    // The kept segments with the tool's rays, then the base test.
    bool hitTest(const QPointF& point, const QRectF& rect) const override;
    // Its hits reach past the base's segments: tested at every hover.
    HitBounds hitBounds(const QRectF& /*rect*/) const override { return HitBounds::unbounded(); }
    void drawSelection(QPainter& painter, ChartWindow* window) override;

    // The lattice steps of anchors (in any frame): a along y, b along x.
    static std::pair<double, double> steps(const QPointF& anchor0, const QPointF& anchor1);
    // The grid's segments for the anchors in the price-up frame of a pane
    // of `rect` (left, right, height); none when a cell is higher than the
    // pane is wide and high.
    static std::vector<QLineF> gridLines(const QPointF& anchor0, const QPointF& anchor1, const QRectF& rect);
    void drawGrid(QPainter& painter, ChartWindow* window, bool selected);

private:
    // The halo's strokes, most of the grid's drawing, kept while the grid
    // stays where it is.
    KeptStrokeLayer haloLayer_;
};

} // namespace quantelo
