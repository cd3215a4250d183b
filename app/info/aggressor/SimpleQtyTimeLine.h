#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace quantelo {

class SimpleQtyPointerConverter;

// One point of a quantity-time line: the line's running value after it.
struct SimpleQtyTimeDataItem {
    std::int64_t time = 0;
    double data = 0;
};

// One broker's running net quantity over time (bought adds, sold takes
// away), in the order the points came.
struct SimpleQtyTimeLine {
    bool isVisible = false;
    std::int16_t lineID = 0;
    std::vector<SimpleQtyTimeDataItem> lineData;
    std::optional<QColor> color;
    double minValue = std::numeric_limits<double>::max();
    double maxValue = -std::numeric_limits<double>::max();

    void appendPoint(std::int64_t time, double value) {
        lineData.push_back({time, value});
        minValue = value < minValue ? value : minValue;
        maxValue = value > maxValue ? value : maxValue;
    }

    // The line as a step line over the plot: from quantity 0 at the left
    // edge, the level carried across each pixel column and, in a column
    // that holds points, one vertical stroke over their smallest and
    // largest value that ends at the last one, then on to the right edge.
    // At most four vertices per column, each point visited once (the
    // points must come in ascending time). Strokes lie on pixel centres.
    QPainterPath buildPath(const SimpleQtyPointerConverter& converter, const QRectF& client) const;
};

} // namespace quantelo
