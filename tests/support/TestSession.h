#pragma once

// The session of the running test, made per test: the first call in a test
// makes a session over queues of its own, and once the test has ended (after
// its fixture's destructor) it is stopped, its trade queue passed and the
// session destroyed, its queues after it. Every test starts from a new
// session with the library's defaults, so no test puts the session back by
// hand. Called outside a test (a suite's set-up), it answers a session that
// lasts until the end of the test program.
//
// Safe from any thread while the test runs; what the session reaches is
// handed from here, like the application's session host hands its own.

#include <functional>

namespace quantelo {
class Session;
}

namespace quantelo::test {

Session& session();

// A step run on the test's thread at the end of every test, before its session
// goes (a widget test's application deletes the windows the test left to be
// deleted later: their panels read that session).
void beforeEachSessionEnds(std::function<void()> step);

} // namespace quantelo::test
