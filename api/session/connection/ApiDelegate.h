#pragma once

#include "codec/wire/MessageDecoder.h"
#include "protocol/LogonEnums.h"
#include "protocol/LogoutType.h"

#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

namespace quantelo {

class Api;
class IMessage;
class LogonMessage;

// What a server connection reports to its owner: the connection's own events
// (failures, logon, verification, logout, the end of its transfer) and every
// typed message it received, through apiDidReceiveMessage (the dispatch
// tables say which). Every call comes on the queue on which the connection
// delivers ("trade_queue"), one at a time and in arrival order; the first
// argument is the connection. The connection holds its delegate weakly.
class ApiDelegate {
public:
    virtual ~ApiDelegate() = default;

    virtual void apiDidFailConnectionWithError(Api& api, std::error_code error) = 0;
    virtual void apiDidReceiveCoderError(Api& api, const CodingError& error) = 0;
    virtual void apiDidDisconnect(Api& api) = 0;
    virtual void apiDidLogonUser(Api& api, const std::shared_ptr<LogonMessage>& message) = 0;
    // The logon answer asks for a verification; the connection keeps the
    // answer's token id and texts (Api::verificationTokenId, verificationTexts).
    virtual void apiNeedVerificationWithId(Api& api, std::int64_t verificationId,
                                           VerificationType verificationType) = 0;
    virtual void apiChangePasswordForUser(Api& api, std::int64_t userId) = 0;
    virtual void apiDidLogoutWithReason(Api& api, const std::string& reason, bool needEvent, LogoutType type,
                                        std::int64_t errorCode) = 0;
    virtual void didFinishTransferApi(Api& api) = 0;
    // Any message arrived (before it is handled).
    virtual void didReceivedMessageApi(Api& api) = 0;
    // The connection's watchdog found the server silent, or a message came
    // after it had (Api::isSilent).
    virtual void apiDidChangeSilence(Api& api, bool silent) {
        (void)api;
        (void)silent;
    }
    // A typed message: decoded by the catalogue or read in place
    // (messages/ConnectionMessages.h); never null.
    virtual void apiDidReceiveMessage(Api& api, const std::shared_ptr<IMessage>& message) = 0;
};

} // namespace quantelo
