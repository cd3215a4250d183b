#pragma once

#include "protocol/ServerInfo.h"
#include "protocol/UserParams.h"
#include "session/connection/Server.h"
#include "session/connection/SessionServer.h"

#include <memory>

namespace quantelo {

class Session;

// The session's server over a cluster logon (Server): the connection lookups
// and the logon operations the session uses; the server hands its messages to
// the session's sink and its own events to the session.
class ClusterSessionServer final : public SessionServer,
                                   public std::enable_shared_from_this<ClusterSessionServer> {
public:
    // A server for the session, with its delegate and session context.
    static std::shared_ptr<ClusterSessionServer> create(const ServerInfo& serverInfo,
                                                        const UserParams& userParams, Session& session,
                                                        ServerTimings timings = {});

    std::shared_ptr<Api> tradeApiForAccount(std::int64_t accountID) const override;
    std::shared_ptr<Api> anyTradeApi() const override;
    std::shared_ptr<Api> quoteApiForRoute(std::int32_t routeID) const override;
    std::shared_ptr<Api> firstQuoteApi() const override;
    std::shared_ptr<Api> entryPointApi() const override;
    std::optional<std::string> accessToken() const override;
    void connect() override;
    void reconnect(bool allowCredentials) override;
    void logout(const std::optional<std::string>& reason) override;
    bool isConnectionAlive(double timeoutSeconds) override;
    std::optional<std::string> silentNode(double timeoutSeconds) override;
    std::optional<std::string> unfinishedNode() override;
    void setExternalToken(const std::string& token) override;
    void wipePassword() override;
    std::optional<std::int64_t> refreshTokenLifeTimeSeconds() const override;
    std::int64_t refreshTokenCreated() const override;
    std::optional<std::int64_t> loadHistory(const HistoryLoadRequest& request,
                                            std::weak_ptr<const void> delegate) override;
    bool supportsHistoryPeriod(std::int64_t period) const override;
    void scheduleHistoryLoaderCleanup() override;

    const std::shared_ptr<Server>& server() const { return server_; }

private:
    ClusterSessionServer() = default;

    std::shared_ptr<Server> server_;
};

} // namespace quantelo
