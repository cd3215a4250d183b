#pragma once

namespace quantelo {

// Counts of decimal places: of a value, and of a lot or quantity step.
namespace Utils {

// The number of decimal places of the value, 0 to 9; 0 for zero and for
// values that are not finite.
int decimalPlaces(double value);

// The decimals of a step (a lot or quantity step), 0 to 9; 0 for a zero step.
// The step is read in units of 1e-9, rounded, so the binary error of steps such as
// 0.1 does not count as further decimals.
int decimalPlacesOfStep(double step);

} // namespace Utils

} // namespace quantelo
