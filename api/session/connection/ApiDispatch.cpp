// Api: the handling of one received message.

#include "session/connection/Api.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "decoders/DecoderCatalogue.h"
#include "decoders/rules/RuleDecoders.h"
#include "decoders/session/LogonMessageDecoder.h"
#include "messages/ConnectionMessages.h"
#include "messages/LogonMessage.h"
#include "messages/RuleMessages.h"
#include "platform/NotificationPosting.h"
#include "session/connection/ApiDelegate.h"
#include "session/connection/ApiLogoutReasons.h"
#include "session/connection/SessionNotification.h"

#include <iostream>

namespace quantelo {

namespace {

// The decoder of a server connection's message type, whichever table lists it.
std::optional<MessageDecodeFunction> serverDecoder(MessageID type) {
    // The sets are tried in this order and the first hit wins: a type listed for both api and
    // quote gets the api decoder. A type in none of them gives an empty result, which dispatch
    // tolerates.
    for (HandlerSet set : {HandlerSet::api, HandlerSet::trade, HandlerSet::quote}) {
        if (auto decode = findDecoder(set, type))
            return decode;
    }
    return std::nullopt;
}

// An absent field compares unequal to both numbers, so it ends as a plain disconnect, like an
// unknown value: 1 gives reconnect, 100 gives sslCheckDisconnect, 7 or nothing gives disconnect.
LogoutType logoutTypeFromWire(std::optional<std::int8_t> raw) {
    if (raw == 1)
        return LogoutType::reconnect;
    if (raw == 100)
        return LogoutType::sslCheckDisconnect;
    return LogoutType::disconnect;
}

} // namespace

// Last stop of handleReceived for messages the base set did not claim; this body drops them.
void Api::handleMessage(const std::shared_ptr<Message>&) {}

// Updates the liveness state under the lock and calls the delegate after releasing it, so a
// delegate that calls back into the connection does not run with mutex_ held by this method.
void Api::noteReceived() {
    bool wasSilent = false;
    {
        MutexLock lock(mutex_);
        serverPingTime_ = timings_.now();
        hasHeardFromServer_ = true;
        probeSentAt_.reset();
        // Reads and clears the flag in one step under the lock, so the end of one silence is
        // reported once.
        wasSilent = std::exchange(isSilent_, false);
    }
    if (auto target = delegate()) {
        // The end of the silence is announced before the message that ended it.
        if (wasSilent)
            target->apiDidChangeSilence(*this, false);
        target->didReceivedMessageApi(*this);
    }
}

void Api::handleReceived(const std::shared_ptr<Message>& message) {
    // Must come first: handlePingAnswer later uses the arrival time stored here to compute the
    // round trip.
    noteReceived();
    // The reply handler of the request runs first; the message then goes on
    // to its row all the same.
    if (auto requestId = getInt32(*message, FieldID::requestId))
        completeReply(*requestId, ApiReply{message, std::nullopt});
    // True means the base set claimed the message, even if nothing was handed to the delegate, so
    // handleMessage must not see it.
    if (handleBaseMessage(message))
        return;
    handleMessage(message);
}

void Api::handleRead(const std::shared_ptr<IMessage>& message) {
    // What handleReceived does for the message of a frame whose type a reader
    // reads: no reply handler to run (a reader leaves frames with a request
    // id), no base-set handling, the row's typed message handed on.
    noteReceived();
    hand(message);
}

bool Api::handleBaseMessage(const std::shared_ptr<Message>& message) {
    const auto type = messageIDFromRaw(static_cast<std::uint16_t>(message->type()));
    if (!type)
        return false;
    // These types change connection state or need special decoding, so they bypass the table; the
    // rest go through the base set's rows.
    switch (*type) {
    case MessageID::logon: handleLogonAnswer(*message); return true;
    case MessageID::logout: handleLogout(*message); return true;
    case MessageID::ping: handlePingAnswer(*message); return true;
    case MessageID::changePassword: handleChangePassword(*message); return true;
    case MessageID::property: handleProperty(*message); return true;
    default: break;
    }
    return dispatch(ApiMessageSet::base, message);
}

bool Api::dispatch(ApiMessageSet set, const std::shared_ptr<Message>& message) {
    const auto type = messageIDFromRaw(static_cast<std::uint16_t>(message->type()));
    if (!type)
        return false;
    // Without a row the result is false and the caller may try elsewhere.
    const ApiDispatchRow* row = findApiDispatchRow(set, *type);
    if (!row)
        return false;
    std::shared_ptr<IMessage> typed;
    // A row's own reader takes precedence over the decoder tables.
    if (row->readInPlace) {
        typed = row->readInPlace(*message);
    } else if (const auto decode = serverDecoder(*type)) {
        typed = (*decode)(*message);
    }
    // With no reader and no decoder typed is still null; hand drops it, but the message counts as
    // handled because its row exists.
    hand(typed);
    return true;
}

void Api::hand(const std::shared_ptr<IMessage>& message) {
    if (!message)
        return;
    if (auto target = delegate())
        target->apiDidReceiveMessage(*this, message);
}

void Api::requestVerification(VerificationType type) {
    std::int64_t id = 0;
    {
        MutexLock lock(mutex_);
        // Counting up under the lock gives each request its own id: a counter at 4 yields 5, which
        // also replaces the previous verificationId_.
        id = ++verificationIdCounter_;
        verificationId_ = id;
    }
    if (auto target = delegate())
        target->apiNeedVerificationWithId(*this, id, type);
}

void Api::handleLogonAnswer(const Message& message) {
    // The flag is read and cleared together, so one awaited logon accepts one answer; a repeat
    // finds false and leaves the session untouched.
    bool awaited = false;
    {
        MutexLock lock(mutex_);
        awaited = logonAnswerAwaited_;
        logonAnswerAwaited_ = false;
    }
    if (!awaited) {
        std::cout << nodeDescription() << ": a logon answer without a logon (repeated?) is ignored"
                  << std::endl;
        return;
    }
    const bool needVerificationPassword = getBool(message, FieldID::needVerificationPassword).value_or(false);
    const bool passwordExpired = getBool(message, FieldID::passwordExpired).value_or(false);
    const std::int8_t twoFactorAuthType = getInt8(message, FieldID::twoFactorAuthType).value_or(0);
    {
        // The texts go back with the next logon that carries the code.
        MutexLock lock(mutex_);
        // An absent text leaves the stored one in place instead of clearing it.
        if (auto description = getString(message, FieldID::verificationDescription))
            verificationTexts_.description = std::move(description);
        if (auto verificationType = getString(message, FieldID::verificationType))
            verificationTexts_.type = std::move(verificationType);
    }

    // Either sign is enough. This branch returns before pings are scheduled or the session id is
    // stored, so the connection is not yet logged on.
    if (needVerificationPassword || twoFactorAuthType != 0) {
        // The answer's tokenId identifies this verification; the server keeps
        // it as its token's external token for the logon with the code.
        {
            MutexLock lock(mutex_);
            // Assigned even when the field is absent, so a token from an earlier verification does
            // not linger.
            verificationTokenId_ = getString(message, FieldID::tokenId);
        }
        VerificationType type = VerificationType::AUTH_TYPE_NONE;
        // The range check guards the cast: 3 is converted, while 9 or -1 is logged and still
        // asked, as AUTH_TYPE_NONE.
        if (twoFactorAuthType >= 0 && twoFactorAuthType <= 7) {
            type = static_cast<VerificationType>(twoFactorAuthType);
        } else {
            // The int conversion prints a number; an std::int8_t would be streamed as a character.
            std::cout << nodeDescription() << ": unknown verification kind " << int{twoFactorAuthType}
                      << ", asked as none" << std::endl;
        }
        requestVerification(type);
        return;
    }

    scheduleClientPing();
    scheduleServerCheck();
    auto logon = LogonMessageDecoder::decode(message);
    {
        MutexLock lock(mutex_);
        sessionId_ = logon->sessionId;
    }
    // One local pointer serves both calls, so the expiry notice and the logon go to the same
    // delegate, in that order.
    auto target = delegate();
    if (passwordExpired && target)
        target->apiChangePasswordForUser(*this, logon->userId);
    {
        MutexLock lock(mutex_);
        // Set after the password notice and before apiDidLogonUser, so the flag already holds when
        // the logon is reported.
        isLoggedOn_ = true;
    }
    if (target)
        target->apiDidLogonUser(*this, logon);
}

void Api::handleLogout(const Message& message) {
    {
        MutexLock lock(mutex_);
        // Cleared before the reason is examined, so it holds for the activation path too.
        isLoggedOn_ = false;
    }
    const std::int64_t errorCode = getInt16(message, FieldID::errorCode).value_or(0);
    const std::string text = getString(message, FieldID::text).value_or(std::string());
    const LogoutType type = logoutTypeFromWire(getInt8(message, FieldID::type));
    const LogoutReason outcome = logoutReason(errorCode, text, context_->showPasswordNotValidAttempt());
    // A request for activation replaces the logout report: the delegate gets a verification
    // request and no apiDidLogoutWithReason.
    if (outcome.asksForActivation) {
        requestVerification(VerificationType::ACTIVATION_DIALOG_TYPE);
        return;
    }
    if (auto target = delegate())
        target->apiDidLogoutWithReason(*this, outcome.reason, outcome.needEvent, type, outcome.errorCode);
}

void Api::handleProperty(const Message& message) {
    const std::string name = getString(message, FieldID::name).value_or(std::string());
    if (name == KXTransferFinishedProperty) {
        {
            MutexLock lock(mutex_);
            // Set before the callback, so a delegate that checks the flag there finds it true.
            isTransferFinished_ = true;
        }
        if (auto target = delegate())
            target->didFinishTransferApi(*this);
        return;
    }
    if (name == KXRuleProperty) {
        hand(RuleMessageDecoder::decode(message));
        return;
    }
    const std::string_view reportPrefix = KXReportProperty;
    if (name.starts_with(reportPrefix)) {
        auto report = std::make_shared<AllowedReportMessage>();
        // Keeps what follows the prefix: with a prefix of 7 characters, a name of 12 leaves 5. A
        // name equal to the prefix gives an empty report name.
        report->name = name.substr(reportPrefix.size());
        hand(report);
        return;
    }
    // Any other name is passed on unchanged; a missing value stays an empty optional, distinct
    // from an empty string.
    auto property = std::make_shared<PropertyMessage>();
    property->name = name;
    property->value = getString(message, FieldID::value);
    hand(property);
}

void Api::handleChangePassword(const Message& message) {
    const auto status = getInt8(message, FieldID::changePasswordStatus);
    auto answer = std::make_shared<ChangePasswordStatusMessage>();
    // An answer without a status changed nothing the terminal can tell: it
    // is no success (a password the user believed changed would lock them
    // out), but a status no dialog knows.
    answer->changed = status && *status == 0;
    // Status 0 gives changed true, 3 gives changed false with status 3, and a missing status gives
    // false with -1.
    answer->status = status.value_or(-1);
    answer->minLength = getInt32(message, FieldID::minPasswordLength).value_or(0);
    // A missing maximum becomes the largest 32-bit integer, so it limits nothing, just as a
    // missing minimum becomes 0.
    answer->maxLength = getInt32(message, FieldID::maxPasswordLength).value_or(2147483647);
    hand(answer);
}

void Api::handlePingAnswer(const Message& message) {
    const auto sequenceId = getInt64(message, FieldID::id);
    if (!sequenceId)
        return;
    double roundTrip = 0;
    {
        MutexLock lock(mutex_);
        // Ids that were never sent or were already answered are not found and end here, so a
        // repeated answer does not produce a second measurement.
        auto sent = pingDictionary_.find(*sequenceId);
        if (sent == pingDictionary_.end())
            return;
        // Arrival minus sending time in fractional milliseconds: sent at 10.000 s and received at
        // 10.045 s gives 45.0.
        roundTrip = std::chrono::duration<double, std::milli>(serverPingTime_ - sent->second).count();
        pingDictionary_.erase(sent);
    }
    // Done outside the lock, and before the notification, so an observer that reads the context
    // can find the new value.
    context_->setLastPingTime(roundTrip);
    postNotificationWithObject(context_->notifications(), SessionNotification::pingTimeMessage(), roundTrip);
}

} // namespace quantelo
