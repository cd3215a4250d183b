#pragma once

#include "chart/core/IPointConverter.h"

#include <memory>

namespace quantelo {

class ChartCashItemSeries;
class ChartWindow;

// The chart's point converter of a pane: the pane's scales with the times of
// the chart's main series. Holds the pane weakly and the series strongly.
class CashItemSeriesPointConverter : public IPointConverter {
public:
    CashItemSeriesPointConverter(std::weak_ptr<const ChartWindow> window,
                                 std::shared_ptr<const ChartCashItemSeries> series);

    double timeFromX(double x) const override;
    double valueFromY(double y) const override;
    double xFromTime(double time) const override;
    double yFromValue(double value) const override;
    double indexFromTime(double time) const override;
    double xFromIndex(std::int64_t index) const override;
    double barCenterXFromTime(double time) const override;
    void screenPointsFromTimesAndValues(const double* times, const double* values, std::size_t count,
                                        double* xs, double* ys) const override;

    const std::shared_ptr<const ChartCashItemSeries>& series() const { return series_; }

private:
    // The pane while it lives. Charts run on the main thread only, so a pane
    // whose weak reference has not expired stays alive through the whole
    // call: the check reads the count instead of paying a lock's two atomic
    // updates on every conversion.
    const ChartWindow* pane() const { return ww_.expired() ? nullptr : raw_; }

    std::weak_ptr<const ChartWindow> ww_;
    const ChartWindow* raw_ = nullptr;
    std::shared_ptr<const ChartCashItemSeries> series_;
};

} // namespace quantelo
