#include "protocol/ServerSetting.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <stdexcept>

namespace quantelo {

namespace {

using Json = nlohmann::json;

struct MalformedSetting : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const Json& required(const Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end())
        throw MalformedSetting(std::string("missing ") + key);
    return *found;
}

std::string requiredText(const Json& object, const char* key) {
    const Json& value = required(object, key);
    if (!value.is_string())
        throw MalformedSetting(std::string(key) + " is not a text");
    return value.get<std::string>();
}

bool requiredBool(const Json& object, const char* key) {
    const Json& value = required(object, key);
    if (!value.is_boolean())
        throw MalformedSetting(std::string(key) + " is not a boolean");
    return value.get<bool>();
}

// An optional key: absent or null reads as nothing; present with another type fails.
const Json* optionalValue(const Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return nullptr;
    return &*found;
}

std::optional<std::string> optionalText(const Json& object, const char* key) {
    const Json* value = optionalValue(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        throw MalformedSetting(std::string(key) + " is not a text");
    return value->get<std::string>();
}

ServerSetting decodeSetting(const Json& object) {
    if (!object.is_object())
        throw MalformedSetting("an entry is not an object");
    ServerSetting setting;
    setting.alias = requiredText(object, "alias");
    setting.serverName = requiredText(object, "serverName");
    setting.serverUrl = requiredText(object, "serverUrl");
    setting.serverSsl = requiredBool(object, "serverSsl");
    setting.brandingKey = requiredText(object, "brandingKey");
    setting.brandingUrl = requiredText(object, "brandingUrl");
    setting.brandingSsl = requiredBool(object, "brandingSsl");
    setting.exploreLogin = optionalText(object, "exploreLogin");
    setting.explorePassword = optionalText(object, "explorePassword");
    if (const Json* value = optionalValue(object, "externalResource")) {
        if (!value->is_number_integer())
            throw MalformedSetting("externalResource is not an integer");
        // Throws for a value that names no case.
        setting.externalResource = value->get<ExtResource>();
    }
    if (const Json* value = optionalValue(object, "fromJson")) {
        if (!value->is_boolean())
            throw MalformedSetting("fromJson is not a boolean");
        setting.fromJson = value->get<bool>();
    }
    return setting;
}

} // namespace

ServerSetting::ServerSetting(std::string aliasIn, std::string serverNameIn, std::string serverUrlIn,
                             bool serverSslIn, std::string brandingKeyIn, std::string brandingUrlIn,
                             bool brandingSslIn, std::optional<ExtResource> externalResourceIn)
    : alias(std::move(aliasIn)), serverName(std::move(serverNameIn)), serverUrl(std::move(serverUrlIn)),
      serverSsl(serverSslIn), brandingKey(std::move(brandingKeyIn)), brandingUrl(std::move(brandingUrlIn)),
      brandingSsl(brandingSslIn), externalResource(externalResourceIn) {}

bool ServerSetting::hasExploreLogin() const { return exploreLogin && !exploreLogin->empty(); }

std::string ServerSetting::toJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["alias"] = alias;
    out["serverName"] = serverName;
    out["serverUrl"] = serverUrl;
    out["serverSsl"] = serverSsl;
    out["brandingKey"] = brandingKey;
    out["brandingUrl"] = brandingUrl;
    out["brandingSsl"] = brandingSsl;
    if (exploreLogin)
        out["exploreLogin"] = *exploreLogin;
    if (externalResource)
        out["externalResource"] = static_cast<std::int64_t>(*externalResource);
    if (fromJson)
        out["fromJson"] = *fromJson;
    return out.dump();
}

std::vector<ServerSetting> ServerSetting::listFromJson(std::string_view json) {
    try {
        const Json list = Json::parse(json);
        if (!list.is_array())
            return {ServerSetting()};
        std::vector<ServerSetting> out;
        out.reserve(list.size());
        for (const Json& entry : list) {
            out.push_back(decodeSetting(entry));
            out.back().fromJson = true;
        }
        return out;
    } catch (const std::exception&) {
        return {ServerSetting()};
    }
}

std::size_t ServerSettingHash::operator()(const ServerSetting& setting) const {
    return std::hash<std::string>()(setting.alias);
}

} // namespace quantelo
