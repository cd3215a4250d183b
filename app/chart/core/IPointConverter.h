#pragma once

#include <cstddef>
#include <cstdint>

namespace quantelo {

// Turns a pane's screen coordinates into bar times, bar indexes and values and
// back. Coordinates are the chart widget's own (Qt's): y grows downwards, so
// the pane's client area has its highest value at its top() and its lowest at
// its bottom(), and a higher value lies at a smaller y. Times are the series'
// times (milliseconds since 1970); bar indexes are fractional positions in the
// series, 0 for the first bar.
//
// Null behaviour: an operation that needs the pane answers 0 once the pane is
// gone, and one that needs the bar series answers 0 without a series
// (indexFromTime needs only the series).
class IPointConverter {
public:
    virtual ~IPointConverter() = default;

    virtual double timeFromX(double x) const = 0;
    // fMinFloatY + (client bottom − y) ÷ yScale; 0 when yScale is 0.
    virtual double valueFromY(double y) const = 0;
    // The left edge of the slot of the bar at that time.
    virtual double xFromTime(double time) const = 0;
    // client bottom − (value − fMinFloatY) × yScale; 0 when yScale is 0.
    virtual double yFromValue(double value) const = 0;
    virtual double indexFromTime(double time) const = 0;
    // client right − (i1 − index + 1) × xScale: the left edge of slot `index`.
    virtual double xFromIndex(std::int64_t index) const = 0;
    // The centre of the slot of the bar at that time.
    virtual double barCenterXFromTime(double time) const = 0;

    // xs[i] = xFromTime(times[i]) and ys[i] = yFromValue(values[i]) for each
    // i below `count`, the same numbers as one call each. A converter that
    // can take its pane once for all of them overrides it: the drawings
    // convert their points this way at every repaint.
    virtual void screenPointsFromTimesAndValues(const double* times, const double* values, std::size_t count,
                                                double* xs, double* ys) const {
        for (std::size_t i = 0; i < count; ++i) {
            xs[i] = xFromTime(times[i]);
            ys[i] = yFromValue(values[i]);
        }
    }
};

} // namespace quantelo
