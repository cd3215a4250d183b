#pragma once

// The typed messages that a server connection reads in place from what it
// receives (no decoder of the catalogue makes them): position closes, order
// refusals, trading-signal cancels, overnight margin notices, password and
// property answers, and the verification and password-change requests of a
// logon answer.

#include "foundation/dates/DateUtils.h"
#include "messages/IMessage.h"
#include "protocol/LogonEnums.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quantelo {

// A position the server closed.
class ClosePositionMessage : public IMessage {
public:
    std::int64_t positionId = 0;
};

// The server refused an order action; the comment says why.
class OrderActionRefusedMessage : public IMessage {
public:
    std::string comment;
};

// The overnight margin notice of an account.
class OvernightMarginMessage : public IMessage {
public:
    std::int64_t accountId = 0;
    double maintanceMargin = 0;
    double availableMargin = 0;
    Date date{};
};

// A trading signal the server withdrew.
class CancelTradingSignalMessage : public IMessage {
public:
    std::int64_t tradingSignalId = 0;
};

// The answer to a change of the trading password; 0 when changed, -1 when
// the answer carries no status.
class ChangeTradingPasswordStatusMessage : public IMessage {
public:
    std::int64_t status = -1;
    std::string reason;
};

// The answer to a change of the logon password; `changed` on status 0 (an
// answer without a status has status -1).
class ChangePasswordStatusMessage : public IMessage {
public:
    bool changed = false;
    std::int64_t status = 0;
    std::int64_t minLength = 0;
    std::int64_t maxLength = 0;
    std::string reason;
};

// A property the server announces (one that is neither the end of the
// transfer, a rule nor an allowed report).
class PropertyMessage : public IMessage {
public:
    std::string name;
    std::optional<std::string> value;
};

// A report the user may ask for, by name.
class AllowedReportMessage : public IMessage {
public:
    std::string name;
};

// A logon answer that asks for an additional verification, with the texts
// the server gave for it.
class VerificationRequestMessage : public IMessage {
public:
    std::int64_t verificationId = 0;
    VerificationType type = VerificationType::AUTH_TYPE_NONE;
    std::optional<std::string> verificationType;
    std::optional<std::string> verificationDescription;
};

// A logon answer whose password has expired: the user must change it.
class PasswordExpiredMessage : public IMessage {
public:
    std::int64_t userId = 0;
};

} // namespace quantelo
