#pragma once

#include "codec/transport/ConnectionObservers.h"
#include "foundation/concurrency/Mutex.h"
#include "platform/QueueChecker.h"
#include "protocol/LogonEnums.h"
#include "protocol/LogoutType.h"
#include "protocol/PortfolioEnums.h"
#include "protocol/ServerInfo.h"
#include "protocol/UserParams.h"
#include "session/SessionLife.h"
#include "session/connection/HistoryLoader.h"
#include "session/connection/MessageSink.h"
#include "session/connection/ServerProtocol.h"
#include "session/connection/SessionStatus.h"
#include "session/settings/ICommonSettings.h"
#include "session/settings/SettingsRules.h"
#include "session/stores/SessionStores.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

class AccountBox;
class AlgorithmBox;
class ReportBox;
class FileBox;
class NewsBox;
class TradingIdeasBox;
class FundamentalBox;
class BrandingRulesResponse;
class CommissionBox;
class CommissionConversion;
class SpreadPlanBox;
class DataCache;
class KXMessageWrapper;
class LogBox;
class ExternalLinkBox;
class LocalizationSettings;
class NotificationBox;
class NotificationCenter;
class ProductBox;
class AlortBox;
class LogonMessage;
class OneTimePasswordMessage;
class QuoteBox;
class RequestContext;
class TradingContext;
class TradingRequestContext;
class QuoteBoxEnvironment;
class RuleMessage;
class ServerRequests;
class SnapshotBox;
class SessionLoggingDelegate;
class SessionQueues;
class Scheduler;
class SessionServer;
class StoreContext;
class SubscribeHelper;
class SymbolEnvironment;
class TradingUnlockMessageResponse;
class TransferBuffer;

// Whether the network can be reached, and a way to hear when that changes.
class NetworkReachability {
public:
    virtual ~NetworkReachability() = default;
    virtual bool isReachable() const = 0;
    // The monitor calls `changed` (on any thread) when the answer changes;
    // an empty function stops the calls. A monitor that never changes keeps
    // the default.
    virtual void setChangeHandler(std::function<void()> changed) const { (void)changed; }
};

// The intervals of the session's timers; the defaults are the product's,
// tests make them short.
struct SessionTimings {
    // Length of the reconnect countdown; each attempt that fails doubles the
    // next one, up to maxReconnectTimeout.
    std::chrono::milliseconds reconnectTimeout{5000};
    // The longest countdown between two attempts.
    std::chrono::milliseconds maxReconnectTimeout{30000};
    // Tick of the reconnect countdown.
    std::chrono::milliseconds reconnectTimerInterval{1000};
    // Period of the connection check.
    std::chrono::milliseconds checkConnectTimerInterval{6000};
    // How long logon and transfer may stay silent.
    double connectionTimeout = 14.0;
    // The longest a logon (or a reconnect) may take from its start to the
    // end of its transfer, however alive its connections stay: past it the
    // logon ends, naming the server that did not finish. A logon waiting for
    // the user (a verification code, an activation) is not ended; the logon
    // the user's answer starts has a deadline of its own.
    std::chrono::milliseconds logonDeadline{60000};
};

// The library's root object: the status of the logon, the server, the two
// data caches, the stores and the timers. Whoever makes it (the application's
// session host, a test's fixture, a bench) owns it and hands it, or the part
// of it that is read, to what needs it; there is no process-wide session.
//
// Threads: the session's state changes only on "trade_queue" (operations that
// start connection work submit it there and return at once; the server's
// callbacks arrive there). Other threads read the state as copies or atomics;
// the data cache is published as a whole shared_ptr (see DataCache.h).
class Session {
public:
    using ServerFactory = std::function<std::shared_ptr<SessionServer>(
        const ServerInfo& serverInfo, const UserParams& userParams, Session& session)>;

