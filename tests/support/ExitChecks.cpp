#include "support/ExitChecks.h"
#include "Patience.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace quantelo::test {

namespace {
int threadsBefore = 0;

void checkThreads() {
    // A joined thread leaves the process's task list a moment after the join.
    const auto deadline = deadlineAfter(std::chrono::seconds(3));
    int now = threadCount();
    while (now > threadsBefore && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        now = threadCount();
    }
    if (now > threadsBefore) {
        std::fprintf(stderr, "%d threads at exit, %d before\n", now, threadsBefore);
        std::_Exit(4);
    }
}
} // namespace

int threadCount() {
    int count = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator("/proc/self/task", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        ++count;
    }
    return count;
}

void failExitIfThreadsOutliveIt() {
    // ThreadSanitizer starts a thread of its own with the first thread of the
    // process: let that happen before counting.
    std::thread([] {}).join();
    threadsBefore = threadCount();
    std::atexit(&checkThreads);
}

} // namespace quantelo::test
