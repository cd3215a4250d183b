#pragma once

#include "chart/core/KeptBarPosition.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace quantelo {

class ChartWindow;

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
//
// yFromValue and xFromIndex are asked for every bar, label and grid line a
// pass draws. A converter over a pane's own scales names the pane at
// construction and those two then answer inline from the pane's fields, with
// no virtual call; any other converter answers through convertYFromValue and
// convertXFromIndex.
class IPointConverter {
public:
    virtual ~IPointConverter();
    IPointConverter(const IPointConverter&) = delete;
    IPointConverter& operator=(const IPointConverter&) = delete;

    virtual double timeFromX(double x) const = 0;
    // fMinFloatY + (client bottom − y) ÷ yScale; 0 when yScale is 0.
    virtual double valueFromY(double y) const = 0;
    // The left edge of the slot of the bar at that time.
    virtual double xFromTime(double time) const = 0;
    // client bottom − (value − fMinFloatY) × yScale; 0 when yScale is 0.
    inline double yFromValue(double value) const;
    virtual double indexFromTime(double time) const = 0;
    // client right − (i1 − index + 1) × xScale: the left edge of slot `index`.
    inline double xFromIndex(std::int64_t index) const;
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
    // The same numbers, with one kept position per point, read and renewed
    // (`kept` has `count` entries): a converter over a bar series takes a
    // point's position from it while the time and the series' time line
    // stay, and searches the series only for the others. Other converters
    // keep nothing.
    virtual void screenPointsKeepingPositions(const double* times, const double* values, std::size_t count,
                                              double* xs, double* ys, KeptBarPosition* /*kept*/) const {
        screenPointsFromTimesAndValues(times, values, count, xs, ys);
    }

protected:
    IPointConverter() = default;
    // A converter whose values and bar indexes convert by the pane's own
    // scales (ChartWindow::yFromValue, ChartWindow::xFromIndex). The pane is
    // not owned: it forgets this converter when it goes, and the two
    // conversions then answer 0.
    explicit IPointConverter(const std::weak_ptr<const ChartWindow>& scalesPane);

    // The pane named at construction while it lives. Charts run on the main
    // thread only: the pane clears it when it goes, so no reference count is
    // read on a conversion.
    const ChartWindow* scalesPane() const { return scalesPane_; }

    // The conversions of a converter that named no pane; 0 unless overridden.
    virtual double convertYFromValue(double value) const;
    virtual double convertXFromIndex(std::int64_t index) const;

private:
    friend class ChartWindow;

    const ChartWindow* scalesPane_ = nullptr;
    bool ownScales_ = false;
};

} // namespace quantelo

// The two inline conversions read the pane's fields; ChartWindow.h defines
// them after the pane (it includes this header first).
#include "chart/core/ChartWindow.h"