    // A session over its own new set of queues and a notification centre of
    // its own.
    Session();
    // A session over the queues its owner made for it (and hands the parts of
    // it that post work); they must outlive the session. It and its stores
    // post their notifications on `notifications`, a centre of its own when
    // none is handed; the owner hands the same centre to whatever observes
    // this session.
    explicit Session(std::shared_ptr<const SessionQueues> queues,
                     std::shared_ptr<NotificationCenter> notifications = nullptr);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The session's serial queues; its state changes on queues().tradeQueue().
    const SessionQueues& queues() const { return *queues_; }
    const std::shared_ptr<const SessionQueues>& sharedQueues() const { return queues_; }
    // For work on threads the session does not wait for: a use of its life
    // holds the session, and the session's end waits for the uses under way.
    std::shared_ptr<const SessionLife> life() const { return life_; }
    // The centre the session and its stores post on.
    const std::shared_ptr<NotificationCenter>& notifications() const { return notifications_; }
    // What the session's connections are made with: its message log (see
    // loggingMode) and its pinning handler (a refused pinning check stops the
    // session while it has a server).
    const ConnectionObservers& connectionObservers() const { return connectionObservers_; }
    // What its connections' logons read of the user's choices (unsecured
    // device accepted, the installation's fingerprint), from its settings.
    const std::shared_ptr<const RequestContext>& requestContext() const { return requestContext_; }
    // What its servers' trading requests read (the user's order choices, the
    // account and instrument of an order), from its settings, rules and cache.
    const std::shared_ptr<const TradingRequestContext>& tradingRequestContext() const {
        return tradingRequestContext_;
    }
    // What the texts of protocol values read of the user's choices (spot named
    // as futures, a failed logon's attempt number, plain protective order
    // types), from its settings and flags on every call.
    const std::shared_ptr<const LocalizationSettings>& localizationSettings() const {
        return localizationSettings_;
    }

    // The common settings. Read on every call that needs a flag; never cached.
    std::shared_ptr<const ICommonSettings> settings() const;
    // The application installs its settings object here; nullptr restores the
    // library's default PlugSettings.
    void setSettings(std::shared_ptr<const ICommonSettings> settings);

    // The scanner store of the current stores, with its subscribers: a data
    // reset makes a new one (the subscribers subscribe again); nullptr when
    // the current set has none.
    std::shared_ptr<AlgorithmBox> algorithmBox() const;
    // The account store of the current stores; nullptr when the set has none.
    std::shared_ptr<AccountBox> accountBox() const;
    // The snapshot requests of the current stores and the number left: a
    // data reset makes a new one; nullptr when the set takes no requests.
    std::shared_ptr<SnapshotBox> snapshotBox() const;
    // The report requests of the current stores: a data reset makes a new
    // one and drops the pending requests; nullptr when the set has none.
    std::shared_ptr<ReportBox> reportBox() const;
    // The IPO calendar and file requests of the current stores, made new at
    // every data reset; nullptr when the set has none.
    std::shared_ptr<FundamentalBox> fundamentalBox() const;
    std::shared_ptr<FileBox> fileBox() const;
    // The trading ideas of the current stores, made new at every data reset;
    // nullptr when the set has none.
    std::shared_ptr<TradingIdeasBox> tradingIdeasBox() const;
    // The news of the news routes, one store for the life of the session.
    std::shared_ptr<NewsBox> newsBox() const { return newsBox_; }
    // Whether the market-scanner feed is wanted, turned into requests of the
    // current algorithmBox().
    SubscribeHelper& subscribeHelper() const;
    // The cache the application reads. Between a reconnect and the end of its
    // transfer this is the previous login's cache.
    std::shared_ptr<DataCache> dataCache() const;
    // The cache the current transfer fills; the same object as dataCache()
    // once the transfer has been applied.
    std::shared_ptr<DataCache> setupDataCache() const;
    // The store of quotes and cross rates.
    QuoteBox& quoteBox() const;
    // Commissions' assets and cross rates over this session's data cache and
    // quote store; lives as long as the session.
    std::shared_ptr<const CommissionConversion> commissionConversion() const;
    // The symbol store of the current stores.
    std::shared_ptr<ISymbolBox> symbolBox() const;
    // The fee-plan store of the current stores; nullptr when they have none.
    std::shared_ptr<const CommissionBox> commissionBox() const;
    // The spread-plan store of the current stores; nullptr when they have none.
    std::shared_ptr<const SpreadPlanBox> spreadPlanBox() const;
    // What the stores read of this session; every store set is made with it.
    // It refers to the session: stores made with it must not outlive it.
    const std::shared_ptr<const StoreContext>& storeContext() const { return storeContext_; }
    // What this session's symbols read of it (its risk plans, spread levels,
    // stop order preference); each store set points it at its own plan stores.
    const std::shared_ptr<SymbolEnvironment>& symbolEnvironment() const { return symbolEnvironment_; }
    // What this session's trading records and checks read of it; the one its
    // symbols carry. Never null.
    std::shared_ptr<const TradingContext> tradingContext() const;
    // The valuation engine; started at the end of every initial transfer.
    const std::shared_ptr<Scheduler>& scheduler() const { return scheduler_; }

