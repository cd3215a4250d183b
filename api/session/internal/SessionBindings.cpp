// The session's answers to what the lower layers read, handed to the objects
// that read them. Each answer is read from the session on every call, so a
// later setSettings or flag change is seen at once.
#include "session/Session.h"

#include "cache/DataCache.h"
#include "cache/DataCacheDirectory.h"
#include "cache/QuoteBox.h"
#include "cache/StoreContext.h"
#include "codec/requests/RequestContext.h"
#include "codec/transport/MessageLogSink.h"
#include "codec/transport/SocketEvents.h"
#include "codec/wire/ProtocolVersionSource.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/OrderTypeSettings.h"
#include "instruments/SymbolEnvironment.h"
#include "messages/LogonMessage.h"
#include "platform/SessionQueues.h"
#include "protocol/LocalizationSettings.h"
#include "session/SessionComposition.h"
#include "session/connection/Api.h"
#include "session/connection/SessionServer.h"
#include "session/settings/SettingsRules.h"
#include "trading/OperationAssets.h"
#include "trading/TradingContext.h"
#include "trading/TradingRequestContext.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace quantelo {

namespace {

// The session as the objects it hands out reach it. They may be read a moment
// after it has gone (a table naming a value, a record read on a library
// queue, a socket's last report on the network thread): each read holds the
// session's life while it lasts, and finds no session once it has begun to
// end.
class SessionHandle {
public:
    explicit SessionHandle(Session& session) : session_(&session), life_(session.life()) {}

    class Held {
    public:
        Session* operator->() const { return session_; }
        explicit operator bool() const { return session_ != nullptr; }

    private:
        friend class SessionHandle;
        Held(SessionLife::Use use, Session* session)
            : use_(std::move(use)), session_(use_ ? session : nullptr) {}
        SessionLife::Use use_;
        Session* session_;
    };

    Held hold() const { return Held(life_->use(), session_); }

private:
    Session* session_;
    std::shared_ptr<const SessionLife> life_;
};

// Handed to the application's tables and forms, which may name a value a
// moment after the session has gone: then every preference is off.
class SessionLocalizationSettings final : public LocalizationSettings {
public:
    explicit SessionLocalizationSettings(SessionHandle session) : session_(std::move(session)) {}
    bool futuresInsteadOfSpot() const override {
        const auto session = session_.hold();
        return session && session->settings()->futuresInsteadOfSpot();
    }
    bool showPasswordNotValidAttempt() const override {
        const auto session = session_.hold();
        return session && session->settings()->showPasswordNotValidAttempt();
    }
    bool plainProtectiveOrderTypes() const override {
        const auto session = session_.hold();
        return session && session->plainProtectiveOrderTypes();
    }

private:
    const SessionHandle session_;
};

class SessionRequestContext final : public RequestContext {
public:
    explicit SessionRequestContext(const Session& session) : session_(session) {}
    bool unsecureConnect() const override { return session_.unsecureConnect(); }
    std::string uniqueFingerprint() const override { return session_.settings()->uniqueFingerprint(); }

private:
    const Session& session_;
};

class SessionTradingRequestContext final : public TradingRequestContext {
public:
    explicit SessionTradingRequestContext(const Session& session) : session_(session) {}
    bool useStopLimitInsteadStop() const override { return session_.settings()->useStopLimitInsteadStop(); }
    bool allowTrailingStopByPrice() const override {
        return session_.settingsRules().allowTrailingStopByPrice;
    }
    std::shared_ptr<const Account> account(std::int64_t accountID) const override {
        return session_.dataCache()->accountsDictionary.valueForKey(accountID).value_or(nullptr);
    }
    std::shared_ptr<const SymbolInfo> symbol(const SymbolID& symbolID) const override {
        return session_.dataCache()->symbolsDictionary.get()->valueForKey(symbolID).value_or(nullptr);
    }

private:
    const Session& session_;
};

// A symbol may outlive its session (a record read on a library queue as the
// session goes): once the session has gone the preference is off.
class SessionOrderTypeSettings final : public OrderTypeSettings {
public:
    explicit SessionOrderTypeSettings(SessionHandle session) : session_(std::move(session)) {}
    bool useStopLimitInsteadStop() const override {
        const auto session = session_.hold();
        return session && session->settings()->useStopLimitInsteadStop();
    }

private:
    const SessionHandle session_;
};

// A record may outlive its session (read on a library queue as the session
// goes): once the session has gone it answers as the context of no session.
class SessionTradingContext final : public TradingContext {
public:
    explicit SessionTradingContext(SessionHandle session) : session_(std::move(session)) {}
    bool isReady() const override {
        const auto session = session_.hold();
        return session && session->sessionStatus() == SessionStatus::ready;
    }
    bool isNetworkReachable() const override {
        const auto session = session_.hold();
        return session && session->isNetworkReachable();
    }
    bool isTradingUnlocked() const override {
        const auto session = session_.hold();
        return session && session->isTradingUnlocked();
    }
    bool allowProtectiveOrders() const override {
        const auto session = session_.hold();
        return session && session->settingsRules().allowProtectiveOrders;
    }
    std::optional<std::int64_t> userID() const override {
        const auto cache = dataCache();
        const auto user = cache ? cache->user.get() : nullptr;
        return user ? std::optional<std::int64_t>(user->userId) : std::nullopt;
    }
    double crossRate(const std::string& from, const std::string& to) const override {
        if (const auto session = session_.hold()) {
            return session->quoteBox().crossRate(from, to);
        }
        return TradingContext::none()->crossRate(from, to);
    }
    std::shared_ptr<const AssetAccount> resolveAssetAccount(std::int64_t accountID, const SymbolID& symbolID,
                                                            MarketOperationType side) const override {
        const auto cache = dataCache();
        return cache ? OperationAssets::resolveAssetAccount(*cache, accountID, symbolID, side) : nullptr;
    }
    std::shared_ptr<const AssetType> baseAsset(const Instrument& instrument) const override {
        const auto cache = dataCache();
        return cache ? OperationAssets::baseAsset(*cache, instrument) : nullptr;
    }
    std::shared_ptr<const AssetType> quoteAsset(const Instrument& instrument) const override {
        const auto cache = dataCache();
        return cache ? OperationAssets::quoteAsset(*cache, instrument) : nullptr;
    }
    std::shared_ptr<const Account> account(std::int64_t accountID) const override {
        const auto cache = dataCache();
        return cache ? cache->accountWithID(accountID) : nullptr;
    }
    std::shared_ptr<const Position> position(std::int64_t positionID) const override {
        const auto cache = dataCache();
        return cache ? cache->positionsDictionary.valueForKey(positionID).value_or(nullptr) : nullptr;
    }
    std::vector<std::shared_ptr<const Position>> openPositions() const override {
        const auto cache = dataCache();
        return cache ? cache->positionsDictionary.allValues()
                     : std::vector<std::shared_ptr<const Position>>{};
    }
    bool positionBalancesInServerCurrency() const override {
        const auto cache = dataCache();
        return cache && cache->calculatePositionBalancesInServerCurrency.get();
    }
    bool validateMaxLotCloseOrder() const override {
        const auto session = session_.hold();
        return session && session->settingsRules().validateMaxLotCloseOrder;
    }

private:
    std::shared_ptr<DataCache> dataCache() const {
        const auto session = session_.hold();
        return session ? session->dataCache() : nullptr;
    }

