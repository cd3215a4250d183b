#pragma once

// Internal to the codec: the data rows of the message types.

#include <cstdint>

namespace quantelo::messagetable {
inline constexpr int kCaseCount = 179;
inline constexpr int kRawLimit = 517; // numbers 0 ... 516
extern const uint16_t kRawValues[kCaseCount];
extern const char* const kCaseNames[kCaseCount];
extern const int16_t kPositionByRaw[kRawLimit];
} // namespace quantelo::messagetable
