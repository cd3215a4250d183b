#pragma once

#include <cstdint>
#include <optional>

namespace quantelo {

// How the spread renderer shows the bid/ask spread.
enum class ChartSpreadType : std::int64_t { area = 0, lines = 1, linesWithPrices = 2, none = 3 };

// The type of a raw value; none outside 0 to 3.
inline std::optional<ChartSpreadType> chartSpreadTypeFromRaw(std::int64_t raw) {
    if (raw < 0 || raw > 3) {
        return std::nullopt;
    }
    return static_cast<ChartSpreadType>(raw);
}

} // namespace quantelo
