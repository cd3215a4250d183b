#pragma once

#include "messages/ClusterNodeGroup.h"
#include "messages/IMessage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// The user part of a logon reply; only ever made as a LogonMessage.
class UserMessage : public IMessage {
public:
    // The session id the server gave; empty means no session.
    std::string sessionId;
    std::optional<std::string> verificationType;
    std::optional<std::string> verificationDescription;
    std::int64_t userId = 0;
    // The server's time zone id (a decoded logon reply always has one).
    std::optional<std::string> serverTimeZone;
    // Raw mode of the trading unlock.
    std::int8_t tradingUnlockLogic = 0;
    // Nothing sets it.
    bool isWrongServer = false;
    bool isUseUnfixedList = false;
    // Whether quotes and history are to be loaded over plain connections, as
    // the logon reply says; absent when the reply does not say. The server
    // connection decides what to do with it.
    std::optional<bool> useNonSslConnectionsForQuotesAndHistory;
    // Raw connection mode of the session.
    std::int32_t connectionMode = 0;

    // Whether the user is logged on.
    virtual bool isAuthenticated() const { return isAuthenticated_; }
    virtual void setIsAuthenticated(bool authenticated) { isAuthenticated_ = authenticated; }

private:
    bool isAuthenticated_ = false;
};

// The server's reply to a logon: the session, its tokens and the cluster's nodes.
class LogonMessage : public UserMessage {
public:
    // -1 when the reply names no node.
    std::int64_t nodeID = -1;
    std::optional<std::string> externalToken;
    std::optional<std::string> login;
    std::optional<std::string> accessToken;
    std::optional<std::string> refreshToken;
    std::optional<std::int64_t> accessTokenLifeTime;
    std::optional<std::int64_t> refreshTokenLifeTime;
    // In the order received.
    std::vector<ClusterNodeGroup> nodes;
    // Raw kind of the initial data; nothing sets it.
    std::int8_t initDataType = 0;

    // True exactly when the reply carries a session id.
    bool isAuthenticated() const override { return !sessionId.empty(); }
    // Follows the session id only; setting it has no effect.
    void setIsAuthenticated(bool) override {}
};

} // namespace quantelo
