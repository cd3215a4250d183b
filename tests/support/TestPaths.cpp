#include "support/TestPaths.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace quantelo::test {

std::filesystem::path sourceRoot() {
    if (const char* dir = std::getenv("QUANTELO_SOURCE_DIR"); dir && *dir) {
        return dir;
    }
    return QUANTELO_SOURCE_ROOT;
}

std::filesystem::path makeTempDir(const char* prefix) {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace quantelo::test
