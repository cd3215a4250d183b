/*
 * Runs one repeating timer per subscribed rule. The first subscribe() creates the rule's entry and
 * arms it; when the timer fires, round() has the messages made, sends them and arms the next wait.
 * Leaving, a lost connection and stop() erase entries of the shared map, so a handler carries the
 * rule and generation and looks the entry up again.
 */
#include "sim/TimedReplies.h"

#include <algorithm>
#include <utility>

namespace quantelo::sim {

TimedReplies::TimedReplies(asio::io_context& io, Produce produce, Send send)
    : io_(io), produce_(std::move(produce)), send_(std::move(send)) {}

void TimedReplies::subscribe(std::size_t rule, std::chrono::milliseconds period, uint64_t connection) {
    auto [it, added] = rules_.try_emplace(rule);
    Subscription& subscription = it->second;
    if (added) {
        // A period of zero or less becomes 1 ms, so that due moves forward with each round.
        subscription.period = std::max(period, std::chrono::milliseconds(1));
        subscription.generation = ++generations_;
        subscription.timer = std::make_unique<asio::steady_timer>(io_);
        // arm() adds the period to due, which puts the first round one period from now.
        subscription.due = std::chrono::steady_clock::now();
        arm(rule, subscription);
    }
    auto& connections = subscription.connections;
    if (std::find(connections.begin(), connections.end(), connection) == connections.end())
        connections.push_back(connection);
}

void TimedReplies::unsubscribe(std::size_t rule, uint64_t connection) { leave(rule, connection); }

void TimedReplies::connectionEnded(uint64_t connection) {
    // The keys are copied first because leave() may erase the very entry a loop over rules_ stands
    // on.
    std::vector<std::size_t> rules;
    for (const auto& [rule, subscription] : rules_)
        rules.push_back(rule);
    for (const std::size_t rule : rules)
        leave(rule, connection);
}

void TimedReplies::stop() {
    // Destroying a timer cancels its wait; a handler already queued finds no
    // subscription of its generation.
    rules_.clear();
}

std::size_t TimedReplies::subscribers(std::size_t rule) const {
    const auto it = rules_.find(rule);
    return it == rules_.end() ? 0 : it->second.connections.size();
}

void TimedReplies::leave(std::size_t rule, uint64_t connection) {
    const auto it = rules_.find(rule);
    if (it == rules_.end())
        return;
    auto& connections = it->second.connections;
    connections.erase(std::remove(connections.begin(), connections.end(), connection), connections.end());
    if (connections.empty())
        rules_.erase(it);
}

void TimedReplies::arm(std::size_t rule, Subscription& subscription) {
    // Rounds keep to the period's grid; one that comes late does not make
    // the next ones come in a burst.
    const auto now = std::chrono::steady_clock::now();
    subscription.due += subscription.period;
    // With a period of 1000 ms and a round due at 5000, handling it at 5003 sets the next for
    // 6000; handling it at 7200 finds 6000 already past and sets 8200.
    if (subscription.due < now)
        subscription.due = now + subscription.period;
    subscription.timer->expires_at(subscription.due);
    subscription.timer->async_wait([this, rule, generation = subscription.generation](std::error_code error) {
        if (!error)
            round(rule, generation);
    });
}

void TimedReplies::round(std::size_t rule, uint64_t generation) {
    const auto it = rules_.find(rule);
    if (it == rules_.end() || it->second.generation != generation)
        return;
    const Messages messages = produce_(rule);
    // The subscribers as the round began: a send may end a connection.
    const std::vector<uint64_t> connections = it->second.connections;
    std::vector<uint64_t> gone;
    for (const uint64_t connection : connections) {
        for (const auto& message : messages) {
            // A failed send skips the connection's remaining messages of this round; it leaves the
            // rules after the loop.
            if (!send_(connection, message)) {
                gone.push_back(connection);
                break;
            }
        }
    }
    for (const uint64_t connection : gone)
        connectionEnded(connection);
    // The last subscriber may have gone, and the rule with it.
    const auto still = rules_.find(rule);
    // A rule dropped and subscribed again during the sends has a new generation and has armed its
    // own timer.
    if (still != rules_.end() && still->second.generation == generation)
        arm(rule, still->second);
}

} // namespace quantelo::sim
