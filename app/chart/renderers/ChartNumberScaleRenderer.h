#pragma once

#include "chart/renderers/ChartBaseRenderer.h"
#include "chart/renderers/ChartNumberScaleRendererSettings.h"

#include <memory>
#include <vector>

namespace quantelo {

// The base of every number scale (a pane's price scale, the scales of the
// quantity-over-time chart): the settings it draws with and the rule that
// picks its grid step. Made only through its subclasses.
class ChartNumberScaleRenderer : public ChartBaseRenderer {
public:
    // The 54 grid steps, largest first: 1e10 down to 0.1 (no 2-steps above
    // 1e4, 7.5 and 2.5 between 10 and 1), then 5, 2 and 1 of every decade
    // from 1e-2 to 1e-9.
    static const std::vector<double>& steps();
    // The grid step for values minValue…maxValue over the points minY…maxY
    // with labels about `spacing` points apart: the table step nearest to the
    // value span `spacing` covers (a tie takes the smaller), 1e10 at or above
    // the largest, 10 below the smallest or for a span that is no number.
    static double calculateStep(double maxValue, double minValue, double maxY, double minY, double spacing);

    std::shared_ptr<ChartNumberScaleRendererSettings> numberSettings;

protected:
    explicit ChartNumberScaleRenderer(std::shared_ptr<ChartNumberScaleRendererSettings> settings)
        : numberSettings(std::move(settings)) {}
};

} // namespace quantelo
