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

std::filesystem::path artefactFolder(const char* kind) {
    const char* set = std::getenv("QUANTELO_TEST_ARTEFACTS");
    std::filesystem::path folder = (set != nullptr && *set != '\0')
                                       ? std::filesystem::path(set)
                                       : std::filesystem::current_path() / "artefacts";
    folder /= kind;
    std::filesystem::create_directories(folder);
    return folder;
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
