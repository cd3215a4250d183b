#pragma once

#include "foundation/concurrency/ThreadAnnotations.h"

#include <pthread.h>

namespace quantelo {

// A read-write lock that prefers writers: once a writer waits, new readers queue
// behind it, so a steady stream of readers cannot starve the writer. Not
// recursive: a thread that holds the lock in either mode and asks again blocks
// for ever. Members it guards are declared GUARDED_BY it; readers hold it
// shared, writers exclusively.
class CAPABILITY("mutex") RWLock {
public:
    RWLock();
    ~RWLock();
    RWLock(const RWLock&) = delete;
    RWLock& operator=(const RWLock&) = delete;

    void readLock() ACQUIRE_SHARED();
    void writeLock() ACQUIRE();
    // Lets go of the lock in whichever mode this thread holds it.
    void unlock() RELEASE_GENERIC();

private:
    pthread_rwlock_t lock_;
};

// Holds the read lock for the length of a scope.
class SCOPED_CAPABILITY ReadGuard {
public:
    explicit ReadGuard(RWLock& lock) ACQUIRE_SHARED(lock) : lock_(lock) { lock_.readLock(); }
    ~ReadGuard() RELEASE() { lock_.unlock(); }
    ReadGuard(const ReadGuard&) = delete;
    ReadGuard& operator=(const ReadGuard&) = delete;

private:
    RWLock& lock_;
};

// Holds the write lock for the length of a scope.
class SCOPED_CAPABILITY WriteGuard {
public:
    explicit WriteGuard(RWLock& lock) ACQUIRE(lock) : lock_(lock) { lock_.writeLock(); }
    ~WriteGuard() RELEASE() { lock_.unlock(); }
    WriteGuard(const WriteGuard&) = delete;
    WriteGuard& operator=(const WriteGuard&) = delete;

private:
    RWLock& lock_;
};

} // namespace quantelo
