#include "platform/BundleResources.h"

#include <QCoreApplication>
#include <QDir>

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
    const std::filesystem::path beside = besideExecutable();
    std::error_code ec;
    if (!beside.empty() && std::filesystem::is_directory(beside / "en.lproj", ec)) {
        return beside;
    }
    return std::filesystem::path(QUANTELO_APP_RESOURCES);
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
