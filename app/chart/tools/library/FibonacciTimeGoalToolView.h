#pragma once

#include "chart/tools/library/BaseFibonacciToolView.h"

namespace quantelo {

// The time goal's view: a vertical line across the pane per level, labelled
// at the pane's bottom edge.
class FibonacciTimeGoalToolView : public BaseFibonacciToolView {
public:
    using BaseFibonacciToolView::BaseFibonacciToolView;

    static std::shared_ptr<ToolView> make(const std::shared_ptr<DataCacheTool>& tool);

    void drawLevels(QPainter& painter, ChartWindow* window, bool highlighted) override;
    bool hitTest(const QPointF& point, const QRectF& rect) const override;
};

} // namespace quantelo
