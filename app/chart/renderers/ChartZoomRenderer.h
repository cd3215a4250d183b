#pragma once

#include "chart/renderers/ChartBaseRenderer.h"

#include <QRectF>

namespace quantelo {

class IChartActionProcessor;

// The zoom-in, zoom-out, zoom-to-rectangle and back-to-the-end buttons at the
// right end of the time-scale strip. This least form draws nothing.
class ChartZoomRenderer : public ChartBaseRenderer {
public:
    explicit ChartZoomRenderer(IChartActionProcessor* processor) : chartActionProcessor(processor) {}

    // The width of the button strip in points.
    static constexpr double stripWidth = 44;

    IChartActionProcessor* chartActionProcessor = nullptr;
    double imageWidth = 20;
    double imageHeight = 20;
    QRectF toBeginRect;
    QRectF zoomInRect;
    QRectF zoomOutRect;
    QRectF scalingByRectRect;
    double scalingByRectValue = 0;
    bool changingZoom = false;
};

} // namespace quantelo
