#pragma once

// Clang's thread-safety attributes, so that `scripts/check-threads` (clang with
// -Wthread-safety) proves every guarded member is only touched under its lock.
// Other compilers see nothing.
//
//   Mutex mutex_;
//   int count_ GUARDED_BY(mutex_) = 0;
//   void bump() EXCLUDES(mutex_);            // takes the lock itself
//   void bumpLocked() REQUIRES(mutex_);      // the caller holds it
//
// Only types marked CAPABILITY can guard members: use quantelo::Mutex (and
// MutexLock) or RWLock, not std::mutex, whose standard library declarations
// carry no attributes.

#if defined(__clang__)
#define QUANTELO_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define QUANTELO_THREAD_ANNOTATION(x)
#endif

// A type whose objects are locks.
#define CAPABILITY(name) QUANTELO_THREAD_ANNOTATION(capability(name))
// A type whose objects hold a lock for their lifetime (lock guards).
#define SCOPED_CAPABILITY QUANTELO_THREAD_ANNOTATION(scoped_lockable)

// A member read and written only under the lock.
#define GUARDED_BY(lock) QUANTELO_THREAD_ANNOTATION(guarded_by(lock))
// A pointer member whose target is read and written only under the lock.
#define PT_GUARDED_BY(lock) QUANTELO_THREAD_ANNOTATION(pt_guarded_by(lock))

// The caller must hold the lock(s), exclusively or at least shared.
#define REQUIRES(...) QUANTELO_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define REQUIRES_SHARED(...) QUANTELO_THREAD_ANNOTATION(requires_shared_capability(__VA_ARGS__))
// The caller must not hold the lock(s): the function takes them itself.
#define EXCLUDES(...) QUANTELO_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))

// The function takes or lets go of the lock(s) (no argument: the object itself).
#define ACQUIRE(...) QUANTELO_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define ACQUIRE_SHARED(...) QUANTELO_THREAD_ANNOTATION(acquire_shared_capability(__VA_ARGS__))
#define RELEASE(...) QUANTELO_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define RELEASE_SHARED(...) QUANTELO_THREAD_ANNOTATION(release_shared_capability(__VA_ARGS__))
#define RELEASE_GENERIC(...) QUANTELO_THREAD_ANNOTATION(release_generic_capability(__VA_ARGS__))
#define TRY_ACQUIRE(...) QUANTELO_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))

// The function answers the lock guarding something (for GUARDED_BY(lockOf())).
#define RETURN_CAPABILITY(lock) QUANTELO_THREAD_ANNOTATION(lock_returned(lock))

// Escape hatch for a function the analysis cannot follow; say why next to it.
#define NO_THREAD_SAFETY_ANALYSIS QUANTELO_THREAD_ANNOTATION(no_thread_safety_analysis)
