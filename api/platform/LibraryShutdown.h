#pragma once

#include <functional>

namespace quantelo {

// The library's orderly stop when the process exits.
//
// The library's threads (the serial queues, the timer thread, the global pool,
// the network thread and the HTTP clients' threads) belong to objects that are
// never destroyed or that live in static storage. Left alone at exit they would
// go on running work against static objects that exit is destroying (the
// session, the language switch, the formatter caches) and against OpenSSL after
// its clean-up. Instead each kind of thread registers a stop here, and the stops
// run once when the main thread leaves main() or calls exit(): before any object
// with static storage is destroyed and before any exit handler runs (OpenSSL's
// clean-up among them). From then on no library thread runs: items that were
// waiting in a serial queue or in the pool have run, later ones are dropped (see
// SerialQueue for the details).
//
// When another thread calls exit(), the stops run from an exit handler that is
// registered whenever a kind of thread registers its stop: ahead of OpenSSL's
// clean-up and of the static objects built before that moment, not of those
// built later. In a child process made by fork() the parent's threads are not
// there, and the shutdown does nothing.
class LibraryShutdown {
public:
    // Registers how to stop one kind of library thread: the stop ends those
    // threads and waits for them (never for the main thread, nor for the
    // calling thread). Stops run in the reverse order of their registration.
    // Once the shutdown has begun nothing is registered and the answer is
    // false: the caller then starts no thread.
    static bool addStop(std::function<void()> stop);

    // Runs the stops now, once; a later or concurrent call returns at once.
    // Exit calls it; the library never needs it called by hand.
    static void run();

    // Whether the shutdown has begun.
    static bool hasBegun();
};

} // namespace quantelo
