#pragma once

// A folder of a fuzz target's own in the temp folder, for the files it writes
// its input to: made when the target first asks, removed with everything in
// it when the process ends. A run that crashes leaves it for the one who
// looks into the crash.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace quantelo::fuzz {

class ScratchFolder {
public:
    // "quantelo-fuzz-<name>-XXXXXX" in the temp folder; stops the run when
    // none can be made.
    explicit ScratchFolder(const std::string& name) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("quantelo-fuzz-" + name + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace quantelo::fuzz
