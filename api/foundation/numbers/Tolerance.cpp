#include "foundation/numbers/Tolerance.h"

#include <cmath>

namespace quantelo {

namespace {
const double processEpsilon = kEpsilon;
}

double epsilon() { return processEpsilon; }

bool approximatelyEqual(double a, double b) { return std::fabs(b - a) < kEpsilon; }

bool approximatelyGreaterOrEqual(double a, double b) { return approximatelyEqual(a, b) || b < a; }

bool approximatelyLessOrEqual(double a, double b) { return approximatelyEqual(a, b) || a < b; }

bool isFiniteNumber(double value) { return std::isfinite(value); }

bool areFiniteNumbers(double a, double b) { return isFiniteNumber(a) && isFiniteNumber(b); }

} // namespace quantelo
