/*
 * Keeps messages in a list under a mutex; adding one wakes the waiting threads, and each searches
 * the list again from its start for its own match.
 */
#include "sim/MessageRecorder.h"

#include "codec/wire/Message.h"

namespace quantelo::sim {

void MessageRecorder::add(ReceivedMessage received) {
    {
        MutexLock lock(mutex_);
        messages_.push_back(std::move(received));
    }
    // Wakes all waiters, since each may want a different message, and does so after unlocking so
    // they can take the mutex at once.
    added_.notify_all();
}

std::vector<ReceivedMessage> MessageRecorder::all() const {
    MutexLock lock(mutex_);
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
    // Fixed once, so messages that don't match cannot prolong the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    MutexLock lock(mutex_);
    while (true) {
        if (auto found = findLocked(match, role))
            return found;
        // One last search catches a message added just as the time ran out.
        if (!lock.waitUntil(added_, deadline))
            return findLocked(match, role);
    }
}

} // namespace quantelo::sim
