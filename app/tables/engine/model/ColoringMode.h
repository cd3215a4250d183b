#pragma once

#include <optional>

namespace quantelo {

// How a decimal column colours its cells: not at all, by the direction of the
// last change, or by the sign of the value.
enum class ColoringMode : int { none = 0, difference = 1, sign = 2 };

// None for a raw value outside 0 to 2.
std::optional<ColoringMode> coloringModeFromRaw(int raw);

} // namespace quantelo
