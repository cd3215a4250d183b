/*
 * Hashes the three-field key and carries it to and from JSON. The writer and the reader spell the
 * key texts themselves rather than call codingKey, so a renamed key has to change in all three
 * places.
 */
#include "protocol/AlgorithmSymbolID.h"

#include <nlohmann/json.hpp>

#include "protocol/IdentifierCoding.h"
#include "protocol/IdentifierHash.h"

namespace quantelo {

const char* AlgorithmSymbolID::codingKey(DefaultInstrumentIDCodingKey key) {
    switch (key) {
    case DefaultInstrumentIDCodingKey::algorithmID: return "algorithmID";
    case DefaultInstrumentIDCodingKey::symbolID: return "symbolID";
    case DefaultInstrumentIDCodingKey::isDelayedID: return "isDelayedID";
    }
    return "";
}

// Mixes in the same three fields that equality compares, so equal keys hash alike.
std::size_t AlgorithmSymbolID::hash() const {
    std::uint64_t seed = 0;
    identifierhash::combine(seed, static_cast<std::uint64_t>(algorithmID_));
    identifierhash::combine(seed, symbolID_.hash());
    identifierhash::combine(seed, isDelayed_ ? 1u : 0u);
    return identifierhash::finish(seed);
}

void to_json(nlohmann::json& json, const AlgorithmSymbolID& id) {
    json = nlohmann::json::object();
    json["algorithmID"] = id.algorithmID();
    json["symbolID"] = id.symbolID();
    json["isDelayedID"] = id.isDelayed();
}

// Each field is read into a local first, so an exception from any read leaves id unchanged.
void from_json(const nlohmann::json& json, AlgorithmSymbolID& id) {
    coding::requireObject(json, "AlgorithmSymbolID");
    auto algorithmID = coding::requiredInteger<std::int64_t>(json, "algorithmID");
    auto symbolID = coding::required(json, "symbolID").get<SymbolID>();
    auto isDelayed = coding::requiredBool(json, "isDelayedID");
    id = AlgorithmSymbolID(algorithmID, symbolID, isDelayed);
}

} // namespace quantelo
