#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <vector>

namespace quantelo {

// Which corners of a rectangle addCornerRoundedRect rounds. Qt's y axis points
// down, so the top corners are those at the rectangle's top(); the masks the
// callers pass (left corners 5, right corners 10, all four 15) mean the same
// in either orientation.
enum class RectCorners : std::uint32_t {
    none = 0,
    topLeft = 1,
    topRight = 2,
    bottomLeft = 4,
    bottomRight = 8,
    // All four, drawn as one rounded rectangle whatever the other bits.
    allCorners = 16,
};

constexpr RectCorners operator|(RectCorners a, RectCorners b) {
    return static_cast<RectCorners>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool hasCorner(RectCorners mask, RectCorners corner) {
    return (static_cast<std::uint32_t>(mask) & static_cast<std::uint32_t>(corner)) != 0;
}

// Appends the rectangle with the chosen corners rounded at `radius` as a
// closed sub-path: the plain rectangle for an empty mask, a rounded rectangle
// for allCorners, else an outline with a circular arc at each chosen corner.
void addCornerRoundedRect(QPainterPath& path, const QRectF& rect, RectCorners corners, double radius);

// Appends a smooth curve through the points (one cubic segment per pair)
// whose control points never leave the vertical range of their segment's end
// points, so the curve never overshoots a point. Fewer than 3 points append
// nothing, not even a move.
void addSmoothCurve(QPainterPath& path, const std::vector<QPointF>& points);

} // namespace quantelo