    // The logon tells the server that the user accepted an unsecured device.
    bool unsecureConnect() const { return unsecureConnect_.load(std::memory_order_relaxed); }
    void setUnsecureConnect(bool accepted) { unsecureConnect_.store(accepted, std::memory_order_relaxed); }
    // The order-type texts ignore the stop-loss and take-profit wording of
    // protective orders and show their plain order types.
    bool plainProtectiveOrderTypes() const {
        return plainProtectiveOrderTypes_.load(std::memory_order_relaxed);
    }
    void setPlainProtectiveOrderTypes(bool plain) {
        plainProtectiveOrderTypes_.store(plain, std::memory_order_relaxed);
    }
    // The rules of the user's settings, as a copy.
    SettingsRules settingsRules() const;
    void setSettingsRules(SettingsRules rules);

    // --- Message log (see SessionTransport.cpp) ---
    bool loggingMode() const { return loggingMode_.load(std::memory_order_relaxed); }
    void setLoggingEnabled(bool enabled);
    // A recorded message goes to the attached delegate, or else waits in the
    // log store's bounded cache.
    void addMessageWrapper(std::shared_ptr<KXMessageWrapper> record);
    void setLoggingDelegate(std::weak_ptr<SessionLoggingDelegate> delegate);
    // Whether `delegate` is the attached delegate (a gone one never is).
    bool isLoggingDelegate(const SessionLoggingDelegate* delegate) const;
    std::vector<std::shared_ptr<KXMessageWrapper>> cachedLogs() const;
    // Puts the records in the log store's cache in place of what it held
    // (bounded as the cache is).
    void replaceCachedLogs(std::vector<std::shared_ptr<KXMessageWrapper>> records);
    // The library's log store (error log upload, recorded messages); one for
    // the life of the session.
    LogBox& logBox() const { return *logBox_; }
    // The broker-message store of the current store set; nullptr when the set
    // has none.
    std::shared_ptr<NotificationBox> notificationBox() const;
    // The outside-tool store of the current store set; nullptr when the set
    // has none.
    std::shared_ptr<ExternalLinkBox> externalLinkBox() const;
    // The product store of the current store set; nullptr when the set has
    // none.
    std::shared_ptr<ProductBox> productBox() const;
    // The alert store of the current store set; nullptr when the set has
    // another kind (a test's) or none.
    std::shared_ptr<AlortBox> alortBox() const;

    // --- Lifecycle (SessionLifecycle.cpp) ---
    // Starts a logon: a fresh empty dataCache, status connecting, a new server,
    // the connection check; without network the session stops with the
    // "connection.alert.nointernet" text. Returns at once.
    void connect(const UserParams& userParams, const ServerInfo& serverInfo,
                 const std::string& connectionAlias);
    // Ends the session and every connection; "CONNECTION_STOP" carries the
    // message (an empty std::optional for none). Nothing when already empty.
    void stop(std::optional<std::string> message);
    // Logs on again now (asynchronous); nothing while reconnecting or empty.
    void reconnect(bool skipTokenCheck);
    // Starts the reconnect countdown (status prepareReconnect): a
    // "CONNECTION_WILL_ATTEMPT_RECONNECT_IN_TIME" per tick with the seconds
    // left, then reconnect. The countdown is the timings' reconnectTimeout,
    // doubled for each attempt since the last completed transfer and at most
    // maxReconnectTimeout. Call on "trade_queue".
    void scheduleReconnect();
    // (Re)starts the periodic connection check and the logon's deadline.
    // Call on "trade_queue".
    void startConnectionCheck();
    // A new setup cache taking over from dataCache, and new stores. Call on
    // "trade_queue".
    void resetSessionData();
    // The stop with a reason that the connections ask for (a refused
    // certificate among others): queued on "trade_queue", it runs the logout
    // handling with the reason, the record flag as "event wanted" and the kind
    // as the logout type. Nothing when the session has no server.
    void disconnectWithReason(const std::string& reason, bool record, LogoutType kind);
    // The session's error report: a failure the library met that no caller is
    // waiting for (a refused reply, a request that found no connection). The
    // text goes to standard error and is kept as lastErrorReport().
    void reportError(const std::string& text);
    std::optional<std::string> lastErrorReport() const;

