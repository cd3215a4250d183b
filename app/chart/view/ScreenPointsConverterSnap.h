#pragma once

#include "chart/core/IScreenPointsConverter.h"

#include <cstdint>

namespace quantelo {

class ChartCashItemSeries;
class IPointConverter;

// Pulls a tool point onto the open, the close or the middle of the body of
// the bar under it (or of a neighbour) when it lies within snapDistanceX
// across and under snapDistanceY up or down. The pane's point converter
// gives the series; only bar-like styles of the pane's main price renderer
// and series with a period snap, and only positions that hold a bar.
class ScreenPointsConverterSnap : public IScreenPointsConverter {
public:
    static constexpr double snapDistanceX = 10;
    static constexpr double snapDistanceY = 10;

    bool convert(const ChartWindow* window, double& x, double& y) const override;

    // The move (dx, dy) onto the nearest characteristic point of the bar at
    // a position; false (and nothing set) when no bar is drawn there.
    static bool nearestBarPoint(const ChartCashItemSeries& series, const IPointConverter& converter, double x,
                                double y, std::int64_t position, double& dx, double& dy);
};

} // namespace quantelo
