#pragma once

#include "protocol/LogonEnums.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

// One connection the terminal offers at login: the trading servers' address,
// the broker's branding key and address, and an optional demo login. Two
// settings are the same connection when their aliases are equal.
//
// The demo password (explorePassword) is kept in memory only: toJson leaves it
// out, so it never reaches a file or a log through this type.
class ServerSetting {
public:
    ServerSetting() = default;
    ServerSetting(std::string alias, std::string serverName, std::string serverUrl, bool serverSsl,
                  std::string brandingKey, std::string brandingUrl, bool brandingSsl,
                  std::optional<ExtResource> externalResource);

    std::string alias;
    std::string serverName;
    std::string serverUrl;
    bool serverSsl = false;
    std::string brandingKey;
    std::string brandingUrl;
    bool brandingSsl = false;
    std::optional<std::string> exploreLogin;
    std::optional<std::string> explorePassword;
    std::optional<ExtResource> externalResource;
    std::optional<bool> fromJson = false;

    // A demo login is present and not empty.
    bool hasExploreLogin() const;

    // The setting as a JSON object text, keys in field order, absent optionals
    // left out, and without explorePassword.
    std::string toJson() const;

    // Decodes a JSON array of settings (every required key present with its
    // type, optional keys typed when present) and marks each fromJson. Anything
    // malformed gives exactly one default setting, never a part of the list.
    static std::vector<ServerSetting> listFromJson(std::string_view json);

    // Equality and hash by alias alone.
    bool operator==(const ServerSetting& other) const { return alias == other.alias; }
};

struct ServerSettingHash {
    std::size_t operator()(const ServerSetting& setting) const;
};

} // namespace quantelo