    // --- State ---
    SessionStatus sessionStatus() const { return sessionStatus_.load(std::memory_order_acquire); }
    // Stores the status; a change posts "CONNECTION_STATUS_DID_CHANGED" with
    // the new status as the object.
    void setSessionStatus(SessionStatus status);
    bool finishLoading() const { return finishLoading_.load(std::memory_order_acquire); }
    bool hasServer() const;
    std::shared_ptr<SessionServer> server() const;
    // The server that announced the route; nullptr for an unknown route.
    std::shared_ptr<SessionServer> quoteServerByRouteID(std::int32_t routeID) const;
    // The request senders of the current server; nullptr without one.
    std::shared_ptr<ServerRequests> requests() const;
    std::optional<UserParams> userParams() const;
    // The instruments every initial-data request lists, by id and by name,
    // beside those with a live quote subscription.
    std::vector<std::int32_t> initialInstrumentIDs() const;
    void setInitialInstrumentIDs(std::vector<std::int32_t> ids);
    std::vector<std::string> initialInstrumentNames() const;
    void setInitialInstrumentNames(std::vector<std::string> names);
    std::string connectionAlias() const;
    std::int64_t reconnectAttempts() const { return reconnectAttempts_.load(std::memory_order_relaxed); }
    bool autoReconnect() const { return autoReconnect_.load(std::memory_order_relaxed); }
    // Turning it off during a countdown or a reconnect stops the session.
    void setAutoReconnect(bool autoReconnect);
    bool isTesting() const { return isTesting_.load(std::memory_order_relaxed); }
    void setIsTesting(bool testing) { isTesting_.store(testing, std::memory_order_relaxed); }
    bool isNetworkReachable() const;
    // The network monitor; nullptr means "no monitor" (never reachable unless
    // testing). The default one always answers reachable. The session hears
    // the monitor's changes on "trade_queue" (see reachabilityChanged).
    void setReachability(std::shared_ptr<const NetworkReachability> reachability);
    // Installs the platform's monitor of the kernel's routes (no monitor when
    // it cannot be started).
    void startReachability();
    // The monitor's change callback, waiting for its work on "trade_queue":
    // a lost network stops a reconnect countdown, the session then waits for
    // the network; otherwise it reconnects while connecting, ready, waiting
    // or reconnecting. Must not be called on "trade_queue".
    void reachabilityChanged();
    SessionTimings timings() const;
    void setTimings(SessionTimings timings);
    // How servers and stores are made. The default server is a cluster logon
    // (ClusterSessionServer); tests install their own, and nullptr restores
    // the defaults. A factory that makes no server stops the logon.
    void setServerFactory(ServerFactory factory);
    void setStoresFactory(SessionStoresFactory factory);
    // How the servers the session makes load chart history: handed to every
    // new server. Empty (the default, and nullptr) loads nothing.
    void setHistoryLoaderFactory(HistoryLoaderFactory factory);
    HistoryLoaderFactory historyLoaderFactory() const;
    // The event log store; kept across resets.
    void setEventLogBox(std::shared_ptr<IEventLogBox> eventLogBox);
    // The installed event log store (one that drops everything until then).
    std::shared_ptr<IEventLogBox> eventLogBox() const;
    // When the last server message arrived (steady clock).
    std::chrono::steady_clock::time_point lastMessageTime() const;

