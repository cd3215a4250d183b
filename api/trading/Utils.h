#pragma once

#include "foundation/numbers/Decimal.h"
#include "foundation/numbers/DecimalPlaces.h"

#include <string_view>

namespace quantelo {

// Rounding of prices and quantities onto an instrument's grid: doubles to a
// step (nearest or toward zero), decimals to a step with a rounding mode, and
// clamping of a decimal between a minimum and a maximum on the step grid.
// The double helpers use plain arithmetic only: they allocate nothing and take
// no lock, so tables and ladders may call them per cell.
namespace Utils {

// The value on the step grid, halves away from zero. A magnitude within 1e-9
// below a half step rounds away from zero; the sign is applied after rounding,
// so -0.04 on a 0.1 grid gives +0.0. Zero and NaN come back unchanged; a zero
// step is not guarded.
double roundToStep(double value, double step);
// The same, truncated toward zero onto the grid (the 1e-9 nudge lifts values
// such as 0.3 / 0.1, which is slightly below 3 in doubles, onto the grid).
double floorToStep(double value, double step);

// value ÷ step rounded to a whole number in the mode, times step. NaN, zero
// values and a zero step come back unchanged.
Decimal roundDecimalToStep(const Decimal& value, const Decimal& step, Decimal::RoundingMode mode);

// The value kept within [min, max] (a max of zero or less means no maximum).
// With roundToStep the value and the limits are put on the step grid (plain
// rounding) and a limit that rounds outside the range moves one step inward.
// The minimum applies first and the maximum last, so the maximum wins when
// min > max.
Decimal roundDecimalInRange(const Decimal& value, const Decimal& min, const Decimal& max, const Decimal& step,
                            bool roundToStep);

// A typed number (in the locale) clamped as roundDecimalInRange() does; an
// empty or unparsable text starts from the minimum when it is above zero,
// else from zero.
Decimal decimalFromText(std::string_view text, const Decimal& min, const Decimal& max, const Decimal& step,
                        bool roundToStep, std::string_view locale);

} // namespace Utils

} // namespace quantelo
