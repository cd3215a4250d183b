#include "protocol/SymbolID.h"

#include <nlohmann/json.hpp>

#include "protocol/IdentifierCoding.h"
#include "protocol/IdentifierHash.h"

namespace quantelo {

std::size_t SymbolID::hash() const {
    std::uint64_t h = 0;
    identifierhash::combine(h, isContinuous_
                                   ? static_cast<std::uint64_t>(static_cast<std::uint32_t>(instrumentID_))
                                   : static_cast<std::uint64_t>(tradableID_));
    identifierhash::combine(h, static_cast<std::uint32_t>(routeID_));
    return identifierhash::finish(h);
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
    coding::requireObject(json, "SymbolID");
    auto tradableID = coding::requiredInteger<std::int64_t>(json, "tradableID");
    auto instrumentID = coding::requiredInteger<std::int32_t>(json, "instrumentID");
    auto routeID = coding::requiredInteger<std::int32_t>(json, "routeID");
    auto isContinuous = coding::requiredBool(json, "isContinuous");
    id = SymbolID(routeID, tradableID, isContinuous, instrumentID);
}

} // namespace quantelo
