#pragma once

#include "codec/wire/MessageIDFwd.h"
#include "foundation/concurrency/Mutex.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class Message;

// Whether a logged message was received or sent.
enum class KXMessageWrapperDirection : int64_t {
    input = 0,  // received
    output = 1, // sent
};

// 0 and 1 give the two cases, anything else nothing.
std::optional<KXMessageWrapperDirection> kxMessageWrapperDirectionFromRaw(int64_t raw) noexcept;

// The record of one protocol message for the message log: where it went, when,
// in which direction, and the message itself (shared with its other users).
// The two texts are built on first request and kept, so later changes of the
// message do not show; secrets (passwords, tokens, verification and recovery
// codes) appear masked in both.
//
// Made on the connection's queue or the sender's thread, then read by the log
// panel; the kept texts are guarded, so any thread may read.
class KXMessageWrapper {
public:
    KXMessageWrapper(std::string host, uint16_t port, std::shared_ptr<Message> message,
                     KXMessageWrapperDirection direction, std::string sessionId);

    const std::string& sessionId() const noexcept { return sessionId_; }
    // Seconds since 2001-01-01 00:00:00 UTC.
    double creationTime() const noexcept { return creationTime_; }
    KXMessageWrapperDirection messageDirection() const noexcept { return direction_; }
    const std::shared_ptr<Message>& message() const noexcept { return message_; }
    // The case of the message's type; `none` when no case has it.
    MessageID messageID() const noexcept { return messageID_; }
    const std::string& host() const noexcept { return host_; }
    uint16_t port() const noexcept { return port_; }

    // The message's short text, as it was when first asked for.
    std::string description() const;
    // The message's long text, as it was when first asked for.
    std::string fullDescription() const;

private:
    std::string sessionId_;
    double creationTime_;
    KXMessageWrapperDirection direction_;
    std::shared_ptr<Message> message_;
    MessageID messageID_;
    std::string host_;
    uint16_t port_;

    mutable Mutex textMutex_;
    mutable std::optional<std::string> description_ GUARDED_BY(textMutex_);
    mutable std::optional<std::string> fullDescription_ GUARDED_BY(textMutex_);
};

} // namespace quantelo
