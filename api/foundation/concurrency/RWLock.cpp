#include "foundation/concurrency/RWLock.h"

#include <cstring>

namespace quantelo {

RWLock::RWLock() {
    std::memset(&lock_, 0, sizeof(lock_));
    pthread_rwlockattr_t attributes;
    pthread_rwlockattr_init(&attributes);
#if defined(__GLIBC__)
    // glibc's default kind prefers readers; this kind lets a waiting writer in
    // before readers that arrive after it.
    pthread_rwlockattr_setkind_np(&attributes, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
#endif
    pthread_rwlock_init(&lock_, &attributes);
    pthread_rwlockattr_destroy(&attributes);
}

RWLock::~RWLock() { pthread_rwlock_destroy(&lock_); }

void RWLock::readLock() { pthread_rwlock_rdlock(&lock_); }

void RWLock::writeLock() { pthread_rwlock_wrlock(&lock_); }

void RWLock::unlock() { pthread_rwlock_unlock(&lock_); }

} // namespace quantelo
