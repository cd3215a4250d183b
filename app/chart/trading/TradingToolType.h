#pragma once

#include <cstdint>
#include <optional>

namespace quantelo {

// Which id space a chart trading tool's id belongs to: an order's, a
// position's or a price alert's.
enum class TradingToolType : std::int32_t { order = 0, position = 1, alort = 2 };

// The type of a raw value; none for a value that names no type.
constexpr std::optional<TradingToolType> tradingToolTypeFromRawValue(std::int64_t raw) {
    switch (raw) {
    case 0: return TradingToolType::order;
    case 1: return TradingToolType::position;
    case 2: return TradingToolType::alort;
    default: return std::nullopt;
    }
}

} // namespace quantelo
