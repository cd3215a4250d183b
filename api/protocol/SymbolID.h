#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quantelo {

// Names one tradable instrument on one route: a plain identifier designates one
// contract (its tradable id), a continuous one the continuous contract of an
// instrument (its instrument id), whatever contract currently stands behind it.
// An immutable value; pass it by value and share it between threads freely.
//
// Equality and hashing use only the fields of the identity: the route, the
// continuous flag, and the instrument id of a continuous identifier or the
// tradable id of a plain one.
class SymbolID {
public:
    // The placeholder: tradable 0, instrument -1, route 0, not continuous.
    SymbolID() = default;
    SymbolID(std::int32_t routeID, std::int64_t tradableID, bool isContinuous = false,
             std::int32_t instrumentID = -1)
        : tradableID_(tradableID), instrumentID_(instrumentID), routeID_(routeID),
          isContinuous_(isContinuous) {}

    std::int64_t tradableID() const { return tradableID_; }
    std::int32_t instrumentID() const { return instrumentID_; }
    std::int32_t routeID() const { return routeID_; }
    bool isContinuous() const { return isContinuous_; }

    // The same instrument on another route.
    SymbolID withRoute(std::int32_t routeID) const {
        return SymbolID(routeID, tradableID_, isContinuous_, instrumentID_);
    }

    // True when other is present with the same route and tradable ids; the
    // continuous flags and instrument ids are ignored.
    bool isSameTradable(const std::optional<SymbolID>& other) const {
        return other && other->routeID_ == routeID_ && other->tradableID_ == tradableID_;
    }

    friend bool operator==(const SymbolID& a, const SymbolID& b) {
        if (a.routeID_ != b.routeID_ || a.isContinuous_ != b.isContinuous_) {
            return false;
        }
        return a.isContinuous_ ? a.instrumentID_ == b.instrumentID_ : a.tradableID_ == b.tradableID_;
    }

    std::size_t hash() const;

    // "route&id&continuous", e.g. 2&123456&false or 2&77&true (the instrument id
    // for a continuous identifier). Stable across runs: cache file names use it.
    std::string description() const;

private:
    std::int64_t tradableID_ = 0;
    std::int32_t instrumentID_ = -1;
    std::int32_t routeID_ = 0;
    bool isContinuous_ = false;
};

// Keyed coding: {"tradableID", "instrumentID", "routeID", "isContinuous"}. Decoding
// requires all four with their types (32-bit range for the two 32-bit fields) and
// throws nlohmann::json's type_error or out_of_range otherwise; other keys are
// ignored.
void to_json(nlohmann::json& json, const SymbolID& id);
void from_json(const nlohmann::json& json, SymbolID& id);

} // namespace quantelo

template <>
struct std::hash<quantelo::SymbolID> {
    std::size_t operator()(const quantelo::SymbolID& id) const noexcept { return id.hash(); }
};
