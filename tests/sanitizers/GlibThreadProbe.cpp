// Faults of our own code on a thread GLib made, each one ThreadSanitizer must
// still report with the list the programs that reach the secret store
// compile in (support/secretstore/GlibTsanSuppressions.cpp, linked here too)
// and the suite's file loaded:
//   race       our function on a g_thread_new thread writes what the main
//              thread writes;
//   inversion  our function takes two of our mutexes in one order there, the
//              main thread in the other;
//   misuse     our function unlocks a mutex the main thread holds.
// An entry naming a whole library (race:, mutex: or deadlock: of
// libglib-2.0.so) would hide each, matching the thread's creation stack.
#include <glib.h>

#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

int shared = 0;
// A relaxed flag orders nothing for ThreadSanitizer: the main thread's write
// comes after the other's in time, with nothing between them it can see.
std::atomic<bool> counted{false};

pthread_mutex_t first = PTHREAD_MUTEX_INITIALIZER;
pthread_mutex_t second = PTHREAD_MUTEX_INITIALIZER;

gpointer countOnGlibsThread(gpointer) {
    ++shared; // races with the main thread's write below
    counted.store(true, std::memory_order_relaxed);
    return nullptr;
}

gpointer lockFirstThenSecond(gpointer) {
    pthread_mutex_lock(&first);
    pthread_mutex_lock(&second);
    pthread_mutex_unlock(&second);
    pthread_mutex_unlock(&first);
    return nullptr;
}

gpointer unlockTheMainThreadsMutex(gpointer) {
    pthread_mutex_unlock(&first); // held by the main thread, not this one
    return nullptr;
}

int race() {
    GThread* thread = g_thread_new("probe", countOnGlibsThread, nullptr);
    while (!counted.load(std::memory_order_relaxed)) {
    }
    ++shared;
    g_thread_join(thread);
    return 0;
}

int inversion() {
    g_thread_join(g_thread_new("probe", lockFirstThenSecond, nullptr));
    pthread_mutex_lock(&second);
    pthread_mutex_lock(&first);
    pthread_mutex_unlock(&first);
    pthread_mutex_unlock(&second);
    return 0;
}

int misuse() {
    pthread_mutex_lock(&first);
    g_thread_join(g_thread_new("probe", unlockTheMainThreadsMutex, nullptr));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const char* fault = argc > 1 ? argv[1] : "race";
    if (std::strcmp(fault, "race") == 0) {
        return race();
    }
    if (std::strcmp(fault, "inversion") == 0) {
        return inversion();
    }
    if (std::strcmp(fault, "misuse") == 0) {
        return misuse();
    }
    std::fprintf(stderr, "unknown fault %s\n", fault);
    return 2;
}
