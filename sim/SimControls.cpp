/*
 * Keeps the faults a test asks for as lists of rules behind one mutex and turns them into one Plan
 * per outgoing message. Setters for rules append, so several rules of a kind can apply to the same
 * message, and plan removes the one-shot rules it uses. Apart from apply, the public methods take
 * the lock themselves; apply calls them one by one, so another thread can see its rules half
 * entered.
 */
#include "sim/SimControls.h"

#include "codec/wire/Message.h"
#include "sim/Scenario.h"

#include <algorithm>

namespace quantelo::sim {

namespace {
size_t slot(SimRole role) { return static_cast<size_t>(role); }
} // namespace

void SimControls::setSilent(SimRole role, bool silent) {
    MutexLock lock(mutex_);
    silent_[slot(role)] = silent;
}

bool SimControls::isSilent(SimRole role) const {
    MutexLock lock(mutex_);
    return silent_[slot(role)];
}

void SimControls::repeat(MessageMatch match, int extraCopies) {
    MutexLock lock(mutex_);
    repeats_.emplace_back(std::move(match), std::max(extraCopies, 0));
}

void SimControls::delay(MessageMatch match, std::chrono::milliseconds delay) {
    MutexLock lock(mutex_);
    delays_.emplace_back(std::move(match), std::max(delay, std::chrono::milliseconds(0)));
}

void SimControls::hold(MessageMatch match) {
    MutexLock lock(mutex_);
    holds_.push_back(std::move(match));
}

void SimControls::stopHolding() {
    MutexLock lock(mutex_);
    holds_.clear();
}

void SimControls::dropMidFrame(MessageMatch match) {
    MutexLock lock(mutex_);
    cuts_.push_back(std::move(match));
}

void SimControls::setQuoteRate(std::optional<double> quotesPerSecond) {
    MutexLock lock(mutex_);
    // Zero and negative rates count as none, which sends the feed back to the scenario's rate.
    quoteRate_ = quotesPerSecond && *quotesPerSecond > 0 ? quotesPerSecond : std::nullopt;
}

std::optional<double> SimControls::quoteRate() const {
    MutexLock lock(mutex_);
    return quoteRate_;
}

void SimControls::clear() {
    MutexLock lock(mutex_);
    std::fill(std::begin(silent_), std::end(silent_), false);
    repeats_.clear();
    delays_.clear();
    holds_.clear();
    cuts_.clear();
    silentAfter_.clear();
    quoteRate_.reset();
    depthBursts_.clear();
}

void SimControls::burstDepth(int32_t route, int64_t tradableId, int count) {
    MutexLock lock(mutex_);
    depthBursts_.push_back(DepthBurst{route, tradableId, count});
}

std::vector<SimControls::DepthBurst> SimControls::takeDepthBursts() {
    MutexLock lock(mutex_);
    std::vector<DepthBurst> taken;
    // Swapping under the lock empties the list in the same step, so a burst is taken once.
    taken.swap(depthBursts_);
    return taken;
}

void SimControls::silentAfter(SimRole role, MessageMatch match) {
    MutexLock lock(mutex_);
    silentAfter_.emplace_back(role, std::move(match));
}

void SimControls::apply(const ScenarioControls& controls) {
    // Adds to the rules already in force; nothing is cleared first.
    for (SimRole role : controls.silent)
        setSilent(role, true);
    for (const RepeatRule& rule : controls.repeat)
        repeat(rule.match, rule.extraCopies);
    for (const DelayRule& rule : controls.delay)
        delay(rule.match, rule.delay);
    for (const MessageMatch& match : controls.dropMidFrame)
        dropMidFrame(match);
    for (const SilentAfterRule& rule : controls.silentAfter)
        silentAfter(rule.role, rule.match);
}

SimControls::Plan SimControls::plan(SimRole role, const Message& message) {
    Plan plan;
    MutexLock lock(mutex_);
    // Silence returns before any rule is looked at, so armed cuts and silentAfter rules stay
    // armed.
    if (silent_[slot(role)]) {
        plan.drop = true;
        return plan;
    }
    // Copies add up while delays do not: rules of 1 and 2 extra copies make four sends, but delays
    // of 100 and 250 ms give 250 ms.
    for (const auto& [match, copies] : repeats_) {
        if (match.matches(message))
            plan.extraCopies += copies;
    }
    for (const auto& [match, held] : delays_) {
        if (match.matches(message))
            plan.delay = std::max(plan.delay, held);
    }
    plan.hold =
        std::any_of(holds_.begin(), holds_.end(), [&](const MessageMatch& m) { return m.matches(message); });
    auto cut =
        std::find_if(cuts_.begin(), cuts_.end(), [&](const MessageMatch& m) { return m.matches(message); });
    if (cut != cuts_.end()) {
        plan.cutMidFrame = true;
        // One rule is used per message, so two cuts armed for the same match take two messages.
        cuts_.erase(cut);
    }
    // This message still goes out; the role says nothing after it.
    auto last = std::find_if(silentAfter_.begin(), silentAfter_.end(), [&](const auto& rule) {
        return rule.first == role && rule.second.matches(message);
    });
    if (last != silentAfter_.end()) {
        // The plan in hand keeps drop at false; the silence begins with the next call for this
        // role, on any connection.
        silent_[slot(role)] = true;
        silentAfter_.erase(last);
    }
    return plan;
}

} // namespace quantelo::sim
