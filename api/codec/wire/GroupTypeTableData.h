#pragma once

// Internal to the codec: the data rows of the group types.

namespace quantelo::grouptable {
inline constexpr int kCaseCount = 123;
extern const char* const kCaseNames[kCaseCount];
} // namespace quantelo::grouptable
