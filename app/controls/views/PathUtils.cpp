#include "controls/views/PathUtils.h"

#include <algorithm>

namespace quantelo {

void addCornerRoundedRect(QPainterPath& path, const QRectF& rect, RectCorners corners, double radius) {
    if (corners == RectCorners::none) {
        path.addRect(rect);
        return;
    }
    if (hasCorner(corners, RectCorners::allCorners)) {
        path.addRoundedRect(rect, radius, radius);
        return;
    }
    const double r = radius;
    const double d = 2 * r;
    const double left = rect.left();
    const double right = rect.right();
    const double top = rect.top();
    const double bottom = rect.bottom();
    QPainterPath outline;
    // Clockwise on screen from the top-left corner.
    if (hasCorner(corners, RectCorners::topLeft)) {
        outline.moveTo(left, top + r);
        outline.arcTo(QRectF(left, top, d, d), 180, -90);
    } else {
        outline.moveTo(left, top);
    }
    if (hasCorner(corners, RectCorners::topRight)) {
        outline.lineTo(right - r, top);
        outline.arcTo(QRectF(right - d, top, d, d), 90, -90);
    } else {
        outline.lineTo(right, top);
    }
    if (hasCorner(corners, RectCorners::bottomRight)) {
        outline.lineTo(right, bottom - r);
        outline.arcTo(QRectF(right - d, bottom - d, d, d), 0, -90);
    } else {
        outline.lineTo(right, bottom);
    }
    if (hasCorner(corners, RectCorners::bottomLeft)) {
        outline.lineTo(left + r, bottom);
        outline.arcTo(QRectF(left, bottom - d, d, d), 270, -90);
    } else {
        outline.lineTo(left, bottom);
    }
    outline.closeSubpath();
    path.addPath(outline);
}

void addSmoothCurve(QPainterPath& path, const std::vector<QPointF>& points) {
    if (points.size() < 3) {
        return;
    }
    path.moveTo(points[0]);
    QPointF carried = points[0];
    for (std::size_t k = 1; k < points.size(); ++k) {
        const QPointF cur = points[k];
        const QPointF prev = points[k - 1];
        const QPointF c1 = carried;
        if (k + 1 == points.size()) {
            path.cubicTo(c1, cur, cur);
            break;
        }
        const QPointF next = points[k + 1];
        QPointF c2 = cur + (prev - next) / 4;
        c2.setY(std::clamp(c2.y(), std::min(prev.y(), cur.y()), std::max(prev.y(), cur.y())));
        const double mirrored = 2 * cur.y() - c2.y();
        if (next.y() <= cur.y()) {
            if (mirrored < next.y()) {
                c2.setY(2 * cur.y() - next.y());
            } else if (mirrored > cur.y()) {
                c2.setY(cur.y());
            }
        } else {
            if (mirrored > next.y()) {
                c2.setY(2 * cur.y() - next.y());
            } else if (mirrored < cur.y()) {
                c2.setY(cur.y());
            }
        }
        path.cubicTo(c1, c2, cur);
        carried = QPointF(2 * cur.x() - c2.x(), 2 * cur.y() - c2.y());
    }
}

} // namespace quantelo
