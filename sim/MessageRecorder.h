#pragma once

#include "foundation/concurrency/Mutex.h"
#include "sim/MessageMatch.h"
#include "sim/SimRole.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quantelo {
class Message;
}

namespace quantelo::sim {

// One message a client sent, with the connection it came on and when.
struct ReceivedMessage {
    // The connection's number: accepted connections are numbered from 1 in the
    // order of acceptance, over all roles.
    uint64_t connection = 0;
    SimRole role = SimRole::entryPoint;
    std::chrono::system_clock::time_point time;
    std::shared_ptr<const Message> message;
};

// Every message the simulator received, in arrival order. Thread-safe: the
// simulator's thread adds, any thread reads or waits.
class MessageRecorder {
public:
    void add(ReceivedMessage received);
    std::vector<ReceivedMessage> all() const;

    // The first recorded message (already recorded or arriving within the
    // timeout) that matches, on the role when one is given.
    std::optional<ReceivedMessage> waitFor(const MessageMatch& match, std::chrono::milliseconds timeout,
                                           std::optional<SimRole> role = std::nullopt) const;

private:
    std::optional<ReceivedMessage> findLocked(const MessageMatch& match, std::optional<SimRole> role) const
        REQUIRES(mutex_);

    mutable Mutex mutex_;
    mutable std::condition_variable added_;
    std::vector<ReceivedMessage> messages_ GUARDED_BY(mutex_);
};

} // namespace quantelo::sim
