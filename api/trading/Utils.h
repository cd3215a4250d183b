#pragma once

#include "foundation/numbers/Decimal.h"
#include "foundation/numbers/DecimalPlaces.h"
#include "foundation/numbers/StepRounding.h"

#include <string_view>

namespace quantelo {

// Rounding of prices and quantities onto an instrument's grid, beside the
// step rounding of foundation/numbers/StepRounding.h: doubles truncated onto
// a step, and typed numbers clamped onto the grid.
// The double helpers use plain arithmetic only: they allocate nothing and take
// no lock, so tables and ladders may call them per cell.
namespace Utils {

// The value truncated toward zero onto the step grid, as roundToStep()
// (foundation/numbers/StepRounding.h) rounds it (the 1e-9 nudge lifts values
// such as 0.3 / 0.1, which is slightly below 3 in doubles, onto the grid).
double floorToStep(double value, double step);

// A typed number (in the locale) clamped as roundDecimalInRange() does; an
// empty or unparsable text starts from the minimum when it is above zero,
// else from zero.
Decimal decimalFromText(std::string_view text, const Decimal& min, const Decimal& max, const Decimal& step,
                        bool roundToStep, std::string_view locale);

} // namespace Utils

} // namespace quantelo
