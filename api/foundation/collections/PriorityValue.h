#pragma once

#include <optional>

namespace quantelo {

// Three priority levels; the raw value is the priority.
enum class PriorityValue : int { high = 3, medium = 2, low = 1 };

// 1, 2 or 3; anything else is no level.
std::optional<PriorityValue> priorityValueFromRaw(int raw);

inline int rawValue(PriorityValue value) { return static_cast<int>(value); }

// The priority of a key of a PriorityDictionary. Other key types provide their
// own priorityOf(key) next to their type.
inline int priorityOf(PriorityValue value) { return static_cast<int>(value); }

} // namespace quantelo
