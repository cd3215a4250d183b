#pragma once

namespace quantelo {

// Numeric helpers of the trading model.
namespace Utils {

// The number of decimal places of the value, 0 to 9; 0 for zero and for
// values that are not finite.
int decimalPlaces(double value);

} // namespace Utils

} // namespace quantelo
