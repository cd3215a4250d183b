#pragma once

#include "chart/core/IPointConverter.h"

#include <memory>

namespace quantelo {

class ChartWindow;

// The converter of a pane without a bar series: values and bar indexes
// convert by the pane's scales; times answer 0, as for a converter whose
// series is absent. The chart's series converter adds the times. Names the
// pane without owning it; yFromValue and xFromIndex are the pane's own
// (inline).
class PanePointConverter : public IPointConverter {
public:
    explicit PanePointConverter(std::weak_ptr<const ChartWindow> window);

    double timeFromX(double x) const override;
    double valueFromY(double y) const override;
    double xFromTime(double time) const override;
    double indexFromTime(double time) const override;
    double barCenterXFromTime(double time) const override;
};

} // namespace quantelo
