#pragma once

#include "chart/renderers/ChartBaseRenderer.h"

#include <memory>

namespace quantelo {

class BaseIndicator;

// Draws one indicator in a pane. Null behaviour of this form: it draws
// nothing and takes no part in auto-scale ranges (the base's findMinMax).
class ChartIndicatorRenderer : public ChartBaseRenderer {
public:
    // `windowsNumber`: the number of panes when the indicator asks for a pane
    // of its own, else 0.
    ChartIndicatorRenderer(std::shared_ptr<BaseIndicator> indicator, int windowsNumber)
        : indicator(std::move(indicator)), windowsNumber(windowsNumber) {}

    std::shared_ptr<BaseIndicator> indicator;
    int windowsNumber = 0;
    bool selected = false;
    bool invalidState = false;
};

} // namespace quantelo
