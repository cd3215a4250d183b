#include "foundation/numbers/StepRounding.h"

#include <cmath>

namespace quantelo::Utils {

double roundToStep(double value, double step) {
    if (value == 0 || std::isnan(value)) {
        return value;
    }
    if (value > 0) {
        return std::round((value + 1e-9) / step) * step;
    }
    const double steps = std::round((std::fabs(value) + 1e-9) / step);
    if (steps == 0) {
        return 0.0;
    }
    return -(steps * step);
}

Decimal roundDecimalToStep(const Decimal& value, const Decimal& step, Decimal::RoundingMode mode) {
    if (value.isNaN() || value.isZero() || step.isNaN() || step.isZero()) {
        return value;
    }
    return value.dividing(step).rounded(0, mode).multiplying(step);
}

Decimal roundDecimalInRange(const Decimal& value, const Decimal& minimum, const Decimal& maximum,
                            const Decimal& step, bool roundToStep) {
    if (!roundToStep) {
        if (maximum > Decimal::zero() && maximum < value) {
            return maximum;
        }
        return value < minimum ? minimum : value;
    }
    Decimal result = roundDecimalToStep(value, step);
    if (result < minimum) {
        // The minimum itself onto the grid, one step up when it rounds below:
        // a value far below the minimum must not stay below it.
        result = roundDecimalToStep(minimum, step);
        if (result < minimum) {
            result = result.adding(step);
        }
    }
    if (maximum > Decimal::zero() && maximum < result) {
        result = roundDecimalToStep(maximum, step);
        if (result > maximum) {
            result = result.subtracting(step);
        }
    }
    return result;
}

Decimal largestDecimal() { return Decimal(DecimalMantissa{1}, Decimal::kMaxExponent, false); }

} // namespace quantelo::Utils
