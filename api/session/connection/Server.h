#pragma once

#include "foundation/concurrency/Mutex.h"
#include "messages/ClusterNodeGroup.h"
#include "protocol/ServerInfo.h"
#include "protocol/UserParams.h"
#include "session/connection/Api.h"
#include "session/connection/ApiDelegate.h"
#include "session/connection/ApiSessionContext.h"
#include "session/connection/ClusterApi.h"
#include "session/connection/HistoryLoader.h"
#include "session/connection/MessageSink.h"
#include "session/connection/QuoteServerDetails.h"
#include "session/connection/SessionStatus.h"
#include "session/connection/Token.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quantelo {

class AccountMessage;
class EntryPointApi;
class RouteMessage;
class SerialQueue;
class QuoteApi;
class ServerDelegate;
class TradeApi;
struct ServerFailure;

// What a Server reads from, and asks of, the session that owns it; the server
// hands it on to every connection it makes. The session implements it.
class ServerSessionContext : public ApiSessionContext {
public:
    // The queue history loaders start on and are cleared on: the session's
    // "historyRequestQueue".
    virtual SerialQueue& historyQueue() const = 0;
    // The common settings' fast-reconnect switch.
    virtual bool allowFastReconnect() const = 0;
    // Whether the session's data cache holds rules (a fast reconnect needs them).
    virtual bool hasRules() const = 0;
    // The code of an additional verification, when the user gave one.
    virtual std::optional<std::string> verificationPassword() const = 0;
    // The quote route of a route of the setup data cache; none for a route the
    // cache does not hold.
    virtual std::optional<std::int32_t> quoteRouteIdOfRoute(std::int32_t routeId) const = 0;
    // The terminal's public address for the logons; none while unknown.
    virtual std::optional<std::string> sourceIp() const = 0;
    // The branding's demand that certificates be checked.
    virtual bool needValidateSSL() const = 0;
    // The session stops with this reason.
    virtual void disconnectWithReason(const std::string& reason) = 0;

    // What an initial-data request lists: by id, the session's initial
    // instruments and every instrument with a live quote subscription, each
    // once; by name, the session's initial instruments.
    struct InitialDataInstruments {
        std::vector<std::int32_t> ids;
        std::vector<std::string> names;
    };
    virtual InitialDataInstruments initialDataInstruments() const { return {}; }
};

// The timings of a server and its connections. The product's values are the
// defaults; tests shorten them.
struct ServerTimings {
    // How long one second lasts for the watchdog and the token lifetimes.
    std::chrono::milliseconds second{1000};
    // From the first trade connection's start to the end of the whole initial
    // transfer; past it the logon ends with an error.
    std::chrono::milliseconds transferTimeout{120000};
    // A history loader cleanup looks this much later.
    std::chrono::milliseconds historyCleanupDelay{1000};
    ApiTimings api;
};

