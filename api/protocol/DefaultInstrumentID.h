#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>

#include "protocol/SymbolID.h"

namespace quantelo {

// A symbol together with the instrument it belongs to. Immutable. Identity is
// the symbol alone: the instrument id takes no part in equality or hashing.
class DefaultInstrumentID {
public:
    // The coding keys, in the order they are written.
    enum class DefaultInstrumentIDCodingKey { symbolID, instrumentID };
    static const char* codingKey(DefaultInstrumentIDCodingKey key);

    DefaultInstrumentID() = default;
    DefaultInstrumentID(SymbolID symbolID, std::int32_t instrumentID)
        : symbolID_(symbolID), instrumentID_(instrumentID) {}

    const SymbolID& symbolID() const { return symbolID_; }
    std::int32_t instrumentID() const { return instrumentID_; }

    friend bool operator==(const DefaultInstrumentID& a, const DefaultInstrumentID& b) {
        return a.symbolID_ == b.symbolID_;
    }
    std::size_t hash() const { return symbolID_.hash(); }

private:
    SymbolID symbolID_;
    std::int32_t instrumentID_ = 0;
};

// {"symbolID": {...}, "instrumentID": 32-bit integer}; both required with
// exactly these types, other keys ignored. Errors are nlohmann's exceptions.
void to_json(nlohmann::json& json, const DefaultInstrumentID& id);
void from_json(const nlohmann::json& json, DefaultInstrumentID& id);

} // namespace quantelo

template <>
struct std::hash<quantelo::DefaultInstrumentID> {
    std::size_t operator()(const quantelo::DefaultInstrumentID& id) const noexcept { return id.hash(); }
};
