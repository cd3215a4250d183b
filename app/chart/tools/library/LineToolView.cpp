/*
 * Draws a trend line with its rays and writes its screen angle beside the leftmost point. The
 * angle and its position are worked out afresh from the current screen points at each drawing, and
 * nothing is kept between passes. The text is painted first, so the line lies over it where they
 * meet, and the base drawing comes last.
 */
#include "chart/tools/library/LineToolView.h"

#include "chart/tools/library/LineDataCacheTool.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quantelo {

namespace {

// Rejects infinities and the extreme double values, and NaN too, since both comparisons are then
// false.
bool lineDrawable(double value) {
    return value < std::numeric_limits<double>::max() && value > -std::numeric_limits<double>::max();
}

} // namespace

std::shared_ptr<ToolView> LineToolView::make(const std::shared_ptr<DataCacheTool>& tool) {
    return std::make_shared<LineToolView>(tool);
}

std::optional<QString> LineToolView::angleText() const {
    const auto* line = dynamic_cast<const LineDataCacheTool*>(dataCacheTool.get());
    if (line == nullptr || !line->showAngle || screenPoints.count() < 2) {
        return std::nullopt;
    }
    const double x0 = screenPoints.value(0, 0);
    const double y0 = screenPoints.value(0, 1);
    const double x1 = screenPoints.value(1, 0);
    const double y1 = screenPoints.value(1, 1);
    // Coincident points would give 0/0 below. Equal x alone is fine: the division gives an
    // infinity and atan turns it into 90 or -90.
    if (x0 == x1 && y0 == y1) {
        return std::nullopt;
    }
    // The screen's y grows downwards: a line rising to the right has a
    // positive angle.
    double angle = std::round(std::atan((y1 - y0) / (x0 - x1)) * 180.0 / M_PI);
    // Angles are whole degrees: from (0, 0) to (100, 50) the slope is -0.5, about -26.57°, shown
    // as "-27.0º". A slight fall rounds to negative zero, which compares equal to 0 and is
    // replaced here.
    if (angle == 0) {
        angle = 0; // no "-0.0"
    }
    return QString::number(angle, 'f', 1) + QChar(0x00BA);
}

QPointF LineToolView::angleAnchor() const {
    const double x0 = screenPoints.value(0, 0);
    const double y0 = screenPoints.value(0, 1);
    const double x1 = screenPoints.value(1, 0);
    const double y1 = screenPoints.value(1, 1);
    // For points (50, 80) and (120, 40) with a halo 6 wide, the anchor is (50 - 10 - 3, 80 - 3) =
    // (37, 77).
    const double halfHalo = dataCacheTool->penHalo.lineWidth / 2;
    const double y = x0 < x1 ? y0 : y1;
    return {std::min(x0, x1) - 10 - halfHalo, y - halfHalo};
}

void LineToolView::draw(QPainter& painter, ChartWindow* window, ChartRendererDrawingAdvancedParams* params) {
    if (screenPoints.count() < 2) {
        ToolView::draw(painter, window, params);
        return;
    }
    const double x0 = screenPoints.value(0, 0);
    const double y0 = screenPoints.value(0, 1);
    const double x1 = screenPoints.value(1, 0);
    const double y1 = screenPoints.value(1, 1);
    // One unusable coordinate drops both the angle and the segment; the base drawing still runs.
    if (lineDrawable(x0) && lineDrawable(y0) && lineDrawable(x1) && lineDrawable(y1)) {
        if (const std::optional<QString> text = angleText()) {
            drawTextWithPlate(painter, *text, dataCacheTool->fontPlate,
                              dataCacheTool->textColorPlate.currentColor(),
                              dataCacheTool->backgroundColorPlate.currentColor(), angleAnchor());
        }
        drawSegment(painter, window, dataCacheTool->rayType, dataCacheTool->pen, &dataCacheTool->penRay,
                    false, nullptr, x0, y0, x1, y1);
    }
    ToolView::draw(painter, window, params);
}

} // namespace quantelo
