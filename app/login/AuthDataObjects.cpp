#include "login/AuthDataObjects.h"

#include "foundation/numbers/StoredInteger.h"

#include <limits>
#include <stdexcept>

namespace quantelo {

namespace {

constexpr const char* kActiveConnectionKey = "activeConnection";
constexpr const char* kConnectionObjectsKey = "connectionPropertyObjects";

std::int64_t authDataObjectID(const nlohmann::json& key) {
    if (key.is_number_unsigned()) {
        const auto value = storedInteger<std::uint64_t>(key);
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            throw std::invalid_argument("a record ID beyond 64 bits");
        }
        return static_cast<std::int64_t>(value);
    }
    if (key.is_number_integer()) {
        return storedInteger<std::int64_t>(key);
    }
    throw std::invalid_argument("a record ID that is not an integer");
}

} // namespace

nlohmann::json AuthDataObjects::toJson() const {
    nlohmann::json pairs = nlohmann::json::array();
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
    if (!pairs.is_array() || pairs.size() % 2 != 0) {
        throw std::invalid_argument("stored logins without their alternating array");
    }
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
        objects.authDataPropertyObjects[authDataObjectID(pairs[i])] = PropertyObject::fromJson(pairs[i + 1]);
    }
    return objects;
}

void to_json(nlohmann::json& out, const AuthDataObjects& objects) { out = objects.toJson(); }

void from_json(const nlohmann::json& in, AuthDataObjects& objects) {
    objects = AuthDataObjects::fromJson(in);
}

} // namespace quantelo
