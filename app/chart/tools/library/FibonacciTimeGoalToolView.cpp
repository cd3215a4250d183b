/*
 * Draws the time goal's vertical lines and answers hits on them. drawLevels places each line from
 * the two anchors' x alone, stores its geometry in the level, and empties that geometry when the
 * line falls outside the pane. hitTest depends on this: it reads the stored x from the last
 * drawing and skips empty levels.
 */
#include "chart/tools/library/FibonacciTimeGoalToolView.h"

#include "chart/tools/library/FibonacciTimeGoalDataCacheTool.h"

namespace quantelo {

std::shared_ptr<ToolView> FibonacciTimeGoalToolView::make(const std::shared_ptr<DataCacheTool>& tool) {
    return std::make_shared<FibonacciTimeGoalToolView>(tool);
}

void FibonacciTimeGoalToolView::drawLevels(QPainter& painter, ChartWindow* window, bool highlighted) {
    const std::optional<LevelPane> pane = levelPane(window);
    const auto* tool = dynamic_cast<const FibonacciTimeGoalDataCacheTool*>(dataCacheTool.get());
    if (!pane || tool == nullptr) {
        return;
    }
    const BaseFibonacciDataCacheTool::Levels levels = tool->levelsOptions;
    const ScreenPoints points = tool->copyPoints();
    const QRectF& rect = pane->rect;
    const double x0 = screenPoints.value(0, 0);
    const double x1 = screenPoints.value(1, 0);
    drawConstruction(painter, window, tool->rayType, anchor(0), anchor(1));
    for (const auto& level : levels) {
        // Counted from the second anchor in the direction of the span: with x0 = 100 and x1 = 200,
        // level 61.8 lands at 261.8. If the second anchor is left of the first, the lines run
        // leftwards.
        const double x = x1 + (x1 - x0) * level->level * 0.01;
        if (x <= rect.left() || x >= rect.right()) {
            // Not drawn: nothing is kept to be hit.
            level->screenPoints = Point();
            continue;
        }
        const FibonacciLevelStyle style = tool->levelStyle(highlighted, *level);
        drawSegment(painter, window, DataCacheToolRayType::noRay, style.pen, &tool->penRay, highlighted,
                    highlighted ? &tool->penHalo : nullptr, x, rect.top(), x, rect.bottom());
        level->screenPoints.point.assign({x, rect.top(), x, rect.bottom()});
        if (highlighted) {
            continue;
        }
        if (std::optional<QString> text = levelText(FibonacciDataFormat::percent, level->level, points)) {
            // The text is asked for as a percentage, whatever the tool's own format, and shown as
            // a bare number.
            text->remove(QLatin1Char('%'));
            // Beside the line, 2 above the pane's bottom edge.
            drawLevelLabel(painter, window, *text, std::nullopt, style.font, style.textColor, x + 2, x + 2,
                           rect.bottom() - 2);
        }
    }
}

bool FibonacciTimeGoalToolView::hitTest(const QPointF& point, const QRectF& rect) const {
    const auto* tool = dynamic_cast<const FibonacciTimeGoalDataCacheTool*>(dataCacheTool.get());
    if (tool == nullptr) {
        return false;
    }
    for (const auto& level : tool->levelsOptions) {
        const Point& kept = level->screenPoints;
        if (kept.point.empty()) {
            continue;
        }
        const double dx = point.x() - kept.at(0);
        // Both sides are squares, which spares a root: a hitTestSize of 16 accepts 4 pixels either
        // way. The mouse's y is not needed because the line spans the pane's height.
        if (dx * dx <= tool->hitTestSize) {
            return true;
        }
    }
    return ToolView::hitTest(point, rect);
}

} // namespace quantelo
