#pragma once

#include "chart/core/IPointConverter.h"

namespace quantelo {

struct SimpleQtyTimeGeometry;

// Screen positions of the quantity-time chart's times and values and back,
// over one geometry (not owned; null answers 0 everywhere). The chart has
// no bars: bar indexes are always 0. Any thread, as long as the geometry
// does not change meanwhile.
class SimpleQtyPointerConverter final : public IPointConverter {
public:
    explicit SimpleQtyPointerConverter(const SimpleQtyTimeGeometry* geometry) : geometry_(geometry) {}

    // (x − plot left) ÷ xScale + minDate; 0 when xScale is 0.
    double timeFromX(double x) const override;
    // fMinFloatY + (plot bottom − y) ÷ yScale; 0 when yScale is 0.
    double valueFromY(double y) const override;
    // plot left + (time − minDate) × xScale.
    double xFromTime(double time) const override;
    double indexFromTime(double) const override { return 0; }
    double barCenterXFromTime(double time) const override { return xFromTime(time); }

protected:
    // plot bottom − (value − fMinFloatY) × yScale; 0 when yScale is 0.
    double convertYFromValue(double value) const override;
    double convertXFromIndex(std::int64_t) const override { return 0; }

private:
    const SimpleQtyTimeGeometry* const geometry_;
};

} // namespace quantelo
