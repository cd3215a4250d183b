#include "session/internal/ClusterSessionServer.h"

#include "cache/DataCache.h"
#include "cache/QuoteBox.h"
#include "messages/PriceMessages.h"
#include "messages/QuoteMessages.h"
#include "session/Session.h"
#include "session/connection/EntryPointApi.h"
#include "session/connection/QuoteApi.h"
#include "session/connection/ServerDelegate.h"
#include "session/connection/TradeApi.h"

#include <algorithm>

namespace quantelo {

namespace {

// What the server reads from the session.
class SessionContext final : public ServerSessionContext {
public:
    explicit SessionContext(Session& session) : session_(session) {}
    SessionStatus sessionStatus() const override { return session_.sessionStatus(); }
    bool allowFastReconnect() const override { return session_.settings()->allowFastReconnect(); }
    bool hasRules() const override {
        return !session_.setupDataCache()->rulesDictionary.read(
            [](const auto& rules) { return rules.empty(); });
    }
    std::optional<std::string> verificationPassword() const override {
        return session_.verificationPasswort();
    }
    std::optional<std::int32_t> quoteRouteIdOfRoute(std::int32_t routeId) const override {
        return session_.setupDataCache()->routeByInfoRouteDictionary.read(
            [routeId](const auto& routes) -> std::optional<std::int32_t> {
                for (const auto& [quoteRoute, served] : routes) {
                    if (std::find(served.begin(), served.end(), routeId) != served.end()) {
                        return quoteRoute;
                    }
                }
                return std::nullopt;
            });
    }
    std::optional<std::string> sourceIp() const override { return sharedSessionContext()->sourceIp(); }
    bool needValidateSSL() const override { return true; }
    double serverCheckDuration() const override { return session_.settings()->serverCheckDuration(); }
    void disconnectWithReason(const std::string& reason) override {
        session_.disconnectWithReason(reason, true, LogoutType::disconnect);
    }

private:
    Session& session_;
};

// Hands the server's reports to the session.
class SessionDelegate final : public ServerDelegate {
public:
    SessionDelegate(Session& session, std::weak_ptr<ClusterSessionServer> owner)
        : session_(session), owner_(std::move(owner)) {}

