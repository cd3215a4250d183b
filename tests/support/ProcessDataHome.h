#pragma once

#include <filesystem>

namespace quantelo::test {

// The environment variable that names a test process's own home folder. A
// process started from a test (a death test's re-run of its program) finds it
// set and shares that home; a test process that ctest starts makes its own.
inline constexpr const char* kProcessHomeVariable = "QUANTELO_TEST_PROCESS_HOME";

// This test process's own home folder: made before the program's first static
// initialiser runs, with "data", "config" and "cache" in it, which
// XDG_DATA_HOME, XDG_CONFIG_HOME and XDG_CACHE_HOME point at; removed when the
// process that made it exits. HOME and the session's D-Bus and keyring stay as
// the test run set them, so the secret store's tests reach its daemon.
std::filesystem::path processDataHome();

} // namespace quantelo::test
