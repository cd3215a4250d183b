#include "codec/wire/KXMessageWrapper.h"

#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "foundation/concurrency/Mutex.h"

#include <chrono>

namespace quantelo {

namespace {

// 2001-01-01 00:00:00 UTC in seconds since 1970.
constexpr double kReferenceDateOffset = 978307200.0;

double absoluteTimeNow() {
    const auto since1970 = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since1970).count() - kReferenceDateOffset;
}

} // namespace

std::optional<KXMessageWrapperDirection> kxMessageWrapperDirectionFromRaw(int64_t raw) noexcept {
    switch (raw) {
    case 0: return KXMessageWrapperDirection::input;
    case 1: return KXMessageWrapperDirection::output;
    default: return std::nullopt;
    }
}

KXMessageWrapper::KXMessageWrapper(std::string host, uint16_t port, std::shared_ptr<Message> message,
                                   KXMessageWrapperDirection direction, std::string sessionId)
    : sessionId_(std::move(sessionId)), creationTime_(absoluteTimeNow()), direction_(direction),
      message_(std::move(message)), messageID_(MessageID::none), host_(std::move(host)), port_(port) {
    if (message_) {
        // The texts may be asked for on another thread while the connection
        // still reads the message: a kept body makes its records here, first.
        (void)message_->fields();
        const int16_t type = message_->type();
        messageID_ = messageIDFromRaw(static_cast<uint16_t>(type)).value_or(MessageID::none);
        if (type < 0) {
            messageID_ = MessageID::none;
        }
    }
}

std::string KXMessageWrapper::description() const {
    MutexLock lock(textMutex_);
    if (!description_ && message_) {
        description_ = message_->description();
    }
    return description_.value_or(std::string());
}

std::string KXMessageWrapper::fullDescription() const {
    MutexLock lock(textMutex_);
    if (!fullDescription_ && message_) {
        fullDescription_ = message_->fullDescription();
    }
    return fullDescription_.value_or(std::string());
}

} // namespace quantelo
