#pragma once

#include "chart/renderers/ChartNumberScaleRenderer.h"

#include <QImage>

#include <array>
#include <optional>
#include <string>

namespace quantelo {

class SimpleQtyTimeChart;
struct SimpleQtyTimeGeometry;

// The quantity scale of the quantity-time chart: the strip left of the plot
// with whole-number labels, a tick at each label and a dotted grid line
// across the plot. Drawn on the main thread from the chart's finished frame.
class SimpleQtyTimeQtyScaleRenderer final : public ChartNumberScaleRenderer {
public:
    // The widths of the label characters in the scale font, measured once:
    // what the chart's queue needs to size the scale. A value; any thread.
    struct LabelWidths {
        // Advances of "-" and "0" to "9".
        std::array<double, 11> advances{};
        // The wider label of the range's two ends plus 10, at least 30.
        double requiredWidth(double fMinFloatY, double fMaxFloatY) const;
    };

    // Made on the main thread: the label widths are measured there once.
    explicit SimpleQtyTimeQtyScaleRenderer(const SimpleQtyTimeChart* chart);

    // Length of the tick left of the axis.
    static constexpr double nailWidth = 3;
    // At most this many label positions per draw.
    static constexpr int maxLabels = 1001;

    const std::shared_ptr<ChartNumberScaleRendererSettings> settings;
    // The bottom and top of the strip at the last step choice.
    double maxC = 0;
    double minC = 0;

    // A label: the value truncated toward zero, as a plain integer.
    static std::string labelText(double value);
    const LabelWidths& labelWidths() const { return widths_; }
    // The room the scale needs for the range (LabelWidths::requiredWidth).
    double requiredWidth(double fMinFloatY, double fMaxFloatY) const {
        return chart_ == nullptr ? 30 : widths_.requiredWidth(fMinFloatY, fMaxFloatY);
    }
    // The label step for the geometry: the shared step table's entry for
    // labels about a text height plus 5 apart, at least 1.
    double labelStep(const SimpleQtyTimeGeometry& geometry) const;
    // The strip stamped at each label: the tick in the axis pen's colour
    // then the grid line over `plotWidth`; none for an empty size.
    std::optional<QImage> makeNailImage(double plotWidth) const;

    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
              ChartRendererDrawingAdvancedParams* params) override;

private:
    const SimpleQtyTimeChart* const chart_;
    LabelWidths widths_;
    double labelHeight_ = 0;
};

} // namespace quantelo
