#pragma once

#include "foundation/concurrency/Mutex.h"
#include "sim/MessageMatch.h"
#include "sim/SimRole.h"

#include <chrono>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

namespace quantelo {
class Message;
}

namespace quantelo::sim {

struct ScenarioControls;

// The faults a test can switch on while the simulator runs. Thread-safe: set
// from any thread, read by the simulator's thread for every frame it sends.
class SimControls {
public:
    // What to do with one outgoing message.
    struct Plan {
        // Send nothing (the role is silent).
        bool drop = false;
        // Copies after the first.
        int extraCopies = 0;
        // Hold the frame (and all after it on its connection) this long.
        std::chrono::milliseconds delay{0};
        // Write the first half of the frame, then end the connection.
        bool cutMidFrame = false;
        // Keep the frame aside until the simulator lets held frames go; the
        // frames after it go on.
        bool hold = false;
    };

    // A silent role leaves new connections alone (no TLS handshake, nothing
    // read) and sends nothing on the connections it has; what arrives on those
    // is still read and recorded.
    void setSilent(SimRole role, bool silent);
    bool isSilent(SimRole role) const;

    // Every matching message is sent 1 + extraCopies times.
    void repeat(MessageMatch match, int extraCopies);
    // Every matching message is held this long before it is written.
    void delay(MessageMatch match, std::chrono::milliseconds delay);
    // Every matching message is kept aside, the others going on past it,
    // until `stopHolding` (through Simulator::releaseHeld, which sends what
    // was held).
    void hold(MessageMatch match);
    void stopHolding();
    // The next matching message is cut in the middle of its frame and its
    // connection ended there. Each call arms one cut.
    void dropMidFrame(MessageMatch match);
    // The role falls silent (as setSilent) once the next matching message of
    // its own has gone out: a node that answers, then says nothing more.
    // Each call arms one.
    void silentAfter(SimRole role, MessageMatch match);
    // A burst of the quote node's round-robin feed: this many level 1 quotes
    // a second in place of the scenario's rate; none goes back to it.
    void setQuoteRate(std::optional<double> quotesPerSecond);
    std::optional<double> quoteRate() const;

    // A burst of `count` level 2 entries of the instrument's book, sent at
    // once to its level 2 subscribers by the simulator's next feed turn.
    struct DepthBurst {
        int32_t route = 0;
        int64_t tradableId = 0;
        int count = 0;
    };
    void burstDepth(int32_t route, int64_t tradableId, int count);
    // The bursts asked for since the last call, in order.
    std::vector<DepthBurst> takeDepthBursts();

    // Everything off.
    void clear();

    void apply(const ScenarioControls& controls);

    // Decides for one message about to go out on a connection of the role;
    // consumes an armed cut that matches.
    Plan plan(SimRole role, const Message& message);

private:
    mutable Mutex mutex_;
    bool silent_[std::size(kAllSimRoles)] GUARDED_BY(mutex_) = {};
    std::vector<std::pair<MessageMatch, int>> repeats_ GUARDED_BY(mutex_);
    std::vector<std::pair<MessageMatch, std::chrono::milliseconds>> delays_ GUARDED_BY(mutex_);
    std::vector<MessageMatch> holds_ GUARDED_BY(mutex_);
    std::vector<MessageMatch> cuts_ GUARDED_BY(mutex_);
    std::vector<std::pair<SimRole, MessageMatch>> silentAfter_ GUARDED_BY(mutex_);
    std::optional<double> quoteRate_ GUARDED_BY(mutex_);
    std::vector<DepthBurst> depthBursts_ GUARDED_BY(mutex_);
};

} // namespace quantelo::sim
