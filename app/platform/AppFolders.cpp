/*
 * Answers where the user's files live: the override while a guard has set one, else the platform's
 * folder, looked up once and kept for the rest of the run. The sub-folder functions build on that
 * answer at each call, so they follow an override at once.
 */
#include "platform/AppFolders.h"

#include "platform/XdgPaths.h"

#include <optional>
#include <utility>

namespace quantelo {

namespace {

std::optional<std::string>& dataFolderOverride() {
    static std::optional<std::string> folder;
    return folder;
}

} // namespace

const std::string& dataFolder() {
    if (dataFolderOverride()) {
        return *dataFolderOverride();
    }
    static const std::string folder = xdg::applicationSupportFolder();
    return folder;
}

namespace {

// Without a data folder there are no sub-folders either (never the root's).
std::string subFolder(const char* suffix) {
    return dataFolder().empty() ? std::string{} : dataFolder() + suffix;
}

} // namespace

std::string workspaceFolder() { return subFolder("/Workspace/"); }

std::string userPropertiesFolder() { return subFolder("/UserProperties/"); }

std::string generalPropertiesFolder() { return subFolder("/GeneralProperties/"); }

std::string logsFolder() { return subFolder("/Logs/"); }

ScopedDataFolder::ScopedDataFolder(std::string folder)
    : previous_(dataFolderOverride().value_or(std::string{})),
      hadOverride_(dataFolderOverride().has_value()) {
    dataFolderOverride() = std::move(folder);
}

ScopedDataFolder::~ScopedDataFolder() {
    // An empty override is a real setting, so the flag, not the text, tells whether to put one
    // back or clear it.
    if (hadOverride_) {
        dataFolderOverride() = std::move(previous_);
    } else {
        dataFolderOverride().reset();
    }
}

} // namespace quantelo
