#pragma once

#include "chart/renderers/ChartBaseRenderer.h"
#include "chart/renderers/ChartTimeScaleRendererSettings.h"

#include <memory>

namespace quantelo {

class IChartActionProcessor;

// The time scale under a chart's panes. This least form draws nothing and
// asks for its fixed height.
class ChartTimeScaleRenderer : public ChartBaseRenderer {
public:
    ChartTimeScaleRenderer(std::shared_ptr<ChartTimeScaleRendererSettings> scaleSettings,
                           IChartActionProcessor* processor)
        : settings(std::move(scaleSettings)), chartActionProcessor(processor) {}

    // The strip's height in points.
    virtual double preferredHeight() const { return 18; }

    double topOffset = 3;
    // Shared with the chart's price scales, not copied.
    std::shared_ptr<ChartTimeScaleRendererSettings> settings;
    IChartActionProcessor* chartActionProcessor = nullptr;
};

} // namespace quantelo
