/*
 * Draws a Fibonacci fan and answers hits on it. drawLevels works in coordinates with y up, finds
 * where each level's ray leaves the pane, flips that end back to the screen and stores it in the
 * level. hitTest reads those stored ends, so it knows the rays as they were last drawn.
 */
#include "chart/tools/library/FibonacciFansToolView.h"

#include "chart/tools/PriceUpFrame.h"
#include "chart/tools/library/FibonacciFansDataCacheTool.h"

#include <array>
#include <charconv>
#include <cmath>

namespace quantelo {

std::shared_ptr<ToolView> FibonacciFansToolView::make(const std::shared_ptr<DataCacheTool>& tool) {
    return std::make_shared<FibonacciFansToolView>(tool);
}

QString FibonacciFansToolView::levelNumberText(double level) {
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), level);
    if (error != std::errc()) {
        return QString::number(level);
    }
    QString text = QString::fromLatin1(buffer.data(), static_cast<int>(end - buffer.data()));
    // A whole number gets its digit after the point: 50 becomes "50.0", while 61.8 stays. Exponent
    // forms, infinity and NaN are left as written.
    if (std::isfinite(level) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) {
        text += QStringLiteral(".0");
    }
    return text;
}

void FibonacciFansToolView::drawLevels(QPainter& painter, ChartWindow* window, bool highlighted) {
    const std::optional<LevelPane> pane = levelPane(window);
    const auto* tool = dynamic_cast<const FibonacciFansDataCacheTool*>(dataCacheTool.get());
    if (!pane || tool == nullptr) {
        return;
    }
    const BaseFibonacciDataCacheTool::Levels levels = tool->levelsOptions;
    const QRectF& rect = pane->rect;
    const DataCacheToolRayType rayType = tool->rayType;
    const QPointF a0 = anchor(0);
    drawConstruction(painter, window, rayType, a0, anchor(1));
    // With y up from the pane's bottom.
    const QPointF u0 = price_up_frame::flip(a0, rect);
    const QPointF u1 = price_up_frame::flip(anchor(1), rect);
    const double minX = rect.left();
    const double maxX = rect.right();
    const double height = rect.height();
    for (const auto& level : levels) {
        // 90, not 100: level 50 lies at 40 % of the way from anchor 0 to 1.
        const double yL = u0.y() + (u1.y() - u0.y()) * (90 - level->level) / 100;
        // The edge the ray heads for: the top when it rises or is flat, else the bottom. xB is
        // where it meets that edge and yS where it meets the side edge. With anchors (100, 100)
        // and (200, 200), height 300 and maxX 500, level 50 has yL 140 and dy 40, so xB is 600 and
        // yS is 260.
        const double yB = yL >= u0.y() ? height : 0;
        const double dy = yL - u0.y();
        const double xB = u1.x() + (u1.x() - u0.x()) * (yB - yL) / dy;
        const double yS = u0.x() < u1.x() ? yL + dy * (maxX - u1.x()) / (u1.x() - u0.x())
                                          : yL + dy * (minX - u1.x()) / (u1.x() - u0.x());
        // Two anchors on one spot end here, as 0 / 0. An infinite value passes on and is clamped
        // below: level 90 has dy 0, so its xB is infinite and the ray runs flat to the side edge.
        if (std::isnan(xB) || std::isnan(yS)) {
            // Not drawn: nothing is kept to be hit.
            level->screenPoints = Point();
            continue;
        }
        // Clamping both values picks the edge that is met first: (600, 260) from the example
        // becomes (500, 260), on the right edge.
        const QPointF end(xB > maxX ? maxX : (xB < minX ? minX : xB),
                          yS > height ? height : (yS < 0 ? 0 : yS));
        const QPointF shown = price_up_frame::flip(end, rect);
        const FibonacciLevelStyle style = tool->levelStyle(highlighted, *level);
        drawSegment(painter, window, rayType, style.pen, &tool->penRay, highlighted,
                    highlighted ? &tool->penHalo : nullptr, a0.x(), a0.y(), shown.x(), shown.y());
        // Written in both passes, through pointers shared with the model, so hitTest finds it
        // there.
        level->screenPoints.point.assign({shown.x(), shown.y()});
        if (!highlighted) {
            drawLevelLabel(painter, window, levelNumberText(level->level), std::nullopt, style.font,
                           style.textColor, shown.x(), maxX, shown.y());
        }
    }
}

bool FibonacciFansToolView::hitTest(const QPointF& point, const QRectF& rect) const {
    const auto* tool = dynamic_cast<const BaseFibonacciDataCacheTool*>(dataCacheTool.get());
    if (tool == nullptr) {
        return false;
    }
    const QPointF a0 = flatScreenPoint(0);
    for (const auto& level : tool->levelsOptions) {
        const Point& end = level->screenPoints;
        // An empty end marks a level that has not been drawn or was skipped as NaN.
        if (!end.point.empty() &&
            hitTestSegment(a0.x(), a0.y(), end.at(0), end.at(1), rect, point, tool->rayType)) {
            return true;
        }
    }
    return ToolView::hitTest(point, rect);
}

} // namespace quantelo
