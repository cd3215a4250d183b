#pragma once

#include "foundation/concurrency/ThreadAnnotations.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace quantelo {

// std::mutex marked as a lock for the thread-safety analysis, so members can be
// declared GUARDED_BY it. Not recursive.
class CAPABILITY("mutex") Mutex {
public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock() ACQUIRE() { mutex_.lock(); }
    void unlock() RELEASE() { mutex_.unlock(); }
    bool try_lock() TRY_ACQUIRE(true) { return mutex_.try_lock(); }

private:
    friend class MutexLock;
    std::mutex mutex_;
};

// Holds a Mutex for the length of a scope (like std::unique_lock). It may let
// go and take the lock again inside the scope, and waits on condition variables
// with the lock let go meanwhile. Write waits as loops over the guarded state,
// `while (!ready_) lock.wait(changed_);`, so the analysis sees the reads under
// the lock (a predicate lambda is checked as a function of its own).
class SCOPED_CAPABILITY MutexLock {
public:
    explicit MutexLock(Mutex& mutex) ACQUIRE(mutex) : lock_(mutex.mutex_) {}
    ~MutexLock() RELEASE() {}
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

    void lock() ACQUIRE() { lock_.lock(); }
    void unlock() RELEASE() { lock_.unlock(); }

    // Lets go of the lock until woken (spurious wake-ups included), then holds
    // it again.
    void wait(std::condition_variable& condition) { condition.wait(lock_); }
    // The same, giving up at the deadline: answers false once it has passed.
    template <class Clock, class Duration>
    bool waitUntil(std::condition_variable& condition,
                   const std::chrono::time_point<Clock, Duration>& deadline) {
        return condition.wait_until(lock_, deadline) == std::cv_status::no_timeout;
    }

private:
    std::unique_lock<std::mutex> lock_;
};

// std::recursive_mutex marked as a lock: a thread that holds it may take it
// again (each take needs its release). For state several objects share
// whose readers call back into each other while they hold it.
class CAPABILITY("mutex") RecursiveMutex {
public:
    RecursiveMutex() = default;
    RecursiveMutex(const RecursiveMutex&) = delete;
    RecursiveMutex& operator=(const RecursiveMutex&) = delete;

    void lock() ACQUIRE() { mutex_.lock(); }
    void unlock() RELEASE() { mutex_.unlock(); }
    bool try_lock() TRY_ACQUIRE(true) { return mutex_.try_lock(); }

private:
    std::recursive_mutex mutex_;
};

// Holds a RecursiveMutex for the length of a scope.
class SCOPED_CAPABILITY RecursiveMutexLock {
public:
    explicit RecursiveMutexLock(RecursiveMutex& mutex) ACQUIRE(mutex) : mutex_(mutex) { mutex_.lock(); }
    ~RecursiveMutexLock() RELEASE() { mutex_.unlock(); }
    RecursiveMutexLock(const RecursiveMutexLock&) = delete;
    RecursiveMutexLock& operator=(const RecursiveMutexLock&) = delete;

private:
    RecursiveMutex& mutex_;
};

} // namespace quantelo
