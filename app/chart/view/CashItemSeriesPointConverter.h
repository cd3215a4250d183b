#pragma once

#include "chart/core/IPointConverter.h"

#include <memory>

namespace quantelo {

class ChartCashItemSeries;
class ChartWindow;

// The chart's point converter of a pane: the pane's scales with the times of
// the chart's main series. Names the pane without owning it and holds the
// series; yFromValue and xFromIndex are the pane's own (inline).
class CashItemSeriesPointConverter : public IPointConverter {
public:
    CashItemSeriesPointConverter(std::weak_ptr<const ChartWindow> window,
                                 std::shared_ptr<const ChartCashItemSeries> series);

    double timeFromX(double x) const override;
    double valueFromY(double y) const override;
    double xFromTime(double time) const override;
    double indexFromTime(double time) const override;
    double barCenterXFromTime(double time) const override;
    void screenPointsFromTimesAndValues(const double* times, const double* values, std::size_t count,
                                        double* xs, double* ys) const override;
    void screenPointsKeepingPositions(const double* times, const double* values, std::size_t count,
                                      double* xs, double* ys, KeptBarPosition* kept) const override;

    const std::shared_ptr<const ChartCashItemSeries>& series() const { return series_; }

private:
    std::shared_ptr<const ChartCashItemSeries> series_;
};

} // namespace quantelo
