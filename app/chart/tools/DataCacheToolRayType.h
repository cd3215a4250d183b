#pragma once

#include <cstdint>

namespace quantelo {

// How a tool's line is extended past its points: the left-ray and right-ray
// switches give leftRay, rightRay and doubleRay; `ray` (from the first point
// through the second onwards) is set by the tools that draw one. Stored as
// the raw value.
enum class DataCacheToolRayType { noRay, doubleRay, leftRay, rightRay, ray };

// The stored number's ray type; noRay for a number that names none.
constexpr DataCacheToolRayType dataCacheToolRayTypeFromRaw(std::int64_t raw) {
    return raw >= 0 && raw <= 4 ? static_cast<DataCacheToolRayType>(raw) : DataCacheToolRayType::noRay;
}

// Which coordinates of a tool follow the mouse; stored with the tool only.
enum class SelectionModeEnum { all, x, y };

// The stored number's mode; all for a number that names none.
constexpr SelectionModeEnum selectionModeFromRaw(std::int64_t raw) {
    return raw >= 0 && raw <= 2 ? static_cast<SelectionModeEnum>(raw) : SelectionModeEnum::all;
}

} // namespace quantelo
