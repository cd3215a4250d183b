#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace quantelo::test {

struct ChildRun {
    int exitCode = -1;  // -1: the child did not end normally
    std::string output; // its standard output and error
};

// Runs the program with the arguments and exactly the environment given
// ("NAME=value" entries; GoogleTest's shard variables left out), its
// standard output and error into the file at `output`, and waits at most
// `limit` for it (then kills it). Started with
// posix_spawn, which ThreadSanitizer follows: QProcess starts a child with a
// raw clone sharing this process's memory until the child's exec, and the
// checker's calls made in the child on the parent's stack show as races.
ChildRun runChild(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment, const std::string& output,
                  std::chrono::milliseconds limit);

// "--gtest_filter=<suite>.<name>" of the test that runs now; empty outside one.
std::string currentTestFilter();

} // namespace quantelo::test