    // --- Verification, passwords and the trading lock (SessionVerification.cpp) ---
    // Answers a verification request: keeps the code and reconnects.
    void connectWithVerificationPassword(const std::string& password);
    // The verification code the next logon with credentials carries.
    std::optional<std::string> verificationPasswort() const;
    void markPasswordChanged();
    void changeTradingPassword(const std::string& oldPassword, const std::string& newPassword);
    // First step of unlocking: keeps the trading password and asks the server
    // for a one-time password on the main account's connection.
    void requestTradingUnlock(const std::string& password);
    // Unlocks in one step with a one-time password the application has.
    void unlockTrading(const std::string& password, const std::string& oneTimePassword,
                       std::int64_t encryptionType);
    bool isTradingUnlocked() const { return isTradingUnlocked_.load(std::memory_order_acquire); }
    // A write of false after the transfer posts "TRADING_LOCK_STATUS_CHANGED"
    // with whether the value changed.
    void setIsTradingUnlocked(bool unlocked);
    TradingUnlockLogic tradingUnlockLogic() const {
        return tradingUnlockLogic_.load(std::memory_order_relaxed);
    }
    // The external authentication resource of one-time-password requests.
    // The outside provider of one-time passwords, as the broker's branding
    // rules name it.
    ExtResource externalAuthentication() const;

    // --- The message road (SessionMessageHandlers.cpp) ---
    // Where the session's connections hand every typed message. Its table is
    // made with every store set: the messages go to the stores (the trading
    // data through the set's TransferBuffer, which holds it until the initial
    // transfer has been applied), or to the session's own steps below.
    const std::shared_ptr<MessageSink>& messageSink() const { return messageSink_; }

    // --- What the server reports (SessionCallbacks.cpp); all on "trade_queue" ---
    void serverDidFinishTransfer();
    // A failure of a connection; `coderError` tells a codec failure apart.
    void serverDidFailWithError(bool coderError, const std::string& description);
    // A node the secure logon left out (it offers no TLS address): told at
    // once, whatever the status, as an error report and an urgent system
    // event with the reason; the logon goes on without the node.
    void serverDidRefuseNode(const std::string& reason);
    void serverDidLogonUser(const std::shared_ptr<const LogonMessage>& message);
    void serverNeedVerification(std::int64_t verificationId, VerificationType type);
    void serverChangePasswordForUser(std::int64_t userId);
    void serverDidLogout(const std::string& reason, bool needEvent, LogoutType logoutType);
    void serverDidLoadChangePasswordStatus(std::int64_t status, std::int64_t minLength,
                                           std::int64_t maxLength);
    void serverDidLoadChangeTradingPasswordStatus(std::int64_t status);
    void serverDidChangePassword();
    void serverDidReceiveOneTimePassword(const std::shared_ptr<const OneTimePasswordMessage>& message);
    void serverDidReceiveTradingUnlock(const std::shared_ptr<const TradingUnlockMessageResponse>& message);
    // Branding rules sent over the trade connection: applied to the library's
    // branding settings as the server's (not cached) rules.
    void serverDidReceiveBrandingRules(const std::shared_ptr<const BrandingRulesResponse>& message);
    void serverDidReceiveMessage();
    // A connection fell silent, or none is any more: posted as
    // "CONNECTION_SILENCE_DID_CHANGE" when it changes what isConnectionSilent
    // answers.
    void serverDidChangeSilence(bool anySilent);
    // Whether the ready session hears nothing from one of its servers: what
    // it shows may be stale. False again after a reconnect or a stop.
    bool isConnectionSilent() const { return connectionSilent_.load(std::memory_order_relaxed); }
    // Rules (SessionStoreCallbacks.cpp): filed in the setup cache by owner
    // type, owner id and name, then applied to the settings rules or, after
    // the transfer, to the account they belong to.
    void serverDidLoadRule(const std::shared_ptr<const RuleMessage>& message);

