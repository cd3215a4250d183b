#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>

#include "protocol/SymbolID.h"

namespace quantelo {

// The key of one market-analytics algorithm's data for one symbol, real time
// or delayed. Immutable; all three fields make the identity.
class AlgorithmSymbolID {
public:
    // The coding keys, in the order they are written; `isDelayed` is stored
    // under "isDelayedID".
    enum class DefaultInstrumentIDCodingKey { algorithmID, symbolID, isDelayedID };
    static const char* codingKey(DefaultInstrumentIDCodingKey key);

    AlgorithmSymbolID() = default;
    AlgorithmSymbolID(std::int64_t algorithmID, SymbolID symbolID, bool isDelayed)
        : algorithmID_(algorithmID), symbolID_(symbolID), isDelayed_(isDelayed) {}

    std::int64_t algorithmID() const { return algorithmID_; }
    const SymbolID& symbolID() const { return symbolID_; }
    bool isDelayed() const { return isDelayed_; }

    friend bool operator==(const AlgorithmSymbolID& a, const AlgorithmSymbolID& b) {
        return a.algorithmID_ == b.algorithmID_ && a.symbolID_ == b.symbolID_ && a.isDelayed_ == b.isDelayed_;
    }
    std::size_t hash() const;

private:
    std::int64_t algorithmID_ = 0;
    SymbolID symbolID_;
    bool isDelayed_ = false;
};

// {"algorithmID": 64-bit integer, "symbolID": {...}, "isDelayedID": boolean};
// all required with exactly these types, other keys ignored.
void to_json(nlohmann::json& json, const AlgorithmSymbolID& id);
void from_json(const nlohmann::json& json, AlgorithmSymbolID& id);

} // namespace quantelo

template <>
struct std::hash<quantelo::AlgorithmSymbolID> {
    std::size_t operator()(const quantelo::AlgorithmSymbolID& id) const noexcept { return id.hash(); }
};
