#include "platform/BundleResources.h"

#include <QCoreApplication>
#include <QDir>

#include <mutex>
#include <system_error>
#include <utility>

namespace quantelo {

namespace {

// Set only by ScopedBundleResourceFolder; empty means the real bundle.
std::filesystem::path& resourceFolderOverride() {
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path besideExecutable() {
    if (QCoreApplication::instance() == nullptr) {
        return {};
    }
    return std::filesystem::path(QDir(QCoreApplication::applicationDirPath()).absolutePath().toStdString()) /
           "resources";
}

} // namespace

std::filesystem::path bundleResourceFolder() {
    if (!resourceFolderOverride().empty()) {
        return resourceFolderOverride();
    }
    // The executable's folder does not move while the program runs: the
    // folder is looked for once the application exists (every named image
    // and resource read asks for it).
    static std::filesystem::path found;
    static std::once_flag once;
    if (QCoreApplication::instance() == nullptr) {
        return std::filesystem::path(QUANTELO_APP_RESOURCES);
    }
    std::call_once(once, [] {
        const std::filesystem::path beside = besideExecutable();
        std::error_code ec;
        found = !beside.empty() && std::filesystem::is_directory(beside / "en.lproj", ec)
                    ? beside
                    : std::filesystem::path(QUANTELO_APP_RESOURCES);
    });
    return found;
}

std::string bundleResourcePath(std::string_view name, std::string_view extension) {
    if (name.empty()) {
        return {};
    }
    std::string file(name);
    if (!extension.empty()) {
        file += '.';
        file += extension;
    }
    const std::filesystem::path path = bundleResourceFolder() / file;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return {};
    }
    return path.string();
}

ScopedBundleResourceFolder::ScopedBundleResourceFolder(std::filesystem::path folder)
    : previous_(std::exchange(resourceFolderOverride(), std::move(folder))) {}

ScopedBundleResourceFolder::~ScopedBundleResourceFolder() { resourceFolderOverride() = std::move(previous_); }

} // namespace quantelo
