#include "sim/MessageRecorder.h"

#include "codec/wire/Message.h"

namespace quantelo::sim {

void MessageRecorder::add(ReceivedMessage received) {
    {
        std::lock_guard lock(mutex_);
        messages_.push_back(std::move(received));
    }
    added_.notify_all();
}

std::vector<ReceivedMessage> MessageRecorder::all() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

std::optional<ReceivedMessage> MessageRecorder::findLocked(const MessageMatch& match,
                                                           std::optional<SimRole> role) const {
    for (const ReceivedMessage& received : messages_) {
        if ((!role || received.role == *role) && match.matches(*received.message))
            return received;
    }
    return std::nullopt;
}

std::optional<ReceivedMessage> MessageRecorder::waitFor(const MessageMatch& match,
                                                        std::chrono::milliseconds timeout,
                                                        std::optional<SimRole> role) const {
    std::unique_lock lock(mutex_);
    std::optional<ReceivedMessage> found;
    added_.wait_for(lock, timeout, [&] {
        found = findLocked(match, role);
        return found.has_value();
    });
    return found;
}

} // namespace quantelo::sim
