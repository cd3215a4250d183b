#pragma once

#include "chart/renderers/ChartBaseRenderer.h"

#include <QPointF>

namespace quantelo {

// The ruler that measures between two points of the chart. This least form
// draws nothing.
class ChartRulerRenderer : public ChartBaseRenderer {
public:
    QPointF pressPosition;
    QPointF currentPosition;
    bool dragging = false;
    double radius = 3;
    double lastMaxWidth = 0;
    double cursorOffset = 4;
};

} // namespace quantelo
