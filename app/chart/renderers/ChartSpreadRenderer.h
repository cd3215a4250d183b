#pragma once

#include "chart/core/ChartSpreadType.h"
#include "chart/renderers/ChartBaseRenderer.h"

namespace quantelo {

// The bid/ask spread of the main pane. This least form draws nothing.
class ChartSpreadRenderer : public ChartBaseRenderer {
public:
    // How the spread is shown.
    ChartSpreadType chartSpreadType = ChartSpreadType::area;
};

} // namespace quantelo
