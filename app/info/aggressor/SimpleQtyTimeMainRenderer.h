#pragma once

#include "chart/renderers/ChartBaseRenderer.h"

namespace quantelo {

class SimpleQtyTimeChart;

// The lines of the quantity-time chart, each stroked from the path its
// frame holds in the line's colour, and the two axis captions in the plot's
// top left and bottom right corners. Main thread.
class SimpleQtyTimeMainRenderer final : public ChartBaseRenderer {
public:
    explicit SimpleQtyTimeMainRenderer(const SimpleQtyTimeChart* chart) : chart_(chart) {}

    // Distance of the captions from the plot's corners.
    double padding = 4;

    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
              ChartRendererDrawingAdvancedParams* params) override;

private:
    const SimpleQtyTimeChart* const chart_;
};

} // namespace quantelo