    const SessionHandle session_;
};

// The quote store's side of the session: its caches, quote servers and their
// connections.
class SessionQuoteEnvironment final : public QuoteBoxEnvironment {
public:
    explicit SessionQuoteEnvironment(const Session& session) : session_(session) {}
    std::shared_ptr<DataCache> dataCache() const override { return session_.dataCache(); }
    std::shared_ptr<DataCache> setupDataCache() const override { return session_.setupDataCache(); }
    bool hasQuoteServer(std::int32_t routeID) const override {
        return session_.quoteServerByRouteID(routeID) != nullptr;
    }
    std::shared_ptr<Api> quoteConnection(std::int32_t routeID) const override {
        const auto server = session_.quoteServerByRouteID(routeID);
        return server ? server->quoteApiForRoute(routeID) : nullptr;
    }
    std::shared_ptr<NotificationCenter> notifications() const override { return session_.notifications(); }
    std::shared_ptr<const InstrumentDirectory> directory() const override {
        return session_.symbolEnvironment()->directory();
    }

private:
    const Session& session_;
};

class SessionStoreContext final : public StoreContext {
public:
    explicit SessionStoreContext(Session& session) : session_(session) {}
    bool finishLoading() const override { return session_.finishLoading(); }
    std::shared_ptr<DataCache> dataCache() const override { return session_.dataCache(); }
    std::shared_ptr<DataCache> setupDataCache() const override { return session_.setupDataCache(); }
    std::shared_ptr<ServerRequests> requests() const override { return session_.requests(); }
    std::shared_ptr<Api> quoteApi(std::int32_t routeID) const override {
        const auto server = session_.server();
        return server ? server->quoteApiForRoute(routeID) : nullptr;
    }
    bool hasServer() const override { return session_.server() != nullptr; }
    std::shared_ptr<Api> quoteApiForSymbol(std::int32_t routeID) const override {
        const auto server = session_.server();
        const auto cache = session_.setupDataCache();
        if (!server || !cache) {
            return nullptr;
        }
        const auto quoteRoute = cache->routeByInfoRouteDictionary.read(
            [routeID](const auto& routes) -> std::optional<std::int32_t> {
                for (const auto& [quote, served] : routes) {
                    if (std::find(served.begin(), served.end(), routeID) != served.end()) {
                        return quote;
                    }
                }
                return std::nullopt;
            });
        if (!quoteRoute) {
            return nullptr;
        }
        auto api = server->quoteApiForRoute(*quoteRoute);
        return api && api->isTransferFinished() ? api : nullptr;
    }
    std::string connectionAlias() const override { return session_.connectionAlias(); }
    SerialQueue& tradeQueue() const override { return session_.queues().tradeQueue(); }
    void setValidateMaxLotCloseOrder(bool value) const override {
        auto rules = session_.settingsRules();
        rules.validateMaxLotCloseOrder = value;
        session_.setSettingsRules(rules);
    }
    void setAllowProtectiveOrders(bool value) const override {
        auto rules = session_.settingsRules();
        rules.allowProtectiveOrders = value;
        session_.setSettingsRules(rules);
    }
    std::optional<std::string> accessToken() const override {
        const auto server = session_.server();
        return server ? server->accessToken() : std::nullopt;
    }
    bool refreshesSymbolStatuses() const override {
        return session_.sessionStatus() == SessionStatus::reconnecting &&
               session_.settings()->allowFastReconnect();
    }
    std::shared_ptr<NotificationCenter> notifications() const override { return session_.notifications(); }
    std::shared_ptr<SymbolEnvironment> symbolEnvironment() const override {
        return session_.symbolEnvironment();
    }

private:
    Session& session_;
};

// A connection may outlive its session by a moment (a socket's last report on
// the network thread): once the session has gone its observers do nothing.
class SessionMessageLog final : public MessageLogSink {
public:
    explicit SessionMessageLog(SessionHandle session) : session_(std::move(session)) {}
    bool loggingMode() const override {
        const auto session = session_.hold();
        return session && session->loggingMode();
    }
    void addMessageWrapper(std::shared_ptr<KXMessageWrapper> record) const override {
        if (const auto session = session_.hold()) {
            session->addMessageWrapper(std::move(record));
        }
    }

private:
    const SessionHandle session_;
};

class SessionPinningFailure final : public PinningFailureHandler {
public:
    explicit SessionPinningFailure(SessionHandle session) : session_(std::move(session)) {}
    void pinningFailed() const override {
        const auto session = session_.hold();
        if (session && session->hasServer()) {
            session->disconnectWithReason(localized("connection.alert.sslPinning"), true,
                                          LogoutType::sslCheckDisconnect);
        }
    }

private:
    const SessionHandle session_;
};

// The codec's group layouts follow the server's protocol version; once the
// session has gone, the version it starts from.
class SessionProtocolVersion final : public ProtocolVersionSource {
public:
    explicit SessionProtocolVersion(SessionHandle session) : session_(std::move(session)) {}
    bool isAtMost(int32_t major, int32_t minor) const override {
        const auto session = session_.hold();
        return session ? session->serverProtocol().isLowerOrEqual(major, minor)
                       : startingProtocolVersion().isAtMost(major, minor);
    }

private:
    const SessionHandle session_;
};

} // namespace

