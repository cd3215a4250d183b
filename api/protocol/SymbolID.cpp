#include "protocol/SymbolID.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace quantelo {

namespace {

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    // boost-style combine over a 64-bit golden-ratio constant.
    return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

std::uint64_t finalize(std::uint64_t x) {
    // splitmix64 finalizer: spreads the bits so that close ids land far apart.
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

const nlohmann::json& required(const nlohmann::json& json, const char* key) {
    if (!json.is_object()) {
        throw nlohmann::json::type_error::create(302, std::string("SymbolID must be an object, but is ") +
                                                          json.type_name(), &json);
    }
    auto found = json.find(key);
    if (found == json.end()) {
        throw nlohmann::json::out_of_range::create(403, std::string("key '") + key + "' not found", &json);
    }
    return *found;
}

template <typename Int>
Int requiredInteger(const nlohmann::json& json, const char* key) {
    const auto& value = required(json, key);
    if (!value.is_number_integer()) {
        throw nlohmann::json::type_error::create(
            302, std::string("'") + key + "' must be an integer, but is " + value.type_name(), &value);
    }
    if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
            throw nlohmann::json::out_of_range::create(406, std::string("'") + key + "' is out of range", &value);
        }
        return static_cast<Int>(v);
    }
    auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) {
        throw nlohmann::json::out_of_range::create(406, std::string("'") + key + "' is out of range", &value);
    }
    return static_cast<Int>(v);
}

} // namespace

std::size_t SymbolID::hash() const {
    std::uint64_t h = 0;
    h = mix(h, isContinuous_ ? static_cast<std::uint64_t>(static_cast<std::uint32_t>(instrumentID_))
                             : static_cast<std::uint64_t>(tradableID_));
    h = mix(h, static_cast<std::uint32_t>(routeID_));
    return static_cast<std::size_t>(finalize(h));
}

std::string SymbolID::description() const {
    return std::to_string(routeID_) + "&" +
           (isContinuous_ ? std::to_string(instrumentID_) : std::to_string(tradableID_)) + "&" +
           (isContinuous_ ? "true" : "false");
}

void to_json(nlohmann::json& json, const SymbolID& id) {
    json = nlohmann::json::object();
    json["tradableID"] = id.tradableID();
    json["instrumentID"] = id.instrumentID();
    json["routeID"] = id.routeID();
    json["isContinuous"] = id.isContinuous();
}

void from_json(const nlohmann::json& json, SymbolID& id) {
    auto tradableID = requiredInteger<std::int64_t>(json, "tradableID");
    auto instrumentID = requiredInteger<std::int32_t>(json, "instrumentID");
    auto routeID = requiredInteger<std::int32_t>(json, "routeID");
    const auto& continuous = required(json, "isContinuous");
    if (!continuous.is_boolean()) {
        throw nlohmann::json::type_error::create(
            302, std::string("'isContinuous' must be a boolean, but is ") + continuous.type_name(), &continuous);
    }
    id = SymbolID(routeID, tradableID, continuous.get<bool>(), instrumentID);
}

} // namespace quantelo
