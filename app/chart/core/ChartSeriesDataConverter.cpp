/*
 * Converts prices to percent or logarithmic values against the basis, and back.
 */
#include "chart/core/ChartSeriesDataConverter.h"

#include <cmath>

namespace quantelo {

double ChartSeriesRelativeDataConverter::convert(double price) const {
    if (!basisValue) {
        return 0;
    }
    if (*basisValue == 0) {
        return 100;
    }
    // With a basis of 50, a price of 60 gives 20, and convertBack(20) returns 50 + 50 × 20 / 100 =
    // 60.
    return (price - *basisValue) / *basisValue * 100;
}

double ChartSeriesRelativeDataConverter::convertBack(double value) const {
    if (!basisValue) {
        return 0;
    }
    return *basisValue + *basisValue * value / 100;
}

double ChartSeriesLogDataConverter::convert(double price) const {
    if (!basisValue) {
        return 0;
    }
    // The tiny price keeps the result finite, as the logarithm of 0 is not; converting back gives
    // about 1e-7, not 0.
    return std::log((price == 0 ? 1e-7 : price) / *basisValue);
}

double ChartSeriesLogDataConverter::convertBack(double value) const {
    if (!basisValue) {
        return 0;
    }
    return std::exp(value) * *basisValue;
}

} // namespace quantelo
