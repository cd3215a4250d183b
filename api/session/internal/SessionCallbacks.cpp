// What the server reports to the session: logon, logout, failures, the
// trading data that waits for the end of the initial transfer, and that end.
#include "session/Session.h"

#include "session/Scheduler.h"

#include "protocol/LogoutType.h"
#include "session/connection/BrandingSettings.h"

#include "cache/DataCache.h"
#include "cache/QuoteBox.h"
#include "cache/SubscribeHelper.h"
#include "codec/requests/MessageBuilder.h"
#include "foundation/concurrency/GlobalQueues.h"
#include "foundation/concurrency/NotificationPosting.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/text/WipeSecret.h"
#include "messages/AccountMessages.h"
#include "messages/AlortMessage.h"
#include "messages/InstrumentMessages.h"
#include "messages/LogonMessage.h"
#include "messages/ManagedAccountMessages.h"
#include "messages/MarketOperationMessages.h"
#include "messages/ReplyMessages.h"
#include "messages/RouteMessages.h"
#include "platform/QueueAffinity.h"
#include "session/connection/Api.h"
#include "session/connection/SessionNotification.h"
#include "session/connection/SessionServer.h"

#include <algorithm>
#include <iostream>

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
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    // Every further connection that finishes its transfer reports again; the
    // steps below run once per logon.
    if (finishLoading()) {
        return;
    }
    stopConnectionCheck();
    stopReconnectTimer();
    const SessionStores stores = this->stores();
    stores.symbolBox->finishInstrumentTransfer();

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

    TransferBuffers buffers;
    std::set<std::int64_t> closedPositions;
    {
        MutexLock lock(stateMutex_);
        buffers = std::move(buffers_);
        buffers_ = TransferBuffers{};
        closedPositions = std::move(positionsClosedDuringTransfer_);
        positionsClosedDuringTransfer_.clear();
    }
    for (const auto& account : buffers.tempAccounts) {
        stores.accountBox->applyAccount(account);
    }
    for (const auto& status : buffers.tempPammAccounts) {
        stores.accountBox->applyPammStatus(status);
        stores.accountBox->updateFundInvestors();
    }
    for (const auto& group : buffers.tempMammGroups) {
        stores.accountBox->applyMamGroup(group);
    }

    const auto setupCache = setupDataCache();
    const bool usable =
        (setupCache->mainUsersAccount() &&
         !setupCache->routesDictionary.read([](const auto& routes) { return routes.empty(); })) ||
        sessionStatus() == SessionStatus::reconnecting;
    if (!usable) {
        stop(localized("connection.alert.unableToConnect"));
        return;
    }
    stores.symbolBox->indexRoutesByInfoRoute();
    for (const auto& position : buffers.tempPositions) {
        if (closedPositions.count(position->positionID) == 0) {
            stores.positionBox->applyPositionMessage(position, false);
        }
    }
    stores.orderBox->flushBufferedOrders(buffers.tempOrdes);
    for (const auto& trade : buffers.tempTrades) {
        stores.orderBox->applyTradeMessage(trade);
    }
    for (const auto& alort : buffers.tempAlorts) {
        stores.alortBox->applyAlortMessage(alort, false);
    }

    finishLoading_.store(true, std::memory_order_release);
    {
        // One publication: from here the application reads what the
        // transfer built.
        MutexLock lock(stateMutex_);
        dataCache_ = setupDataCache_;
        if (userParams_) {
            wipeSecret(userParams_->password);
        }
        // The verification code has served its logon.
        wipeSecret(verificationPasswort_);
    }
    setupCache->dateFromLogin.set(
        std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now()));

    const auto eventLog = eventLogBox();
    for (const auto& marginCall : buffers.marginCalls) {
        eventLog->addMarginCallEvent(marginCall);
    }

    const SessionStatus status = sessionStatus();
    if (status == SessionStatus::reconnecting) {
        postNotification(SessionNotification::endOfReconnect());
    }
    reconnectAttempts_.store(0, std::memory_order_relaxed);
    scheduler_->start();
    postNotificationWithObject(SessionNotification::didFinishTransfer(), status);
    setSessionStatus(SessionStatus::ready);
}

void Session::serverDidFailWithError(bool coderError, const std::string& description) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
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

void Session::serverDidLogonUser(const std::shared_ptr<const LogonMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    if (message->isAuthenticated()) {
        resetSessionData();
    }
    const auto logic = static_cast<TradingUnlockLogic>(message->tradingUnlockLogic);
    tradingUnlockLogic_.store(logic, std::memory_order_relaxed);
    setIsTradingUnlocked(
        maxFieldIndex() >= kTradingLockFieldIndex ? logic == TradingUnlockLogic::withoutPassword : true);
    setupDataCache()->user.set(message);
    postNotification(SessionNotification::didLogonUser());
}

