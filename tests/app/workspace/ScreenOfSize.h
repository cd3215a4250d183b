#pragma once

#include <string>

namespace quantelo::test {

// A test that needs a screen of a given size (a trader's 1600×1000 one, say)
// runs again in a child process of its own program, whose offscreen screen
// is that size: Qt's offscreen platform takes its screens when the
// application starts and never changes them afterwards.
//
//     if (!test::onScreenOfSize(1600, 1000)) {
//         const test::ScreenRun run = test::rerunOnScreenOfSize(1600, 1000);
//         EXPECT_EQ(run.exitCode, 0) << run.output;
//         return;
//     }
//     ... the test itself, on that screen ...

// Whether this process's primary screen is width × height points.
bool onScreenOfSize(int width, int height);

struct ScreenRun {
    int exitCode = -1;  // -1: the child did not end normally
    std::string output; // its standard output and error
};

// Runs the current test alone in a child of this program, offscreen on one
// screen of width × height points with a home folder of its own.
ScreenRun rerunOnScreenOfSize(int width, int height);

} // namespace quantelo::test
