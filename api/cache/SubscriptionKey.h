#pragma once

#include "protocol/SymbolID.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace quantelo {

// The key of a quote subscription: the symbol a listener asked for, the
// data-source symbol whose market data stands in for it (if any) and the
// subscription type's raw value. Keys are equal when their effective symbols
// (the data-source symbol when present) and types are equal.
struct SubscriptionKey {
    SymbolID symbolID;
    std::optional<SymbolID> dsSymbolID;
    std::int32_t subscriptionType = 0;

    const SymbolID& effectiveSymbol() const { return dsSymbolID ? *dsSymbolID : symbolID; }
    friend bool operator==(const SubscriptionKey& left, const SubscriptionKey& right) {
        return left.effectiveSymbol() == right.effectiveSymbol() &&
               left.subscriptionType == right.subscriptionType;
    }
};

} // namespace quantelo

template <>
struct std::hash<quantelo::SubscriptionKey> {
    std::size_t operator()(const quantelo::SubscriptionKey& key) const noexcept {
        const std::size_t symbol = std::hash<quantelo::SymbolID>{}(key.effectiveSymbol());
        return symbol * 31u + std::hash<std::int32_t>{}(key.subscriptionType);
    }
};
