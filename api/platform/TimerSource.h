#pragma once

#include "foundation/concurrency/Mutex.h"
#include "platform/SerialQueue.h"

#include <chrono>
#include <cstdint>
#include <memory>

namespace quantelo {

// A timer that calls its event handler at a first deadline and then every
// interval, on a target serial queue or, without one, on the global pool. Like
// a dispatch timer it starts suspended; the handler never runs twice at once
// (ticks that come while a call is still queued or running are merged into it),
// and deadlines missed while suspended give one tick at resume.
//
// suspend() and resume() nest: the source fires only while resumes balance the
// initial suspension and every later suspend(); a resume() that would go past
// that is ignored. cancel() is final: no tick starts after it returns (a call
// already running finishes). The source must be held by a shared_ptr.
class TimerSource : public std::enable_shared_from_this<TimerSource> {
public:
    using Clock = std::chrono::steady_clock;

    static std::shared_ptr<TimerSource> create(std::shared_ptr<SerialQueue> queue = nullptr);
    ~TimerSource();
    TimerSource(const TimerSource&) = delete;
    TimerSource& operator=(const TimerSource&) = delete;

    // First deadline and repeat interval; an interval of zero or less fires once.
    void schedule(Clock::time_point deadline, Clock::duration interval);
    void setEventHandler(Task handler);

    void resume();
    void suspend();
    void cancel();

    bool isCancelled() const;
    bool isSuspended() const;

private:
    explicit TimerSource(std::shared_ptr<SerialQueue> queue);

    friend class TimerScheduler;
    // Called by the scheduler at a deadline of the given arming.
    void fire(std::uint64_t arming);
    void runHandler();
    void armLocked() REQUIRES(mutex_);

    const std::shared_ptr<SerialQueue> queue_;
    mutable Mutex mutex_;
    Task handler_ GUARDED_BY(mutex_);
    Clock::time_point deadline_ GUARDED_BY(mutex_){};
    Clock::duration interval_ GUARDED_BY(mutex_){};
    bool scheduled_ GUARDED_BY(mutex_) = false;
    bool cancelled_ GUARDED_BY(mutex_) = false;
    int suspendCount_ GUARDED_BY(mutex_) = 1;
    bool callPending_ GUARDED_BY(mutex_) = false;
    std::uint64_t arming_ GUARDED_BY(mutex_) = 0;
};

} // namespace quantelo
