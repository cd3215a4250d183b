/*
 * Mirrors y about the view's height and leaves x alone, for a view whose top is at 0: with bottom
 * 400, y 100 becomes 300 and back.
 */
#include "chart/tools/PriceUpFrame.h"

namespace price_up_frame {

QPointF flip(const QPointF& point, const QRectF& rect) { return {point.x(), rect.bottom() - point.y()}; }

QLineF flip(const QLineF& line, const QRectF& rect) { return {flip(line.p1(), rect), flip(line.p2(), rect)}; }

std::vector<QPointF> flip(const std::vector<QPointF>& points, const QRectF& rect) {
    std::vector<QPointF> out;
    out.reserve(points.size());
    for (const QPointF& p : points) {
        out.push_back(flip(p, rect));
    }
    return out;
}

} // namespace price_up_frame
