#pragma once

#include "chart/tools/ToolView.h"

#include <QSizeF>

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quantelo {

// The view of the five Elliott waves: an open polyline through the points
// and each point's label on a plate, beyond the point on the side away from
// its neighbour (the point before it; point 1 for point 0), so each swing's
// extreme carries its label outside. Label 0 shows only while the wave is
// hovered, selected or dragged whole; while the wave is made, the labels up
// to the placed count. Worked out with y up from the pane's bottom
// (price_up_frame): `points` are the screen points of the last drawing in
// that frame. Hit tests and moves are the base view's.
class BaseElliottWaveToolView : public ToolView {
public:
    using ToolView::ToolView;

    static std::shared_ptr<ToolView> make(const std::shared_ptr<DataCacheTool>& tool);

    std::vector<QPointF> points;

    // The label of each point of the wave's kind (point 0 first); none for
    // a model that is no wave.
    std::span<const std::string_view> labels() const;

    void draw(QPainter& painter, ChartWindow* window, ChartRendererDrawingAdvancedParams* params) override;
    // The halo along the polyline (not closed), then the handles.
    void drawSelection(QPainter& painter, ChartWindow* window) override;

    // The indices whose labels a drawing shows, in drawing order (label 0
    // last).
    std::vector<int> shownLabels() const;
    // The label box of point `index` for a text of `textSize`, in the
    // price-up frame; none without the point (or, for label 0, without
    // point 1).
    std::optional<QRectF> labelBox(int index, const QSizeF& textSize) const;
    void drawLabel(QPainter& painter, const QRectF& rect, int index);
};

} // namespace quantelo
