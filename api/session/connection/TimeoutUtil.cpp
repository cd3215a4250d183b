/*
 * Turns session notifications into one restartable countdown. A ready status leads through start()
 * to restartCountdown(), which puts a new timer in place of the old one, and each input event
 * comes back to restartCountdown(). The timer that is still in timer_ when it fires clears that
 * field and runs the exceeded closure through timeHasExceeded(). All changing state sits under
 * mutex_; timers are cancelled, observations dropped and closures run after the lock is released.
 */
#include "session/connection/TimeoutUtil.h"

#include "platform/TimerSource.h"
#include "session/connection/SessionNotification.h"
#include "session/connection/SessionStatus.h"

#include <limits>

namespace quantelo {

TimeoutUtil::TimeoutUtil(std::shared_ptr<NotificationCenter> center, MinutesSource minutes,
                         std::chrono::steady_clock::duration minute)
    : center_(std::move(center)), minutes_(std::move(minutes)), minute_(minute) {}

// Both registrations and the timer are moved out under the lock and let go after it, so that
// removing an observer or cancelling the timer happens without mutex_ held.
TimeoutUtil::~TimeoutUtil() {
    ObserverRegistration input;
    ObserverRegistration status;
    std::shared_ptr<TimerSource> timer;
    {
        MutexLock lock(mutex_);
        input = std::move(inputObservation_);
        status = std::move(statusObservation_);
        timer = std::move(timer_);
    }
    if (timer)
        timer->cancel();
}

std::shared_ptr<TimeoutUtil> TimeoutUtil::create(std::shared_ptr<NotificationCenter> center,
                                                 MinutesSource minutes,
                                                 std::chrono::steady_clock::duration minute) {
    std::shared_ptr<TimeoutUtil> util(new TimeoutUtil(std::move(center), std::move(minutes), minute));
    // Observing needs weak_from_this(), which works only once a shared_ptr owns the object, so it
    // cannot be done in the constructor.
    util->observeStatus();
    return util;
}

void TimeoutUtil::observeStatus() {
    // The object owns the registration, so a strong capture here would keep the object alive
    // through its own observer.
    std::weak_ptr<TimeoutUtil> weak = weak_from_this();
    auto registration = observe(center_, SessionNotification::connectionStatusDidChanged(),
                                [weak](const Notification& notification) {
                                    if (auto self = weak.lock())
                                        self->statusDidChanged(notification);
                                });
    MutexLock lock(mutex_);
    statusObservation_ = std::move(registration);
}

bool TimeoutUtil::hasTimeout() const { return minutes_() != -1; }

bool TimeoutUtil::disable() const {
    MutexLock lock(mutex_);
    return disable_;
}

void TimeoutUtil::setDisable(bool disable) {
    {
        // The flag is stored before start() is called, because start() reads it and returns while
        // it is set. The lock ends first, as start() and stop() take it themselves.
        MutexLock lock(mutex_);
        disable_ = disable;
    }
    if (disable)
        stop();
    else
        start();
}

std::function<void()> TimeoutUtil::exceededClosure() const {
    MutexLock lock(mutex_);
    return exceededClosure_;
}

void TimeoutUtil::setExceededClosure(std::function<void()> closure) {
    {
        MutexLock lock(mutex_);
        exceededClosure_.swap(closure);
    }
    // `closure` holds the replaced one: its captures go outside the lock.
}

bool TimeoutUtil::isCounting() const {
    MutexLock lock(mutex_);
    return timer_ != nullptr;
}

// Only ready and empty act on the countdown. During a status such as reconnecting it runs on
// unchanged, and a notification without a SessionStatus is ignored.
void TimeoutUtil::statusDidChanged(const Notification& notification) {
    const SessionStatus* status = notification.objectAs<SessionStatus>();
    if (!status)
        return;
    if (*status == SessionStatus::ready)
        start();
    else if (*status == SessionStatus::empty)
        stop();
}

void TimeoutUtil::start() {
    if (disable() || !hasTimeout())
        return;
    // The minutes source is read again here; if it has become -1 meanwhile, input is not observed
    // either.
    if (!restartCountdown())
        return;
    std::weak_ptr<TimeoutUtil> weak = weak_from_this();
    auto registration =
        observe(center_, SessionNotification::eventApplication(), [weak](const Notification&) {
            if (auto self = weak.lock())
                self->eventApplication();
        });
    // Declared before the lock, so it is destroyed after it: the replaced observation goes with
    // the mutex free. A second ready status therefore leaves one input observation, not two.
    ObserverRegistration previous;
    MutexLock lock(mutex_);
    previous = std::exchange(inputObservation_, std::move(registration));
}

void TimeoutUtil::stop() {
    ObserverRegistration input;
    std::shared_ptr<TimerSource> timer;
    {
        MutexLock lock(mutex_);
        input = std::move(inputObservation_);
        timer = std::move(timer_);
    }
    if (timer)
        timer->cancel();
    // `input` removes the observation as it goes, outside the lock.
}

void TimeoutUtil::eventApplication() {
    // The branding may have switched the timeout off since the countdown began:
    // then input stops it instead of restarting it.
    if (!hasTimeout() || disable()) {
        stop();
        return;
    }
    restartCountdown();
}

bool TimeoutUtil::restartCountdown() {
    const std::int64_t minutes = minutes_();
    if (minutes == -1)
        return false;
    // A period too long to count is as good as none ending.
    using Rep = std::chrono::steady_clock::duration::rep;
    // A quarter of the range leaves room to add the current time without overflow. The division by
    // perMinute tests the size before multiplying, and perMinute is at least 1, so it never
    // divides by zero. With a nanosecond clock and normal minutes, 5 gives 300,000,000,000 ticks;
    // 0 or -5 gives 0, a deadline that has already come.
    const Rep limit = std::numeric_limits<Rep>::max() / 4;
    const Rep perMinute = std::max<Rep>(minute_.count(), 1);
    const Rep ticks = minutes <= 0 ? 0 : (minutes > limit / perMinute ? limit : minutes * perMinute);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::steady_clock::duration(ticks);

    auto timer = TimerSource::create();
    std::weak_ptr<TimeoutUtil> weak = weak_from_this();
    // Weak, since the timer holds this handler and a strong capture would make it own itself.
    std::weak_ptr<TimerSource> weakTimer = timer;
    timer->setEventHandler([weak, weakTimer] {
        auto self = weak.lock();
        if (!self)
            return;
        {
            // Only the countdown still in force expires; it leaves the object idle.
            MutexLock lock(self->mutex_);
            if (self->timer_ != weakTimer.lock())
                return;
            self->timer_.reset();
        }
        // Called with the lock released, as exceededClosure() takes it and the closure may call
        // back into this object.
        self->timeHasExceeded();
    });
    timer->schedule(deadline, std::chrono::steady_clock::duration::zero());
    std::shared_ptr<TimerSource> previous;
    {
        MutexLock lock(mutex_);
        previous = std::exchange(timer_, timer);
    }
    if (previous)
        previous->cancel();
    // Resumed only after it stands in timer_. With a deadline of now, a handler running before the
    // store would find another timer there and drop the expiry.
    timer->resume();
    return true;
}

void TimeoutUtil::timeHasExceeded() {
    // Runs a copy, so the closure stays alive even if setExceededClosure() replaces it during the
    // call.
    if (auto closure = exceededClosure())
        closure();
}

} // namespace quantelo
