#pragma once

#include "chart/renderers/ChartBaseRenderer.h"

#include <QPointF>
#include <QRectF>

#include <functional>
#include <memory>
#include <vector>

namespace quantelo {

// Zooming into a rectangle the user drags. While the mode is on (the zoom
// buttons' scaling button switches it), a left press inside a pane's client
// area starts the rectangle, dragging stretches it and the release inside the
// pane zooms: the rectangle's width fills the main pane and its height
// becomes the price range of the pane where the drag began. A release inside
// the pane ends the mode; one outside drops the rectangle and keeps it on.
// Held in the main pane's renderers, it works on the pane under the pointer.
// Main thread only.
class ChartScalingByRectangleRenderer : public ChartBaseRenderer {
public:
    // What the renderer reads of its chart; each answers nothing once the
    // chart is gone.
    struct ChartLink {
        std::function<bool()> alive;
        // The chart's zoom to a rectangle started at a point.
        std::function<void(const QRectF&, QPointF)> zoomToRectangle;
        // The panes of the chart's window container; none without it.
        std::function<std::vector<std::shared_ptr<ChartWindow>>()> windows;
    };

    explicit ChartScalingByRectangleRenderer(ChartLink link = {}) : chart(std::move(link)) {}

    ChartLink chart;
    // The mode is on.
    bool active = false;
    // Where the rectangle was started and its opposite corner; (0, 0) for none.
    QPointF lastMouseDown;
    QPointF lastMouseMove;

    // The rectangle between the two points, rounded to whole points (width
    // and height negative when the drag went left or up); empty while either
    // point is missing.
    QRectF selectionRectangle() const;

    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
              ChartRendererDrawingAdvancedParams* params) override;
    bool processMouseDown(ChartMouseEvent& event) override;
    bool processMouseDragged(ChartMouseEvent& event) override;
    bool processMouseUp(ChartMouseEvent& event) override;
    std::optional<QCursor> getCursor(ChartMouseEvent& event) override;
};

} // namespace quantelo
