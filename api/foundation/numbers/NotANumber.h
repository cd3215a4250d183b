#pragma once

#include <limits>

namespace quantelo {

// The quiet NaN that stands for "no value" in the doubles of records and messages.
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace quantelo
