// Additional verification at logon, password changes and the trading lock.
#include "session/Session.h"

#include "cache/DataCache.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/text/WipeSecret.h"
#include "messages/SessionMessages.h"
#include "platform/NotificationPosting.h"
#include "platform/SessionQueues.h"
#include "session/connection/SessionNotification.h"
#include "session/requests/ServerRequests.h"

#include <tuple>

namespace quantelo {

void Session::serverNeedVerification(std::int64_t, VerificationType type) {
    tradeQueueChecker_.check();
    // Leaving connecting or reconnecting also disarms the logon deadline: logonDeadlinePassed
    // returns in any other status, so the user's typing isn't cut off by it.
    setSessionStatus(SessionStatus::verificationPassword);
    postNotificationWithObject(notifications_, SessionNotification::connectionVerificationProcess(),
                               static_cast<std::int8_t>(type));
}

void Session::connectWithVerificationPassword(const std::string& password) {
    onTradeQueue([this, code = HeldSecret(password)] {
        {
            // The inner scope releases the mutex before reconnect, which locks it again. The code
            // must be stored by then, because the connections read it through
            // verificationPasswort().
            MutexLock lock(stateMutex_);
            wipeSecret(verificationPasswort_);
            verificationPasswort_ = code.text();
        }
        // True skips the refresh token's lifetime check. reconnect does nothing if the session is
        // already empty or reconnecting.
        reconnect(true);
    });
}

std::optional<std::string> Session::verificationPasswort() const {
    MutexLock lock(stateMutex_);
    return verificationPasswort_;
}

void Session::serverChangePasswordForUser(std::int64_t userId) {
    tradeQueueChecker_.check();
    // Ends the session without a message; stopNow also wipes the stored verification code and
    // trading password.
    stop(std::nullopt);
    postNotificationWithObject(notifications_, SessionNotification::notificationChangePassword(), userId);
}

void Session::serverDidChangePassword() {
    tradeQueueChecker_.check();
    setSessionStatus(SessionStatus::passwordChanged);
}

void Session::markPasswordChanged() { setSessionStatus(SessionStatus::passwordChanged); }

void Session::serverDidLoadChangePasswordStatus(std::int64_t status, std::int64_t minLength,
                                                std::int64_t maxLength) {
    tradeQueueChecker_.check();
    // Observers unpack the tuple by position: status, minimum length, maximum length.
    postNotificationWithObject(notifications_, SessionNotification::passwordChangeResponse(),
                               std::make_tuple(status, minLength, maxLength));
}

void Session::serverDidLoadChangeTradingPasswordStatus(std::int64_t status) {
    tradeQueueChecker_.check();
    postNotificationWithObject(notifications_, SessionNotification::tradingPasswordChangeResponse(), status);
}

void Session::changeTradingPassword(const std::string& oldPassword, const std::string& newPassword) {
    // Without a server there are no requests and the change is dropped silently. The local pointer
    // keeps them alive should stopNow release its own meanwhile.
    if (const auto requests = this->requests()) {
        requests->changeTradingPassword(oldPassword, newPassword);
    }
}

void Session::setIsTradingUnlocked(bool unlocked) {
    // Reads the old value and stores the new one in a single step, so the change posted below is
    // measured against exactly the value this call replaced.
    const bool previous = isTradingUnlocked_.exchange(unlocked, std::memory_order_acq_rel);
    // Only locking is announced here, and only once loading has finished;
    // serverDidReceiveTradingUnlock announces an unlock. The payload says whether the state
    // changed: locking an unlocked session posts true, locking it again false.
    if (!unlocked && finishLoading()) {
        postNotificationWithObject(notifications_, SessionNotification::tradingLockStatusChanged(),
                                   previous != unlocked);
    }
}

void Session::requestTradingUnlock(const std::string& password) {
    {
        // First half of the unlock: the password has to be in place before the one-time password
        // is requested, as serverDidReceiveOneTimePassword picks it up when the answer arrives.
        MutexLock lock(stateMutex_);
        wipeSecret(tradingPassword_);
        tradingPassword_ = password;
    }
    const auto main = dataCache()->mainUsersAccount();
    if (!main) {
        return;
    }
    if (const auto requests = this->requests()) {
        requests->requestOneTimePassword(main->accountID, externalAuthentication());
    }
}

void Session::serverDidReceiveOneTimePassword(const std::shared_ptr<const OneTimePasswordMessage>& message) {
    tradeQueueChecker_.check();
    // The one-time password goes straight back with the trading password, as
    // the platform expects; the trading password is not kept after that.
    const auto main = dataCache()->mainUsersAccount();
    const auto requests = this->requests();
    if (!main || !requests) {
        return;
    }
    std::string password;
    {
        MutexLock lock(stateMutex_);
        // Copied, then wiped, not moved: a short password lives in the
        // string itself, and a move would leave its characters there.
        password = tradingPassword_;
        wipeSecret(tradingPassword_);
    }
    // Sent from the local copy with the mutex already released, so the request never runs under
    // the session's lock.
    requests->unlockTrading(password, message->oneTimePassword, message->encryptionType,
                            externalAuthentication(), main->accountID);
    wipeSecret(password);
}

// The direct way for a caller that already holds both passwords: it sends them at once and leaves
// the stored trading password untouched.
void Session::unlockTrading(const std::string& password, const std::string& oneTimePassword,
                            std::int64_t encryptionType) {
    const auto main = dataCache()->mainUsersAccount();
    const auto requests = this->requests();
    if (!main || !requests) {
        return;
    }
    requests->unlockTrading(password, oneTimePassword, encryptionType, externalAuthentication(),
                            main->accountID);
}

void Session::serverDidReceiveTradingUnlock(
    const std::shared_ptr<const TradingUnlockMessageResponse>& message) {
    tradeQueueChecker_.check();
    // Must be read before the setter overwrites it, or the comparison below would find no change.
    // A first unlock posts true, a repeated one false.
    const bool previous = isTradingUnlocked();
    setIsTradingUnlocked(message->isTradingUnlocked);
    postNotificationWithObject(notifications_, SessionNotification::tradingLockStatusChanged(),
                               previous != isTradingUnlocked());
    // The event is logged only for an unlock that came without a text from the server; a repeated
    // unlock without text logs it again.
    if (message->text.empty() && isTradingUnlocked()) {
        addEvent(SessionEvent::kSystem, localized("panel.EventLog.eventType.system"),
                 localized("event_allowed_access_to_trading_activity"));
    }
}

} // namespace quantelo