// One logon with a trading cluster: logs on through the entry point, learns
// the cluster's nodes, opens one trade connection per trading node and one
// quote connection per quote node, logs them on with the access token, pairs
// accounts with trade connections and routes with the quote connection of
// lowest load, counts the initial transfers and hands every message received
// to its MessageSink (the logon answer of the first trade connection among
// them); its own events go to its ServerDelegate.
//
// Security: when the entry point's connection is TLS, every connection that
// carries a token is TLS; a node without a TLS address is refused and reported
// (ServerErrc::noEncrypted...). Only a connection the user configured as not
// secure runs its nodes in plain.
//
// Threads: the connections' callbacks arrive on "trade_queue"; the public
// operations may be called from any thread. The node, connection and route
// tables are guarded by the server's lock and handed out as copies.
class Server : public ApiDelegate,
               public TokenOwner,
               public HistoryLoaderFinisherDelegate,
               public std::enable_shared_from_this<Server> {
public:
    // Every message the connections receive goes to `sink`, which outlives
    // the server (the session's); the delegate hears the server's own events;
    // `context` (not null) is the session's.
    static std::shared_ptr<Server> create(ServerInfo serverInfo, std::shared_ptr<ServerDelegate> delegate,
                                          std::shared_ptr<const MessageSink> sink, UserParams userParams,
                                          std::shared_ptr<ServerSessionContext> context,
                                          ServerTimings timings = {});
    ~Server() override;
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // ---- logon and connections
    void connect();
    void reconnect(bool allowCredentials);
    void logout(const std::optional<std::string>& reason);
    void disconnect(bool resetToken);

    // The quote connection of an instrument's route; none when the route is
    // unknown, its quote route has no connection, or that connection is still
    // in its initial transfer.
    std::shared_ptr<Api> quoteApiForSymbol(std::int32_t routeId) const;
    std::shared_ptr<QuoteApi> firstQuoteApi() const;
    // The trade connection that announced the account.
    std::shared_ptr<Api> tradeApiForAccount(std::int64_t accountId) const;
    // The quote connection chosen for a route.
    std::shared_ptr<Api> quoteApiForRoute(std::int32_t routeId) const;
    bool isTransferComplete() const;

    // ---- watchdog and history
    bool isConnectionAlive(double timeoutSeconds) const;
    // The kind ("trade" or "quote") of the first connection whose transfer has
    // been silent for longer than the timeout; "entry" when no node is known
    // yet and the entry point, connected, has not answered the logon within
    // the timeout; nothing when none has.
    std::optional<std::string> silentNode(double timeoutSeconds) const;
    // The kind ("trade" or "quote") of the first connection, trade
    // connections first, whose transfer has not finished; nothing when all
    // have, or before the entry point named the nodes.
    std::optional<std::string> unfinishedNode() const;
    void checkServerTimeouts();
    ClusterApi tradesCluster() const;
    ClusterApi infoCluster() const;
    std::optional<ServerInfo> historyServerInfo() const;
    bool supportsHistoryAggregation(std::int64_t period) const;
    // Registers and starts a loader; answers its id, or none when nothing can
    // be loaded (no instrument, or neither a history node nor a quote
    // connection for the instrument's route).
    std::optional<std::int64_t> loadHistory(const HistoryLoadRequest& request,
                                            std::weak_ptr<const void> delegate);
    void removeHistoryLoader(const HistoryLoader& loader);
    void scheduleHistoryLoaderCleanup();
    std::size_t historyLoaderCount() const;
    void setHistoryLoaderFactory(HistoryLoaderFactory factory);

    // ---- state
    const std::shared_ptr<Token>& token() const { return token_; }
    ServerInfo serverInfo() const;
    UserParams userParams() const;
    // Wipes the password of the user's logon details, and of the entry
    // point's; later logons use the tokens. Until then the server's copy is
    // the one a logon with a verification code, or through the next entry
    // point address, reads.
    void wipePassword();
    std::shared_ptr<ServerDelegate> delegate() const;
    void setDelegate(std::shared_ptr<ServerDelegate> delegate);
    std::vector<ClusterNodeGroup> nodesArray() const;
    std::optional<ClusterNodeGroup> node(std::int64_t nodeId) const;
    std::shared_ptr<EntryPointApi> entryPointApi() const;
    std::shared_ptr<TradeApi> firstTradeApi() const;
    // Whether the user configured this connection as not secure.
    bool isPlainChosenByUser() const;
    // Plain addresses for quotes and history (the platform's flag); followed only
    // on a connection the user configured as not secure.
    void setUseNonSslConnectionsForQuotesAndHistory(bool use);
    bool useNonSslConnectionsForQuotesAndHistory() const;

    // ---- ApiDelegate
    void apiDidFailConnectionWithError(Api& api, std::error_code error) override;
    void apiDidReceiveCoderError(Api& api, const CodingError& error) override;
    void apiDidDisconnect(Api& api) override;
    void apiDidLogonUser(Api& api, const std::shared_ptr<LogonMessage>& message) override;
    void apiNeedVerificationWithId(Api& api, std::int64_t verificationId,
                                   VerificationType verificationType) override;
    void apiChangePasswordForUser(Api& api, std::int64_t userId) override;
    void apiDidLogoutWithReason(Api& api, const std::string& reason, bool needEvent, LogoutType type,
                                std::int64_t errorCode) override;
    void didFinishTransferApi(Api& api) override;
    void didReceivedMessageApi(Api& api) override;
    void apiDidChangeSilence(Api& api, bool silent) override;
    // Accounts and routes are noted here first; every message then goes to
    // the sink.
    void apiDidReceiveMessage(Api& api, const std::shared_ptr<IMessage>& message) override;

    // ---- TokenOwner
    ServerInfo tokenServerInfo() const override;
    bool tokenPlainChosenByUser() const override;
    SessionStatus tokenSessionStatus() const override;
    void tokenEndsLogon(const std::string& reason) override;

    // ---- HistoryLoaderFinisherDelegate
    void historyLoaderDidFinish(const HistoryLoader& loader) override;

private:
    Server(ServerInfo serverInfo, std::shared_ptr<ServerDelegate> delegate,
           std::shared_ptr<const MessageSink> sink, UserParams userParams,
           std::shared_ptr<ServerSessionContext> context, ServerTimings timings);

    // How a connection of a kind reaches its node: the address and whether it
    // is TLS; none when the connection is secure and the node has no TLS address.
    struct NodeAddress {
        std::string address;
        bool secure = false;
    };
    enum class NodeUse { trade, quote, history };
    std::optional<NodeAddress> addressOf(const ClusterNodeGroup& node, NodeUse use, bool secure) const;

    void resetConnections();
    void buildConnections(const std::vector<ClusterNodeGroup>& nodes);
    void connectApi(const std::shared_ptr<Api>& api, const ServerInfo& info);
    void handleFirstTradeLogon(Api& api, const std::shared_ptr<LogonMessage>& message);
    void requestInitialData(Api& api);
    void assignQuoteApi(std::int32_t routeId, std::vector<QuoteServerDetails> details);
    std::optional<ServerInfo> makeHistoryServerInfo(const ClusterNodeGroup& node) const;
    void reconnectThroughEntryPoint(bool allowCredentials);
    void reportFailure(const ServerFailure& failure);
    void deliver(const std::shared_ptr<IMessage>& message) const;
    void noteAccount(Api& api, const AccountMessage& message);
    void handleRoute(Api& api, const std::shared_ptr<RouteMessage>& message);
    void startTransferTimer();
    void onTransferTimeout(std::uint64_t generation);
    ApiTimings apiTimings() const { return timings_.api; }
    std::vector<std::shared_ptr<Api>> allApis() const;
    void prepareApi(Api& api) const;

    const std::shared_ptr<ServerSessionContext> context_;
    const ServerTimings timings_;
    const std::shared_ptr<Token> token_;
    const std::shared_ptr<const MessageSink> sink_;

    mutable Mutex mutex_;
    std::shared_ptr<ServerDelegate> delegate_ GUARDED_BY(mutex_);
    ServerInfo serverInfo_ GUARDED_BY(mutex_);
    UserParams userParams_ GUARDED_BY(mutex_);
    std::map<std::int64_t, std::shared_ptr<Api>> tradeApiByAccount_ GUARDED_BY(mutex_);
    ClusterApi tradesCluster_ GUARDED_BY(mutex_);
    ClusterApi infoCluster_ GUARDED_BY(mutex_);
    std::optional<ServerInfo> historyServerInfo_ GUARDED_BY(mutex_);
    std::map<std::int32_t, std::shared_ptr<Api>> quoteApiByRoute_ GUARDED_BY(mutex_);
    std::map<std::int64_t, ClusterNodeGroup> nodesDictionary_ GUARDED_BY(mutex_);
    std::vector<ClusterNodeGroup> nodesArray_ GUARDED_BY(mutex_);
    std::shared_ptr<EntryPointApi> entryPointApi_ GUARDED_BY(mutex_);
    std::shared_ptr<TradeApi> firstTradeApi_ GUARDED_BY(mutex_);
    // The verification texts of the logon, for the entry point that sends the code.
    VerificationTexts verificationTexts_ GUARDED_BY(mutex_);
    bool isActiveServerFinded_ GUARDED_BY(mutex_) = false;
    std::optional<std::chrono::steady_clock::time_point> startAutorizationTime_ GUARDED_BY(mutex_);
    bool useNonSslConnectionsForQuotesAndHistory_ GUARDED_BY(mutex_) = false;
    // A new logon or reset cancels the transfer time-out of the earlier one.
    std::uint64_t transferGeneration_ GUARDED_BY(mutex_) = 0;
    // The connections whose watchdog finds them silent (identity only).
    std::set<const Api*> silentApis_ GUARDED_BY(mutex_);
    bool anySilent_ GUARDED_BY(mutex_) = false;

    mutable Mutex historyMutex_;
    std::map<std::int64_t, std::shared_ptr<HistoryLoader>> historyLoaders_ GUARDED_BY(historyMutex_);
    std::int64_t uniqueCounter_ GUARDED_BY(historyMutex_) = 0;
    HistoryLoaderFactory historyLoaderFactory_ GUARDED_BY(historyMutex_);
};

} // namespace quantelo
