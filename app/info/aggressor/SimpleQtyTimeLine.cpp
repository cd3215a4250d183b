#include "info/aggressor/SimpleQtyTimeLine.h"

#include "info/aggressor/SimpleQtyPointerConverter.h"

#include <algorithm>
#include <cmath>

namespace quantelo {

QPainterPath SimpleQtyTimeLine::buildPath(const SimpleQtyPointerConverter& converter,
                                          const QRectF& client) const {
    QPainterPath path;
    double lastY = std::round(converter.yFromValue(0));
    path.moveTo(std::round(client.left()) + 0.5, lastY + 0.5);
    const auto first = static_cast<std::int64_t>(std::trunc(client.left()));
    const auto last = static_cast<std::int64_t>(std::trunc(client.right()));
    std::size_t cursor = 0;
    for (std::int64_t x = first; x <= last && cursor < lineData.size(); ++x) {
        const auto t = static_cast<std::int64_t>(std::trunc(converter.timeFromX(static_cast<double>(x))));
        if (lineData[cursor].time > t) {
            continue;
        }
        double low = lineData[cursor].data;
        double high = low;
        double value = low;
        for (; cursor < lineData.size() && lineData[cursor].time <= t; ++cursor) {
            value = lineData[cursor].data;
            low = std::min(low, value);
            high = std::max(high, value);
        }
        const double column = static_cast<double>(x) + 0.5;
        path.lineTo(column, lastY + 0.5);
        if (low != value) {
            path.lineTo(column, std::round(converter.yFromValue(low)) + 0.5);
        }
        if (high != value) {
            path.lineTo(column, std::round(converter.yFromValue(high)) + 0.5);
        }
        lastY = std::round(converter.yFromValue(value));
        path.lineTo(column, lastY + 0.5);
    }
    path.lineTo(std::round(client.right()) + 0.5, lastY + 0.5);
    return path;
}

} // namespace quantelo
