/*
 * Carries a symbol and its instrument id to and from JSON, with the key texts repeated in
 * codingKey.
 */
#include "protocol/DefaultInstrumentID.h"

#include <nlohmann/json.hpp>

#include "protocol/IdentifierCoding.h"

namespace quantelo {

const char* DefaultInstrumentID::codingKey(DefaultInstrumentIDCodingKey key) {
    switch (key) {
    case DefaultInstrumentIDCodingKey::symbolID: return "symbolID";
    case DefaultInstrumentIDCodingKey::instrumentID: return "instrumentID";
    }
    return "";
}

// Writes the instrument id although equality ignores it, so two equal ids can produce different
// JSON.
void to_json(nlohmann::json& json, const DefaultInstrumentID& id) {
    json = nlohmann::json::object();
    json["symbolID"] = id.symbolID();
    json["instrumentID"] = id.instrumentID();
}

// Assigns id only after both reads succeed, so an exception leaves it unchanged.
void from_json(const nlohmann::json& json, DefaultInstrumentID& id) {
    coding::requireObject(json, "DefaultInstrumentID");
    auto symbolID = coding::required(json, "symbolID").get<SymbolID>();
    auto instrumentID = coding::requiredInteger<std::int32_t>(json, "instrumentID");
    id = DefaultInstrumentID(symbolID, instrumentID);
}

} // namespace quantelo
