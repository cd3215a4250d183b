#include "platform/RepeatingTimer.h"

#include "foundation/concurrency/Mutex.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace quantelo {

// What the ticks reach: the handler, and who is calling it right now. The
// timer source holds it only weakly.
struct RepeatingTimer::Core {
    Mutex mutex;
    std::condition_variable idle;
    Task handler GUARDED_BY(mutex);
    bool alive GUARDED_BY(mutex) = true;
    std::vector<std::thread::id> callers GUARDED_BY(mutex);

    void tick() {
        Task call;
        auto self = std::this_thread::get_id();
        {
            MutexLock lock(mutex);
            if (!alive || !handler) {
                return;
            }
            call = handler;
            callers.push_back(self);
        }
        struct Leave {
            Core& core;
            std::thread::id self;
            ~Leave() { core.leave(self); }
        } leave{*this, self};
        call();
    }

    void leave(std::thread::id caller) {
        MutexLock lock(mutex);
        callers.erase(std::find(callers.begin(), callers.end(), caller));
        idle.notify_all();
    }

    // No call starts after this; waits for calls on other threads (a handler
    // that destroys its own timer is the caller here and is not waited for).
    void retire() {
        auto self = std::this_thread::get_id();
        MutexLock lock(mutex);
        alive = false;
        while (std::any_of(callers.begin(), callers.end(), [&](std::thread::id t) { return t != self; })) {
            lock.wait(idle);
        }
        Task dropped = std::move(handler);
        handler = nullptr;
        lock.unlock();
    }
};

namespace {

std::int64_t timerWholeSeconds(double interval) {
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(interval) || interval >= limit || interval < -limit) {
        throw std::invalid_argument("RepeatingTimer: interval must be a finite number of seconds");
    }
    return static_cast<std::int64_t>(std::trunc(interval));
}

} // namespace

RepeatingTimer::RepeatingTimer(double timeInterval)
    : seconds_(timerWholeSeconds(timeInterval)), core_(std::make_shared<Core>()) {}

RepeatingTimer::~RepeatingTimer() {
    if (timer_) {
        timer_->setEventHandler(nullptr);
        timer_->cancel();
        if (state_ == State::suspended) {
            state_ = State::resumed;
            timer_->resume();
        }
    }
    core_->retire();
}

RepeatingTimer::State RepeatingTimer::state() const { return state_; }

Task RepeatingTimer::eventHandler() const {
    MutexLock lock(core_->mutex);
    return core_->handler;
}

void RepeatingTimer::setEventHandler(Task handler) {
    Task previous;
    MutexLock lock(core_->mutex);
    previous = std::exchange(core_->handler, std::move(handler));
}

TimerSource& RepeatingTimer::timer() {
    if (!timer_) {
        timer_ = TimerSource::create();
        // Periods too long for the clock's range never come round again.
        constexpr std::int64_t maxSeconds =
            std::chrono::duration_cast<std::chrono::seconds>(TimerSource::Clock::duration::max()).count() / 4;
        timer_->schedule(TimerSource::Clock::now(), std::chrono::seconds(std::min(seconds_, maxSeconds)));
        timer_->setEventHandler([weak = std::weak_ptr<Core>(core_)] {
            if (auto core = weak.lock()) {
                core->tick();
            }
        });
    }
    return *timer_;
}

void RepeatingTimer::resume() {
    if (state_ == State::suspended) {
        state_ = State::resumed;
        timer().resume();
    }
}

void RepeatingTimer::suspend() {
    if (state_ == State::resumed) {
        state_ = State::suspended;
        timer().suspend();
    }
}

} // namespace quantelo
