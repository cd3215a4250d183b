#pragma once

#include "session/connection/Server.h"

namespace quantelo {

class Session;

// What the session's server and its connections read from, and tell, the
// session: its status, its settings' flags, its setup cache's rules and
// routes, the verification code the user gave, and what the connections learn
// (the hello answer's protocol and highest field id, the ping time).
//
// Threads: reads the session's published state; callable from any thread.
class SessionConnectionContext final : public ServerSessionContext {
public:
    // The session outlives the context.
    explicit SessionConnectionContext(Session& session) : session_(session) {}

    SerialQueue& deliveryQueue() const override;
    SerialQueue& historyQueue() const override;
    ConnectionObservers connectionObservers() const override;
    std::shared_ptr<const RequestContext> requestContext() const override;
    SessionStatus sessionStatus() const override;
    double serverCheckDuration() const override;
    bool showPasswordNotValidAttempt() const override;
    void setMaxFieldIndex(std::int32_t index) override;
    void setServerProtocol(ServerProtocol protocol) override;
    void setLastPingTime(double milliseconds) override;
    std::shared_ptr<NotificationCenter> notifications() const override;

    bool allowFastReconnect() const override;
    bool hasRules() const override;
    InitialDataInstruments initialDataInstruments() const override;
    std::optional<std::string> verificationPassword() const override;
    std::optional<std::int32_t> quoteRouteIdOfRoute(std::int32_t routeId) const override;
    std::optional<std::string> sourceIp() const override;
    bool needValidateSSL() const override { return true; }
    void disconnectWithReason(const std::string& reason) override;

private:
    Session& session_;
};

} // namespace quantelo
