#pragma once

namespace quantelo {

// Comparisons of doubles within a fixed tolerance, and finiteness.

// The tolerance of the approximate comparisons.
inline constexpr double kEpsilon = 1e-9;

double epsilon();

// |b - a| < 1e-9.
bool approximatelyEqual(double a, double b);

// Approximately equal, or b < a.
bool approximatelyGreaterOrEqual(double a, double b);

// Approximately equal, or a < b.
bool approximatelyLessOrEqual(double a, double b);

// False for infinities and NaN.
bool isFiniteNumber(double value);

bool areFiniteNumbers(double a, double b);

} // namespace quantelo