std::shared_ptr<QuoteBoxEnvironment> Session::quoteEnvironment(const Session& session) {
    return std::make_shared<SessionQuoteEnvironment>(session);
}

std::shared_ptr<const StoreContext> Session::makeStoreContext(Session& session) {
    return std::make_shared<SessionStoreContext>(session);
}

std::shared_ptr<const RequestContext> Session::makeRequestContext(const Session& session) {
    return std::make_shared<SessionRequestContext>(session);
}

std::shared_ptr<const TradingRequestContext> Session::makeTradingRequestContext(const Session& session) {
    return std::make_shared<SessionTradingRequestContext>(session);
}

std::shared_ptr<const LocalizationSettings> Session::makeLocalizationSettings(Session& session) {
    return std::make_shared<SessionLocalizationSettings>(SessionHandle(session));
}

ConnectionObservers Session::makeConnectionObservers(Session& session) {
    return {std::make_shared<SessionMessageLog>(SessionHandle(session)),
            std::make_shared<SessionPinningFailure>(SessionHandle(session)),
            std::make_shared<SessionProtocolVersion>(SessionHandle(session))};
}

std::shared_ptr<SymbolEnvironment> Session::makeSymbolEnvironment(Session& session) {
    auto environment = std::make_shared<SymbolEnvironment>();
    environment->setOrderTypes(std::make_shared<SessionOrderTypeSettings>(SessionHandle(session)));
    environment->setTrading(std::make_shared<SessionTradingContext>(SessionHandle(session)));
    // A look-up that runs on a library queue as the session goes finds an
    // empty cache.
    const auto readCache = [handle = SessionHandle(session),
                            empty = std::make_shared<DataCache>()](bool setup) {
        const auto live = handle.hold();
        std::shared_ptr<DataCache> cache =
            live ? (setup ? live->setupDataCache() : live->dataCache()) : nullptr;
        return cache ? cache : empty;
    };
    environment->setDirectory(std::make_shared<DataCacheDirectory>([readCache] { return readCache(false); },
                                                                   [readCache] { return readCache(true); }));
    return environment;
}

std::shared_ptr<const TradingContext> Session::tradingContext() const {
    auto context = symbolEnvironment_->trading();
    return context ? context : TradingContext::none();
}

SessionStoresFactory Session::basicStoresFactory() const {
    return [context = storeContext_](const std::shared_ptr<DataCache>& setupCache) {
        return makeBasicSessionStores(setupCache, context);
    };
}

} // namespace quantelo
