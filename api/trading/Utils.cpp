/*
 * Truncates doubles onto a step grid and turns typed text into a Decimal that roundDecimalInRange
 * fits to its limits; the two functions are independent and stateless.
 */
#include "trading/Utils.h"

#include "foundation/numbers/NumberFormatting.h"

#include <cmath>

namespace quantelo::Utils {

namespace {

// Added to the magnitude before dividing by the step.
constexpr double kNudge = 1e-9;

} // namespace

double floorToStep(double value, double step) {
    if (value == 0 || std::isnan(value)) {
        return value;
    }
    if (value >= 0) {
        return std::floor((value + kNudge) / step) * step;
    }
    // Works on the magnitude, since flooring -2.5 steps directly would give -3: -0.25 with step
    // 0.1 becomes -0.2.
    const double steps = std::floor((std::fabs(value) + kNudge) / step);
    // Keeps the result from being -0.0.
    if (steps == 0) {
        return 0.0;
    }
    return -(steps * step);
}

Decimal decimalFromText(std::string_view text, const Decimal& min, const Decimal& max, const Decimal& step,
                        bool roundToStep, std::string_view locale) {
    Decimal start = Decimal::zero() < min ? min : Decimal::zero();
    if (!text.empty()) {
        if (auto parsed = NumberFormatting::decimalFromString(locale, text)) {
            start = *parsed;
        }
    }
    return roundDecimalInRange(start, min, max, step, roundToStep);
}

} // namespace quantelo::Utils
