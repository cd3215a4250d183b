#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace quantelo {

// The moving average a calculator uses.
enum class EMovingAverageType : std::int64_t {
    simple = 0,
    exponential = 1,
    modified = 2,
    linearWeighted = 3,
};

// simple, exponential, modified, linearWeighted.
inline constexpr std::array<EMovingAverageType, 4> allMovingAverageTypes{
    EMovingAverageType::simple, EMovingAverageType::exponential, EMovingAverageType::modified,
    EMovingAverageType::linearWeighted};

// The average of a raw value; none outside 0 to 3.
std::optional<EMovingAverageType> movingAverageTypeFromRaw(std::int64_t raw);
const char* localizationKey(EMovingAverageType type);
// The text of the key in the current language; a missing key shows itself.
std::string localizedName(EMovingAverageType type);

} // namespace quantelo
