#pragma once

#include "chart/tools/ToolView.h"

#include <optional>

namespace quantelo {

// The view of a trend line: its screen angle left of the leftmost point, the
// segment with its rays, then the selection.
class LineToolView : public ToolView {
public:
    using ToolView::ToolView;

    static std::shared_ptr<ToolView> make(const std::shared_ptr<DataCacheTool>& tool);

    void draw(QPainter& painter, ChartWindow* window, ChartRendererDrawingAdvancedParams* params) override;

    // The angle text ("45.0º") of the present screen points; none when the
    // two points share one screen spot or the tool shows no angle.
    std::optional<QString> angleText() const;
    // Where the angle text is anchored: left of the leftmost point, at its
    // height (point 1's when both share an x).
    QPointF angleAnchor() const;
};

} // namespace quantelo
