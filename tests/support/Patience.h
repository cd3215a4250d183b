#pragma once

// How long a test waits for an event before it gives up. A test names the
// time an event takes on a quiet machine, with room to spare; a loaded or
// memory-starved machine runs everything several times slower, so every wait
// helper of tests/support stretches the time it is given by the factor in
// QUANTELO_TEST_TIME_FACTOR (scripts/run-tests sets it; 1 when unset, and a
// value below 1 or not a number counts as 1). A wait that ends with its event
// takes no longer for it; only a wait that fails, or one that checks that
// nothing happens within the time, runs the longer time.
//
// A test that waits on its own (a loop on the clock, a sleep that lets
// something happen) passes its time through patience() too.

#include <chrono>

namespace quantelo::test {

// The factor, read once per process.
double timeFactor();

// The time stretched by the factor.
std::chrono::milliseconds patience(std::chrono::milliseconds time);

// A point that far ahead of now, on the steady clock, for a wait's deadline.
std::chrono::steady_clock::time_point deadlineAfter(std::chrono::milliseconds time);

} // namespace quantelo::test
