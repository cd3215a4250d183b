#pragma once

#include "chart/renderers/ChartBaseRenderer.h"

namespace quantelo {

// The positions, working orders and alerts drawn on a chart. This least form
// keeps the switches and draws nothing; `rebuildTools` does nothing until a
// later change draws the trading tools.
class TradingToolsRenderer : public ChartBaseRenderer {
public:
    // Both fit switches start off, so the renderer starts outside the
    // pane's auto-scale.
    TradingToolsRenderer() { setUseInAutoScale(false); }

    bool showPositions = true;
    bool showOrders = true;
    // Orders and positions, respectively price alerts, join the main pane's
    // auto-scaled range while set. Change them through the setters.
    bool fitOrdersPositions = false;
    bool fitAlerts = false;

    // Rebuilds the drawn positions, orders and alerts after a switch changed.
    virtual void rebuildTools() {}
    // Whether a pass may draw anything (the layer under it is then kept):
    // this least form never does.
    virtual bool drawsAnything() const { return false; }

    // A fit switch set: the renderer takes part in auto-scale while either
    // is on, and its tools are rebuilt.
    void setFitOrdersPositions(bool value) {
        fitOrdersPositions = value;
        fitChanged();
    }
    void setFitAlerts(bool value) {
        fitAlerts = value;
        fitChanged();
    }

private:
    void fitChanged() {
        setUseInAutoScale(fitOrdersPositions || fitAlerts);
        rebuildTools();
    }
};

} // namespace quantelo
