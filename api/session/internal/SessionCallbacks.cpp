// What the server reports to the session: logon, logout, failures, and the
// end of the initial transfer, which flushes the transfer buffer into the
// stores.
#include "session/Session.h"

#include "session/Scheduler.h"
#include "session/TransferBuffer.h"

#include "protocol/LogoutType.h"
#include "session/connection/BrandingSettings.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/QuoteBox.h"
#include "cache/SubscribeHelper.h"
#include "codec/requests/MessageBuilder.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/text/WipeSecret.h"
#include "messages/InstrumentMessages.h"
#include "messages/LogonMessage.h"
#include "messages/MarketOperationMessages.h"
#include "messages/ReplyMessages.h"
#include "platform/NotificationPosting.h"
#include "platform/SessionQueues.h"
#include "session/connection/Api.h"
#include "session/connection/SessionNotification.h"
#include "session/connection/SessionServer.h"
#include "session/requests/ServerRequests.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace quantelo {

void IOrderBox::flushBufferedOrders(const std::vector<std::shared_ptr<const OrderMessage>>& messages) {
    for (const auto& message : messages) {
        if (!message->isOpen || *message->isOpen) {
            applyOrderMessage(message, false);
        }
    }
    for (const auto& message : messages) {
        if (message->isOpen && !*message->isOpen) {
            applyOrderMessage(message, false);
        }
    }
}

namespace {

constexpr std::int64_t kTradingLockFieldIndex = 624;

} // namespace

void Session::serverDidFinishTransfer() {
    tradeQueueChecker_.check();
    // Every further connection that finishes its transfer reports again; the
    // steps below run once per logon.
    if (finishLoading()) {
        return;
    }
    std::shared_ptr<TransferBuffer> transfer;
    {
        // One build per transfer of one connection: further reports while it
        // runs change nothing.
        MutexLock lock(stateMutex_);
        if (transfer_ && finishingTransfer_ == transfer_ && finishingServer_.lock() == server_) {
            return;
        }
        transfer = transfer_;
        finishingTransfer_ = transfer;
        finishingServer_ = server_;
    }
    stopConnectionCheck();
    stopReconnectTimer();
    // The symbols are built off this queue (quotes go on meanwhile); the rest
    // of the transfer's end waits for them.
    std::weak_ptr<int> alive = lifeToken_;
    this->stores().symbolBox->finishInstrumentTransfer([this, alive, transfer, server = this->server()] {
        if (alive.expired()) {
            return;
        }
        finishTransferAfterSymbols(transfer, server);
    });
}

void Session::finishTransferAfterSymbols(const std::shared_ptr<TransferBuffer>& transfer,
                                         const std::shared_ptr<SessionServer>& server) {
    tradeQueueChecker_.check();
    {
        MutexLock lock(stateMutex_);
        if (finishingTransfer_ == transfer && finishingServer_.lock() == server) {
            finishingTransfer_ = nullptr;
            finishingServer_.reset();
        }
        // A logout, a reconnect or a new logon came while the symbols were built.
        if (transfer_ != transfer || server_ != server) {
            return;
        }
    }
    if (finishLoading() || sessionStatus() == SessionStatus::empty) {
        return;
    }
    const SessionStores stores = this->stores();

    std::shared_ptr<SessionServer> firstQuoteServer;
    {
        MutexLock lock(stateMutex_);
        if (!quoteServerByRouteID_.empty()) {
            firstQuoteServer = quoteServerByRouteID_.begin()->second;
        }
    }
    if (firstQuoteServer) {
        if (const auto api = firstQuoteServer->firstQuoteApi()) {
            try {
                api->send(MessageBuilder().subscribeForCrosses(SubscriptionAction::subscribe));
            } catch (const std::exception& error) {
                reportError(std::string("cross rates subscription not sent: ") + error.what());
            }
        }
    }
    stores.quoteSubscriptions->sendSubscriptionsAsync();
    quoteBox_->sendSubscriptionsAsync();
    subscribeHelper_->updateDiscover(std::nullopt);

    transfer->applyAccounts();

    const auto setupCache = setupDataCache();
    const bool usable =
        (setupCache->mainUsersAccount() &&
         !setupCache->routesDictionary.read([](const auto& routes) { return routes.empty(); })) ||
        sessionStatus() == SessionStatus::reconnecting;
    if (!usable) {
        transfer->discard();
        stop(localized("connection.alert.unableToConnect"));
        return;
    }
    stores.symbolBox->indexRoutesByInfoRoute();
    transfer->applyTrading();

    finishLoading_.store(true, std::memory_order_release);
    // The cache replaced goes after the lock.
    std::shared_ptr<DataCache> replaced;
    {
        // One publication: from here the application reads what the
        // transfer built.
        MutexLock lock(stateMutex_);
        // The entries logged while the logon ran (a refused node, a lost
        // connection before a reconnect) stay in the log.
        setupDataCache_->takeOverEventItems(*dataCache_);
        replaced = std::exchange(dataCache_, setupDataCache_);
        // The verification code has served its logon.
        wipeSecret(verificationPasswort_);
    }
    // The server's copy too: from here every logon uses the tokens.
    if (const auto server = this->server()) {
        server->wipePassword();
    }
    setupCache->dateFromLogin.set(
        std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now()));

    transfer->finish();
    // The video tools' pages are read from here on, every ten minutes.
    if (stores.externalLinkBox) {
        stores.externalLinkBox->startYoutubeTimer();
    }

    const SessionStatus status = sessionStatus();
    if (status == SessionStatus::reconnecting) {
        postNotification(notifications_, SessionNotification::endOfReconnect());
    }
    reconnectAttempts_.store(0, std::memory_order_relaxed);
    scheduler_->start();
    postNotificationWithObject(notifications_, SessionNotification::didFinishTransfer(), status);
    setSessionStatus(SessionStatus::ready);

    // The trading signals of the main account, when it may have them.
    const auto mainAccount = setupCache->mainUsersAccount();
    if (mainAccount &&
        (mainAccount->rules.allowMarketSignals || mainAccount->rules.allowInvestingTradingIdeas)) {
        if (const auto requests = this->requests()) {
            requests->requestTradingSignals();
        }
    }
}