void Session::serverDidLogout(const std::string& reason, bool needEvent, LogoutType type) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    if (type == LogoutType::reconnect) {
        scheduleReconnect();
        return;
    }
    stop(reason);
    if (sessionStatus() == SessionStatus::passwordChanged) {
        return;
    }
    if (needEvent) {
        const bool urgent = type == LogoutType::sslCheckDisconnect;
        addEvent(urgent ? SessionEvent::kSystemUrgent : SessionEvent::kSystem,
                 localized(urgent ? "event_noSecure" : "event_disconnect"), reason);
    } else {
        postNotificationWithObject(SessionNotification::logoutMessageWithoutEvent(), reason);
    }
}

void Session::serverDidLoadPosition(const std::shared_ptr<const PositionMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    if (!finishLoading()) {
        MutexLock lock(stateMutex_);
        buffers_.tempPositions.push_back(message);
        return;
    }
    stores().positionBox->applyPositionMessage(message, true);
}

void Session::serverDidClosePosition(std::int64_t positionID) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    if (!finishLoading()) {
        // A position closed while the transfer runs must not come back when
        // the buffered positions are applied.
        MutexLock lock(stateMutex_);
        auto& positions = buffers_.tempPositions;
        positions.erase(
            std::remove_if(positions.begin(), positions.end(),
                           [positionID](const auto& position) { return position->positionID == positionID; }),
            positions.end());
        positionsClosedDuringTransfer_.insert(positionID);
    }
    stores().positionBox->removePosition(positionID);
}

void Session::serverDidLoadMamGroup(const std::shared_ptr<const MamGroupMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    if (!finishLoading()) {
        MutexLock lock(stateMutex_);
        buffers_.tempMammGroups.push_back(message);
        return;
    }
    stores().accountBox->applyMamGroup(message);
}

void Session::serverDidLoadOrder(const std::shared_ptr<const OrderMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    if (!finishLoading()) {
        MutexLock lock(stateMutex_);
        buffers_.tempOrdes.push_back(message);
        return;
    }
    const auto orderBox = stores().orderBox;
    orderBox->applyOrderMessage(message, true);
    orderBox->applyOperationUpdate(message);
}

void Session::serverDidLoadTrade(const std::shared_ptr<const TradeMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    if (!finishLoading()) {
        MutexLock lock(stateMutex_);
        buffers_.tempTrades.push_back(message);
        return;
    }
    stores().orderBox->applyTradeMessage(message);
}

void Session::serverDidLoadRoute(const std::shared_ptr<SessionServer>& server,
                                 const std::shared_ptr<const RouteMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    {
        MutexLock lock(stateMutex_);
        quoteServerByRouteID_[message->routeID] = server;
    }
    stores().symbolBox->applyRoute(message);
}

void Session::serverDidLoadAccount(const std::shared_ptr<const AccountMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    if (!finishLoading()) {
        MutexLock lock(stateMutex_);
        buffers_.tempAccounts.push_back(message);
        return;
    }
    const auto cache = dataCache();
    if (message->state == AccountState::removed) {
        const std::string name = message->name.value_or("");
        cache->accountsByNameDictionary.modify([&](auto& accounts) { accounts.erase(name); });
        cache->accountsDictionary.removeValue(message->accountId);
        return;
    }
    if (cache->accountsDictionary.containsKey(message->accountId)) {
        stores().accountBox->updateAccount(message);
    }
}

void Session::serverDidLoadPammStatus(const std::shared_ptr<const PammAccountStatusMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    if (!finishLoading()) {
        MutexLock lock(stateMutex_);
        buffers_.tempPammAccounts.push_back(message);
        return;
    }
    const auto accountBox = stores().accountBox;
    accountBox->applyPammStatus(message);
    accountBox->updateFundInvestors();
}

void Session::serverDidReceiveReject(const std::shared_ptr<const RejectMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    if (const auto box = stores().snapshotBox) {
        // A reject of a snapshot request ends that request; the event log still gets it.
        box->applyReject(*message);
    }
    eventLogBox()->handleBusinessReject(message);
}

void Session::serverDidLoadMarginCall(const std::shared_ptr<const MarginCallMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    if (!finishLoading()) {
        // Kept and delivered once the transfer has been applied.
        MutexLock lock(stateMutex_);
        buffers_.marginCalls.push_back(message);
        return;
    }
    eventLogBox()->addMarginCallEvent(message);
}

void Session::serverDidLoadAlort(const std::shared_ptr<const AlortMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    if (!finishLoading()) {
        MutexLock lock(stateMutex_);
        buffers_.tempAlorts.push_back(message);
        return;
    }
    stores().alortBox->applyAlortMessage(message, true);
}

void Session::serverDidReceiveMessage() {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    MutexLock lock(stateMutex_);
    lastMessageTime_ = std::chrono::steady_clock::now();
}

void Session::serverDidReceiveBrandingRules(const std::shared_ptr<const BrandingRulesResponse>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    if (message) {
        BrandingSettings::shared().applyRules(message->rulesMap, false);
    }
}

ExtResource Session::externalAuthentication() const {
    return BrandingSettings::shared().externalAuthentication();
}

} // namespace quantelo
