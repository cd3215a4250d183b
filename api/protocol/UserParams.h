#pragma once

#include "protocol/LogonEnums.h"

#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

// What the user gave to log on with, as the logon requests read it.
//
// The password is a secret: description() leaves it out, nothing here writes
// it anywhere, the session clears it (clearPassword) once the logon no
// longer needs it, and each copy wipes it when destroyed. passSHA256 is computed when the full constructor
// runs and survives clearPassword.
struct UserParams {
    UserParams() = default;
    UserParams(std::string login, std::string password, std::optional<std::string> deviceId,
               std::optional<std::string> fcmToken, std::string brandingKey,
               std::optional<std::string> customerNo, ExtResource extResource,
               std::optional<std::string> partnerToken, std::string appInstallID);
    // Every copy wipes its password as it goes; a copy moved from or
    // assigned over leaves none of the former password's characters behind.
    UserParams(const UserParams& other) = default;
    UserParams(UserParams&& other);
    UserParams& operator=(const UserParams& other);
    UserParams& operator=(UserParams&& other);
    ~UserParams();

    std::string login;
    // SHA-256 of the password's UTF-8 bytes: 64 lower-case hexadecimal digits.
    std::string passSHA256;
    std::optional<std::string> deviceId;
    std::optional<std::string> fcmToken;
    std::string brandingKey;
    std::string password;
    std::optional<std::string> customerNo;
    ExtResource extResource = ExtResource::NONE;
    // A token of the partner resource the user logs in through.
    std::optional<std::string> partnerToken;
    std::string appInstallID;

    // Empties the password; the digest stays.
    void clearPassword();
    // The fields for logs and diagnostics: the login, branding key, customer
    // number, external resource and installation id; never the password, its
    // digest or the tokens.
    std::string description() const;

    // 64 lower-case hexadecimal digits of the SHA-256 digest of the bytes.
    static std::string sha256Hex(std::string_view bytes);
};

} // namespace quantelo
