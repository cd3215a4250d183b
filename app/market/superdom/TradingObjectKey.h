#pragma once

#include <cstdint>
#include <functional>

namespace quantelo {

// The kinds of ladder marker: a working order, the second price of a
// stop-limit order, a position, and the stop loss, take profit and stop-loss
// limit of one. Orders and positions (the first three) come before the
// protective kinds: code tells them apart by comparing with `position`.
enum class TradingObjectType : std::uint8_t { order, stopLimit, position, sl, tp, sll };

// The identity of a ladder marker: the order or position id and the kind. A
// protective level without an order of its own uses its parent's id.
struct TradingObjectKey {
    std::int64_t id = 0;
    TradingObjectType type = TradingObjectType::order;

    friend bool operator==(const TradingObjectKey&, const TradingObjectKey&) = default;
};

} // namespace quantelo

// The id as an unsigned word, then the kind's case index.
template <>
struct std::hash<quantelo::TradingObjectKey> {
    std::size_t operator()(const quantelo::TradingObjectKey& key) const noexcept {
        std::size_t seed = std::hash<std::uint64_t>()(static_cast<std::uint64_t>(key.id));
        const std::size_t kind = std::hash<std::size_t>()(static_cast<std::size_t>(key.type));
        seed ^= kind + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        return seed;
    }
};
