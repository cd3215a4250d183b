#pragma once

#include <cstdint>

namespace quantelo {

// The length of a day in milliseconds, 86400000 unless the program sets it
// (tests shorten it). Process-wide.
std::int64_t millisecondsPerDay();
void setMillisecondsPerDay(std::int64_t value);

} // namespace quantelo
