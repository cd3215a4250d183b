#pragma once

#include "chart/renderers/ChartCashItemSeriesSettings.h"

#include <cstdint>

namespace quantelo {

class BaseInterval;

// The chart's main bar series as the chart's panes read it: screen
// positions (bars, empty bars and padding slots, oldest first) with their
// times, and the bar drawn at a position through the series' index map. The
// series builds its map on its own queue; the main thread reads it after
// that. This base is the least form: it holds no bars and answers neutrally
// (no positions, times 0, no bar), for the bar series to complete.
class ChartCashItemSeries {
public:
    ChartCashItemSeries() = default;
    virtual ~ChartCashItemSeries() = default;
    ChartCashItemSeries(const ChartCashItemSeries&) = delete;
    ChartCashItemSeries& operator=(const ChartCashItemSeries&) = delete;

    // The loaded bars.
    virtual std::int64_t count() const { return 0; }
    // The screen positions, padding slots and empty bars included.
    virtual std::int64_t fullCount() const { return 0; }
    // The time at the left edge of a position.
    virtual double timeForIndex(std::int64_t) const { return 0; }
    // The fractional position of a time.
    virtual double indexForTime(double) const { return 0; }
    virtual double timeForFractionalIndex(double) const { return 0; }
    // The bar drawn at a position; null for a padding slot or an empty bar.
    virtual const BaseInterval* baseIntervalAt(std::int64_t) const { return nullptr; }
    // The history period; 0 for ticks.
    virtual std::int64_t period() const { return 0; }

    virtual ChartCashItemSeriesSettings& settings() { return settings_; }
    virtual const ChartCashItemSeriesSettings& settings() const { return settings_; }

private:
    ChartCashItemSeriesSettings settings_;
};

} // namespace quantelo