void Session::serverDidFailWithError(bool coderError, const std::string& description) {
    tradeQueueChecker_.check();
    if (sessionStatus() != SessionStatus::ready) {
        return;
    }
    std::cout << "didFailWithFatalError " << description << " " << std::endl;
    if (coderError) {
        serverDidLogout(description, false, LogoutType::disconnect);
    } else {
        scheduleReconnect();
    }
}

void Session::serverDidRefuseNode(const std::string& reason) {
    tradeQueueChecker_.check();
    reportError(reason);
    addEvent(SessionEvent::kSystemUrgent, localized("event_noSecure"), reason);
}

void Session::serverDidLogonUser(const std::shared_ptr<const LogonMessage>& message) {
    tradeQueueChecker_.check();
    if (message->isAuthenticated()) {
        resetSessionData();
        // Cross rates belong to the login: this one's server sends its own.
        quoteBox_->removeAllCrossRates();
    }
    const auto logic = static_cast<TradingUnlockLogic>(message->tradingUnlockLogic);
    tradingUnlockLogic_.store(logic, std::memory_order_relaxed);
    setIsTradingUnlocked(
        maxFieldIndex() >= kTradingLockFieldIndex ? logic == TradingUnlockLogic::withoutPassword : true);
    setupDataCache()->user.set(message);
    postNotification(notifications_, SessionNotification::didLogonUser());
}

void Session::serverDidLogout(const std::string& reason, bool needEvent, LogoutType type) {
    tradeQueueChecker_.check();
    if (type == LogoutType::reconnect && autoReconnect()) {
        scheduleReconnect();
        return;
    }
    if (type == LogoutType::reconnect) {
        // Automatic reconnection is off: the attempt that found no platform
        // ends the session with its reason, as a lost connection does.
        needEvent = true;
        type = LogoutType::disconnect;
    }
    // A logon that fails leaves its reason (which server did not answer, say)
    // in the error report.
    if (sessionStatus() == SessionStatus::connecting) {
        reportError("logon failed: " + reason);
    }
    stop(reason);
    if (sessionStatus() == SessionStatus::passwordChanged) {
        return;
    }
    if (needEvent) {
        // The server, the network or the token ended the session (the user's
        // own logout makes no event): the event says so, the reason says why.
        const bool urgent = type == LogoutType::sslCheckDisconnect;
        addEvent(urgent ? SessionEvent::kSystemUrgent : SessionEvent::kSystem,
                 localized(urgent ? "event_noSecure" : "event_disconnected"), reason);
    } else {
        postNotificationWithObject(notifications_, SessionNotification::logoutMessageWithoutEvent(), reason);
    }
}

void Session::rememberQuoteServer(std::int32_t routeID) {
    tradeQueueChecker_.check();
    const auto server = this->server();
    MutexLock lock(stateMutex_);
    quoteServerByRouteID_[routeID] = server;
}

void Session::serverDidReceiveMessage() {
    tradeQueueChecker_.check();
    MutexLock lock(stateMutex_);
    lastMessageTime_ = std::chrono::steady_clock::now();
}

void Session::serverDidChangeSilence(bool anySilent) {
    // An atomic exchange: one post per change whatever the thread.
    if (connectionSilent_.exchange(anySilent, std::memory_order_relaxed) != anySilent) {
        postNotificationWithObject(notifications_, SessionNotification::connectionSilenceDidChange(),
                                   anySilent);
    }
}

void Session::serverDidReceiveBrandingRules(const std::shared_ptr<const BrandingRulesResponse>& message) {
    tradeQueueChecker_.check();
    if (message) {
        BrandingSettings::shared().applyRules(message->rulesMap, false);
    }
}

ExtResource Session::externalAuthentication() const {
    return BrandingSettings::shared().externalAuthentication();
}

} // namespace quantelo
