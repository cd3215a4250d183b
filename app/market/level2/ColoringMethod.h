#pragma once

#include <optional>

namespace quantelo {

// How the Level 2 table colours its rows; the raw value is the position.
enum class ColoringMethod {
    none = 0,
    byPriceLevel = 1,
    relativeToVolume = 2,
    stepToMaxVolume = 3,
    byUpdateTime = 4,
    sizeHistogram = 5,
    bySourceAndVolume = 6,
};

// The method of a stored raw value: 0 to 6, none beyond.
std::optional<ColoringMethod> coloringMethodFromRaw(long long raw);

} // namespace quantelo
