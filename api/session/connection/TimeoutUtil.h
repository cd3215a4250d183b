#pragma once

#include "foundation/concurrency/Mutex.h"
#include "platform/NotificationCenter.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace quantelo {

class TimerSource;

// Ends a logged-on session after a period without user input when the
// broker's branding asks for it (clientSessionTimeoutMinutes, -1 for none).
// The countdown starts when the session becomes ready, restarts on every
// "EVENT_APPLICATION" (posted by the application for each input event) and
// stops when the session becomes empty or while `disable` is set; on expiry
// the exceeded closure runs once, on a pool thread.
//
// Thread-safe. The session's owner creates one (create()) over the session's
// centre and hands it to what reads or switches it.
class TimeoutUtil final : public std::enable_shared_from_this<TimeoutUtil> {
public:
    using MinutesSource = std::function<std::int64_t()>;

    // `minute` is the length of one minute (a minute outside tests).
    static std::shared_ptr<TimeoutUtil>
    create(std::shared_ptr<NotificationCenter> center, MinutesSource minutes,
           std::chrono::steady_clock::duration minute = std::chrono::minutes(1));
    ~TimeoutUtil();
    TimeoutUtil(const TimeoutUtil&) = delete;
    TimeoutUtil& operator=(const TimeoutUtil&) = delete;

    bool hasTimeout() const;

    bool disable() const;
    void setDisable(bool disable);

    std::function<void()> exceededClosure() const;
    void setExceededClosure(std::function<void()> closure);

    // Whether a countdown is running.
    bool isCounting() const;

    // The handlers of the observed notifications.
    void statusDidChanged(const Notification& notification);
    void eventApplication();
    void timeHasExceeded();

private:
    TimeoutUtil(std::shared_ptr<NotificationCenter> center, MinutesSource minutes,
                std::chrono::steady_clock::duration minute);
    void observeStatus();
    void start();
    void stop();
    // Restarts the countdown; false when no timeout is configured.
    bool restartCountdown();

    const std::shared_ptr<NotificationCenter> center_;
    const MinutesSource minutes_;
    const std::chrono::steady_clock::duration minute_;

    mutable Mutex mutex_;
    std::function<void()> exceededClosure_ GUARDED_BY(mutex_);
    bool disable_ GUARDED_BY(mutex_) = false;
    std::shared_ptr<TimerSource> timer_ GUARDED_BY(mutex_);
    ObserverRegistration inputObservation_ GUARDED_BY(mutex_);
    ObserverRegistration statusObservation_ GUARDED_BY(mutex_);
};

} // namespace quantelo
