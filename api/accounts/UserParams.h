#pragma once

#include "protocol/LogonEnums.h"

#include <optional>
#include <string>

namespace quantelo {

// What the user gave to log on with, as the logon requests read it.
struct UserParams {
    std::string login;
    std::optional<std::string> deviceId;
    std::optional<std::string> fcmToken;
    std::string brandingKey;
    std::string password;
    std::optional<std::string> customerNo;
    ExtResource extResource = ExtResource::NONE;
    std::string appInstallID;
};

} // namespace quantelo
