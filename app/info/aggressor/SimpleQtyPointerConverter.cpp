/*
 * Converts between times or values and pixels with linear scales, y growing downwards while values
 * grow upwards.
 */
#include "info/aggressor/SimpleQtyPointerConverter.h"

#include "info/aggressor/SimpleQtyTimeFrame.h"

namespace quantelo {

// With the plot's left at 50, 0.1 pixels per millisecond and minDate 1000, x 150 gives 1000 + 100
// / 0.1 = 2000.
double SimpleQtyPointerConverter::timeFromX(double x) const {
    if (geometry_ == nullptr || geometry_->xScale == 0) {
        return 0;
    }
    return (x - geometry_->clientRectangle.left()) / geometry_->xScale +
           static_cast<double>(geometry_->minDate);
}

double SimpleQtyPointerConverter::valueFromY(double y) const {
    if (geometry_ == nullptr || geometry_->yScale == 0) {
        return 0;
    }
    return geometry_->fMinFloatY + (geometry_->clientRectangle.bottom() - y) / geometry_->yScale;
}

// Needs no check of the scale: a zero xScale puts every time on the plot's left edge.
double SimpleQtyPointerConverter::xFromTime(double time) const {
    if (geometry_ == nullptr) {
        return 0;
    }
    return geometry_->clientRectangle.left() +
           (time - static_cast<double>(geometry_->minDate)) * geometry_->xScale;
}

double SimpleQtyPointerConverter::convertYFromValue(double value) const {
    if (geometry_ == nullptr || geometry_->yScale == 0) {
        return 0;
    }
    return geometry_->clientRectangle.bottom() - (value - geometry_->fMinFloatY) * geometry_->yScale;
}

} // namespace quantelo