    void serverDidFinishTransfer(Server&) override { session_.serverDidFinishTransfer(); }
    void serverDidFailWithError(Server&, const ServerFailure& error) override {
        session_.serverDidFailWithError(error.isCodingError(), error.description());
    }
    void serverDidLogonUser(Server&, const std::shared_ptr<LogonMessage>& message) override {
        session_.serverDidLogonUser(message);
    }
    void serverNeedVerificationWithId(Server&, std::int64_t id, VerificationType type) override {
        session_.serverNeedVerification(id, type);
    }
    void serverChangePasswordForUser(Server&, std::int64_t userId) override {
        session_.serverChangePasswordForUser(userId);
    }
    void serverDidLogoutWithReason(Server&, const std::string& reason, bool needEvent,
                                   LogoutType type) override {
        session_.serverDidLogout(reason, needEvent, type);
    }
    void serverDidLoadInstrument(Server&, const std::shared_ptr<InstrumentMessage>& message) override {
        session_.serverDidLoadInstrument(message);
    }
    void serverDidLoadPositionMessage(Server&, const std::shared_ptr<PositionMessage>& message) override {
        session_.serverDidLoadPosition(message);
    }
    void serverDidClosePositionWithId(Server&, std::int64_t positionId) override {
        session_.serverDidClosePosition(positionId);
    }
    void serverDidLoadMamGroup(Server&, const std::shared_ptr<MamGroupMessage>& message) override {
        session_.serverDidLoadMamGroup(message);
    }
    void serverDidLoadAssetType(Server&, const std::shared_ptr<AssetTypeMessage>& message) override {
        session_.serverDidLoadAssetType(message);
    }
    void serverDidLoadOrderMessage(Server&, const std::shared_ptr<OrderMessage>& message) override {
        session_.serverDidLoadOrder(message);
    }
    void serverDidLoadTradeMessage(Server&, const std::shared_ptr<TradeMessage>& message) override {
        session_.serverDidLoadTrade(message);
    }
    void serverDidLoadRouteMessage(Server&, const std::shared_ptr<RouteMessage>& message) override {
        session_.serverDidLoadRoute(owner_.lock(), message);
    }
    void serverDidLoadAccountMessage(Server&, const std::shared_ptr<AccountMessage>& message) override {
        session_.serverDidLoadAccount(message);
    }
    void
    serverDidLoadPammAccountStatusMessage(Server&,
                                          const std::shared_ptr<PammAccountStatusMessage>& message) override {
        session_.serverDidLoadPammStatus(message);
    }
    void serverDidReceiveRejectMessage(Server&, const std::shared_ptr<RejectMessage>& message) override {
        session_.serverDidReceiveReject(message);
    }
    void serverDidLoadChangePasswordStatus(Server&, std::int64_t status, std::int64_t minLength,
                                           std::int64_t maxLength, const std::string&) override {
        session_.serverDidLoadChangePasswordStatus(status, minLength, maxLength);
    }
    void serverDidLoadChangeTradingPasswordStatus(Server&, std::int64_t status, const std::string&) override {
        session_.serverDidLoadChangeTradingPasswordStatus(status);
    }
    void serverDidLoadMarginCall(Server&, const std::shared_ptr<MarginCallMessage>& message) override {
        session_.serverDidLoadMarginCall(message);
    }
    void serverDidReceiveMessage(Server&) override { session_.serverDidReceiveMessage(); }
    void
    serverDidReceiveBrandingRulesMessage(Server&,
                                         const std::shared_ptr<BrandingRulesResponse>& message) override {
        session_.serverDidReceiveBrandingRules(message);
    }
    void serverDidReceiveOneTimePassword(Server&,
                                         const std::shared_ptr<OneTimePasswordMessage>& message) override {
        session_.serverDidReceiveOneTimePassword(message);
    }
    void
    serverDidReceiveTradingUnlock(Server&,
                                  const std::shared_ptr<TradingUnlockMessageResponse>& message) override {
        session_.serverDidReceiveTradingUnlock(message);
    }
    void serverDidChangePassword() override { session_.serverDidChangePassword(); }
    void serverDidLoadAlortMessage(Server&, const std::shared_ptr<AlortMessage>& message) override {
        session_.serverDidLoadAlort(message);
    }
    // Market data goes to the quote store.
    void serverDidLoadQuoteMessage(Server&, const std::shared_ptr<QuoteMessage>& message) override {
        session_.quoteBox().applyQuoteMessage(*message);
    }
    void serverDidLoadLevel3QuoteMessage(Server&,
                                         const std::shared_ptr<Level3QuoteMessage>& message) override {
        session_.quoteBox().applyTradeMessage(*message);
    }
    void serverDidLoadLevel2Quote(Server&, const std::shared_ptr<Level2QuoteMessage>& message) override {
        session_.quoteBox().applyLevel2Message(*message, false);
    }
    void serverDidLoadLevel2QuotePackage(Server&,
                                         const std::shared_ptr<Level2QuotePackageMessage>& message) override {
        session_.quoteBox().applyLevel2Package(*message);
    }
    void serverDidLoadInstrumentPrices(Server&,
                                       const std::shared_ptr<InstrumentPricesMessage>& message) override {
        session_.quoteBox().applyInstrumentPrices(*message);
    }
    void
    serverDidLoadInstrumentDayPrices(Server&,
                                     const std::shared_ptr<InstrumentDayPricesMessage>& message) override {
        session_.quoteBox().applyDayPrices(*message);
    }
    void serverDidLoadCrossRatesMessage(Server&, const std::shared_ptr<CrossRatesMessage>& message) override {
        session_.quoteBox().applyCrossRates(*message);
    }
    void serverDidLoadResponceMessage(Server&,
                                      const std::shared_ptr<SubscribeResponseMessage>& message) override {
        session_.quoteBox().applySubscribeResponse(message);
    }
    void serverDidLoadRule(Server&, const std::shared_ptr<RuleMessage>& message) override {
        session_.serverDidLoadRule(message);
    }
    void serverDidLoadTradeSession(Server&, const std::shared_ptr<TradeSessionMessage>& message) override {
        session_.serverDidLoadTradeSession(message);
    }
    void serverDidLoadTradeSessionStatusMessage(
        Server&, const std::shared_ptr<TradeSessionStatusMessage>& message) override {
        session_.serverDidLoadTradeSessionStatus(message);
    }
    void
    serverDidLoadTradeInstrumentMessage(Server&,
                                        const std::shared_ptr<TradeInstrumentMessage>& message) override {
        session_.serverDidLoadTradeInstrument(message);
    }
    void serverDidLoadTradeSessionSwitch(Server&,
                                         const std::shared_ptr<TradeSessionSwitchMessage>& message) override {
        session_.serverDidLoadTradeSessionSwitch(message);
    }
    void serverDidLoadPropertyWithName(Server&, const std::string& name,
                                       const std::optional<std::string>& value) override {
        session_.serverDidLoadProperty(name, value);
    }
    void serverDidLoadSnapshotMessage(Server&, const std::shared_ptr<SnapshotMessage>& message) override {
        session_.serverDidLoadSnapshot(message);
    }
    void serverDidLoadYTM(Server&, const std::shared_ptr<YTMMessage>& message) override {
        session_.serverDidLoadYTM(message);
    }
    void serverDidLoadCustomListMessage(Server&, const std::shared_ptr<CustomListMessage>& message) override {
        session_.serverDidLoadCustomList(message);
    }

private:
    Session& session_;
    std::weak_ptr<ClusterSessionServer> owner_;
};

} // namespace

std::shared_ptr<ClusterSessionServer> ClusterSessionServer::create(const ServerInfo& serverInfo,
                                                                   const UserParams& userParams,
                                                                   Session& session, ServerTimings timings) {
    std::shared_ptr<ClusterSessionServer> adapter(new ClusterSessionServer());
    adapter->server_ = Server::create(serverInfo, std::make_shared<SessionDelegate>(session, adapter),
                                      userParams, std::make_shared<SessionContext>(session), timings);
    return adapter;
}

std::shared_ptr<Api> ClusterSessionServer::tradeApiForAccount(std::int64_t accountID) const {
    return server_->tradeApiForAccount(accountID);
}

std::shared_ptr<Api> ClusterSessionServer::anyTradeApi() const { return server_->firstTradeApi(); }

std::shared_ptr<Api> ClusterSessionServer::quoteApiForRoute(std::int32_t routeID) const {
    return server_->quoteApiForSymbol(routeID);
}

std::shared_ptr<Api> ClusterSessionServer::firstQuoteApi() const { return server_->firstQuoteApi(); }

std::shared_ptr<Api> ClusterSessionServer::entryPointApi() const { return server_->entryPointApi(); }

void ClusterSessionServer::connect() { server_->connect(); }

void ClusterSessionServer::reconnect(bool allowCredentials) { server_->reconnect(allowCredentials); }

void ClusterSessionServer::logout(const std::optional<std::string>& reason) { server_->logout(reason); }

bool ClusterSessionServer::isConnectionAlive(double timeoutSeconds) {
    return server_->isConnectionAlive(timeoutSeconds);
}

void ClusterSessionServer::setExternalToken(const std::string& token) {
    server_->token()->setExternalToken(token);
}

std::optional<std::int64_t> ClusterSessionServer::refreshTokenLifeTimeSeconds() const {
    return server_->token()->refreshTokenLifeTimeSeconds();
}

std::int64_t ClusterSessionServer::refreshTokenCreated() const {
    return server_->token()->refreshTokenCreated();
}

} // namespace quantelo
