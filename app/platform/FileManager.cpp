/*
 * Creates folders, probes for settings files and removes what lies in the data folder, printing
 * failures instead of returning them. Removal rests on one check: the data folder and the target
 * are both resolved and then compared. Emptying a folder passes its entries one by one through the
 * single-path removal, so each is checked again on its own.
 */
#include "platform/FileManager.h"

#include "platform/AppFolders.h"
#include "platform/BundleResources.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace quantelo {

namespace {

namespace fs = std::filesystem;

void printLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// `path` made absolute with its links and ".." resolved. With `keepLastLink`
// a link at the end stays itself (removing it leaves what it points at), but a
// path ending in "." or ".." is always resolved. Empty on failure.
fs::path resolved(const std::string& path, bool keepLastLink) {
    std::error_code ec;
    fs::path absolute = fs::absolute(fs::path(path), ec);
    if (ec) {
        return {};
    }
    if (!absolute.has_filename()) {
        absolute = absolute.parent_path(); // "folder/" names the folder
    }
    const fs::path name = absolute.filename();
    const bool resolveAll = !keepLastLink || name == "." || name == "..";
    // For a link /d/a that points at /x, keeping the last link gives /d/a, since only the parent
    // is resolved; otherwise the result is /x. The weak form also accepts a path whose end does
    // not exist.
    fs::path out = resolveAll ? fs::weakly_canonical(absolute, ec)
                              : fs::weakly_canonical(absolute.parent_path(), ec) / name;
    return ec ? fs::path{} : out.lexically_normal();
}

enum class Placement { outside, folderItself, inside };

// Where `path` lies relative to the data folder.
Placement placementInDataFolder(const std::string& path, bool keepLastLink) {
    if (dataFolder().empty() || path.empty()) {
        return Placement::outside;
    }
    const fs::path root = resolved(dataFolder(), false);
    const fs::path target = resolved(path, keepLastLink);
    if (root.empty() || target.empty()) {
        return Placement::outside;
    }
    // With the root /d, the target /d/a/b gives "a/b" (inside), /d gives "." (the folder itself)
    // and /d2 gives "../d2" (outside). Whole components are compared, so a shared prefix of
    // letters does not count.
    const fs::path relative = target.lexically_relative(root);
    if (relative.empty()) {
        return Placement::outside;
    }
    if (relative == ".") {
        return Placement::folderItself;
    }
    return *relative.begin() == ".." ? Placement::outside : Placement::inside;
}

void refuseRemoval(const std::string& path) {
    printLine("Cannot remove file: " + (dataFolder().empty() ? std::string("no data folder")
                                                             : path + " is not inside the data folder"));
}

} // namespace

void FileManager::createDirectory(const std::string& path) {
    std::error_code ec;
    // The link itself is looked at, not its target, so a dangling link counts as existing and no
    // folder is attempted.
    if (path.empty() || fs::exists(fs::symlink_status(path, ec))) {
        return;
    }
    // Cleared first, so that a value left by an earlier call is not printed as the reason.
    errno = 0;
    if (!QDir().mkdir(QString::fromStdString(path))) {
        const int error = errno;
        printLine(error != 0 ? "Cannot copy file: " + std::generic_category().message(error)
                             : std::string("Cannot copy file"));
    }
}

bool FileManager::jsonExists(const std::string& name) {
    const std::string folder = generalPropertiesFolder();
    if (!folder.empty()) {
        QFile file(QString::fromStdString(folder + name + ".json"));
        // A file that is there but cannot be opened counts as absent here, and the bundle decides.
        if (file.open(QIODevice::ReadOnly)) {
            file.readAll();
            return true;
        }
    }
    return !bundleResourcePath(name, "json").empty();
}

void FileManager::removeFile(const std::string& path) {
    if (placementInDataFolder(path, true) != Placement::inside) {
        refuseRemoval(path);
        return;
    }
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) {
        return;
    }
    fs::remove_all(path, ec);
    if (ec) {
        printLine("Cannot remove file: " + ec.message());
    }
}

void FileManager::removeFiles(const std::string& folder) {
    // The last link is followed here because the entries are listed through it: a link in the data
    // folder that leads outside is refused.
    if (placementInDataFolder(folder, false) == Placement::outside) {
        refuseRemoval(folder);
        return;
    }
    // Listed first, removed after: the listing never walks a folder it changes.
    std::vector<std::string> paths;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        paths.push_back(it->path().string());
    }
    for (const std::string& path : paths) {
        removeFile(path);
    }
}

} // namespace quantelo
