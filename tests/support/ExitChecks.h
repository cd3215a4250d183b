#pragma once

namespace quantelo::test {

// The number of threads of this process right now.
int threadCount();

// For tests that end their process with exit(): makes the process end with
// exit code 4 unless, by the time the exit handler registered here runs (after
// every static object built later has been destroyed), the process has no more
// threads than it has now. Call it before the code under test starts threads.
void failExitIfThreadsOutliveIt();

} // namespace quantelo::test
