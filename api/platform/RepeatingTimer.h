#pragma once

#include "platform/TimerSource.h"

#include <cstdint>
#include <memory>

namespace quantelo {

// A repeating timer with an explicit suspended or resumed state, so that it can
// be suspended, resumed and destroyed in any order. The first tick comes at once
// after resume(), then one every seconds(); ticks run on the global pool. The
// owner sets the event handler, then resumes; to stop for good it destroys the
// timer. After the destructor returns no tick calls the handler any more (the
// destructor waits for a call running on another thread).
//
// resume(), suspend() and setEventHandler() are meant for one owner thread at a
// time; they are safe against the ticks.
class RepeatingTimer {
public:
    enum class State { suspended, resumed };

    // The period is the interval truncated toward zero to whole seconds (0.5
    // gives 0: a period of zero ticks once). A non-finite interval or one beyond
    // the range of a 64-bit whole number throws std::invalid_argument.
    explicit RepeatingTimer(double timeInterval);
    ~RepeatingTimer();
    RepeatingTimer(const RepeatingTimer&) = delete;
    RepeatingTimer& operator=(const RepeatingTimer&) = delete;

    std::int64_t seconds() const { return seconds_; }
    State state() const;

    Task eventHandler() const;
    void setEventHandler(Task handler);

    // From suspended: resumed, and the timer starts (created on first use).
    // Otherwise nothing.
    void resume();
    // From resumed: suspended, and the timer stops. Otherwise nothing.
    void suspend();

private:
    struct Core;

    TimerSource& timer();

    const std::int64_t seconds_;
    std::shared_ptr<Core> core_;
    std::shared_ptr<TimerSource> timer_;
    State state_ = State::suspended;
};

} // namespace quantelo
