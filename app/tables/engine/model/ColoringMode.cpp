/*
 * Turns a raw number into a colouring mode, checking the range before the cast: 2 gives sign, 3
 * gives nothing.
 */
#include "tables/engine/model/ColoringMode.h"

namespace quantelo {

std::optional<ColoringMode> coloringModeFromRaw(int raw) {
    if (raw < 0 || raw > 2) {
        return std::nullopt;
    }
    return static_cast<ColoringMode>(raw);
}

} // namespace quantelo
