/*
 * Turns a screen point into a bar position and moves the point onto that bar if one of its targets
 * is near enough. convert checks the window, renderer, converter and series, then tries the bar
 * under the point, the next one and the previous one, stopping at the first success.
 * nearestBarPoint only measures the move; convert applies it after the distance test, so a false
 * result leaves x and y as they came.
 */
#include "chart/view/ScreenPointsConverterSnap.h"

#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartMainPriceRenderer.h"
#include "chart/view/CashItemSeriesPointConverter.h"
#include "history/bars/BaseInterval.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace quantelo {

namespace {

// dynamic_cast, with a comparison of the exact type first: the chart's own
// renderer and converter are of these classes, and a snap runs for every
// pointer move of a drawing.
template <typename T, typename Base>
const T* asType(const Base* object) {
    // typeid on a dereferenced null pointer throws std::bad_typeid, so null is turned away first.
    if (object == nullptr) {
        return nullptr;
    }
    if (typeid(*object) == typeid(T)) {
        return static_cast<const T*>(object);
    }
    return dynamic_cast<const T*>(object);
}

const ChartMainPriceRenderer* mainPriceRenderer(const ChartWindow& window) {
    for (const auto& renderer : window.renderers) {
        if (const auto* main = asType<ChartMainPriceRenderer>(renderer.get())) {
            return main;
        }
    }
    return nullptr;
}

double transformed(const ChartCashItemSeriesSettings& settings, double price) {
    return settings.dataType == ChartCashItemSeriesDataType::absolute ? price : settings.transform(price);
}

// The limits differ at the edge: dx = 10 with dy = 9.9 passes, dy = 10 does not. A NaN fails
// either comparison.
bool accepted(double dx, double dy) {
    return std::fabs(dx) <= ScreenPointsConverterSnap::snapDistanceX &&
           std::fabs(dy) < ScreenPointsConverterSnap::snapDistanceY;
}

} // namespace

bool ScreenPointsConverterSnap::nearestBarPoint(const ChartCashItemSeries& series,
                                                const IPointConverter& converter, double x, double y,
                                                std::int64_t position, double& dx, double& dy) {
    const BaseInterval* bar = series.barAtPosition(position);
    if (bar == nullptr) {
        return false;
    }
    const double t0 = series.timeForIndex(position);
    const double t1 = static_cast<double>(bar->rightTimeTicks);
    const ChartCashItemSeriesSettings& settings = series.settings();
    // The left edge, middle and right edge with the high, open and close in
    // one batch (the same numbers as xFromTime and yFromValue one by one).
    const double times[3] = {t0, (t0 + t1) * 0.5, t1};
    const double values[3] = {transformed(settings, bar->high), transformed(settings, bar->open),
                              transformed(settings, bar->close)};
    double xs[3];
    double ys[3];
    converter.screenPointsFromTimesAndValues(times, values, 3, xs, ys);
    const double xLeft = xs[0];
    const double xMid = xs[1];
    const double xRight = xs[2];
    const double yHigh = ys[0];
    const double yOpen = ys[1];
    const double yClose = ys[2];
    const double yLow = converter.yFromValue(transformed(settings, bar->low));

    // The body's span on screen, whichever way up the pane draws prices.
    const double yBody = std::clamp(y, std::min(yHigh, yLow), std::max(yHigh, yLow));
    // Within the bar's width the pointer keeps its x, so a snap to open or close moves it only
    // vertically; outside, it goes to the nearer edge.
    const double xClamp = std::min(xRight, std::max(xLeft, x));

    // Distances are the sums of both offsets. With edges 100 and 108, high 50, low 90, open 80 and
    // close 60, the point (107, 79) gives 3, 1 and 19, so it moves down by 1 to the open. On a tie
    // the middle wins first, then the close.
    const double dMid = std::fabs(xMid - x) + std::fabs(yBody - y);
    const double dOpen = std::fabs(xClamp - x) + std::fabs(yOpen - y);
    const double dClose = std::fabs(xClamp - x) + std::fabs(yClose - y);
    if (dMid <= dOpen && dMid <= dClose) {
        dx = xMid - x;
        dy = yBody - y;
    } else if (dOpen <= dMid && dOpen < dClose) {
        dx = xClamp - x;
        dy = yOpen - y;
    } else if (dClose <= dMid && dClose <= dOpen) {
        dx = xClamp - x;
        dy = yClose - y;
    } else {
        // Reached only when a distance is NaN; for ordinary numbers one of the branches above
        // holds.
        dx = 0;
        dy = 0;
    }
    return true;
}

bool ScreenPointsConverterSnap::convert(const ChartWindow* window, double& x, double& y) const {
    if (window == nullptr) {
        return false;
    }
    const ChartMainPriceRenderer* main = mainPriceRenderer(*window);
    const auto* converter = asType<CashItemSeriesPointConverter>(window->pointConverter.get());
    if (main == nullptr || converter == nullptr || !drawsBarBodies(main->chartDrawingType)) {
        return false;
    }
    const auto& series = converter->series();
    if (!series || series->period() == 0) {
        return false;
    }
    const double index = converter->indexFromTime(converter->timeFromX(x));
    // Both values are cast to integers below, and casting NaN or infinity is undefined.
    if (!std::isfinite(index) || !std::isfinite(window->i1)) {
        return false;
    }
    // Truncation gives the bar whose span holds the point: 12.7 becomes 12. It rounds toward zero,
    // so -0.4 still counts as bar 0.
    const auto i = static_cast<std::int64_t>(std::trunc(index));
    const std::int64_t fullCount = series->count();
    if (i < 0 || i >= fullCount) {
        return false;
    }

    const auto tryBar = [&](std::int64_t position) {
        double dx = 0;
        double dy = 0;
        if (!nearestBarPoint(*series, *converter, x, y, position, dx, dy) || !accepted(dx, dy)) {
            return false;
        }
        x += dx;
        y += dy;
        return true;
    };
    if (tryBar(i)) {
        return true;
    }
    const auto lastShown = static_cast<std::int64_t>(std::trunc(window->i1));
    if (i + 1 < fullCount && lastShown > i && tryBar(i + 1)) {
        return true;
    }
    // Bar 0 has no left neighbour, and the scale is a divisor. With width 800, scale 8 and i1 =
    // 250.6, first is 250 - 100 = 150, so the left neighbour is tried only from i = 152 on.
    if (i != 0 && window->xScale > 0) {
        const auto visible =
            static_cast<std::int64_t>(std::ceil(window->clientRectangle().width() / window->xScale));
        const std::int64_t first = lastShown - visible;
        if (first + 1 < i && tryBar(i - 1)) {
            return true;
        }
    }
    return false;
}

} // namespace quantelo