    // --- What the server connections keep on the session ---
    ServerProtocol serverProtocol() const;
    void setServerProtocol(ServerProtocol protocol);
    std::int64_t maxFieldIndex() const { return maxFieldIndex_.load(std::memory_order_relaxed); }
    void setMaxFieldIndex(std::int64_t index) { maxFieldIndex_.store(index, std::memory_order_relaxed); }
    std::optional<std::string> verificationType() const;
    void setVerificationType(std::optional<std::string> type);
    std::optional<std::string> verificationDescription() const;
    void setVerificationDescription(std::optional<std::string> description);
    double lastPingTime() const { return lastPingTime_.load(std::memory_order_relaxed); }
    void setLastPingTime(double milliseconds) {
        lastPingTime_.store(milliseconds, std::memory_order_relaxed);
    }

private:
    // The quote store's and the stores' views of the session.
    static std::shared_ptr<QuoteBoxEnvironment> quoteEnvironment(const Session& session);
    static std::shared_ptr<const StoreContext> makeStoreContext(Session& session);
    static std::shared_ptr<const RequestContext> makeRequestContext(const Session& session);
    static std::shared_ptr<const TradingRequestContext> makeTradingRequestContext(const Session& session);
    // What the connections, the tables and the records read of the session
    // as it may go: each read holds its life.
    static std::shared_ptr<const LocalizationSettings> makeLocalizationSettings(Session& session);
    static ConnectionObservers makeConnectionObservers(Session& session);
    static std::shared_ptr<SymbolEnvironment> makeSymbolEnvironment(Session& session);
    // The basic stores over this session's store context.
    SessionStoresFactory basicStoresFactory() const;
    // Runs the task on "trade_queue" while this session lives.
    void onTradeQueue(std::function<void()> task);
    void stopReconnectTimer();
    void stopConnectionCheck();
    void reconnectTick(std::uint64_t generation);
    void connectionCheckTick(std::uint64_t generation);
    void logonDeadlinePassed(std::uint64_t generation);
    // The logon or reconnect under way failed with the text: a reconnect
    // tries again after its countdown, anything else ends the session.
    void failLogon(const std::shared_ptr<SessionServer>& server, const std::string& text);
    void stopNow(const std::optional<std::string>& message);
    // The end of the transfer once the symbols of its instruments are
    // published: applies the buffered data and makes the session ready,
    // unless the logon it belongs to has ended meanwhile.
    void finishTransferAfterSymbols(const std::shared_ptr<TransferBuffer>& transfer,
                                    const std::shared_ptr<SessionServer>& server);
    bool networkReachableNow() const;
    // A change of the network's reachability, on "trade_queue".
    void networkChanged();
    SessionStores stores() const;
    // A route's quotes come from the current server.
    void rememberQuoteServer(std::int32_t routeID);
    MessageSink::Table messageHandlers(const SessionStores& stores,
                                       const std::shared_ptr<TransferBuffer>& transfer);
    // A buffer for a new store set over its setup cache.
    std::shared_ptr<TransferBuffer> makeTransferBuffer(const SessionStores& stores,
                                                       const std::shared_ptr<DataCache>& setupCache);
    void addEvent(std::int8_t type, const std::string& title, const std::string& information);
    void clearSecrets();

    // First of all: every part made below posts to these.
    const std::shared_ptr<const SessionQueues> queues_;
    const std::shared_ptr<NotificationCenter> notifications_;
    // The session's own entries run on its "trade_queue".
    const QueueChecker tradeQueueChecker_;

    std::atomic<SessionStatus> sessionStatus_{SessionStatus::empty};
    std::atomic<std::uint64_t> serverProtocol_{(std::uint64_t{1} << 32) | 14u};
    mutable Mutex connectionStateMutex_;
    std::optional<std::string> verificationType_ GUARDED_BY(connectionStateMutex_);
    std::optional<std::string> verificationDescription_ GUARDED_BY(connectionStateMutex_);
    std::atomic<std::int64_t> maxFieldIndex_{0};
    std::atomic<double> lastPingTime_{std::numeric_limits<double>::quiet_NaN()};

    // Work on threads the session does not wait for holds a use of it;
    // made before every part that hands such work out.
    const std::shared_ptr<SessionLife> life_ = std::make_shared<SessionLife>();
    const ConnectionObservers connectionObservers_;
    const std::shared_ptr<const RequestContext> requestContext_;
    const std::shared_ptr<const TradingRequestContext> tradingRequestContext_;
    const std::shared_ptr<const LocalizationSettings> localizationSettings_;
    std::atomic<bool> loggingMode_{false};
    mutable Mutex messageLogMutex_;
    std::weak_ptr<SessionLoggingDelegate> loggingDelegate_ GUARDED_BY(messageLogMutex_);
    std::shared_ptr<LogBox> logBox_;

