/*
 * Lets the user drag out a rectangle and passes it to the chart as a zoom. Press and drag store
 * two corners, draw paints the rectangle between them, and the release clears both and calls
 * zoomToRectangle if the mode is on and the rectangle is large enough. The active flag gates
 * painting, zooming and the cursor; it is switched on from outside and switched off here after a
 * release inside the pane.
 */
#include "chart/renderers/ChartScalingByRectangleRenderer.h"

#include "chart/core/ChartWindow.h"
#include "theme/Colors.h"

#include <QPainter>
#include <QPen>

#include <cmath>

namespace quantelo {

namespace {

// The pane a chart event belongs to.
const ChartWindow* eventPane(const ChartMouseEvent& event) {
    // The cast is unchecked: chartWindow has to point to a ChartWindow or be null, which the
    // callers test.
    return static_cast<const ChartWindow*>(event.chartWindow);
}

} // namespace

QRectF ChartScalingByRectangleRenderer::selectionRectangle() const {
    if (lastMouseDown.isNull() || lastMouseMove.isNull()) {
        return {};
    }
    // The size is rounded from the raw difference, not from rounded corners: from x 10.4 to 20.6
    // gives left 10 and width 10, so the right side is 20 rather than 21.
    return QRectF(std::round(lastMouseDown.x()), std::round(lastMouseDown.y()),
                  std::round(lastMouseMove.x() - lastMouseDown.x()),
                  std::round(lastMouseMove.y() - lastMouseDown.y()));
}

void ChartScalingByRectangleRenderer::draw(QPainter& painter, ChartWindow* /*window*/,
                                           ChartWindowContainerBase& /*container*/,
                                           ChartRendererDrawingAdvancedParams* /*params*/) {
    if (!active || lastMouseDown.isNull()) {
        return;
    }
    // A drag to the left or up gives negative sizes, which isEmpty would take for an empty
    // rectangle.
    const QRectF selection = selectionRectangle().normalized();
    if (selection.isEmpty()) {
        return;
    }
    painter.save();
    painter.fillRect(selection, Colors::shared().chart_scalingByRectangleFill());
    QPen pen(Colors::shared().chart_scalingByRectangleStroke());
    pen.setWidthF(1);
    pen.setStyle(Qt::SolidLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(selection);
    painter.restore();
}

bool ChartScalingByRectangleRenderer::processMouseDown(ChartMouseEvent& event) {
    if (!event.button || *event.button != Qt::LeftButton) {
        return false;
    }
    // Recorded whether the mode is on or not.
    lastMouseDown = event.location;
    const ChartWindow* pane = eventPane(event);
    if (pane == nullptr || !active) {
        return false;
    }
    return pane->clientRectangle().contains(event.location);
}

bool ChartScalingByRectangleRenderer::processMouseDragged(ChartMouseEvent& event) {
    const ChartWindow* pane = eventPane(event);
    if (pane != nullptr && active && pane->clientRectangle().contains(event.location)) {
        lastMouseMove = event.location;
        if (!lastMouseDown.isNull()) {
            event.needRedraw = true;
        }
        return true;
    }
    // A drag that leaves the client area keeps the last corner inside it.
    if (lastMouseDown.isNull()) {
        lastMouseMove = QPointF();
    }
    return false;
}

bool ChartScalingByRectangleRenderer::processMouseUp(ChartMouseEvent& event) {
    // Read before the corners are cleared below. Clearing comes ahead of every return, so no way
    // out leaves an old rectangle behind.
    const QRectF selection = selectionRectangle().normalized();
    const QPointF start = lastMouseDown;
    lastMouseDown = QPointF();
    lastMouseMove = QPointF();
    const ChartWindow* pane = eventPane(event);
    if (pane == nullptr || !active) {
        return false;
    }
    if (!pane->clientRectangle().contains(event.location)) {
        // The rectangle is dropped; the mode stays on for the next press.
        return false;
    }
    // A drag in either direction zooms as its mirror does.
    if (!selection.isEmpty() && selection.width() > 1 && selection.height() > 1 && chart.alive &&
        chart.alive() && chart.zoomToRectangle) {
        chart.zoomToRectangle(selection, start);
    }
    // A plain click inside the pane gets here too and ends the mode without zooming.
    active = false;
    return true;
}

std::optional<QCursor> ChartScalingByRectangleRenderer::getCursor(ChartMouseEvent& event) {
    const ChartWindow* pane = eventPane(event);
    if (!active || pane == nullptr || !chart.alive || !chart.alive() || !chart.windows ||
        !pane->clientRectangle().contains(event.location)) {
        return std::nullopt;
    }
    // The event's own pane is not enough: a window of the container must hold the pointer as well.
    for (const auto& window : chart.windows()) {
        if (window && window->clientRectangle().contains(event.location)) {
            return QCursor(Qt::CrossCursor);
        }
    }
    return std::nullopt;
}

} // namespace quantelo
