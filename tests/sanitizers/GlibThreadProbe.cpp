// A race in our own code on a thread GLib made: our function runs on a
// g_thread_new thread and writes what the main thread writes. The programs
// that reach the secret store compile in their own list of GLib's
// suppressions (support/secretstore/GlibTsanSuppressions.cpp), linked here
// too: ThreadSanitizer must still report the race with it and the suite's
// file loaded. An entry naming a whole library (race:libglib-2.0.so) would
// hide it, matching the thread's creation stack.
#include <glib.h>

#include <atomic>

namespace {

int shared = 0;
// A relaxed flag orders nothing for ThreadSanitizer: the main thread's write
// comes after the other's in time, with nothing between them it can see.
std::atomic<bool> counted{false};

gpointer countOnGlibsThread(gpointer) {
    ++shared; // races with the main thread's write below
    counted.store(true, std::memory_order_relaxed);
    return nullptr;
}

} // namespace

int main() {
    GThread* thread = g_thread_new("probe", countOnGlibsThread, nullptr);
    while (!counted.load(std::memory_order_relaxed)) {
    }
    ++shared;
    g_thread_join(thread);
    return 0;
}
