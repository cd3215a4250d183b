#pragma once

#include <string>

namespace quantelo {

// The folders of the user's files. `dataFolder` is the application's own folder
// in the user's data area, the one the library uses too (no trailing "/"); the
// four sub-folders are `dataFolder` followed by "/Workspace/",
// "/UserProperties/", "/GeneralProperties/" and "/Logs/", so a file name is
// appended directly. They only name paths: writers create the folders they need
// (FileManager::createDirectory). Without a data folder (empty) every
// sub-folder is empty too.
const std::string& dataFolder();
std::string workspaceFolder();
std::string userPropertiesFolder();
std::string generalPropertiesFolder();
std::string logsFolder();

// Puts the data folder elsewhere for the life of the guard (tests and
// benchmarks); an empty path stands for a platform that gave no folder. Set on
// the main thread before any file service runs.
class ScopedDataFolder {
public:
    explicit ScopedDataFolder(std::string folder);
    ~ScopedDataFolder();
    ScopedDataFolder(const ScopedDataFolder&) = delete;
    ScopedDataFolder& operator=(const ScopedDataFolder&) = delete;

private:
    std::string previous_;
    bool hadOverride_;
};

} // namespace quantelo
