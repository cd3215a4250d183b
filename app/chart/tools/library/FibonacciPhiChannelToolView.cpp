/*
 * Draws the phi channel and answers hits on it. drawLevels measures how far anchor 2 stands off
 * the base line through anchors 0 and 1, then lays one parallel line per level at multiples of
 * that width, working with y up and flipping back to paint. Each level keeps the end points it was
 * painted with, and hitTest reads these back, so hits follow the last drawing rather than the
 * present anchors. drawSelection reuses the same pass with highlighting on, then adds the markers.
 */
#include "chart/tools/library/FibonacciPhiChannelToolView.h"

#include "chart/tools/PriceUpFrame.h"
#include "chart/tools/library/FibonacciPhiChannelDataCacheTool.h"

#include <QLineF>
#include <QPainter>

#include <cmath>

namespace quantelo {

std::shared_ptr<ToolView> FibonacciPhiChannelToolView::make(const std::shared_ptr<DataCacheTool>& tool) {
    return std::make_shared<FibonacciPhiChannelToolView>(tool);
}

void FibonacciPhiChannelToolView::drawLevels(QPainter& painter, ChartWindow* window, bool highlighted) {
    const std::optional<LevelPane> pane = levelPane(window);
    const auto* tool = dynamic_cast<const FibonacciPhiChannelDataCacheTool*>(dataCacheTool.get());
    if (!pane || tool == nullptr) {
        return;
    }
    // The copied list still points to the tool's own levels, so geometry assigned through it below
    // is what hitTest finds.
    const BaseFibonacciDataCacheTool::Levels levels = tool->levelsOptions;
    const ScreenPoints points = tool->copyPoints();
    const QRectF& rect = pane->rect;
    const DataCacheToolRayType rayType = tool->rayType;
    drawConstruction(painter, window, rayType, anchor(0), anchor(1));
    drawConstruction(painter, window, DataCacheToolRayType::noRay, anchor(1), anchor(2));
    // With y up from the pane's bottom.
    const QPointF u0 = price_up_frame::flip(anchor(0), rect);
    const QPointF u1 = price_up_frame::flip(anchor(1), rect);
    const QPointF u2 = price_up_frame::flip(anchor(2), rect);
    // The foot of the perpendicular from anchor 2 on the base line.
    const double a = QLineF(u2, u0).length();
    const double b = QLineF(u2, u1).length();
    const double c = QLineF(u0, u1).length();
    // Written as a negation so that a NaN length ends here too, before the division by c.
    if (!(c > 0)) {
        // No base line: no width to measure.
        clearLevelGeometry();
        return;
    }
    // By the law of cosines, t is the signed distance from u0 along the base to the foot. With u0
    // (0, 0), u1 (10, 0) and u2 (4, 3), t = (100 + 25 - 45) / 20 = 4 and the foot is (4, 0).
    const double t = (c * c + a * a - b * b) / (2 * c);
    const QPointF foot = (u1 * t + u0 * (c - t)) / c;
    const bool onBase = std::fabs(foot.x() - u2.x()) <= 1e-6 && std::fabs(foot.y() - u2.y()) <= 1e-6;
    if (!std::isfinite(foot.x()) || !std::isfinite(foot.y()) || onBase) {
        // No width: anchor 2 on the base line.
        clearLevelGeometry();
        return;
    }
    const QPointF v = u2 - foot;
    const double h = std::hypot(v.x(), v.y());
    const double dx = u1.x() - u0.x();
    const double dy = u1.y() - u0.y();
    // atan folds the direction into -90° to 90°, so labels stay upright whichever anchor comes
    // first: dx = dy = -10 gives 45°, not -135°.
    const double angle = std::atan(dy / dx);
    for (const auto& level : levels) {
        const double hL = h * level->level;
        // This is u0 + v * level, and start adds v once more. In the example above v is (0, 3):
        // level 0 starts at (0, 3), on the parallel through anchor 2, and level 1 at (0, 6).
        const QPointF at = h == 0 ? QPointF() : ((u0 + v) * hL + u0 * (h - hL)) / h;
        const QPointF start = at + v;
        const QPointF end =
            dx == 0 ? QPointF(start.x(), v.y()) : QPointF(at.x() + dx + v.x(), at.y() + dy + v.y());
        const QPointF s = price_up_frame::flip(start, rect);
        const QPointF e = price_up_frame::flip(end, rect);
        const FibonacciLevelStyle style = tool->levelStyle(highlighted, *level);
        drawSegment(painter, window, rayType, style.pen, &tool->penRay, highlighted,
                    highlighted ? &tool->penHalo : nullptr, s.x(), s.y(), e.x(), e.y());
        level->screenPoints.point.assign({s.x(), s.y(), e.x(), e.y()});
        if (highlighted) {
            continue;
        }
        if (const std::optional<QString> text = levelText(std::nullopt, level->level, points)) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, true);
            drawLevelLabel(painter, window, *text, angle, style.font, style.textColor, s.x(), s.x(), s.y());
            painter.restore();
        }
    }
}

bool FibonacciPhiChannelToolView::hitTest(const QPointF& point, const QRectF& rect) const {
    const auto* tool = dynamic_cast<const BaseFibonacciDataCacheTool*>(dataCacheTool.get());
    if (tool == nullptr) {
        return false;
    }
    for (const auto& level : tool->levelsOptions) {
        const Point& kept = level->screenPoints;
        // A level without geometry is passed over; drawLevels stores four coordinates, the ones
        // read here.
        if (!kept.point.empty() &&
            hitTestSegment(kept.at(0), kept.at(1), kept.at(2), kept.at(3), rect, point, tool->rayType)) {
            return true;
        }
    }
    const QPointF a0 = flatScreenPoint(0);
    const QPointF a2 = flatScreenPoint(2);
    if (hitTestSegment(a0.x(), a0.y(), a2.x(), a2.y(), rect, point, tool->rayType)) {
        return true;
    }
    return ToolView::hitTest(point, rect);
}

void FibonacciPhiChannelToolView::drawSelection(QPainter& painter, ChartWindow* window) {
    // The highlighted pass leaves the labels out; the markers come after it so that they lie on
    // top of the lines.
    drawLevels(painter, window, true);
    drawSelectionMarkers(painter, window);
    for (int i = 0; i < 3; ++i) {
        drawSelectionMarker(painter, screenPoints.value(i, 0), screenPoints.value(i, 1));
    }
}

} // namespace quantelo
