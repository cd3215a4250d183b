#pragma once

#include "chart/renderers/ChartBaseRenderer.h"

namespace quantelo {

// The horizontal scroller of the bar range under the time scale. This least
// form draws nothing.
class ChartScrollerRenderer : public ChartBaseRenderer {
public:
    // The scroller's height in points.
    static constexpr double height = 13;
    // A drag of the chart moves the range the scroller shows.
    bool isScrolling = false;
};

} // namespace quantelo
