/*
 * Draws a retracement as horizontal levels and answers hits on them. drawLevels turns each ratio
 * into a price and that into a height in the pane, then gives the level to the base's horizontal
 * drawing; labels belong to the plain pass. hitTest leaves the search to the matching base helper
 * once the model's class is confirmed.
 */
#include "chart/tools/library/FibonacciRetracementToolView.h"

#include "chart/tools/library/FibonacciRetracementDataCacheTool.h"

#include <algorithm>
#include <cmath>

namespace quantelo {

std::shared_ptr<ToolView> FibonacciRetracementToolView::make(const std::shared_ptr<DataCacheTool>& tool) {
    return std::make_shared<FibonacciRetracementToolView>(tool);
}

void FibonacciRetracementToolView::drawLevels(QPainter& painter, ChartWindow* window, bool highlighted) {
    const std::optional<LevelPane> pane = levelPane(window);
    const auto* tool = dynamic_cast<const FibonacciRetracementDataCacheTool*>(dataCacheTool.get());
    if (!pane || tool == nullptr) {
        return;
    }
    const BaseFibonacciDataCacheTool::Levels levels = tool->levelsOptions;
    const ScreenPoints points = tool->copyPoints();
    const QRectF& rect = pane->rect;
    const QPointF a0 = anchor(0);
    const QPointF a1 = anchor(1);
    drawConstruction(painter, window, DataCacheToolRayType::noRay, a0, a1);
    const double xStart = std::min(a0.x(), a1.x());
    // Levels run five times the anchors' horizontal distance from the leftmost one, cut at the
    // pane's right edge: anchors at x 100 and 140 give 100 to 300.
    const double xEnd = std::min(xStart + 5 * std::fabs(a1.x() - a0.x()), rect.right());
    // With both anchors at one height the move is zero and the levels fall together, so their
    // labels would be printed over each other.
    const bool labelled = !highlighted && a0.y() != a1.y() && labelTestX(rect, xStart, xEnd) < rect.right();
    for (const auto& level : levels) {
        const double y = levelY(*pane, retracementPrice(points, level->level));
        const FibonacciLevelStyle style = tool->levelStyle(highlighted, *level);
        drawHorizontalLevel(painter, window, rect, *level, style.pen, highlighted, y, xStart, xEnd);
        if (!labelled) {
            continue;
        }
        if (const std::optional<QString> text = levelText(std::nullopt, level->level, points)) {
            drawLevelLabel(painter, window, *text, std::nullopt, style.font, style.textColor, xStart, xEnd,
                           y);
        }
    }
}

bool FibonacciRetracementToolView::hitTest(const QPointF& point, const QRectF& rect) const {
    if (dynamic_cast<const FibonacciRetracementDataCacheTool*>(dataCacheTool.get()) == nullptr) {
        return false;
    }
    return hitTestHorizontalLevels(point, rect);
}

} // namespace quantelo
