#pragma once

#include "chart/trading/TradingToolType.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace quantelo {

class MarketOperation;
struct AlortModel;

// The key a chart files one trading tool under: the id and the id space it
// belongs to. An order and a position of the same number are two keys. A
// value, equal when both fields are.
struct TradingToolKey {
    std::int64_t id = 0;
    TradingToolType type = TradingToolType::order;

    // A position's key is its position id; any other operation's (an order)
    // its order id.
    static TradingToolKey of(const MarketOperation& operation);
    static TradingToolKey of(const AlortModel& alort);

    // The id first, then the type.
    std::size_t hash() const noexcept;

    friend bool operator==(const TradingToolKey&, const TradingToolKey&) = default;
};

} // namespace quantelo

template <>
struct std::hash<quantelo::TradingToolKey> {
    std::size_t operator()(const quantelo::TradingToolKey& key) const noexcept { return key.hash(); }
};
