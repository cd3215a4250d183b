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

} // namespace quantelo::test
