// The session's road from connecting to ready and back: connect, stop,
// reconnect with its countdown, the connection check and the reset of the
// session's data.
#include "session/Session.h"

#include "protocol/LogoutType.h"

#include "cache/DataCache.h"
#include "cache/QuoteBox.h"
#include "cache/RequestAccounts.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/text/WipeSecret.h"
#include "platform/NotificationPosting.h"
#include "platform/SerialQueue.h"
#include "platform/SessionQueues.h"
#include "session/connection/SessionNotification.h"
#include "session/connection/SessionServer.h"
#include "session/requests/ServerRequests.h"

#include <iostream>
#include <map>
#include <utility>

namespace quantelo {

namespace {

// The countdown before the next attempt: the first after a loss waits the
// timings' reconnectTimeout, each further one twice the one before, at most
// maxReconnectTimeout.
std::chrono::milliseconds countdownLength(const SessionTimings& timings, std::int64_t attempts) {
    const std::chrono::milliseconds longest = std::max(timings.maxReconnectTimeout, timings.reconnectTimeout);
    std::chrono::milliseconds length = timings.reconnectTimeout;
    for (std::int64_t i = 0; i < attempts && length < longest; ++i) {
        length *= 2;
    }
    return std::min(length, longest);
}

std::int64_t nowMilliseconds1970() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

void Session::connect(const UserParams& userParams, const ServerInfo& serverInfo,
                      const std::string& connectionAlias) {
    onTradeQueue([this, userParams, serverInfo, connectionAlias] {
        ServerFactory factory;
        auto fresh = std::make_shared<DataCache>();
        {
            MutexLock lock(stateMutex_);
            // `fresh` takes the former cache, released after the lock.
            dataCache_.swap(fresh);
            wipeSecret(verificationPasswort_);
            // The server keeps the one copy of the password its logons need.
            userParams_ = userParams;
            userParams_->clearPassword();
            connectionAlias_ = connectionAlias;
            factory = serverFactory_;
        }
        // The rates of an earlier login are not this one's.
        quoteBox_->removeAllCrossRates();
        setSessionStatus(SessionStatus::connecting);
        std::shared_ptr<SessionServer> server = factory ? factory(serverInfo, userParams, *this) : nullptr;
        if (!server) {
            reportError("no server for the connection \"" + connectionAlias + "\"");
            stop(localized("connection.alert.unableToConnect"));
            return;
        }
        auto requests = std::make_shared<ServerRequests>(
            server, requestAccountsOf([this] { return dataCache(); }, [this] { return setupDataCache(); }),
            [this](const std::string& text) { reportError(text); }, tradingRequestContext_);
        // A server still held from before goes after the lock: it disconnects
        // its connections, whose pending replies run as they go.
        std::shared_ptr<SessionServer> formerServer;
        std::shared_ptr<ServerRequests> formerRequests;
        {
            MutexLock lock(stateMutex_);
            formerServer = std::exchange(server_, server);
            formerRequests = std::exchange(requests_, std::move(requests));
        }
        formerRequests.reset();
        formerServer.reset();
        // A logon through an outside provider carries the user's token from it.
        if (userParams.partnerToken) {
            server->setExternalToken(*userParams.partnerToken);
        }
        if (networkReachableNow()) {
            startConnectionCheck();
            server->connect();
        } else {
            stop(localized("connection.alert.nointernet"));
        }
    });
}

void Session::stop(std::optional<std::string> message) {
    onTradeQueue([this, message = std::move(message)] { stopNow(message); });
}

void Session::stopNow(const std::optional<std::string>& message) {
    if (sessionStatus() == SessionStatus::empty) {
        return;
    }
    stopReconnectTimer();
    stopConnectionCheck();
    std::shared_ptr<SessionServer> server;
    // What the session lets go of goes after the lock.
    std::shared_ptr<ServerRequests> requests;
    std::map<std::int32_t, std::shared_ptr<SessionServer>> quoteServers;
    {
        MutexLock lock(stateMutex_);
        server = std::move(server_);
        server_ = nullptr;
        requests = std::move(requests_);
        requests_ = nullptr;
        quoteServers.swap(quoteServerByRouteID_);
    }
    requests.reset();
    quoteServers.clear();
    if (server) {
        // The logon served or failed: whoever still holds the server holds
        // no password with it.
        server->wipePassword();
        server->logout(message);
    }
    setVerificationType(std::nullopt);
    setVerificationDescription(std::nullopt);
    clearSecrets();
    serverDidChangeSilence(false);
    setSessionStatus(SessionStatus::empty);
    postNotificationWithObject(notifications_, SessionNotification::connectionStop(), message);
}

void Session::clearSecrets() {
    MutexLock lock(stateMutex_);
    wipeSecret(verificationPasswort_);
    wipeSecret(tradingPassword_);
}

void Session::disconnectWithReason(const std::string& reason, bool record, LogoutType kind) {
    onTradeQueue([this, reason, record, kind] {
        if (!hasServer()) {
            return;
        }
        serverDidLogout(reason, record, kind);
    });
}

void Session::reconnect(bool skipTokenCheck) {
    onTradeQueue([this, skipTokenCheck] {
        const SessionStatus status = sessionStatus();
        if (status == SessionStatus::reconnecting || status == SessionStatus::empty) {
            return;
        }
        {
            MutexLock lock(stateMutex_);
            if (!reachability_) {
                return;
            }
        }
        auto server = this->server();
        if (!skipTokenCheck && server) {
            const auto lifetime = server->refreshTokenLifeTimeSeconds();
            if (lifetime && nowMilliseconds1970() - server->refreshTokenCreated() > *lifetime * 1000) {
                serverDidLogout(localized("br_access_token_invalidate"), true, LogoutType::disconnect);
                setSessionStatus(SessionStatus::empty);
                return;
            }
        }
        postNotification(notifications_, SessionNotification::connectionStartReconnect());
        stopReconnectTimer();
        resetSessionData();
        reconnectAttempts_.fetch_add(1, std::memory_order_relaxed);
        if (server) {
            server->logout(std::nullopt);
        }
        // The connections that were silent are gone; "Reconnecting" says the rest.
        serverDidChangeSilence(false);
        if (networkReachableNow() && server) {
            startConnectionCheck();
            setSessionStatus(SessionStatus::reconnecting);
            server->reconnect(skipTokenCheck);
        } else if (autoReconnect() && !networkReachableNow()) {
            // Waits for the network: its return reconnects.
            setSessionStatus(SessionStatus::prepareReconnect);
        } else if (autoReconnect()) {
            scheduleReconnect();
        } else {
            stop(std::nullopt);
        }
    });
}

void Session::stopReconnectTimer() {
    MutexLock lock(stateMutex_);
    ++reconnectGeneration_;
    isScheduledReconnect_ = false;
}

void Session::stopConnectionCheck() {
    MutexLock lock(stateMutex_);
    ++checkGeneration_;
}

void Session::scheduleReconnect() {
    tradeQueueChecker_.check();
    {
        MutexLock lock(stateMutex_);
        if (isScheduledReconnect_) {
            return;
        }
    }
    // No logon is under way during the countdown: the check of a failed
    // attempt must not end the session meanwhile. The next attempt starts it
    // again.
    stopConnectionCheck();
    setSessionStatus(SessionStatus::prepareReconnect);
    postNotification(notifications_, SessionNotification::connectionPostpondedReconnect());
    std::uint64_t generation = 0;
    {
        MutexLock lock(stateMutex_);
        startReconnecting_ = std::chrono::steady_clock::now();
        // A countdown already running is replaced by this one.
        generation = ++reconnectGeneration_;
        isScheduledReconnect_ = false;
    }
    onTradeQueue([this, generation] { reconnectTick(generation); });
}

void Session::reconnectTick(std::uint64_t generation) {
    std::chrono::steady_clock::time_point start;
    SessionTimings timings;
    {
        MutexLock lock(stateMutex_);
        if (generation != reconnectGeneration_) {
            return;
        }
        start = startReconnecting_;
        timings = timings_;
    }
    const auto remaining =
        start + countdownLength(timings, reconnectAttempts()) - std::chrono::steady_clock::now();
    if (remaining > std::chrono::steady_clock::duration::zero()) {
        postNotificationWithObject(notifications_,
                                   SessionNotification::connectionWillAttemptReconnectInTime(),
                                   std::chrono::duration<double>(remaining).count());
    } else {
        reconnect(false);
    }
    queues_->tradeQueue().after(timings.reconnectTimerInterval,
                                [alive = std::weak_ptr<int>(lifeToken_), this, generation] {
                                    if (alive.lock()) {
                                        reconnectTick(generation);
                                    }
                                });
}

void Session::startConnectionCheck() {
    tradeQueueChecker_.check();
    stopReconnectTimer();
    std::uint64_t generation = 0;
    std::chrono::milliseconds interval{};
    std::chrono::milliseconds deadline{};
    {
        MutexLock lock(stateMutex_);
        generation = ++checkGeneration_;
        interval = timings_.checkConnectTimerInterval;
        deadline = timings_.logonDeadline;
    }
    queues_->tradeQueue().after(interval, [alive = std::weak_ptr<int>(lifeToken_), this, generation] {
        if (alive.lock()) {
            connectionCheckTick(generation);
        }
    });
    // The check ends a logon only when a connection falls silent; one whose
    // nodes answer every ping and yet never finish ends here.
    queues_->tradeQueue().after(deadline, [alive = std::weak_ptr<int>(lifeToken_), this, generation] {
        if (alive.lock()) {
            logonDeadlinePassed(generation);
        }
    });
}

void Session::connectionCheckTick(std::uint64_t generation) {
    SessionTimings timings;
    {
        MutexLock lock(stateMutex_);
        if (generation != checkGeneration_) {
            return;
        }
        timings = timings_;
    }
    queues_->tradeQueue().after(timings.checkConnectTimerInterval,
                                [alive = std::weak_ptr<int>(lifeToken_), this, generation] {
                                    if (alive.lock()) {
                                        connectionCheckTick(generation);
                                    }
                                });
    const auto server = this->server();
    if (server && server->isConnectionAlive(timings.connectionTimeout)) {
        return;
    }
    std::string text =
        localized(networkReachableNow() ? "connection.alert.unableToConnect" : "connection.alert.nointernet");
    // The logon fails all the same; the user and the error report learn which
    // server did not answer.
    if (const std::optional<std::string> silent =
            server ? server->silentNode(timings.connectionTimeout) : std::nullopt) {
        text = localized(*silent == "entry"   ? "connection.alert.serverSilent"
                         : *silent == "quote" ? "connection.alert.quoteServerDidNotAnswer"
                                              : "connection.alert.tradeServerDidNotAnswer");
    }
    failLogon(server, text);
}

void Session::logonDeadlinePassed(std::uint64_t generation) {
    {
        MutexLock lock(stateMutex_);
        if (generation != checkGeneration_) {
            return;
        }
    }
    // A logon that waits for the user's code or activation is the user's
    // to end; the logon the answer starts has a deadline of its own.
    const SessionStatus status = sessionStatus();
    if (status != SessionStatus::connecting && status != SessionStatus::reconnecting) {
        return;
    }
    const auto server = this->server();
    const std::optional<std::string> unfinished = server ? server->unfinishedNode() : std::nullopt;
    const char* key = "connection.alert.transferDidNotFinish";
    if (unfinished == "trade") {
        key = "connection.alert.tradeServerDidNotFinish";
    } else if (unfinished == "quote") {
        key = "connection.alert.quoteServerDidNotFinish";
    }
    failLogon(server, localized(key));
}

void Session::failLogon(const std::shared_ptr<SessionServer>& server, const std::string& text) {
    tradeQueueChecker_.check();
    // A reconnect that does not get through (the platform is not back yet)
    // waits a longer countdown and tries again: the session, its tokens and
    // the user's workspace stay.
    if (server && sessionStatus() == SessionStatus::reconnecting && autoReconnect()) {
        reportError("reconnect attempt " + std::to_string(reconnectAttempts()) + " failed: " + text);
        scheduleReconnect();
        return;
    }
    if (server) {
        serverDidLogout(text, true, LogoutType::disconnect);
    } else {
        stop(text);
    }
}

void Session::resetSessionData() {
    tradeQueueChecker_.check();
    finishLoading_.store(false, std::memory_order_release);
    auto fresh = std::make_shared<DataCache>();
    SessionStoresFactory factory;
    {
        MutexLock lock(stateMutex_);
        fresh->takeOverData(*dataCache_, settings()->allowFastReconnect());
        factory = storesFactory_;
    }
    SessionStores stores = factory(fresh);
    auto transfer = makeTransferBuffer(stores, fresh);
    messageSink_->install(messageHandlers(stores, transfer));
    {
        MutexLock lock(stateMutex_);
        std::swap(setupDataCache_, fresh);
        std::swap(stores_, stores);
        std::swap(transfer_, transfer);
    }
    // The former cache, stores and transfer are in the locals now: what they
    // hold goes after the lock.
}

void Session::setAutoReconnect(bool autoReconnect) {
    if (!autoReconnect) {
        const SessionStatus status = sessionStatus();
        if (status == SessionStatus::prepareReconnect || status == SessionStatus::reconnecting) {
            stop(std::nullopt);
        }
    }
    autoReconnect_.store(autoReconnect, std::memory_order_relaxed);
}

void Session::reachabilityChanged() {
    queues_->tradeQueue().sync([this] { networkChanged(); });
}

void Session::networkChanged() {
    tradeQueueChecker_.check();
    const SessionStatus status = sessionStatus();
    if (!networkReachableNow() && status == SessionStatus::prepareReconnect) {
        // No attempt can succeed: the countdown stops until the network is back.
        stopReconnectTimer();
        return;
    }
    switch (status) {
    case SessionStatus::reconnecting:
    case SessionStatus::prepareReconnect:
    case SessionStatus::connecting:
    case SessionStatus::ready: reconnect(false); break;
    default: break;
    }
}

} // namespace quantelo
