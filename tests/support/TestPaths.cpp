/*
 * Works out the folders tests read from and write to, and clears away the temporary ones.
 * makeTempDir enters each folder it makes in one process-wide list. The list's destructor removes
 * them at a normal exit; exitRemovingTempDirs does so by hand, because std::_Exit runs no
 * destructors.
 */
#include "support/TestPaths.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace quantelo::test {

std::filesystem::path sourceRoot() {
    if (const char* dir = std::getenv("QUANTELO_SOURCE_DIR"); dir && *dir) {
        return dir;
    }
    return QUANTELO_SOURCE_ROOT;
}

std::filesystem::path artefactFolder(const char* kind) {
    // An empty variable counts as unset, so the folder then falls under the current one.
    const char* set = std::getenv("QUANTELO_TEST_ARTEFACTS");
    std::filesystem::path folder = (set != nullptr && *set != '\0')
                                       ? std::filesystem::path(set)
                                       : std::filesystem::current_path() / "artefacts";
    folder /= kind;
    std::filesystem::create_directories(folder);
    return folder;
}

namespace {

// The folders makeTempDir made, removed when the process that made them
// ends (a child it forks that exits leaves them to its parent).
class MadeTempDirs {
public:
    void add(const std::filesystem::path& dir) {
        std::lock_guard lock(mutex_);
        dirs_.push_back(dir);
    }
    ~MadeTempDirs() { removeAll(); }

    // Only in the process that made them (a child it forks leaves them).
    void removeAll() {
        // Checked before the lock: fork() copies the mutex as it stood, and a thread that held it
        // does not exist in the child.
        if (::getpid() != owner_) {
            return;
        }
        std::lock_guard lock(mutex_);
        for (const std::filesystem::path& dir : dirs_) {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
        dirs_.clear();
    }

private:
    const pid_t owner_ = ::getpid();
    std::mutex mutex_;
    std::vector<std::filesystem::path> dirs_;
};

MadeTempDirs& madeTempDirs() {
    static MadeTempDirs dirs;
    return dirs;
}

} // namespace

std::filesystem::path makeTempDir(const char* prefix) {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids come round again, so an earlier process may have left a folder of the same name,
    // such as prefix-4242-0.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    madeTempDirs().add(dir);
    return dir;
}

void exitRemovingTempDirs(int code) {
    madeTempDirs().removeAll();
    std::_Exit(code);
}

} // namespace quantelo::test
