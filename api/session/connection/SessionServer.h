#pragma once

#include "session/connection/HistoryLoader.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class Api;

// The connections of one logon with a trading cluster, as the request senders
// choose among them. Each lookup answers the connection or nullptr; it may be
// called from any thread.
class ServerConnections {
public:
    virtual ~ServerConnections() = default;

    // The trade connection that carries the account's requests.
    virtual std::shared_ptr<Api> tradeApiForAccount(std::int64_t accountID) const = 0;
    // The first trade connection of the account map in its own order.
    virtual std::shared_ptr<Api> anyTradeApi() const = 0;
    // The quote connection of the route.
    virtual std::shared_ptr<Api> quoteApiForRoute(std::int32_t routeID) const = 0;
    // The first quote connection.
    virtual std::shared_ptr<Api> firstQuoteApi() const = 0;
    // The cluster entry point's connection.
    virtual std::shared_ptr<Api> entryPointApi() const = 0;
    // The access token of the current logon, when one is held.
    virtual std::optional<std::string> accessToken() const { return std::nullopt; }
};

// What the session needs of its server: one logon with a trading cluster. The
// session calls these on "trade_queue" only.
class SessionServer : public ServerConnections {
public:
    // Logs on through the cluster entry point.
    virtual void connect() = 0;
    // Logs on again: with the access token when one is held, else (when
    // allowed) with the credentials.
    virtual void reconnect(bool allowCredentials) = 0;
    // Logs every connection out with the reason and drops them.
    virtual void logout(const std::optional<std::string>& reason) = 0;
    // False when the logon or the transfer has been silent for longer than
    // the timeout.
    virtual bool isConnectionAlive(double timeoutSeconds) = 0;
    // Which node kept the logon or the transfer silent for longer than the
    // timeout: "trade" or "quote", or "entry" for the entry point that took
    // the connection and did not answer the logon; nothing when none did (or
    // it is not known).
    virtual std::optional<std::string> silentNode(double /*timeoutSeconds*/) { return std::nullopt; }
    // Which node has not finished its part of the logon (its logon or its
    // transfer): "trade" or "quote", a trade node first; nothing when every
    // node has (or none is known yet).
    virtual std::optional<std::string> unfinishedNode() { return std::nullopt; }
    // The external token the logon passes on.
    virtual void setExternalToken(const std::string& token) = 0;
    // Wipes the server's copy of the user's password once the logon no longer
    // needs it (later logons use the tokens).
    virtual void wipePassword() {}
    // The refresh token's lifetime in seconds, when the server gave one, and
    // when it was made (milliseconds since 1970).
    virtual std::optional<std::int64_t> refreshTokenLifeTimeSeconds() const = 0;
    virtual std::int64_t refreshTokenCreated() const = 0;
    // Starts a history loader for the request; answers its id, or nothing when
    // no history can be loaded (no instrument, no history node).
    virtual std::optional<std::int64_t> loadHistory(const HistoryLoadRequest& request,
                                                    std::weak_ptr<const void> delegate) {
        (void)request;
        (void)delegate;
        return std::nullopt;
    }
    // Whether the history node builds bars of the period itself (ticks,
    // seconds and days always).
    virtual bool supportsHistoryPeriod(std::int64_t period) const { return period < 2 || period == 1440; }
    // Drops, a little later, the history loaders whose bar series are gone.
    virtual void scheduleHistoryLoaderCleanup() {}
};

} // namespace quantelo
