#pragma once

#include "foundation/numbers/Decimal.h"

namespace quantelo {

// Rounding of prices and quantities to the step they move in.
namespace Utils {

// 0 and NaN come back unchanged. A positive value gives
// round((value + 1e-9) / step) × step, halves away from zero; a negative value
// the same on its magnitude with the sign put back, and exactly 0.0 when the
// quotient rounds to 0.
double roundToStep(double value, double step);

// A NaN value, a zero value, a NaN or zero step come back unchanged; otherwise
// (value ÷ step) rounded to a whole number with the mode, times the step.
Decimal roundDecimalToStep(const Decimal& value, const Decimal& step,
                           Decimal::RoundingMode mode = Decimal::RoundingMode::plain);

// With `roundToStep`: the value rounded to the step (halves away from zero);
// below the minimum, the minimum rounded to the step (one step up when that
// is still below it); and, when the maximum
// is above 0 and below the result, the maximum rounded to the step and lowered
// by one step while still above it. Without: the maximum when 0 < maximum <
// value, else the greater of value and minimum.
Decimal roundDecimalInRange(const Decimal& value, const Decimal& minimum, const Decimal& maximum,
                            const Decimal& step, bool roundToStep);

// The largest decimal number the library uses as "no upper bound".
Decimal largestDecimal();

} // namespace Utils

} // namespace quantelo
