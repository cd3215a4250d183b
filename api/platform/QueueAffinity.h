#pragma once

#include "platform/MainQueue.h"
#include "platform/SerialQueue.h"

// Queue affinity checks: code that must run on one serial queue says so with
// assertOnQueue(queue), code of the views with assertOnMainThread(), and a
// call from anywhere else stops the program with the queue's label and the
// caller's file and line.
//
// The checks are compiled in when NDEBUG is not defined (debug builds) or when
// QUANTELO_ASSERT_QUEUES is (the CMake option of the same name, on by default
// in builds with the tests); elsewhere they cost nothing.
#if !defined(NDEBUG) || defined(QUANTELO_ASSERT_QUEUES)
#define QUANTELO_QUEUE_CHECKS 1
#else
#define QUANTELO_QUEUE_CHECKS 0
#endif

namespace quantelo {

// Reports code running off the queue (or strand) it belongs to and aborts.
[[noreturn]] void queueAffinityViolated(const char* queue, const char* file, int line);

// Stops the program, in builds with the checks, unless the calling thread is
// running an item of the queue.
inline void assertOnQueue(const SerialQueue& queue, const char* file = __builtin_FILE(),
                          int line = __builtin_LINE()) {
#if QUANTELO_QUEUE_CHECKS
    if (!queue.isCurrent()) {
        queueAffinityViolated(queue.label().c_str(), file, line);
    }
#else
    (void)queue;
    (void)file;
    (void)line;
#endif
}

// Stops the program, in builds with the checks, when a main queue is installed
// (the application's event loop, a test's queue) and the calling thread is not
// its thread: the entries that library callbacks, timers and notifications
// reach in the application.
inline void assertOnMainThread(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
#if QUANTELO_QUEUE_CHECKS
    if (MainQueue::isOffInstalledThread()) {
        queueAffinityViolated("main", file, line);
    }
#else
    (void)file;
    (void)line;
#endif
}

} // namespace quantelo
