#pragma once

#include <pthread.h>

namespace quantelo {

// A read-write lock that prefers writers: once a writer waits, new readers queue
// behind it, so a steady stream of readers cannot starve the writer. Not
// recursive: a thread that holds the lock in either mode and asks again blocks
// for ever.
class RWLock {
public:
    RWLock();
    ~RWLock();
    RWLock(const RWLock&) = delete;
    RWLock& operator=(const RWLock&) = delete;

    void readLock();
    void writeLock();
    void unlock();

private:
    pthread_rwlock_t lock_;
};

// Holds the read lock for the length of a scope.
class ReadGuard {
public:
    explicit ReadGuard(RWLock& lock) : lock_(lock) { lock_.readLock(); }
    ~ReadGuard() { lock_.unlock(); }
    ReadGuard(const ReadGuard&) = delete;
    ReadGuard& operator=(const ReadGuard&) = delete;

private:
    RWLock& lock_;
};

// Holds the write lock for the length of a scope.
class WriteGuard {
public:
    explicit WriteGuard(RWLock& lock) : lock_(lock) { lock_.writeLock(); }
    ~WriteGuard() { lock_.unlock(); }
    WriteGuard(const WriteGuard&) = delete;
    WriteGuard& operator=(const WriteGuard&) = delete;

private:
    RWLock& lock_;
};

} // namespace quantelo
