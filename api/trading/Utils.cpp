#include "trading/Utils.h"

#include "foundation/numbers/NumberFormatting.h"

#include <cmath>

namespace quantelo::Utils {

namespace {

// Added to the magnitude before dividing by the step.
constexpr double kNudge = 1e-9;

} // namespace

double roundToStep(double value, double step) {
    if (value == 0 || std::isnan(value)) {
        return value;
    }
    if (value >= 0) {
        return std::round((value + kNudge) / step) * step;
    }
    const double steps = std::round((std::fabs(value) + kNudge) / step);
    if (steps == 0) {
        return 0.0;
    }
    return steps * -step;
}

double floorToStep(double value, double step) {
    if (value == 0 || std::isnan(value)) {
        return value;
    }
    if (value >= 0) {
        return std::floor((value + kNudge) / step) * step;
    }
    const double steps = std::floor((std::fabs(value) + kNudge) / step);
    if (steps == 0) {
        return 0.0;
    }
    return -(steps * step);
}

Decimal roundDecimalToStep(const Decimal& value, const Decimal& step, Decimal::RoundingMode mode) {
    if (value.isNaN() || value.isZero() || step.isZero()) {
        return value;
    }
    return value.dividing(step).rounded(0, mode).multiplying(step);
}

Decimal roundDecimalInRange(const Decimal& value, const Decimal& min, const Decimal& max, const Decimal& step,
                            bool roundToStep) {
    const bool hasMax = Decimal::zero() < max;
    if (!roundToStep) {
        if (hasMax && max < value) {
            return max;
        }
        if (value < min) {
            return min;
        }
        return value;
    }
    constexpr auto plain = Decimal::RoundingMode::plain;
    Decimal result = roundDecimalToStep(value, step, plain);
    if (result < min) {
        const Decimal onGrid = roundDecimalToStep(min, step, plain);
        result = onGrid < min ? onGrid.adding(step) : onGrid;
    }
    if (hasMax && max < result) {
        const Decimal onGrid = roundDecimalToStep(max, step, plain);
        return max < onGrid ? onGrid.subtracting(step) : onGrid;
    }
    return result;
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
