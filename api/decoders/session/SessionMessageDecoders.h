#pragma once

// The session's messages besides the logon reply.

#include "messages/SessionMessages.h"

#include <memory>

namespace quantelo {

class Message;

class RefreshTokenMessageDecoder {
public:
    static std::shared_ptr<RefreshTokenMessage> decode(const Message& message);
};

class OneTimePasswordMessageDecoder {
public:
    // The encryption type is 0 when the message names none.
    static std::shared_ptr<OneTimePasswordMessage> decode(const Message& message);
};

class TradingUnlockMessageResponseDecoder {
public:
    static std::shared_ptr<TradingUnlockMessageResponse> decode(const Message& message);
};

class UserGroupDecoder {
public:
    static std::shared_ptr<UserGroupMessage> decode(const Message& message);
};

class YTMMessageDecoder {
public:
    static std::shared_ptr<YTMMessage> decode(const Message& message);
};

// No connection hands a verification result on; the decoder is there for the
// day one does.
class VerificationMessageDecoder {
public:
    static std::shared_ptr<VerificationMessage> decode(const Message& message);
};

} // namespace quantelo
