#include "chart/trading/TradingToolKey.h"

#include "trading/AlortModel.h"
#include "trading/Position.h"

namespace quantelo {

TradingToolKey TradingToolKey::of(const MarketOperation& operation) {
    if (const auto* position = dynamic_cast<const Position*>(&operation)) {
        return {position->positionID, TradingToolType::position};
    }
    return {operation.orderID, TradingToolType::order};
}

TradingToolKey TradingToolKey::of(const AlortModel& alort) { return {alort.alortID, TradingToolType::alort}; }

std::size_t TradingToolKey::hash() const noexcept {
    std::size_t seed = std::hash<std::int64_t>{}(id);
    const std::size_t typeHash = std::hash<std::int32_t>{}(static_cast<std::int32_t>(type));
    seed ^= typeHash + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
}

} // namespace quantelo
