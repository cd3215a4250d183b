#pragma once

#include <filesystem>

namespace quantelo::test {

// The source tree's root, from QUANTELO_SOURCE_DIR (ctest sets it) or the
// compiled-in default.
std::filesystem::path sourceRoot();

// A fresh empty folder under the system's temporary folder, unique per call.
std::filesystem::path makeTempDir(const char* prefix);

} // namespace quantelo::test
