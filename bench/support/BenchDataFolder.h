#pragma once

// A data folder of the benchmark's own, in the temp folder, in force for the
// rest of the process and removed at its exit: what the panels it measures
// store (their property files) never reaches the user's own folder.

#include "platform/AppFolders.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

namespace quantelo::bench {

inline void useOwnDataFolder(const std::string& name) {
    struct Owned {
        std::filesystem::path root;
        std::optional<ScopedDataFolder> scope;
        ~Owned() {
            scope.reset();
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
        }
    };
    static std::unique_ptr<Owned> owned;
    if (owned) {
        return;
    }
    owned = std::make_unique<Owned>();
    owned->root = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(owned->root);
    owned->scope.emplace(owned->root.string());
}

} // namespace quantelo::bench
