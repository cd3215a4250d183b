/*
 * Converts the stored logins to and from JSON, laying the map out as one flat array of ID, object,
 * ID, object. Reading walks that array two entries at a time and either fills the map or notes the
 * ID in leftOut. The free to_json and from_json only hand over to the members.
 */
#include "login/AuthDataObjects.h"

#include "foundation/numbers/StoredInteger.h"

#include <optional>
#include <stdexcept>

namespace quantelo {

namespace {

constexpr const char* kActiveConnectionKey = "activeConnection";
constexpr const char* kConnectionObjectsKey = "connectionPropertyObjects";

// A record's ID; none for a number that no 64-bit integer holds (1e300, a
// fraction, beyond 64 bits), which names no record.
std::optional<std::int64_t> authDataObjectID(const nlohmann::json& key) {
    // The text "7" throws here, while 1.5 passes this test and comes back empty.
    if (!key.is_number()) {
        throw std::invalid_argument("a record ID that is not an integer");
    }
    return storedIntegerIfFits<std::int64_t>(key);
}

} // namespace

nlohmann::json AuthDataObjects::toJson() const {
    nlohmann::json pairs = nlohmann::json::array();
    // The map iterates by ascending ID: records 7 and 3 are written as 3, object, 7, object.
    for (const auto& [id, object] : authDataPropertyObjects) {
        pairs.push_back(id);
        pairs.push_back(object.toJson());
    }
    nlohmann::json out = nlohmann::json::object();
    out[kActiveConnectionKey] = activeServerName;
    out[kConnectionObjectsKey] = std::move(pairs);
    return out;
}

AuthDataObjects AuthDataObjects::fromJson(const nlohmann::json& in) {
    if (!in.is_object()) {
        throw std::invalid_argument("stored logins that are not an object");
    }
    AuthDataObjects objects;
    objects.activeServerName = in.at(kActiveConnectionKey).get<std::string>();
    const nlohmann::json& pairs = in.at(kConnectionObjectsKey);
    // The even length is what guarantees that pairs[i + 1] exists in the loop below.
    if (!pairs.is_array() || pairs.size() % 2 != 0) {
        throw std::invalid_argument("stored logins without their alternating array");
    }
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
        // A login under an ID no integer holds is left out; the others read.
        if (const std::optional<std::int64_t> id = authDataObjectID(pairs[i])) {
            objects.authDataPropertyObjects[*id] = PropertyObject::fromJson(pairs[i + 1]);
        } else {
            objects.leftOut.push_back(pairs[i].dump());
        }
    }
    return objects;
}

void to_json(nlohmann::json& out, const AuthDataObjects& objects) { out = objects.toJson(); }

void from_json(const nlohmann::json& in, AuthDataObjects& objects) {
    // The right side is built first, so a throw leaves objects unchanged.
    objects = AuthDataObjects::fromJson(in);
}

} // namespace quantelo