    mutable Mutex settingsMutex_;
    std::shared_ptr<const ICommonSettings> settings_ GUARDED_BY(settingsMutex_);
    SettingsRules settingsRules_ GUARDED_BY(settingsMutex_);
    std::atomic<bool> unsecureConnect_{false};
    std::atomic<bool> plainProtectiveOrderTypes_{false};
    const std::shared_ptr<SymbolEnvironment> symbolEnvironment_;
    const std::shared_ptr<const StoreContext> storeContext_;
    // Kept for the session's life: its read marks outlive the data resets.
    const std::shared_ptr<NewsBox> newsBox_;
    const std::unique_ptr<SubscribeHelper> subscribeHelper_;
    const std::unique_ptr<QuoteBox> quoteBox_;
    const std::shared_ptr<const CommissionConversion> commissionConversion_;

    // The session's model, written on "trade_queue" only.
    mutable Mutex stateMutex_;
    std::shared_ptr<DataCache> dataCache_ GUARDED_BY(stateMutex_);
    std::shared_ptr<DataCache> setupDataCache_ GUARDED_BY(stateMutex_);
    std::shared_ptr<SessionServer> server_ GUARDED_BY(stateMutex_);
    std::shared_ptr<ServerRequests> requests_ GUARDED_BY(stateMutex_);
    SessionStores stores_ GUARDED_BY(stateMutex_);
    std::shared_ptr<IEventLogBox> eventLogBox_ GUARDED_BY(stateMutex_);
    std::optional<UserParams> userParams_ GUARDED_BY(stateMutex_);
    std::string connectionAlias_ GUARDED_BY(stateMutex_);
    std::vector<std::int32_t> initialInstrumentIDs_ GUARDED_BY(stateMutex_);
    std::vector<std::string> initialInstrumentNames_ GUARDED_BY(stateMutex_);
    std::optional<std::string> verificationPasswort_ GUARDED_BY(stateMutex_);
    std::string tradingPassword_ GUARDED_BY(stateMutex_);
    std::map<std::int32_t, std::shared_ptr<SessionServer>> quoteServerByRouteID_ GUARDED_BY(stateMutex_);
    // The stores' entry for the data that waits for the end of the transfer;
    // made with every store set.
    std::shared_ptr<TransferBuffer> transfer_ GUARDED_BY(stateMutex_);
    // The transfer whose symbols are being built (its end is under way), and
    // the connection it came through.
    std::shared_ptr<TransferBuffer> finishingTransfer_ GUARDED_BY(stateMutex_);
    std::weak_ptr<SessionServer> finishingServer_ GUARDED_BY(stateMutex_);
    SessionTimings timings_ GUARDED_BY(stateMutex_);
    ServerFactory serverFactory_ GUARDED_BY(stateMutex_);
    HistoryLoaderFactory historyLoaderFactory_ GUARDED_BY(stateMutex_);
    SessionStoresFactory storesFactory_ GUARDED_BY(stateMutex_);
    std::shared_ptr<const NetworkReachability> reachability_ GUARDED_BY(stateMutex_);
    std::chrono::steady_clock::time_point startReconnecting_ GUARDED_BY(stateMutex_);
    std::chrono::steady_clock::time_point lastMessageTime_ GUARDED_BY(stateMutex_);
    std::optional<std::string> lastErrorReport_ GUARDED_BY(stateMutex_);
    // A timer tick whose generation is no longer current does nothing.
    std::uint64_t reconnectGeneration_ GUARDED_BY(stateMutex_) = 0;
    std::uint64_t checkGeneration_ GUARDED_BY(stateMutex_) = 0;
    bool isScheduledReconnect_ GUARDED_BY(stateMutex_) = false;

    std::atomic<bool> finishLoading_{false};
    std::atomic<bool> isTradingUnlocked_{false};
    std::atomic<TradingUnlockLogic> tradingUnlockLogic_{TradingUnlockLogic::withoutPassword};
    std::atomic<std::int64_t> reconnectAttempts_{0};
    std::atomic<bool> autoReconnect_{true};
    std::atomic<bool> isTesting_{false};
    std::atomic<bool> connectionSilent_{false};
    // Expires when the session goes; queued work checks it first.
    std::shared_ptr<int> lifeToken_ = std::make_shared<int>(0);
    const std::shared_ptr<MessageSink> messageSink_ = std::make_shared<MessageSink>();
    // Values the stores' positions and accounts; made after lifeToken_.
    std::shared_ptr<Scheduler> scheduler_;
};

} // namespace quantelo
