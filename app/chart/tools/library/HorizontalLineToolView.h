#pragma once

#include "chart/tools/ToolView.h"

#include <optional>

namespace quantelo {

class ChartCashItemSeriesSettings;

// The view of a horizontal line: from its point to the right edge of the
// pane (and to the left edge with the left ray), its price or percent at
// the right edge; selected, the line is redrawn highlighted with its halo
// and without the label.
class HorizontalLineToolView : public ToolView {
public:
    using ToolView::ToolView;

    static std::shared_ptr<ToolView> make(const std::shared_ptr<DataCacheTool>& tool);

    void draw(QPainter& painter, ChartWindow* window, ChartRendererDrawingAdvancedParams* params) override;
    bool hitTest(const QPointF& point, const QRectF& rect) const override;
    // Its hits reach past the base's segments: tested at every hover.
    HitBounds hitBounds(const QRectF& /*rect*/) const override { return HitBounds::unbounded(); }
    void drawSelection(QPainter& painter, ChartWindow* window) override;

    // The line, and its label when not highlighted.
    void drawLine(QPainter& painter, ChartWindow* window, bool highlighted);

    // The label: a percent of the basis in a main pane shown relative, else
    // the instrument's price text; none without an instrument.
    std::optional<QString> labelText(const ChartWindow* window,
                                     const ChartCashItemSeriesSettings* settings) const;

private:
    // The series settings of the pass being drawn (the main price renderer's).
    const ChartCashItemSeriesSettings* settings_ = nullptr;
};

} // namespace quantelo
