#pragma once

// Internal to the simulator: includes asio, so it is included by the
// simulator's own sources (and their tests) only.

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace quantelo {
class Message;
}

namespace quantelo::sim {

// The subscriptions of timed reply rules (ReplyRule::every): each rule with at
// least one subscribed connection has one timer on the simulator's context,
// and each of its rounds makes the rule's messages once and hands them to
// every subscriber, in the order they subscribed. The timer is cancelled as
// soon as the last subscriber leaves (an unsubscribe, a closed connection,
// stop()), so that nothing of a rule stays armed without a subscriber.
// Everything runs on the context's thread.
class TimedReplies {
public:
    using Messages = std::vector<std::shared_ptr<Message>>;
    // The messages of one round of the rule.
    using Produce = std::function<Messages(std::size_t rule)>;
    // Hands a message to a connection; false when the connection is gone,
    // which then leaves every rule.
    using Send = std::function<bool(uint64_t connection, const std::shared_ptr<Message>& message)>;

    TimedReplies(asio::io_context& io, Produce produce, Send send);
    TimedReplies(const TimedReplies&) = delete;
    TimedReplies& operator=(const TimedReplies&) = delete;

    // The connection gets the rule's rounds from the next one on; the first
    // subscriber starts the timer, one period from now. Subscribing again
    // changes nothing.
    void subscribe(std::size_t rule, std::chrono::milliseconds period, uint64_t connection);
    void unsubscribe(std::size_t rule, uint64_t connection);
    // The connection leaves every rule.
    void connectionEnded(uint64_t connection);
    // Every rule stops.
    void stop();

    std::size_t subscribers(std::size_t rule) const;
    // Rules with an armed timer.
    std::size_t running() const { return rules_.size(); }

private:
    struct Subscription {
        std::chrono::milliseconds period{0};
        // Subscribers in the order they came.
        std::vector<uint64_t> connections;
        std::unique_ptr<asio::steady_timer> timer;
        std::chrono::steady_clock::time_point due;
        // Tells a round of this subscription from one of an earlier
        // subscription of the same rule whose handler was already queued.
        uint64_t generation = 0;
    };

    void arm(std::size_t rule, Subscription& subscription);
    void round(std::size_t rule, uint64_t generation);
    void leave(std::size_t rule, uint64_t connection);

    asio::io_context& io_;
    Produce produce_;
    Send send_;
    std::map<std::size_t, Subscription> rules_;
    uint64_t generations_ = 0;
};

} // namespace quantelo::sim
