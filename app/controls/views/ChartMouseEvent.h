#pragma once

#include <QPointF>
#include <QSinglePointEvent>

#include <optional>

namespace quantelo {

// A pointer event as a view hands it to the parts that draw it: where it
// happened in the view's coordinates, the window system's event, and what
// the receiver asks the view to redraw. Main thread only; `baseEvent` lives
// as long as the delivery of that event.
struct ChartMouseEvent {
    QPointF location;
    const QSinglePointEvent* baseEvent = nullptr;
    std::optional<Qt::MouseButton> button;
    // The window the event belongs to, when a chart window hands it on.
    const void* chartWindow = nullptr;
    bool forceRedrawPriceScale = false;
    bool needRedraw = false;
    bool needRedrawDrawingsLayer = false;
    bool handled = false;
};

} // namespace quantelo
