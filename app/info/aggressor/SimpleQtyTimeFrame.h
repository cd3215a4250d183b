#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <limits>
#include <vector>

namespace quantelo {

// Where the quantity-time chart's plot and scales lie and how values and
// times map onto them. View coordinates (y grows downwards): the time scale
// is the bottom strip, the quantity scale the strip left of the plot.
struct SimpleQtyTimeGeometry {
    QRectF clientRectangle;
    QRectF qtyScaleRectangle;
    QRectF timeScaleRectangle;
    // The quantity range; the start values mean "not known yet".
    double fMinFloatY = std::numeric_limits<double>::max();
    double fMaxFloatY = -std::numeric_limits<double>::max();
    // The time range in milliseconds since 1970; minDate at the largest
    // value means no visible line has a point.
    std::int64_t minDate = 0;
    std::int64_t maxDate = 0;
    // Pixels per quantity unit and per millisecond; 0 for an empty range.
    double yScale = 0;
    double xScale = 0;

    static constexpr std::int64_t noDataMark = std::numeric_limits<std::int64_t>::max();
};

// One finished pass of the chart's update: ranges, rectangles, scales and a
// path per visible line, made on the chart's queue and drawn, unchanged, by
// the view on the main thread.
struct SimpleQtyTimeFrame {
    struct Line {
        std::int16_t lineID = 0;
        QColor color;
        QPainterPath path;
    };

    QSizeF size;
    SimpleQtyTimeGeometry geometry;
    std::vector<Line> lines;

    bool noData() const { return geometry.minDate == SimpleQtyTimeGeometry::noDataMark; }
};

} // namespace quantelo
