#pragma once

#include "chart/renderers/ChartNumberScaleRenderer.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <optional>

namespace quantelo {

class SimpleQtyTimeChart;

// The time scale of the quantity-time chart: the strip under the plot with
// times of day at whole steps, a tick at each and a dotted grid line up
// through the plot. Drawn on the main thread from the chart's finished frame.
class SimpleQtyTimeTimeScaleRenderer final : public ChartNumberScaleRenderer {
public:
    // Made on the main thread: the label height is measured there once.
    explicit SimpleQtyTimeTimeScaleRenderer(const SimpleQtyTimeChart* chart);

    // The candidate steps in minutes, smallest first: 1 minute to 300 days.
    static constexpr std::array<std::int64_t, 17> stepMinutes{
        1, 5, 15, 30, 60, 120, 240, 1440, 2880, 4320, 5760, 7200, 14400, 43200, 86400, 129600, 432000};

    const std::shared_ptr<ChartNumberScaleRendererSettings> settings;

    // The first step whose span covers more than 49 pixels at `xScale`
    // pixels per millisecond, else the largest; in milliseconds.
    static std::int64_t stepFor(double xScale);
    // A label's height plus 1, at least 18. Any thread.
    double requiredHeight() const { return requiredHeight_; }
    // The strip stamped at each step: the tick under the plot in the axis
    // pen's colour, then the grid line over the plot; none for an empty size.
    std::optional<QImage> makeNailImage() const;

    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
              ChartRendererDrawingAdvancedParams* params) override;

private:
    const SimpleQtyTimeChart* const chart_;
    double requiredHeight_ = 18;
};

} // namespace quantelo
