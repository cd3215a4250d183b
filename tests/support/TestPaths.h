#pragma once

#include <filesystem>

namespace quantelo::test {

// The source tree's root: QUANTELO_SOURCE_DIR when set, else the folder the
// tests were built from.
std::filesystem::path sourceRoot();

// The folder of a kind of picture tests leave behind: QUANTELO_TEST_ARTEFACTS,
// or "artefacts" in the folder the test runs in, then the kind; made if
// missing.
std::filesystem::path artefactFolder(const char* kind);

// A fresh empty folder under the system's temporary folder, unique per call.
std::filesystem::path makeTempDir(const char* prefix);
// Ends the process at once with the code (std::_Exit: a death test's child
// that must not run the program's exit handlers), having removed the folders
// makeTempDir made in it.
[[noreturn]] void exitRemovingTempDirs(int code);

} // namespace quantelo::test
