#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "protocol/SymbolID.h"

namespace quantelo {

// A symbol together with one contract id; the key of contract entries in the
// symbol store and the instrument lookup. Immutable.
class DemoSymbolID {
public:
    DemoSymbolID(SymbolID symbolID, std::int64_t contractID) : contractID_(contractID), symbolID_(symbolID) {}

    std::int64_t contractID() const { return contractID_; }
    const SymbolID& symbolID() const { return symbolID_; }

    friend bool operator==(const DemoSymbolID& a, const DemoSymbolID& b) {
        return a.symbolID_ == b.symbolID_ && a.contractID_ == b.contractID_;
    }
    std::size_t hash() const;

private:
    std::int64_t contractID_;
    SymbolID symbolID_;
};

} // namespace quantelo

template <>
struct std::hash<quantelo::DemoSymbolID> {
    std::size_t operator()(const quantelo::DemoSymbolID& id) const noexcept { return id.hash(); }
};
