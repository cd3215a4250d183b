#pragma once

// The messages the servers send about the user's session besides the logon
// reply: refreshed tokens, one-time passwords, verification results, trading
// unlock, user groups and bond yields.

#include "messages/IMessage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// New tokens for the session.
class RefreshTokenMessage : public IMessage {
public:
    std::optional<std::string> accessToken;
    std::optional<std::string> refreshToken;
    std::optional<std::int64_t> accessTokenLifeTime;
    std::optional<std::int64_t> refreshTokenLifeTime;
};

// A one-time password sent by the server.
class OneTimePasswordMessage : public IMessage {
public:
    std::string oneTimePassword;
    // -1 on a new message; a decoded one holds 0 when the server names none.
    std::int64_t encryptionType = -1;
};

// The result of an additional verification. No connection hands it on.
class VerificationMessage : public IMessage {
public:
    std::optional<std::string> login;
    std::optional<std::string> maskedName;
    std::optional<std::string> userNodeIp;
    std::optional<std::string> verificationError;
    std::optional<std::vector<std::string>> keyboardLetters;
    std::optional<std::vector<std::string>> keyboardValues;
    bool isSuccess = false;
};

// A trading unlock with its password. Nothing creates or receives one.
class TradingUnlockMessage : public IMessage {
public:
    std::string password;
};

// The server's answer to a trading unlock.
class TradingUnlockMessageResponse : public IMessage {
public:
    bool isTradingUnlocked = false;
    std::string text;
    std::int64_t sequenceId = 0;
};

// One user group with the id of its parent group.
class UserGroupMessage : public IMessage {
public:
    std::int64_t groupID = 0;
    std::int64_t superID = 0;
    std::string groupName;
};

// The yield to maturity of a bond on a route.
class YTMMessage : public IMessage {
public:
    std::optional<std::int32_t> instrumentID;
    std::optional<std::int32_t> routeID;
    double yieldRate = 0;
};

} // namespace quantelo
