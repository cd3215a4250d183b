#include "session/internal/ClusterSessionServer.h"

#include "cache/QuoteBox.h"
#include "messages/PriceMessages.h"
#include "messages/QuoteMessages.h"
#include "session/Session.h"
#include "session/connection/EntryPointApi.h"
#include "session/connection/QuoteApi.h"
#include "session/connection/ServerDelegate.h"
#include "session/connection/Token.h"
#include "session/connection/TradeApi.h"
#include "session/internal/SessionConnectionContext.h"

namespace quantelo {

namespace {

// Hands the server's own events to the session; its messages go to the
// session's sink.
class SessionDelegate final : public ServerDelegate {
public:
    explicit SessionDelegate(Session& session) : session_(session) {}

    void serverDidFinishTransfer(Server&) override { session_.serverDidFinishTransfer(); }
    void serverDidFailWithError(Server&, const ServerFailure& error) override {
        if (error.isNodeRefused()) {
            session_.serverDidRefuseNode(error.reason());
            return;
        }
        session_.serverDidFailWithError(error.isCodingError(), error.description());
    }
    void serverDidLogoutWithReason(Server&, const std::string& reason, bool needEvent,
                                   LogoutType type) override {
        session_.serverDidLogout(reason, needEvent, type);
    }
    void serverDidReceiveMessage(Server&) override { session_.serverDidReceiveMessage(); }
    void serverDidChangeSilence(Server&, bool anySilent) override {
        session_.serverDidChangeSilence(anySilent);
    }

private:
    Session& session_;
};

} // namespace

std::shared_ptr<ClusterSessionServer> ClusterSessionServer::create(const ServerInfo& serverInfo,
                                                                   const UserParams& userParams,
                                                                   Session& session, ServerTimings timings) {
    std::shared_ptr<ClusterSessionServer> adapter(new ClusterSessionServer());
    adapter->server_ =
        Server::create(serverInfo, std::make_shared<SessionDelegate>(session), session.messageSink(),
                       userParams, std::make_shared<SessionConnectionContext>(session), timings);
    adapter->server_->setHistoryLoaderFactory(session.historyLoaderFactory());
    return adapter;
}

std::shared_ptr<Api> ClusterSessionServer::tradeApiForAccount(std::int64_t accountID) const {
    return server_->tradeApiForAccount(accountID);
}

std::optional<std::int64_t> ClusterSessionServer::loadHistory(const HistoryLoadRequest& request,
                                                              std::weak_ptr<const void> delegate) {
    return server_->loadHistory(request, std::move(delegate));
}

bool ClusterSessionServer::supportsHistoryPeriod(std::int64_t period) const {
    return server_->supportsHistoryAggregation(period);
}

void ClusterSessionServer::scheduleHistoryLoaderCleanup() { server_->scheduleHistoryLoaderCleanup(); }

std::shared_ptr<Api> ClusterSessionServer::anyTradeApi() const { return server_->firstTradeApi(); }

std::shared_ptr<Api> ClusterSessionServer::quoteApiForRoute(std::int32_t routeID) const {
    return server_->quoteApiForSymbol(routeID);
}

std::shared_ptr<Api> ClusterSessionServer::firstQuoteApi() const { return server_->firstQuoteApi(); }

std::shared_ptr<Api> ClusterSessionServer::entryPointApi() const { return server_->entryPointApi(); }

std::optional<std::string> ClusterSessionServer::accessToken() const {
    return server_->token() ? server_->token()->accessToken() : std::nullopt;
}

void ClusterSessionServer::connect() { server_->connect(); }

void ClusterSessionServer::reconnect(bool allowCredentials) { server_->reconnect(allowCredentials); }

void ClusterSessionServer::logout(const std::optional<std::string>& reason) { server_->logout(reason); }

bool ClusterSessionServer::isConnectionAlive(double timeoutSeconds) {
    return server_->isConnectionAlive(timeoutSeconds);
}

std::optional<std::string> ClusterSessionServer::silentNode(double timeoutSeconds) {
    return server_->silentNode(timeoutSeconds);
}

std::optional<std::string> ClusterSessionServer::unfinishedNode() { return server_->unfinishedNode(); }

void ClusterSessionServer::setExternalToken(const std::string& token) {
    server_->token()->setExternalToken(token);
}

void ClusterSessionServer::wipePassword() { server_->wipePassword(); }

std::optional<std::int64_t> ClusterSessionServer::refreshTokenLifeTimeSeconds() const {
    return server_->token()->refreshTokenLifeTimeSeconds();
}

std::int64_t ClusterSessionServer::refreshTokenCreated() const {
    return server_->token()->refreshTokenCreated();
}

} // namespace quantelo
