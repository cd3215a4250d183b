#pragma once

#include <QLineF>
#include <QPointF>
#include <QRectF>

#include <vector>

// Some tools work out their geometry with y measured up from the bottom of the
// view (a higher price is a larger y), the way their angles, sides and offsets
// are easiest to state. The view itself paints with Qt's y growing down. These
// helpers cross between the two frames; the map is its own inverse, so one call
// takes a point into the price-up frame and the same call brings it back.
namespace price_up_frame {

// y = 0 is the view's bottom edge, y = rect.height() its top edge.
QPointF flip(const QPointF& point, const QRectF& rect);
QLineF flip(const QLineF& line, const QRectF& rect);
std::vector<QPointF> flip(const std::vector<QPointF>& points, const QRectF& rect);

} // namespace price_up_frame
