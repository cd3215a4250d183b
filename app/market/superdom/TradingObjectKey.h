#pragma once

#include <cstdint>
#include <functional>

namespace quantelo {

// The kinds of ladder marker: a working order, the stop-limit part of an
// order, a position, and the protective stop loss, take profit and
// stop-limit stop loss.
enum class TradingObjectType { order, stopLimit, position, sl, tp, sll };

// The identity of a ladder marker: the order or position id and the kind.
struct TradingObjectKey {
    std::int64_t id = 0;
    TradingObjectType type = TradingObjectType::order;

    friend bool operator==(const TradingObjectKey&, const TradingObjectKey&) = default;
};

} // namespace quantelo

template <>
struct std::hash<quantelo::TradingObjectKey> {
    std::size_t operator()(const quantelo::TradingObjectKey& key) const noexcept {
        return std::hash<std::int64_t>()(key.id) * 7 + static_cast<std::size_t>(key.type);
    }
};
