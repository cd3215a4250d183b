#pragma once

#include "chart/renderers/ChartBaseRenderer.h"

#include <QPointF>

namespace quantelo {

// Zooming to a rectangle the user drags. This least form draws nothing and is
// never active.
class ChartScalingByRectangleRenderer : public ChartBaseRenderer {
public:
    bool active = false;
    QPointF lastMouseDown;
    QPointF lastMouseMove;
};

} // namespace quantelo
