#pragma once

#include "chart/core/IPointConverter.h"

#include <memory>

namespace quantelo {

class ChartWindow;

// The converter of a pane without a bar series: values and bar indexes
// convert by the pane's scales; times answer 0, as for a converter whose
// series is absent. The chart's series converter adds the times. Holds the
// pane weakly.
class PanePointConverter : public IPointConverter {
public:
    explicit PanePointConverter(std::weak_ptr<const ChartWindow> window);

    double timeFromX(double x) const override;
    double valueFromY(double y) const override;
    double xFromTime(double time) const override;
    double yFromValue(double value) const override;
    double indexFromTime(double time) const override;
    double xFromIndex(std::int64_t index) const override;
    double barCenterXFromTime(double time) const override;

private:
    // The pane while it lives. Charts run on the main thread only, so a pane
    // whose weak reference has not expired stays alive through the whole
    // call: the check reads the count instead of paying a lock's two atomic
    // updates on every conversion.
    const ChartWindow* pane() const { return window_.expired() ? nullptr : raw_; }

    std::weak_ptr<const ChartWindow> window_;
    const ChartWindow* raw_ = nullptr;
};

} // namespace quantelo
