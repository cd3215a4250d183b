#pragma once

#include "chart/renderers/ChartBaseRenderer.h"

namespace quantelo {

// The positions, working orders and alerts drawn on a chart. This least form
// keeps the two switches and draws nothing; `rebuildTools` does nothing until
// a later change draws the trading tools.
class TradingToolsRenderer : public ChartBaseRenderer {
public:
    bool showPositions = true;
    bool showOrders = true;

    // Rebuilds the drawn positions, orders and alerts after a switch changed.
    virtual void rebuildTools() {}
};

} // namespace quantelo
