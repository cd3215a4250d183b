#include "platform/LibraryShutdown.h"

#include "foundation/concurrency/Mutex.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <vector>

namespace quantelo {

namespace {

struct ShutdownState {
    Mutex mutex;
    bool begun GUARDED_BY(mutex) = false;
    std::vector<std::function<void()>> stops GUARDED_BY(mutex);
};

ShutdownState& shutdownState() {
    // Never destroyed: used from exit handlers and thread-exit destructors.
    static auto* state = new ShutdownState;
    return *state;
}

// Set in a child made by fork(): the threads registered so far are the parent's.
std::atomic<bool> forkedChild{false};

void runAtExit() { LibraryShutdown::run(); }

// Its destructor runs when the thread that owns it leaves its first function or
// calls exit(). For the main thread the language orders that before the
// destruction of every object with static storage and before every exit
// handler: the one point at which exit can still stop the library's threads
// while everything they use is intact.
struct MainThreadExit {
    bool watched = false;
    ~MainThreadExit() {
        // Only the process's main thread holds one (see below); the check
        // guards against this code ever being initialised on another thread.
        if (watched && ::gettid() == ::getpid()) {
            LibraryShutdown::run();
        }
    }
};

thread_local MainThreadExit mainThreadExit;

// Static initialisation runs on the main thread: touching the thread-local here
// builds it on that thread, and on no other.
const bool mainThreadWatched = [] {
    ::pthread_atfork(nullptr, nullptr, [] { forkedChild.store(true); });
    mainThreadExit.watched = true;
    return true;
}();

} // namespace

bool LibraryShutdown::addStop(std::function<void()> stop) {
    auto& state = shutdownState();
    {
        MutexLock lock(state.mutex);
        if (state.begun) {
            return false;
        }
        state.stops.push_back(std::move(stop));
    }
    // For exit() on another thread than the main one; a few registrations in
    // all (one per kind of thread), each running the shutdown at most once.
    std::atexit(&runAtExit);
    return true;
}

void LibraryShutdown::run() {
    if (forkedChild.load()) {
        return;
    }
    auto& state = shutdownState();
    std::vector<std::function<void()>> stops;
    {
        MutexLock lock(state.mutex);
        if (state.begun) {
            return;
        }
        state.begun = true;
        stops.swap(state.stops);
    }
    for (auto stop = stops.rbegin(); stop != stops.rend(); ++stop) {
        (*stop)();
    }
}

bool LibraryShutdown::hasBegun() {
    auto& state = shutdownState();
    MutexLock lock(state.mutex);
    return state.begun;
}

} // namespace quantelo
