#pragma once

#include "chart/renderers/ChartBaseRenderer.h"

#include <QFont>

namespace quantelo {

// A pane's price scale as the container needs it: the only renderer a
// collapsed pane still draws, and the strip its price labels are drawn in.
// The scale's own drawing comes with its settings.
class ChartPriceScaleRenderer : public ChartBaseRenderer {
public:
    // The height of the auto-scale band at the top of the scale.
    double autoScaleFullHeight = 0;
    // The font of the scale's texts and of the labels drawn on it.
    QFont scaleFont;
};

} // namespace quantelo
